// The 2D canvas: pixel placement with a bottom-left origin, fills, slicing, clipping, transforms,
// text inside the box the font measures, and the anti-aliased shapes (rounded boxes, stars, strokes).
#include "engine/render/RenderTestSupport.hpp"

#include "engine/render/Canvas2D.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Texture.hpp"

namespace slipway::test {
namespace {

// The red channel is 0 here and 1 in the ink, which the text test uses to tell them apart.
const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kInk{1.0f, 0.8f, 0.2f, 1.0f};

// SetUp opens a frame and leaves the canvas between Begin and End. A test then issues its draws
// and calls Finish once, and only the image that returns can be probed.
class Canvas : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // the GL calls below would still run.
        if (IsSkipped()) return;
        canvas = std::make_unique<Canvas2D>();
        Context().BeginFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, Frame().framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        // glClear obeys the scissor box and the color mask. State left by an earlier test could
        // otherwise keep old pixels in the image.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(kClear.r, kClear.g, kClear.b, kClear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        canvas->Begin(Frame());
    }
    // The canvas has to be ended before the capture, so that the image is read after the drawing
    // is complete.
    Image Finish() {
        canvas->End();
        return Capture();
    }
    // Fraction of the rectangle's pixels (and per quadrant) that carry the ink color.
    struct Coverage {
        float total = 0.0f;
        float quadrant[4] = {};  // top-right, top-left, bottom-left, bottom-right
    };
    // Walks the whole pixels of the rectangle and sorts each into a quadrant. The rectangle must
    // lie inside the image and be at least 2 pixels each way, since an empty quadrant would divide
    // zero by zero.
    static Coverage Measure(const Image& image, const Rect& r) {
        Coverage c;
        int counts[4] = {}, sizes[4] = {}, inked = 0, all = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                // Pixel centres decide the side. For x = 100 and width 120 the middle is 160, so
                // pixel 159 (centre 159.5) is left and pixel 160 (centre 160.5) is right, 60
                // columns each.
                const bool right = x + 0.5f > r.x + r.width / 2, top = y + 0.5f > r.y + r.height / 2;
                // Numbered anticlockwise from the top right, the same order FillCase::quadrant
                // uses.
                const int q = top ? (right ? 0 : 1) : (right ? 3 : 2);
                const bool ink = Near(image.At(x, y), kInk, 0.1f);
                counts[q] += ink;
                ++sizes[q];
                inked += ink;
                ++all;
            }
        c.total = float(inked) / float(all);
        for (int q = 0; q < 4; ++q) c.quadrant[q] = float(counts[q]) / float(sizes[q]);
        return c;
    }

    std::unique_ptr<Canvas2D> canvas;
};

TEST_F(Canvas, RectanglesUsePixelsFromTheBottomLeft) {
    canvas->DrawRect({10, 20, 50, 30}, kInk);
    canvas->DrawRect({30, 30, 10, 10}, {0, 0, 1, 1});  // later draws cover earlier ones
    const Image image = Finish();
    // The rectangle covers x 10 to 60 and y 20 to 50, with the far edges excluded. The probes take
    // its first and last pixel, then the neighbours just past the right, top and left edges.
    EXPECT_TRUE(PixelNear(image, {10.5f, 20.5f}, kInk));
    EXPECT_TRUE(PixelNear(image, {59.5f, 49.5f}, kInk));
    EXPECT_TRUE(PixelNear(image, {60.5f, 49.5f}, kClear));
    EXPECT_TRUE(PixelNear(image, {10.5f, 50.5f}, kClear));
    EXPECT_TRUE(PixelNear(image, {9.5f, 20.5f}, kClear));
    EXPECT_TRUE(PixelNear(image, {35, 35}, {0, 0, 1, 1}));
    // If y ran downwards, the rectangle would cover kHeight - 50 to kHeight - 20 and this pixel
    // would be inked.
    EXPECT_TRUE(PixelNear(image, {12, kHeight - 22.0f}, kClear)) << "y must not run downwards";
}

