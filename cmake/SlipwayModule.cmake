# Modules: every engine/<folder>, game/<folder> and game/machines/<family> is a static library that
# lists the modules it uses in DEPS. Headers are included by their path from the repository root
# ("engine/core/Object.hpp", "game/levels/Level.hpp"), but no target sees the root: each module's
# headers are reachable only through a staging folder of its own in the build tree,
# build/modules/<target>/<path>, a symbolic link to the module's source folder. A target's include path
# therefore holds its own staging folder and those of the modules it links (its DEPS and theirs), and an
# include of any other folder fails to compile. scripts/check-module-graph.py adds that a module names
# every module it includes directly and that the folders form no cycle.

# Links build/modules/TARGET/PATH to the source folder PATH (with FILES_ONLY, each header directly in
# PATH instead, for a folder whose subfolders are modules of their own) and returns the staging folder.
function(_slipway_stage_headers target path files_only out)
  set(stage "${PROJECT_BINARY_DIR}/modules/${target}")
  set(link "${stage}/${path}")
  if(files_only)
    if(IS_SYMLINK "${link}")
      file(REMOVE "${link}")
    endif()
    file(MAKE_DIRECTORY "${link}")
    # Links only (never a real file or folder): a header that is gone loses its link.
    file(GLOB old "${link}/*")
    foreach(entry IN LISTS old)
      if(IS_SYMLINK "${entry}")
        file(REMOVE "${entry}")
      endif()
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${path}/*.hpp")
    foreach(header IN LISTS headers)
      get_filename_component(header_name "${header}" NAME)
      file(CREATE_LINK "${header}" "${link}/${header_name}" SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${link}" SYMBOLIC)
  endif()
  set(${out} "${stage}" PARENT_SCOPE)
endfunction()

# slipway_module(TARGET PATH [FILES_ONLY] DEPS targets... LIBS x y ...)
# Builds PATH's .cpp files (with FILES_ONLY, only those directly in PATH; otherwise also one folder down)
# into the static library TARGET (an interface library when there are none), with its headers staged as
# above and DEPS and LIBS linked publicly.
function(slipway_module target path)
  cmake_parse_arguments(M "FILES_ONLY" "" "DEPS;LIBS" ${ARGN})
  if(M_FILES_ONLY)
    file(GLOB srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${path}/*.cpp")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${path}/*.cpp" "${PROJECT_SOURCE_DIR}/${path}/*/*.cpp")
  endif()
  _slipway_stage_headers(${target} ${path} "${M_FILES_ONLY}" stage)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} "${stage}")
  if(M_DEPS)
    target_link_libraries(${target} ${scope} ${M_DEPS})
  endif()
  if(M_LIBS)
    target_link_libraries(${target} ${scope} ${M_LIBS})
  endif()
endfunction()

# slipway_engine_module(NAME DEPS a b ... LIBS x y ...)
# engine/NAME as the library engine_NAME (alias slipway::NAME); DEPS name engine folders.
function(slipway_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  list(TRANSFORM M_DEPS PREPEND engine_)
  slipway_module(engine_${name} engine/${name} DEPS ${M_DEPS} LIBS ${M_LIBS})
  add_library(slipway::${name} ALIAS engine_${name})
endfunction()

# slipway_game_module(NAME [FILES_ONLY] DEPS a b/c ... [ENGINE x ...])
# game/NAME as the library game_NAME ("/" becomes "_": game/machines/arm is game_machines_arm); DEPS name
# game folders, ENGINE the engine folders it uses (app brings the whole engine). NAME "game" is game/
# itself, the library slipway_game, whose files (FILES_ONLY) gather the folders.
function(slipway_game_module name)
  cmake_parse_arguments(M "FILES_ONLY" "" "DEPS;ENGINE" ${ARGN})
  list(TRANSFORM M_ENGINE PREPEND engine_)
  list(TRANSFORM M_DEPS REPLACE "/" "_")
  list(TRANSFORM M_DEPS PREPEND game_)
  if(name STREQUAL "game")
    set(target slipway_game)
    set(path game)
  else()
    string(REPLACE "/" "_" target "game_${name}")
    set(path game/${name})
  endif()
  set(files_only "")
  if(M_FILES_ONLY)
    set(files_only FILES_ONLY)
  endif()
  slipway_module(${target} ${path} ${files_only} DEPS ${M_DEPS} ${M_ENGINE})
endfunction()

# slipway_test(NAME DIR [RECURSE] LIBS ...): one GoogleTest executable from tests/DIR/*.cpp (with RECURSE,
# from every .cpp below tests/DIR). It sees the headers of what it links, and the test sources (staged
# like a module's, so "tests/support/X.hpp" is reachable but engine/ and game/ are not).
function(slipway_test name dir)
  cmake_parse_arguments(T "RECURSE" "" "LIBS" ${ARGN})
  if(T_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  _slipway_stage_headers(slipway_tests tests "" tests_stage)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}" "${tests_stage}")
  target_compile_definitions(${name} PRIVATE SLIPWAY_CONTENT_DIR="${SLIPWAY_CONTENT_DIR}"
                                             SLIPWAY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data"
                                             SLIPWAY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
