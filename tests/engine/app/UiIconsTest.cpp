// The theme's drawn icons: every one inks its own box and nothing outside it, at a size where a drawing
// mistake (a point flung off by a bad mitre, a shape drawn at the wrong scale) would show; and a few
// shapes that must read right (the pause bars' gap, the lock's keyhole).
#include "engine/render/RenderTestSupport.hpp"

#include "engine/app/UiIcons.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace slipway::test {
namespace {

constexpr float kBox = 48.0f, kPitch = 60.0f;
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kHole{0, 0, 0, 1};

class UiIcons : public GpuTest {};

TEST_F(UiIcons, EachIconInksItsBoxAndNothingOutside) {
    std::vector<ui::Icon> all;
    for (const EnumValue& v : EnumNames<ui::Icon>::Get())
        if (ui::Icon(v.value) != ui::Icon::None) all.push_back(ui::Icon(v.value));
    Canvas2D canvas;
    // Five by four fit the frame: the icons go in pages of twenty.
    for (size_t page = 0; page * 20 < all.size(); ++page) {
        SCOPED_TRACE(::testing::Message() << "page " << page);
        Context().BeginFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, Frame().framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas.Begin(Frame());
        const auto boxOf = [](size_t i) {
            return Rect{6.0f + kPitch * float(i % 5), 6.0f + kPitch * float(i / 5 % 4), kBox, kBox};
        };
        std::vector<std::pair<ui::Icon, Rect>> drawn;
        for (size_t i = page * 20; i < all.size() && drawn.size() < 20; ++i) {
            const ui::Icon icon = all[i];
            const Rect box = boxOf(drawn.size());
            DrawUiIcon(canvas, icon, box, kWhite, kHole, 1.0f);
            drawn.emplace_back(icon, box);
        }
        canvas.End();
        Image image = Capture();
        std::string error;
        image.WritePng(OutputPath("ui-icons-" + std::to_string(page) + ".png"), error);

        // Which box a pixel belongs to, with a 2-pixel margin for soft edges.
        std::vector<int> inside(drawn.size(), 0);
        int stray = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (Luminance(image.At(x, y)) < 0.25f) continue;
                bool claimed = false;
                for (size_t k = 0; k < drawn.size(); ++k) {
                    const Rect& b = drawn[k].second;
                    if (x >= b.x - 2 && x < b.x + b.width + 2 && y >= b.y - 2 && y < b.y + b.height + 2) {
                        ++inside[k];
                        claimed = true;
                    }
                }
                if (!claimed) ++stray;
            }
        EXPECT_EQ(stray, 0) << "ink outside every icon's box";
        for (size_t k = 0; k < drawn.size(); ++k)
            EXPECT_GT(inside[k], int(kBox * kBox * 0.08f))
                << "icon " << int(drawn[k].first) << " draws too little";

        // Pause is two bars with a gap; the lock's keyhole is cut out of its body.
        for (const auto& [icon, box] : drawn) {
            const glm::vec2 c(box.x + kBox / 2, box.y + kBox / 2);
            if (icon == ui::Icon::Pause) {
                EXPECT_TRUE(PixelNear(image, c, kHole));
                EXPECT_TRUE(PixelNear(image, c + glm::vec2(-kBox * 0.17f, 0), kWhite));
                EXPECT_TRUE(PixelNear(image, c + glm::vec2(kBox * 0.17f, 0), kWhite));
            } else if (icon == ui::Icon::Lock) {
                EXPECT_TRUE(PixelNear(image, c + glm::vec2(0, -kBox * 0.15f), kHole)) << "keyhole";
                EXPECT_TRUE(PixelNear(image, c + glm::vec2(-kBox * 0.25f, -kBox * 0.15f), kWhite)) << "body";
            }
        }
    }
}

}  // namespace
}  // namespace slipway::test