// The four quadrants are equal in area, so total has to be the mean of the quadrant shares; a new
// case must keep the two in step.
struct FillCase {
    const char* name;
    ImageFill fill;
    float total;
    float quadrant[4];  // top-right, top-left, bottom-left, bottom-right
};

const FillCase kFills[] = {
    {"HorizontalLeftHalf", {FillMethod::Horizontal, 0.5f, FillOrigin::Left, true}, 0.5f, {0, 1, 1, 0}},
    {"HorizontalRightQuarter",
     {FillMethod::Horizontal, 0.25f, FillOrigin::Right, true},
     0.25f,
     {0.5f, 0, 0, 0.5f}},
    {"VerticalBottomHalf", {FillMethod::Vertical, 0.5f, FillOrigin::Bottom, true}, 0.5f, {0, 0, 1, 1}},
    {"VerticalTopQuarter", {FillMethod::Vertical, 0.25f, FillOrigin::Top, true}, 0.25f, {0.5f, 0.5f, 0, 0}},
    {"RadialQuarterClockwiseFromTop",
     {FillMethod::Radial360, 0.25f, FillOrigin::Top, true},
     0.25f,
     {1, 0, 0, 0}},
    {"RadialQuarterAnticlockwiseFromTop",
     {FillMethod::Radial360, 0.25f, FillOrigin::Top, false},
     0.25f,
     {0, 1, 0, 0}},
    {"RadialHalfClockwiseFromLeft",
     {FillMethod::Radial360, 0.5f, FillOrigin::Left, true},
     0.5f,
     {1, 1, 0, 0}},
    {"RadialThreeQuartersFromBottom",
     {FillMethod::Radial360, 0.75f, FillOrigin::Bottom, true},
     0.75f,
     {1, 1, 1, 0}},
    {"RadialEighth", {FillMethod::Radial360, 0.125f, FillOrigin::Top, true}, 0.125f, {0.5f, 0, 0, 0}},
    {"Empty", {FillMethod::Radial360, 0.0f, FillOrigin::Top, true}, 0.0f, {0, 0, 0, 0}},
    {"Full", {FillMethod::Radial360, 1.0f, FillOrigin::Top, true}, 1.0f, {1, 1, 1, 1}},
};

