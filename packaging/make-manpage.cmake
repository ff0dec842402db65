# Writes the man page (section 6) from the game's own --help, so the page lists exactly the real options.
# Called at build time: cmake -DSLIPWAY=<binary> -DOUT=<file> -DVERSION=<v> -P make-manpage.cmake
execute_process(COMMAND "${SLIPWAY}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "slipway --help failed (${rc})")
endif()
string(REPLACE "\\" "\\\\" help "${help}")
string(REGEX REPLACE "\n-" "\n\\\\-" help "${help}")
string(REGEX REPLACE "\n\\." "\n\\\\&." help "${help}")
file(WRITE "${OUT}" ".TH SLIPWAY 6 \"\" \"slipway ${VERSION}\" \"Games\"
.SH NAME
slipway \\- a 3D shipyard game
.SH SYNOPSIS
.B slipway
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
Slipway is a single-player 3D shipyard game: operate the yard's cranes, arm machines, lifter, rail mover
and vehicles through nine levels of timed tasks, earning stars, best times and cash.
Run without options it opens a window on the splash screen.
.SH OPTIONS
The options as the game itself lists them (\\fBslipway \\-\\-help\\fR):
.PP
.nf
${help}
.fi
.SH FILES
.TP
.I $XDG_DATA_HOME/slipway/
progress and settings (settings.db), analytics events and screenshots
.TP
.I $XDG_STATE_HOME/slipway/slipway.log
the log of the last run
.TP
.I <prefix>/share/slipway/content/
scenes, prefabs, models, textures and sounds
")
