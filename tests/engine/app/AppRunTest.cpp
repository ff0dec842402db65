// Whole runs of the app with a small content folder: a plain headless run opens no GL context yet runs
// the immediate-mode pass (OnGUI may call ImGui), and a headless picture run draws through SDL's offscreen
// driver and writes its last frame as a PNG.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.hpp"
#include "engine/app/Display.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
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

// Stands in for the game's screen actions, under the name the app pauses through.
struct PauseActions : Component {
    void PauseButtonClick() { Time::SetTimeScale(0.0f); }
    static void Reflect(ComponentBuilder<PauseActions>& b) { SLIPWAY_METHOD(b, PauseButtonClick); }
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
        Write("content/scenes/pausable.json", R"({ "objects": [
            { "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
              { "name": "HUD", "id": "hud", "components": [{ "type": "GenericUIFunctions" }] },
              { "name": "PauseButton", "components": [
                { "type": "Image" },
                { "type": "Button", "onClick": [{ "target": { "ref": "hud" }, "component": "GenericUIFunctions",
                                                  "method": "PauseButtonClick" }] } ] } ] } ] })");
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
    hooks.registerComponents = [] {
        ComponentRegistry::Register<GuiUser>("GuiUser");
        ComponentRegistry::Register<PauseActions>("GenericUIFunctions");
    };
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
    EXPECT_TRUE(test::PixelNear(image, {160, 100}, {0.9f, 0.1f, 0.1f, 1}));     // the box
    EXPECT_TRUE(test::PixelNear(image, {10, 10}, {0.1f, 0.8f, 0.2f, 1}));       // the UI corner
    EXPECT_TRUE(test::PixelNear(image, {310, 190}, {0.06f, 0.06f, 0.06f, 1}));  // the camera's clear
}

// The window's events as the player makes them: F12 saves a screenshot into the data directory, losing
// focus pauses through the shown pause button, and closing the window ends the run.
TEST(AppRun, WindowEventsTakeScreenshotsPauseAndQuit) {
    ReleaseSharedContext();
    TempContent content;
    content.Write("content/build.json", R"({ "scenes": ["scenes/pausable.json"] })");
    AppOptions o = content.Options();
    o.frames = 100;
    o.width = 160;
    o.height = 120;
    o.screenshot = content.root + "/last.png";
    GameHooks hooks = Hooks();
    long long frame = 0;
    float scaleAfterFocusLoss = -1.0f;
    hooks.checkExit = [&](World&) -> std::optional<int> {
        ++frame;
        SDL_Event e{};
        if (frame == 2) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_F12;
            SDL_PushEvent(&e);
        } else if (frame == 4) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        } else if (frame == 5) {
            scaleAfterFocusLoss = Time::timeScale();
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        return std::nullopt;
    };
    {
        Application app(o);
        ASSERT_TRUE(app.Init(hooks));
        if (GpuContext::Generation() == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
        test::KeepGlDriverLoaded();
        EXPECT_EQ(app.Run(hooks), 0);
    }
    EXPECT_EQ(frame, 6);  // the quit comes with the sixth frame's events
    EXPECT_EQ(scaleAfterFocusLoss, 0.0f);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content.root + "/data/screenshots")) {
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_EQ(entry.path().filename().string().rfind("slipway-", 0), 0u) << entry.path();
        ++shots;
    }
    EXPECT_EQ(shots, 1);
}

TEST(ScreenshotNames, AreTimeStampedAndNeverOverwrite) {
    TempContent content;
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 22;
    t.tm_hour = 20;
    t.tm_min = 5;
    t.tm_sec = 9;
    const std::time_t when = std::mktime(&t);
    const std::string first = Display::NewScreenshotPath(content.root, when);
    EXPECT_EQ(first, content.root + "/slipway-20261222-200509.png");
    content.Write("slipway-20261222-200509.png", "x");
    EXPECT_EQ(Display::NewScreenshotPath(content.root, when),
              content.root + "/slipway-20261222-200509-2.png");
}

// F1 opens the debug overlay, drawn by ImGui's OpenGL backend over the scene and the UI.
TEST(AppRun, F1DrawsTheDebugOverlayOverTheFrame) {
    ReleaseSharedContext();
    TempContent content;
    AppOptions o = content.Options();
    o.frames = 4;
    o.width = 640;
    o.height = 480;
    o.screenshot = content.root + "/overlay.png";
    GameHooks hooks = Hooks();
    hooks.checkExit = [&](World&) -> std::optional<int> {
        if (Time::frameCount() == 1) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_F1;
            SDL_PushEvent(&e);
        }
        return std::nullopt;
    };
    {
        Application app(o);
        ASSERT_TRUE(app.Init(hooks));
        if (GpuContext::Generation() == 0) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
        test::KeepGlDriverLoaded();
        EXPECT_EQ(app.Run(hooks), 0);
    }
    Image image;
    std::string error;
    ASSERT_TRUE(Image::Load(o.screenshot, image, error)) << error;
    // The overlay's window starts at (10, 10) from the top-left, with the blue title bar of ImGui's dark
    // style, over the camera's near-black clear colour; the UI's corner is still drawn beside it.
    const glm::vec4 title = test::ToFloat(test::PixelAt(image, {40.0f, 480.0f - 18.0f}));
    EXPECT_GT(title.b, title.r + 0.15f) << title.r << ", " << title.g << ", " << title.b;
    EXPECT_TRUE(test::PixelNear(image, {5, 40}, {0.1f, 0.8f, 0.2f, 1}));
    // The frame-time graph spans the window's width under the first line of text.
    for (float x : {60.0f, 300.0f, 440.0f}) {
        const glm::vec4 graph = test::ToFloat(test::PixelAt(image, {x, 480.0f - 80.0f}));
        EXPECT_GT(graph.b, graph.r + 0.08f)
            << "graph at x " << x << ": " << graph.r << ", " << graph.g << ", " << graph.b;
    }
}