// Canvas already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CanvasFill : public Canvas, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CanvasFill, CoversTheFilledShare) {
    const FillCase& c = GetParam();
    // Square, so a quarter of the sweep is a quarter of the area.
    const Rect r{100, 60, 120, 120};
    // A null texture means a plain fill in the given color.
    canvas->DrawImageFilled(r, nullptr, kInk, c.fill);
    const Image image = Finish();
    const Coverage got = Measure(image, r);
    // The slack is for pixels cut by a slanted edge: 0.02 of 14400 pixels is 288, and 0.04 of a
    // quadrant's 3600 is 144.
    EXPECT_NEAR(got.total, c.total, 0.02f);
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(got.quadrant[q], c.quadrant[q], 0.04f) << "quadrant " << q;
    EXPECT_TRUE(PixelNear(image, {r.x - 2, r.y + r.height / 2}, kClear)) << "nothing outside the image";
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasFill, ::testing::ValuesIn(kFills),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Canvas, ImagesSampleTheirUvRectAndSliceKeepsCorners) {
    // 8x8: a 2-pixel red frame around blue.
    Image pixels(8, 8, {0, 0, 255, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x < 2 || y < 2 || x > 5 || y > 5) pixels.Set(x, y, {255, 0, 0, 255});
    // Nearest filtering keeps red and blue from blending at the frame's edge, so the probes can
    // expect pure colors.
    const auto frame = Texture::FromImage(pixels, "frame", {TextureFilter::Nearest, TextureWrap::Clamp});
    canvas->DrawImageSliced({20, 20, 100, 60}, frame.get(), glm::vec4(1.0f), {2, 2, 2, 2});
    // Only the blue middle of the texture, tinted half grey.
    canvas->DrawImage({200, 20, 40, 40}, frame.get(), {0.5f, 0.5f, 0.5f, 1.0f}, {0.25f, 0.25f, 0.5f, 0.5f});
    const Image image = Finish();
    EXPECT_TRUE(PixelNear(image, {21, 21}, {1, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(image, {118.5f, 78.5f}, {1, 0, 0, 1}));
    // This is 3 pixels in from the left edge. Stretching the whole texture to 100 pixels would
    // make the frame 2 / 8 * 100 = 25 pixels wide, and this pixel would be red.
    EXPECT_TRUE(PixelNear(image, {23, 50}, {0, 0, 1, 1})) << "borders stay 2 pixels wide";
    EXPECT_TRUE(PixelNear(image, {70, 50}, {0, 0, 1, 1}));
    // The uv rectangle is an offset and a size: 0.25 * 8 = 2 and 0.5 * 8 = 4 select texels 2 to 5,
    // all blue. The probe sits near the corner, where any red from the frame would show first.
    EXPECT_TRUE(PixelNear(image, {201, 21}, {0, 0, 0.5f, 1}));
    EXPECT_TRUE(PixelNear(image, {220, 40}, {0, 0, 0.5f, 1}));
}

TEST_F(Canvas, ClipsNestAndPop) {
    canvas->PushClip({50, 50, 100, 100});
    canvas->PushClip({100, 0, 200, 200});  // intersects to 100..150 x 50..150
    canvas->DrawRect({0, 0, kWidth, kHeight}, kInk);
    canvas->PopClip();
    canvas->DrawRect({0, 0, 60, 60}, {0, 0, 1, 1});  // only the outer clip now: 50..60
    canvas->PopClip();
    canvas->PopClip();  // one too many: logged, ignored
    canvas->DrawRect({300, 0, 20, 20}, kInk);
    const Image image = Finish();
    EXPECT_TRUE(PixelNear(image, {120, 100}, kInk));
    // Inside the outer clip but not the inner one, while the next probe is the reverse. Both stay
    // clear only if nested clips intersect.
    EXPECT_TRUE(PixelNear(image, {90, 100}, kClear));
    EXPECT_TRUE(PixelNear(image, {160, 100}, kClear));
    EXPECT_TRUE(PixelNear(image, {55, 55}, {0, 0, 1, 1}));
    EXPECT_TRUE(PixelNear(image, {45, 45}, kClear));
    // With the clip stack empty, drawing is unrestricted again, even after the extra pop.
    EXPECT_TRUE(PixelNear(image, {310, 10}, kInk));
    EXPECT_TRUE(Logged().Contains("PopClip without a matching PushClip"));
}

TEST_F(Canvas, TransformTurnsDrawingClockwise) {
    // A bar pointing up from (160, 120), turned 90 degrees: it now points right.
    canvas->SetTransform(Canvas2D::Rotation(90.0f, {160, 120}));
    canvas->DrawRect({155, 120, 10, 80}, kInk);
    const Image image = Finish();
    // The bar covered x 155 to 165 and y 120 to 200; after the turn it covers x 160 to 240 and y
    // 115 to 125. The next two probes are where it would be if not turned, or if turned
    // anticlockwise.
    EXPECT_TRUE(PixelNear(image, {220, 120}, kInk));
    EXPECT_TRUE(PixelNear(image, {160, 180}, kClear));
    EXPECT_TRUE(PixelNear(image, {100, 120}, kClear));
}

TEST_F(Canvas, TextInksInsideItsMeasuredBox) {
    const auto font = Font::Load();
    ASSERT_TRUE(font->IsValid());
    struct Sample {
        const char* text;
        glm::vec2 origin;
        float size;
    };
    const Sample samples[] = {{"Slipway 42 jy", {12, 170}, 28}, {"Hull\nDeck – Ω ü", {150, 40}, 18}};
    for (const Sample& s : samples) canvas->DrawText(*font, s.text, s.origin, s.size, kInk);
    const Image image = Finish();
    std::string error;
    image.WritePng(OutputPath("canvas-text.png"), error);

    for (const Sample& s : samples) {
        const glm::vec2 size = font->Measure(s.text, s.size);
        ASSERT_GT(size.x, s.size);
        int inside = 0, outside = 0;
        // Inside the box, and a 2-pixel margin (glyph edges may hang over by antialiasing) around it.
        for (int y = int(s.origin.y) - 12; y < int(s.origin.y + size.y) + 12; ++y)
            for (int x = int(s.origin.x) - 12; x < int(s.origin.x + size.x) + 12; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                const bool ink = image.At(x, y).r > 40;
                const bool inBox = x >= s.origin.x - 2 && x < s.origin.x + size.x + 2 &&
                                   y >= s.origin.y - 2 && y < s.origin.y + size.y + 2;
                if (ink && inBox) ++inside;
                if (ink && !inBox) ++outside;
            }
        EXPECT_GT(inside, int(size.x * size.y * 0.08f)) << s.text;
        EXPECT_EQ(outside, 0) << s.text;
    }
    // Two lines are one line height taller than one.
    EXPECT_NEAR(font->Measure("A\nB", 18).y - font->Measure("A", 18).y, font->LineHeight(18), 1e-3f);
    EXPECT_NEAR(font->Measure("AB", 18).x, font->Measure("AB\nA", 18).x, 1e-3f);
    EXPECT_GT(font->Measure("WWW", 18).x, font->Measure("iii", 18).x);
}

// Ink coverage of a region: each pixel counts by how much of the ink colour it carries, so the soft
// edge pixels count by the share the shape covers.
float InkArea(const Image& image, const Rect& r) {
    float sum = 0.0f;
    for (int y = std::max(int(r.y), 0); y < std::min(int(r.y + r.height), kHeight); ++y)
        for (int x = std::max(int(r.x), 0); x < std::min(int(r.x + r.width), kWidth); ++x)
            sum += float(image.At(x, y).r) / (255.0f * kInk.r);
    return sum;
}

TEST_F(Canvas, RoundedBoxesCutEachCornerByItsRadiusWithASoftEdge) {
    // Bottom-left sharp, the others round: radii run bottom-left, bottom-right, top-right, top-left.
    const Rect box{40, 40, 200, 120};
    canvas->FillRoundedRect(box, {0, 30, 30, 30}, ShapePaint::Solid(kInk));
    const Image image = Finish();
    std::string error;
    image.WritePng(OutputPath("canvas-rounded.png"), error);

    EXPECT_TRUE(PixelNear(image, {40.5f, 40.5f}, kInk)) << "the sharp corner is filled to its tip";
    EXPECT_TRUE(PixelNear(image, {238.5f, 158.5f}, kClear)) << "a round corner is cut away";
    EXPECT_TRUE(PixelNear(image, {41.5f, 158.5f}, kClear));
    // Inside the arc about (210, 130) a pixel is filled, outside it is clear.
    const glm::vec2 diagonal = glm::normalize(glm::vec2(1, 1));
    EXPECT_TRUE(PixelNear(image, glm::vec2(210, 130) + diagonal * 27.0f, kInk));
    EXPECT_TRUE(PixelNear(image, glm::vec2(210, 130) + diagonal * 33.0f, kClear));
    // The covered area matches the shape's (three corners lose r² (1 - π/4) each): the soft edge sits on
    // the true outline rather than inside or outside it.
    const float expected = box.width * box.height - 3.0f * 30.0f * 30.0f * (1.0f - 3.14159265f / 4.0f);
    EXPECT_NEAR(InkArea(image, {box.x - 3, box.y - 3, box.width + 6, box.height + 6}), expected,
                expected * 0.004f);
    // Along a round corner the edge pixels are partly covered: smooth, not stair-stepped.
    int partial = 0;
    for (int y = 130; y < 161; ++y)
        for (int x = 210; x < 241; ++x) {
            const int r = image.At(x, y).r;
            if (r > 40 && r < 200) ++partial;
        }
    EXPECT_GT(partial, 25);
}

TEST_F(Canvas, BoxesDrawTheirBorderInsideAndTheirShadowBelow) {
    canvas->DrawRect({0, 0, kWidth, kHeight}, {1, 1, 1, 1});
    BoxStyle style;
    style.fill = ShapePaint::Vertical({60, 80, 200, 100}, {0, 0, 1, 1}, {0, 1, 0, 1});
    style.radii = glm::vec4(16);
    style.borderWidth = 4;
    style.borderColor = {1, 0, 0, 1};
    style.shadowBlur = 12;
    style.shadowOffset = {0, -12};
    style.shadowColor = {0, 0, 0, 0.6f};
    canvas->DrawBox({60, 80, 200, 100}, style);
    const Image image = Finish();
    std::string error;
    image.WritePng(OutputPath("canvas-box.png"), error);
    EXPECT_TRUE(PixelNear(image, {160, 81.5f}, {1, 0, 0, 1})) << "the border lies inside the rect";
    EXPECT_TRUE(PixelNear(image, {160, 178.5f}, {1, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(image, {160, 88}, {0, 0.08f, 0.92f, 1}, 0.1f)) << "the fill runs bottom to top";
    EXPECT_TRUE(PixelNear(image, {160, 172}, {0, 0.92f, 0.08f, 1}, 0.1f));
    EXPECT_LT(Luminance(PixelAt(image, {160, 74})), 0.85f) << "the shadow shows under the box";
    EXPECT_TRUE(PixelNear(image, {160, 50}, {1, 1, 1, 1})) << "and fades out";
    EXPECT_TRUE(PixelNear(image, {160, 186}, {1, 1, 1, 1})) << "nothing above, the shadow is offset down";
}

TEST_F(Canvas, StarsAndStrokesCoverTheirShapes) {
    // A five-pointed star: ten triangles from its centre, each ½ R r sin 36°.
    const float R = 60.0f, inner = 0.45f;
    canvas->FillPath(canvas->StarPath({90, 120}, R, inner), kInk);
    // A ring of width 6 at radius 40: the area between radii 37 and 43.
    canvas->StrokeArc({240, 120}, 40, 0, 360, 6, kInk);
    const Image image = Finish();
    std::string error;
    image.WritePng(OutputPath("canvas-star.png"), error);

    const float star = 10.0f * 0.5f * R * R * inner * std::sin(glm::radians(36.0f));
    EXPECT_NEAR(InkArea(image, {20, 50, 140, 140}), star, star * 0.01f);
    EXPECT_TRUE(PixelNear(image, {90, 120}, kInk));
    EXPECT_TRUE(PixelNear(image, {90, 120 + R - 4}, kInk)) << "the top point";
    // Between two points (at 126 degrees) the star is cut in to its valleys.
    const glm::vec2 valley(std::cos(glm::radians(126.0f)), std::sin(glm::radians(126.0f)));
    EXPECT_TRUE(PixelNear(image, glm::vec2(90, 120) + valley * (R * 0.7f), kClear));

    const float ring = 3.14159265f * (43.0f * 43.0f - 37.0f * 37.0f);
    EXPECT_NEAR(InkArea(image, {190, 70, 100, 100}), ring, ring * 0.02f);
    EXPECT_TRUE(PixelNear(image, {240, 120}, kClear)) << "a ring, not a disc";
    EXPECT_TRUE(PixelNear(image, {280, 120}, kInk));
}

// A failed load still returns a font object that can be called: it reports itself invalid,
// measures as zero and draws nothing.
TEST_F(Canvas, MissingFontIsLoggedAndDrawsNothing) {
    const auto font = Font::Load("/no/such/font.ttf");
    EXPECT_FALSE(font->IsValid());
    EXPECT_TRUE(Logged().Contains("/no/such/font.ttf: cannot be opened"));
    EXPECT_EQ(font->Measure("text", 20), glm::vec2(0.0f));
    canvas->DrawText(*font, "text", {10, 10}, 20, kInk);
    const Image image = Finish();
    EXPECT_TRUE(PixelNear(image, {15, 15}, kClear));
}

}  // namespace
}  // namespace slipway::test
