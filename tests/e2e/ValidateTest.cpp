// --validate over a copy of the game's content with one fault of each kind planted: every fault is
// printed, counted in the summary, and fails the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "E2eSupport.hpp"

using namespace slipway;
namespace fs = std::filesystem;

namespace {
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = e2e::Slurp(file.string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

int RunValidate(const std::string& args, std::string& out) {
    char tmpl[] = "/tmp/slipway-validate-log-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string cmd = std::string(SLIPWAY_BINARY_DIR) + "/slipway --validate --data-dir " + dir + " " +
                            args + " > " + dir + "/out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    out = e2e::Slurp(dir + "/out.txt");
    fs::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Validate, TheShippedContentIsClean) {
    std::string out;
    EXPECT_EQ(RunValidate("", out), 0) << out;
    EXPECT_NE(out.find(": 0 errors"), std::string::npos) << out;
}

TEST(Validate, EveryPlantedFaultIsPrintedCountedAndFailsTheRun) {
    char tmpl[] = "/tmp/slipway-validate-XXXXXX";
    const fs::path root = fs::path(mkdtemp(tmpl)) / "content";
    fs::copy(SLIPWAY_CONTENT_DIR, root, fs::copy_options::recursive);
    const struct Fault {
        const char* printed;  // part of the line that names it
    } faults[] = {
        {"missing texture 'textures/nowhere.png'"},
        {"concrete.json:/roughness: expected a number a double can hold"},
        {"blink_flash.json:/length: expected a length in seconds"},
        {"levelTime/0: expected a number from 1 to 86400"},
        {"fonts/broken.ttf"},
        {"audio/broken.wav"},
        {"meshes/broken.obj"},
        {"prefabs/escape.json"},
    };
    std::ofstream(root / "materials/concrete.json", std::ios::binary | std::ios::trunc)
        << "{ \"color\": \"#8a8d8f\", \"mainTexture\": \"textures/nowhere.png\", \"roughness\": 1e400 }";
    Replace(root / "anim/blink_flash.json", "\"length\": 1.5", "\"length\": \"long\"");
    Replace(root / "scenes/gameplay.json", "\"levelTime\": [", "\"levelTime\": [1e30, ");
    fs::create_directories(root / "fonts");
    std::ofstream(root / "fonts/broken.ttf", std::ios::binary)
        << std::string("\0\1\0\0\0\xff", 6) << std::string(64, 'x');
    std::ofstream(root / "audio/broken.wav", std::ios::binary) << std::string("RIFF\x10\0\0\0WAVEjunk", 16);
    std::ofstream(root / "meshes/broken.obj") << "f 1 2 3\nv nonsense\n";
    std::ofstream(root.parent_path() / "secret.json") << "{ \"root\": {} }";
    fs::create_symlink(root.parent_path() / "secret.json", root / "prefabs/escape.json");

    std::string out;
    EXPECT_EQ(RunValidate("--content " + root.string(), out), 1) << out;
    for (const Fault& f : faults)
        EXPECT_NE(out.find(f.printed), std::string::npos) << f.printed << "\n" << out;
    // A bad number in a material the gameplay scene uses costs that one value, not the scene.
    EXPECT_EQ(out.find("gameplay.json:/: could not be read"), std::string::npos) << out;
    // The summary counts at least one error for each fault, and no fault is left uncounted.
    const size_t at = out.find("errors");
    ASSERT_NE(at, std::string::npos) << out;
    const size_t colon = out.rfind(": ", at);
    const int counted = std::atoi(out.c_str() + colon + 2);
    EXPECT_GE(counted, int(std::size(faults))) << out;
    fs::remove_all(root.parent_path());
}
