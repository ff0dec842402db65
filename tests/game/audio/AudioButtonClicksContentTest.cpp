// Every button the content builds, in every scene and prefab, carries its click once: a button added
// without a ButtonClickSoundController would be the one silent press of the game, one with two would
// click twice.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioTestSupport.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/ButtonClickSoundController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

std::string PathOf(const Object& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The buttons under `roots` without exactly one click, as "file: path ..." lines; `buttons` counts them all.
std::string SilentButtons(const std::string& file, const std::vector<Object*>& roots, int& buttons) {
    std::string out;
    for (Object* root : roots) {
        if (!root) continue;
        for (ui::Button* b : root->GetComponentsInChildren<ui::Button>(true)) {
            ++buttons;
            std::vector<ButtonClickSoundController*> clicks;
            b->GetObject().GetComponents<ButtonClickSoundController>(clicks);
            if (clicks.size() != 1)
                out += file + ": " + PathOf(b->GetObject()) +
                       (clicks.empty() ? " is silent\n" : " clicks twice\n");
        }
    }
    return out;
}

struct AudioButtonClicksContentTest : AudioTest {};

}  // namespace

TEST_F(AudioButtonClicksContentTest, EveryButtonOfEverySceneAndPrefabClicks) {
    namespace fs = std::filesystem;
    Layers::Load();
    const fs::path root = SLIPWAY_CONTENT_DIR;
    std::string silent;
    int buttons = 0, files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        const bool scene = rel.rfind("scenes/", 0) == 0, prefab = rel.rfind("prefabs/", 0) == 0;
        if (!scene && !prefab) continue;
        ++files;
        World scratch;
        LoadReport report;
        std::vector<Object*> roots;
        if (scene) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            roots = SceneLoader::LoadFromString(scratch, text.str(), rel, report);
        } else {
            roots.push_back(SceneLoader::InstantiatePrefab(scratch, rel, nullptr, report));
        }
        EXPECT_TRUE(report.Ok()) << rel << ": " << report.Errors().front().ToString();
        silent += SilentButtons(rel, roots, buttons);
    }
    EXPECT_GE(files, 10) << "the walk found the content's scenes and prefabs";
    EXPECT_GT(buttons, 60) << "the walk reached the buttons of every screen";
    EXPECT_EQ(silent, "") << "buttons without exactly one ButtonClickSoundController";
}
