// Whole runs of the app with a small content folder: a plain headless run opens no GL context yet runs
// the immediate-mode pass (OnGUI may call ImGui), and a headless picture run draws through SDL's offscreen
// driver and writes its last frame as a PNG.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace slipway;

namespace {
// Calls ImGui in OnGUI as a debug widget of the game might.
struct GuiUser : Component {
    static inline int frames = 0;
    void OnGUI() override {
        ImGui::Begin("Probe");
        ImGui::Text("frame %d", frames);
        ImGui::Button("Press");
        ImGui::End();
        ++frames;
    }
};

struct TempContent {
    TempContent() {
        char pattern[] = "/tmp/slipway-apprun-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root + "/content/scenes");
        std::filesystem::create_directories(root + "/content/materials");
        Write("content/build.json", R"({ "scenes": ["scenes/main.json"] })");
        Write("content/layers.json", R"({ "layers": { "Default": 0, "UI": 5 } })");
        Write("content/materials/red.json", R"({ "color": "#e61919", "lit": false })");
        Write("content/scenes/main.json", R"({ "objects": [
            { "name": "Camera", "position": [0, 0, -5],
              "components": [{ "type": "Camera", "backgroundColor": "#101010" }] },
            { "name": "Box", "scale": [2, 2, 2],
              "components": [{ "type": "MeshRenderer", "mesh": "box", "materials": ["materials/red.json"] }] },
            { "name": "Canvas", "layer": "UI", "components": [{ "type": "Canvas" }], "children": [
              { "name": "Corner", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "sizeDelta": [200, 200] },
                { "type": "Image", "color": "#19cc33" } ] } ] },
            { "name": "Gui", "components": [{ "type": "GuiUser" }] } ] })");
    }
    ~TempContent() { std::filesystem::remove_all(root); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(root + "/" + path) << text; }
    AppOptions Options() const {
        AppOptions o;
        o.headless = true;
        o.contentDir = root + "/content";
        o.dataDir = root + "/data";
        o.logLevel = LogLevel::Error;
        return o;
    }
    std::string root;
};

// One GL context at a time: a run makes its own, and the plain run must find none.
void ReleaseSharedContext() {
    test::Gpu().context.reset();
    test::Gpu().tried = false;
}

GameHooks Hooks() {
    GameHooks hooks;
    hooks.registerComponents = [] { ComponentRegistry::Register<GuiUser>("GuiUser"); };
    return hooks;
}
}  // namespace

TEST(AppRun, PlainHeadlessRunsTheGuiPassWithoutAnyGlContext) {
    ReleaseSharedContext();
    TempContent content;
    AppOptions o = content.Options();
    o.frames = 10;
    GuiUser::frames = 0;
    GameHooks hooks = Hooks();
    bool contextSeen = false;
    long long guiFrames = 0;
    hooks.checkExit = [&](World& world) -> std::optional<int> {
        contextSeen = contextSeen || GpuContext::Generation() != 0;
        if (auto* gui = world.GetSystem<ImGuiSystem>()) guiFrames = gui->FrameCount();
        return std::nullopt;
    };
    Application app(o);
    ASSERT_TRUE(app.Init(hooks));
    EXPECT_EQ(app.Run(hooks), 0);
    EXPECT_EQ(GuiUser::frames, 10);
    EXPECT_EQ(guiFrames, 10);
    EXPECT_FALSE(contextSeen);
}

TEST(AppRun, HeadlessPictureRunWritesItsLastFrame) {
    ReleaseSharedContext();
    TempContent content;
    AppOptions o = content.Options();
    o.frames = 3;
    o.width = 320;
    o.height = 200;
    o.screenshot = content.root + "/shots/last.png";
    GuiUser::frames = 0;
    GameHooks hooks = Hooks();
    {
        Application app(o);
        ASSERT_TRUE(app.Init(hooks));
        if (GpuContext::Generation() == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
        test::KeepGlDriverLoaded();
        EXPECT_EQ(app.Run(hooks), 0);
    }
    EXPECT_EQ(GuiUser::frames, 3);
    Image image;
    std::string error;
    ASSERT_TRUE(Image::Load(o.screenshot, image, error)) << error;
    EXPECT_EQ(image.Width(), 320);
    EXPECT_EQ(image.Height(), 200);
    EXPECT_TRUE(test::PixelNear(image, {160, 100}, {0.9f, 0.1f, 0.1f, 1}));          // the box
    EXPECT_TRUE(test::PixelNear(image, {10, 10}, {0.1f, 0.8f, 0.2f, 1}));            // the UI corner
    EXPECT_TRUE(test::PixelNear(image, {310, 190}, {0.06f, 0.06f, 0.06f, 1}));       // the camera's clear
}
