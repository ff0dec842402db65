// The real gameplay scene's first level, drawn by the real game binary in a headless picture run: the
// machine is in view, and the HUD shows the timer's label and the roof crane's control panel with its
// sliders. Where the HUD's parts are is worked out by laying the same scene file out here (without the
// game's components, which decide what is shown, not where).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

using namespace slipway;

namespace {
constexpr int kWidth = 960, kHeight = 540;

int BrightPixels(const Image& image, const ui::UiRect& r) {
    int n = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
        for (int x = int(r.min.x); x < int(r.max.x); ++x)
            if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height() &&
                test::Luminance(image.At(x, y)) > 0.8f)
                ++n;
    return n;
}
}  // namespace

TEST(GameplayPicture, FirstLevelShowsTheMachineTheTimerAndTheControlPanel) {
    const std::string binary = std::string(SLIPWAY_BINARY_DIR) + "/slipway";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "the game binary is not built: " << binary;
    char pattern[] = "/tmp/slipway-gameplay-picture-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string shot = dir + "/gameplay.png";
    // Under the address sanitizer the child's exit would report the GL driver's memory, which SDL unloads
    // at shutdown before leak checking can see it is still referenced; this test is about the picture.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string env =
        "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0' ";
    const std::string command = env + binary + " --headless --scene 4 --frames 30 --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --screenshot " +
                                shot + " --data-dir " + dir + "/data --log-level error > " + dir +
                                "/out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    if (!std::filesystem::exists(shot))
        GTEST_SKIP() << "no picture was written (no offscreen OpenGL context?)";
    Image image;
    std::string error;
    ASSERT_TRUE(Image::Load(shot, image, error)) << error;
    ASSERT_EQ(image.Width(), kWidth);

    // The same scene laid out here at the same size.
    RegisterEngineComponents();
    Content::SetRoot(SLIPWAY_CONTENT_DIR);
    Layers::Load();
    ui::Canvas::SetScreenSize({float(kWidth), float(kHeight)});
    render::RenderSystem::SetScreenSize({kWidth, kHeight});
    World world;
    {
        LogCapture quiet;  // the game's own components are unknown here
        Log::SetStderr(false);
        LoadReport report;
        report.logErrors = false;
        SceneLoader::LoadFromString(world, *Content::ReadText("scenes/gameplay.json"), "scenes/gameplay.json",
                                    report);
        Log::SetStderr(true);
    }
    const render::Camera* camera = render::Camera::Main(world);
    ASSERT_TRUE(camera) << "the gameplay scene has no main camera";

    // The roof crane's yellow steel, outside everything the HUD covers (its stars and knobs are yellow
    // too). The game's camera may follow the machine, so this looks for it anywhere in the view.
    std::vector<ui::UiRect> hud;
    std::vector<const Object*> open{world.FindObject("Canvas")};
    while (!open.empty()) {
        const Object* o = open.back();
        open.pop_back();
        if (!o->activeInHierarchy()) continue;
        // Screens are full-window images with nothing to see; only what shows counts.
        if (const auto* widget = o->GetComponent<ui::Image>(); widget && widget->color.a > 0.05f)
            if (auto r = ui::RectTransform::ScreenRectOf(*o)) hud.push_back(*r);
        for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->GetChild(i));
    }
    int craneYellow = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            if (std::any_of(hud.begin(), hud.end(), [&](const ui::UiRect& r) { return r.Contains(p); }))
                continue;
            const glm::vec4 c = test::ToFloat(image.At(x, y));
            if (c.r > 0.55f && c.g > 0.35f && c.b < 0.3f && c.r > 2.0f * c.b) ++craneYellow;
        }
    EXPECT_GT(craneYellow, 500) << "the roof crane is not in view";

    // The timer's label: light text on the dark timer box.
    const Object* label = world.FindByPath("Canvas/GameplayScreen/Timer/TimerLabel");
    ASSERT_TRUE(label);
    const auto labelRect = ui::RectTransform::ScreenRectOf(*label);
    ASSERT_TRUE(labelRect);
    EXPECT_GT(BrightPixels(image, *labelRect), 100) << "no timer text";

    // The roof crane's panel: a translucent dark pane that darkens the yard behind it, with a slider knob
    // in its colour in the middle of each of its sliders.
    const Object* panel = world.FindByPath("Canvas/GameplayScreen/ControlPanels/RoofCraneUI");
    ASSERT_TRUE(panel);
    const auto panelRect = ui::RectTransform::ScreenRectOf(*panel);
    ASSERT_TRUE(panelRect);
    const float inside = test::Luminance(test::PixelAt(image, panelRect->min + glm::vec2(6.0f)));
    const float beside = test::Luminance(test::PixelAt(image, panelRect->min + glm::vec2(-12.0f, 6.0f)));
    EXPECT_LT(inside, beside - 0.08f) << "the panel does not show over the yard";
    EXPECT_GT(inside, 0.05f) << "the panel hides the yard behind it";
    int knobs = 0;
    for (size_t i = 0; i < panel->childCount(); ++i) {
        const Object* slider = panel->GetChild(i);
        if (!slider->GetComponent<ui::AxisSlider>()) continue;
        const auto r = ui::RectTransform::ScreenRectOf(*slider);
        ASSERT_TRUE(r);
        // Beside the grip's ridges in the knob's middle, the knob's own yellow.
        const Object* knob = slider->GetComponent<ui::AxisSlider>()->handle.Get();
        ASSERT_TRUE(knob);
        const auto k = ui::RectTransform::ScreenRectOf(*knob);
        ASSERT_TRUE(k);
        EXPECT_TRUE(test::PixelNear(image, {k->min.x + k->Size().x * 0.85f, r->Center().y},
                                    {0.94f, 0.71f, 0.16f, 1}, 0.1f))
            << slider->name();
        ++knobs;
    }
    EXPECT_EQ(knobs, 3);

    ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
    render::RenderSystem::SetScreenSize({1920, 1080});
    std::filesystem::remove_all(dir);
}
