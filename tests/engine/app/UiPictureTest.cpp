// The UI painter on an offscreen frame: anchors hold at two window sizes, fills reveal the right part,
// pressed buttons take their tint, turned elements (the steering wheel) are drawn turned, and the
// off-screen indicator's arrow sits at the edge towards its target.
#include "engine/render/RenderTestSupport.hpp"

#include "engine/app/UiPainter.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Theme.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {
namespace {

const Color kRed{0.9f, 0.1f, 0.1f, 1}, kGreen{0.1f, 0.8f, 0.2f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1},
    kYellow{0.95f, 0.85f, 0.1f, 1};
glm::vec4 V(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
const glm::vec4 kBlack{0, 0, 0, 1};

class UiPicture : public GpuTest {
protected:
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        RegisterUiComponents();
        RegisterRenderComponents();
        painter = std::make_unique<UiPainter>();
        canvasObject = &world.CreateObject("Canvas");
        canvasObject->AddComponent<ui::Canvas>();
    }
    void TearDown() override { GpuTest::TearDown(); }
    // A UI element anchored at `anchor` of its parent, `position` canvas units from there.
    Object& Element(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rt = o.AddComponent<ui::RectTransform>();
        rt->SetAnchoredRect(anchor, position, size);
        rt->pivot = anchor;
        return o;
    }
    ui::Image& Picture(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color,
                       Object* parent = nullptr) {
        auto* image = Element(name, anchor, position, size, parent).AddComponent<ui::Image>();
        image->color = color;
        return *image;
    }
    Image Paint(int width, int height, const char* file) {
        Context().Resize(width, height);
        Context().BeginFrame();
        ui::Canvas::SetScreenSize(Vec2(float(width), float(height)));
        render::RenderSystem::SetScreenSize({width, height});
        const RenderTarget frame = Frame();
        glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter->Paint(world, frame);
        Image image = Capture();
        std::string error;
        image.WritePng(OutputPath(file), error);
        return image;
    }
    // Canvas units to pixels: the canvas is 1080 units tall whatever the window.
    static glm::vec2 Px(int height, Vec2 canvas) { return canvas * (float(height) / 1080.0f); }
    static int BrightPixels(const Image& image, glm::ivec2 min, glm::ivec2 max) {
        int n = 0;
        for (int y = std::max(min.y, 0); y < std::min(max.y, image.Height()); ++y)
            for (int x = std::max(min.x, 0); x < std::min(max.x, image.Width()); ++x)
                if (Luminance(image.At(x, y)) > 0.6f) ++n;
        return n;
    }

    World world;
    Object* canvasObject = nullptr;
    std::unique_ptr<UiPainter> painter;
};

TEST_F(UiPicture, AnchorsHoldAtTwoWindowSizes) {
    Picture("Bottom Left", {0, 0}, {20, 20}, {200, 200}, kRed);
    Picture("Top Right", {1, 1}, {-20, -20}, {200, 200}, kGreen);
    Picture("Top Left", {0, 1}, {20, -20}, {200, 200}, kBlue);
    // Stretched along the bottom edge between the corner squares' columns.
    ui::Image& bar = Picture("Bar", {0, 0}, {0, 0}, {0, 10}, kYellow);
    auto* barRect = bar.GetObject().GetComponent<ui::RectTransform>();
    barRect->anchorMax = {1, 0};
    barRect->sizeDelta = {0, 10};
    auto* label = Element("Title", {0.5f, 0.5f}, {0, 0}, {800, 200}).AddComponent<ui::Text>();
    label->text = "SLIPWAY";
    label->fontSize = 120;
    label->alignment = ui::TextAlignment::MiddleCenter;

    for (glm::ivec2 size : {glm::ivec2(320, 240), glm::ivec2(480, 200)}) {
        const Image image =
            Paint(size.x, size.y, size.x == 320 ? "ui-anchors-320.png" : "ui-anchors-480.png");
        const int h = size.y;
        const glm::vec2 corner = Px(h, {120, 120});  // the squares' centres from their corners
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        EXPECT_TRUE(PixelNear(image, corner, V(kRed)));
        EXPECT_TRUE(PixelNear(image, glm::vec2(size) - corner, V(kGreen)));
        EXPECT_TRUE(PixelNear(image, {corner.x, float(h) - corner.y}, V(kBlue)));
        EXPECT_TRUE(PixelNear(image, {float(size.x) - corner.x, corner.y}, kBlack));
        // The bar reaches both edges.
        EXPECT_TRUE(PixelNear(image, {1.0f, 0.5f}, V(kYellow)));
        EXPECT_TRUE(PixelNear(image, {float(size.x) - 1.5f, 0.5f}, V(kYellow)));
        // The title stays centred and scales with the height.
        const glm::vec2 half = Px(h, {400, 100});
        const glm::ivec2 centre = size / 2;
        EXPECT_GT(BrightPixels(image, centre - glm::ivec2(half), centre + glm::ivec2(half)),
                  int(half.x * half.y * 0.05f));
        const int barTop = int(std::ceil(Px(h, {0, 10}).y)) + 1;
        EXPECT_EQ(BrightPixels(image, {0, barTop}, {size.x, int(float(h) / 2 - half.y)}), 0);
    }
}

TEST_F(UiPicture, LaterSiblingsAndChildrenCoverWhatCameBefore) {
    ui::Image& back = Picture("Back", {0.5f, 0.5f}, {-100, 0}, {400, 400}, kRed);
    Picture("Front", {0.5f, 0.5f}, {100, 0}, {400, 400}, kGreen);
    Picture("Badge", {0.5f, 0.5f}, {0, 0}, {100, 100}, kBlue, &back.GetObject());
    const Image image = Paint(480, 270, "ui-order.png");
    const glm::vec2 centre(240, 135);
    const float unit = 270.0f / 1080.0f;
    EXPECT_TRUE(PixelNear(image, centre + glm::vec2(-250 * unit, 0), V(kRed)));  // the back one alone
    EXPECT_TRUE(PixelNear(image, centre, V(kGreen)));                            // the later sibling on top
    // A child covers its parent; the badge on the back one is itself under the back one's later sibling.
    ui::Image& lone = Picture("Lone", {0, 0}, {50, 50}, {200, 200}, kRed);
    Picture("Child", {0.5f, 0.5f}, {0, 0}, {100, 100}, kYellow, &lone.GetObject());
    const Image second = Paint(480, 270, "ui-order-child.png");
    EXPECT_TRUE(PixelNear(second, glm::vec2(150, 150) * unit, V(kYellow)));
    EXPECT_TRUE(PixelNear(second, glm::vec2(60, 60) * unit, V(kRed)));
    EXPECT_TRUE(PixelNear(second, centre + glm::vec2(-100 * unit, 0), V(kGreen)));
}

TEST_F(UiPicture, FillsTintsValuesAndTurns) {
    // A horizontal fill of one half from the left, a radial quarter clockwise from the top.
    ui::Image& bar = Picture("Bar", {0, 1}, {40, -40}, {400, 100}, kGreen);
    bar.fillMethod = ui::ImageFillMethod::Horizontal;
    bar.SetFillAmount(0.5f);
    ui::Image& gauge = Picture("Gauge", {1, 1}, {-40, -40}, {300, 300}, kBlue);
    gauge.fillMethod = ui::ImageFillMethod::Radial360;
    gauge.fillOrigin = ui::ImageFillOrigin::Top;
    gauge.SetFillAmount(0.25f);
    // A pressed button is darker than a resting one.
    ui::Image& resting = Picture("Resting", {0, 0}, {40, 40}, {200, 200}, {1, 1, 1, 1});
    resting.GetObject().AddComponent<ui::Button>();
    ui::Image& pressed = Picture("Pressed", {0, 0}, {300, 40}, {200, 200}, {1, 1, 1, 1});
    pressed.GetObject().AddComponent<ui::Button>()->colors.pressedColor = {0.4f, 0.4f, 0.4f, 1};
    // A slider a quarter of the way along.
    Object& sliderObject = Element("Slider", {0.5f, 0}, {0, 40}, {400, 60});
    sliderObject.AddComponent<ui::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    sliderObject.AddComponent<ui::Slider>()->SetValueWithoutNotify(0.25f);
    // A wheel turned a quarter clockwise: the marker at its top now shows at its right.
    Object& wheel = Element("Wheel", {0.5f, 0.5f}, {0, 0}, {300, 300});
    wheel.GetComponent<ui::RectTransform>()->pivot = {0.5f, 0.5f};
    Picture("Marker", {0.5f, 1}, {0, 0}, {60, 60}, kRed, &wheel)
        .GetObject()
        .GetComponent<ui::RectTransform>()
        ->pivot = {0.5f, 1};
    wheel.transform().SetLocalEulerAngles({0, 0, -90});

    const int w = 480, h = 270;
    const Vec2 pressAt = Px(h, {400, 140});
    ui::Canvas::SetScreenSize(Vec2(float(w), float(h)));  // hit tests lay out at the window's size
    ui::EventSystem::For(world).readPlatformPointers = false;
    ui::EventSystem::For(world).PointerDown(7, pressAt);
    const Image image = Paint(w, h, "ui-fills.png");

    const float top = float(h) - Px(h, {0, 90}).y;
    EXPECT_TRUE(PixelNear(image, {Px(h, {140, 0}).x, top}, V(kGreen)));
    EXPECT_TRUE(PixelNear(image, {Px(h, {340, 0}).x, top}, kBlack));
    const glm::vec2 gaugeCentre = glm::vec2(float(w), float(h)) - Px(h, {190, 190});
    const float r = Px(h, {80, 0}).x;
    EXPECT_TRUE(PixelNear(image, gaugeCentre + glm::vec2(r, r), V(kBlue)));  // top right: filled
    EXPECT_TRUE(PixelNear(image, gaugeCentre + glm::vec2(-r, r), kBlack));   // top left: not yet
    EXPECT_TRUE(PixelNear(image, gaugeCentre + glm::vec2(r, -r), kBlack));   // bottom right: not yet

    EXPECT_TRUE(PixelNear(image, Px(h, {140, 140}), {0.96f, 0.96f, 0.96f, 1}, 0.05f));
    EXPECT_TRUE(PixelNear(image, pressAt, {0.4f, 0.4f, 0.4f, 1}, 0.05f));

    const float sliderY = Px(h, {0, 70}).y;
    const float sliderLeft = float(w) / 2 - Px(h, {200, 0}).x, sliderLength = Px(h, {400, 0}).x;
    // The filled part of the groove is the controls' yellow, the rest a dark groove, the knob light.
    const glm::vec4 filled = ToFloat(PixelAt(image, {sliderLeft + sliderLength * 0.1f, sliderY}));
    EXPECT_GT(filled.r, 0.7f);
    EXPECT_LT(filled.b, 0.4f);
    EXPECT_LT(Luminance(PixelAt(image, {sliderLeft + sliderLength * 0.7f, sliderY})), 0.15f);
    EXPECT_GT(Luminance(PixelAt(image, {sliderLeft + sliderLength * 0.25f, sliderY})), 0.7f);
    EXPECT_TRUE(PixelNear(image, {sliderLeft + sliderLength * 0.7f, sliderY + Px(h, {0, 26}).y},
                          {0.2f, 0.2f, 0.2f, 1}))
        << "the slider's own image shows around the groove";

    const glm::vec2 centre(float(w) / 2, float(h) / 2);
    const float reach = Px(h, {120, 0}).x;
    EXPECT_TRUE(PixelNear(image, centre + glm::vec2(reach, 0), V(kRed)));
    EXPECT_TRUE(PixelNear(image, centre + glm::vec2(0, reach), kBlack));
}

TEST_F(UiPicture, StarsAndStyledFacesTakeTheirShapeFromTheTheme) {
    // A lit star and an empty one (the star rows' two states), and a green button face.
    Picture("Lit", {0, 1}, {40, -40}, {300, 300}, kYellow).icon = ui::Icon::Star;
    Picture("Empty", {0, 1}, {400, -40}, {300, 300}, {0.1f, 0.1f, 0.1f, 0.6f}).icon = ui::Icon::StarEmpty;
    ui::Image& face = Picture("Go", {0, 0}, {40, 40}, {600, 200}, {1, 1, 1, 1});
    face.style = ui::Style::ButtonGo;
    const int w = 480, h = 270;
    const Image image = Paint(w, h, "ui-stars.png");
    const auto yellowShare = [&](Vec2 anchorCorner) {
        const glm::vec2 min = Px(h, anchorCorner);
        const int side = int(Px(h, {300, 0}).x);
        int n = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (Near(image.At(int(min.x) + x, h - 1 - (int(min.y) + y)), V(kYellow), 0.2f)) ++n;
        return float(n) / float(side * side);
    };
    // A five-pointed star covers about a third of its square; the empty one shows no gold at all.
    EXPECT_GT(yellowShare({40, 40}), 0.25f);
    EXPECT_LT(yellowShare({40, 40}), 0.4f);
    EXPECT_EQ(yellowShare({400, 40}), 0.0f);
    const glm::vec2 starCentre(Px(h, {190, 0}).x, float(h) - Px(h, {0, 190}).y);
    EXPECT_TRUE(PixelNear(image, starCentre, V(kYellow), 0.2f));
    EXPECT_TRUE(PixelNear(image, starCentre + Px(h, {0, -130}), kBlack)) << "between the lower points";
    // The face is green in its middle and cut round at its corners.
    const ui::StyleLook& go = ui::Theme::Of(ui::Style::ButtonGo);
    EXPECT_GT(ToFloat(PixelAt(image, Px(h, {340, 140}))).g, 0.5f);
    EXPECT_LT(ToFloat(PixelAt(image, Px(h, {340, 140}))).r, 0.4f);
    EXPECT_GT(go.radius, 8.0f);
    EXPECT_TRUE(PixelNear(image, Px(h, {42, 238}), kBlack, 0.12f)) << "the top-left corner is rounded off";
}

TEST_F(UiPicture, WrappingLabelsBreakBetweenWordsInsideTheirRect) {
    // The same words, once wrapping inside a narrow rect and once not.
    int rowsOf[2] = {};
    for (bool wrap : {true, false}) {
        Object& box = Element(wrap ? "Wrapped" : "Long", {0, 0.5f}, {40, 0}, {600, 400});
        auto* label = box.AddComponent<ui::Text>();
        label->text = "LIFT THE PLATE ONTO THE KEEL";
        label->fontSize = 60;
        label->alignment = ui::TextAlignment::MiddleLeft;
        label->wrap = wrap;
        const int w = 480, h = 270;
        const Image image = Paint(w, h, wrap ? "ui-wrap.png" : "ui-nowrap.png");
        const int right = int(Px(h, {640, 0}).x) + 2;
        SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
        // Wrapped, nothing passes the rect's right edge and the words take several lines.
        const int beyond = BrightPixels(image, {right, 0}, {w, h});
        int rows = 0;
        for (int y = 0; y < h; ++y) rows += BrightPixels(image, {0, y}, {right, y + 1}) > 0;
        if (wrap)
            EXPECT_EQ(beyond, 0);
        else
            EXPECT_GT(beyond, 0);
        rowsOf[wrap] = rows;
        box.SetActive(false);
    }
    EXPECT_GE(rowsOf[1], rowsOf[0] * 2 - 2) << "the wrapped words take (at least) two lines";
}

TEST_F(UiPicture, AWrappedParagraphBreaksIntoEvenLinesNotALongOneAndAStub) {
    // A rect a little narrower than the words: breaking at the last word that fits would leave "NOW"
    // alone on the second line.
    const std::string words = "LIFT THE PLATE ONTO THE KEEL NOW";
    const auto font = Font::Load();
    const float width = font->Measure(words, 60.0f).x - 0.5f * font->Measure("NOW", 60.0f).x;
    Object& box = Element("Wrapped", {0, 0.5f}, {40, 0}, {width, 400});
    auto* label = box.AddComponent<ui::Text>();
    label->text = words;
    label->fontSize = 60;
    label->alignment = ui::TextAlignment::MiddleLeft;
    label->wrap = true;
    const int w = 960, h = 540;
    const Image image = Paint(w, h, "ui-wrap-even.png");
    // Each line's right end: the rightmost lit pixel of each band of lit rows.
    std::vector<int> ends;
    bool inLine = false;
    for (int y = 0; y < h; ++y) {
        int right = -1;
        for (int x = 0; x < w; ++x)
            if (BrightPixels(image, {x, y}, {x + 1, y + 1}) > 0) right = x;
        if (right >= 0 && !inLine) ends.push_back(right);
        if (right >= 0) ends.back() = std::max(ends.back(), right);
        inLine = right >= 0;
    }
    ASSERT_EQ(ends.size(), 2u) << "two lines";
    const float left = Px(h, {40, 0}).x;
    const float first = float(ends[0]) - left, second = float(ends[1]) - left;
    EXPECT_GT(std::min(first, second), 0.6f * std::max(first, second))
        << "lines " << first << " and " << second << " pixels long";
}

TEST_F(UiPicture, TheIndicatorArrowSitsAtTheEdgeTowardsItsTarget) {
    Object& cameraObject = world.CreateObject("Camera");
    cameraObject.SetTag(render::Camera::kMainCameraTag);
    cameraObject.AddComponent<render::Camera>();
    Object& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({50, 0, 10});  // far to the right of the view
    Object& arrows = Element("Arrows", {0, 0}, {0, 0}, {0, 0});
    auto* indicator = arrows.AddComponent<ui::OffScreenIndicator>();
    indicator->styles.push_back({"", kYellow, {80, 80}});
    indicator->edgeMargin = 60;
    indicator->AddTarget(crate, 0);

    const int w = 480, h = 270;
    const Image image = Paint(w, h, "ui-indicator.png");
    const float margin = Px(h, {60, 0}).x;
    // The arrow's body sits at the right edge, level with the camera's centre line.
    EXPECT_TRUE(PixelNear(image, {float(w) - margin - 2.0f, float(h) / 2}, V(kYellow), 0.15f));
    EXPECT_TRUE(PixelNear(image, {margin, float(h) / 2}, kBlack));
    // Once the target is in view the arrow goes.
    crate.transform().SetPosition({0, 0, 10});
    const Image inView = Paint(w, h, "ui-indicator-in-view.png");
    EXPECT_TRUE(PixelNear(inView, {float(w) - margin - 2.0f, float(h) / 2}, kBlack));
}

}  // namespace
}  // namespace slipway::test

namespace {
[[maybe_unused]] ::testing::Environment* const g_gpuEnvironment =
    ::testing::AddGlobalTestEnvironment(new slipway::test::GpuEnvironment);
}
