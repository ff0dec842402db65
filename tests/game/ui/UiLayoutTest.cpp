// Every screen of the game laid out at a 16:9 laptop, a 4:3 tablet, a 20:9 phone held sideways, the
// same phone upright, a 16:9 phone upright and a tablet upright (the upright ones in their portrait layout):
// each scene's canvases with each of its screens and dialogs, the gameplay HUD with each machine's controls,
// and the desktop ad cards. Whatever is shown is checked, so elements added later are held to the same rules:
// - every widget (control, panel, text) lies on the screen, unless a mask over it hides it wholly;
// - controls and panels do not overlap one another (a control inside its panel is fine);
// - every text fits its own rect and lies inside its panel (a caption beside a control inside the
//   control's panel), and a slider's knob never reaches its caption;
// - every control is at least 96 units both ways, at the canvas's reference (1920 x 1080, or 1080 x 1920
//   upright);
// - on the HUD held upright, the middle of the screen is left to the 3D view: no control or panel there.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "MenuTestSupport.hpp"
#include "engine/render/Font.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/SettingsScreenController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

constexpr Vec2 kSizes[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {1080, 2340}, {1080, 1920}, {1536, 2048}};
constexpr float kSlack = 1.0f;       // canvas units of rounding allowed at edges
constexpr float kMinTarget = 96.0f;  // touch target, canvas units at the reference

bool Inside(const ui::UiRect& inner, const ui::UiRect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}
float OverlapArea(const ui::UiRect& a, const ui::UiRect& b) {
    const Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
}
std::string Path(const Object& o) {
    std::string p = o.name();
    for (const Object* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}
bool IsAncestor(const Object& a, const Object& b) {
    for (const Object* o = b.parent(); o; o = o->parent())
        if (o == &a) return true;
    return false;
}
bool Interactive(const Object& o) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* h = dynamic_cast<const ui::PointerHandler*>(o.GetComponentAt(i)); h && h->Enabled())
            return true;
    return false;
}
const ui::Image* VisibleImage(const Object& o) {
    const auto* image = o.GetComponent<ui::Image>();
    return image && image->Enabled() && image->color.a > 0.0f ? image : nullptr;
}

// What one root canvas shows, in drawing order.
struct Widget {
    Object* object;
    ui::UiRect rect;
    float textScale;
    bool interactive;
    bool panel = false;
    bool hiddenByMask = false;
    int layer = 0;  // count of full-screen backdrops drawn before it (not above it in the tree)
};

struct LayoutCheck {
    Font& font;
    Font& bold;
    std::vector<std::string> problems;
    std::string where;
    // Fractions of the screen's height that no control or panel may cover (the HUD upright).
    std::optional<std::pair<float, float>> freeBand;

    void Fail(const std::string& what) { problems.push_back(where + ": " + what); }

    void Check(World& world) {
        std::vector<ui::Canvas*> roots;
        for (ui::Canvas* c : ui::Canvas::EnabledCanvases())
            if (&c->GetWorld() == &world && c->GetObject().activeInHierarchy() && c->IsRootCanvas())
                roots.push_back(c);
        std::stable_sort(roots.begin(), roots.end(),
                         [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        for (ui::Canvas* root : roots) CheckCanvas(*root);
    }

    void CheckCanvas(ui::Canvas& root) {
        const ui::UiRect screen{Vec2(0.0f), root.CanvasSize()};
        std::vector<Widget> widgets;
        std::vector<std::pair<Object*, int>> backdrops;  // full-screen images, drawn over what came before
        int layer = 0;
        std::function<void(Object&)> walk = [&](Object& o) {
            if (!o.activeInHierarchy()) return;
            if (const auto* g = o.GetComponent<ui::CanvasGroup>(); g && g->Enabled() && g->alpha <= 0.0f)
                return;
            const auto frame = ui::RectTransform::FrameOf(o);
            if (!frame) return;
            const ui::UiRect r = frame->CanvasRect();
            const bool fullScreen =
                r.Size().x >= screen.Size().x - kSlack && r.Size().y >= screen.Size().y - kSlack;
            if (VisibleImage(o) && fullScreen && &o != &root.GetObject()) {
                ++layer;
                backdrops.push_back({&o, layer});
            }
            const bool interactive = Interactive(o);
            const auto* text = o.GetComponent<ui::Text>();
            const bool hasText = text && text->Enabled() && !text->text.empty() && text->color.a > 0.0f;
            if ((interactive || hasText || VisibleImage(o)) && !fullScreen) {
                Widget w{&o, r, std::fabs(frame->scale.y), interactive};
                const auto clip = ui::RectMask::ClipOf(o);
                w.hiddenByMask = clip && OverlapArea(*clip, r) <= 0.0f;
                w.layer = layer;
                widgets.push_back(w);
            }
            for (size_t i = 0; i < o.childCount(); ++i) walk(*o.GetChild(i));
        };
        walk(root.GetObject());
        // A panel: an image holding controls (a control panel, a dialog's box).
        for (Widget& w : widgets)
            if (!w.interactive && VisibleImage(*w.object))
                for (const Widget& c : widgets)
                    if (c.interactive && IsAncestor(*w.object, *c.object)) w.panel = true;
        // Covered by a backdrop drawn later that is not its ancestor: not in play.
        auto covered = [&](const Widget& w) {
            for (const auto& [b, l] : backdrops)
                if (l > w.layer && !IsAncestor(*b, *w.object)) return true;
            return false;
        };

        for (const Widget& w : widgets) {
            if (w.hiddenByMask) continue;
            if (!Inside(w.rect, screen)) Fail(Path(*w.object) + " is off the screen");
            if (w.interactive && !covered(w) &&
                std::min(w.rect.Size().x, w.rect.Size().y) < kMinTarget - kSlack)
                Fail(Path(*w.object) +
                     fmt::format(" is a touch target of {:.0f} x {:.0f}", w.rect.Size().x, w.rect.Size().y));
            if (const auto* text = w.object->GetComponent<ui::Text>(); text && !text->text.empty())
                CheckText(w, *text, widgets);
        }
        if (freeBand) {
            const ui::UiRect band{{0.0f, freeBand->first * screen.Size().y},
                                  {screen.Size().x, freeBand->second * screen.Size().y}};
            for (const Widget& w : widgets)
                if ((w.interactive || w.panel) && !w.hiddenByMask && !covered(w) &&
                    OverlapArea(w.rect, band) > 0.0f)
                    Fail(Path(*w.object) + " covers the middle of the 3D view");
        }
        for (size_t i = 0; i < widgets.size(); ++i)
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const Widget& a = widgets[i];
                const Widget& b = widgets[j];
                if (!(a.interactive || a.panel) || !(b.interactive || b.panel)) continue;
                if (a.hiddenByMask || b.hiddenByMask || covered(a) || covered(b)) continue;
                if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
                if (OverlapArea(a.rect, b.rect) > kSlack * 50.0f)
                    Fail(Path(*a.object) + " overlaps " + Path(*b.object));
            }
        for (const Widget& w : widgets)
            if (auto* slider = w.object->GetComponent<ui::AxisSlider>()) CheckKnob(w, *slider);
    }

    void CheckText(const Widget& w, const ui::Text& text, const std::vector<Widget>& widgets) {
        // At the size and weight it is drawn in: a text style's, or its own.
        const bool styled = text.textStyle != ui::TextStyle::None;
        const ui::TextLook& look = ui::Theme::Of(text.textStyle);
        Font& face = (styled ? look.bold : text.bold) ? bold : font;
        const Vec2 size = face.Measure(text.text, float(styled ? look.size : text.fontSize) * w.textScale);
        // A wrapping label breaks its lines to its width; only its height can run out.
        const bool tooWide = !text.wrap && size.x > w.rect.Size().x + 2.0f * kSlack;
        if (tooWide || (!text.wrap && size.y > w.rect.Size().y + 2.0f * kSlack))
            Fail(fmt::format("text '{}' of {} needs {:.0f} x {:.0f} but has {:.0f} x {:.0f}", text.text,
                             Path(*w.object), size.x, size.y, w.rect.Size().x, w.rect.Size().y));
        // Its panel: the nearest image above it; beside a control, the control's own panel.
        for (const Object* a = w.object->parent(); a; a = a->parent()) {
            if (!VisibleImage(*a)) continue;
            const auto it =
                std::find_if(widgets.begin(), widgets.end(), [&](const Widget& x) { return x.object == a; });
            if (it == widgets.end()) return;  // a full-screen backdrop: the screen check covers it
            if (Inside(w.rect, it->rect)) return;
            if (it->interactive && OverlapArea(w.rect, it->rect) <= 0.0f)
                continue;  // a caption beside a control
            Fail(fmt::format("text '{}' of {} sticks out of {}", text.text, Path(*w.object), Path(*a)));
            return;
        }
    }

    void CheckKnob(const Widget& track, ui::AxisSlider& slider) {
        Object* knob = slider.handle.Get();
        if (!knob || slider.axisName.empty()) return;
        // The axis pushed to both ends, as the keys do; the knob follows it.
        for (float v : {-1.0f, 1.0f}) {
            Input::SetVirtualAxis(slider.axisName, v, InputState::kBotWriter);
            slider.Update();
            const auto knobRect = ui::RectTransform::CanvasRectOf(*knob);
            for (size_t i = 0; knobRect && i < track.object->childCount(); ++i) {
                const Object* c = track.object->GetChild(i);
                const auto* t = c->GetComponent<ui::Text>();
                if (!c->activeInHierarchy() || !t || t->text.empty()) continue;
                const auto r = ui::RectTransform::CanvasRectOf(*c);
                if (r && OverlapArea(*r, *knobRect) > 0.0f)
                    Fail(fmt::format("{} is covered by its slider's knob at {}", Path(*c), v));
            }
        }
        Input::ClearVirtualAxis(slider.axisName, InputState::kBotWriter);
        slider.Update();
    }
};

struct UiLayoutTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        font = Font::Load();
        ASSERT_TRUE(font && font->IsValid());
        bold = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        ASSERT_TRUE(bold && bold->IsValid());
    }
    void TearDown() override {
        ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
        MenuTest::TearDown();
    }
    // Lays out what is shown now at every size.
    // `hud`: the gameplay HUD, whose upright layout keeps the screen's middle clear.
    void CheckAllSizes(const std::string& state, bool hud = false) {
        for (Vec2 size : kSizes) {
            ui::Canvas::SetScreenSize(size);
            LayoutCheck check{*font, *bold, {}, fmt::format("{} at {:.0f}x{:.0f}", state, size.x, size.y)};
            if (hud && ui::Canvas::IsPortraitScreen(size)) check.freeBand = std::pair{0.32f, 0.52f};
            check.Check(world());
            for (const std::string& p : check.problems) ADD_FAILURE() << p;
        }
        ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
    }
    // Each screen of the scene's screen manager in turn.
    void CheckEveryScreen(const std::string& scene) {
        DialogManager* dm = DialogManager::instance.Get();
        ASSERT_NE(dm, nullptr) << scene;
        for (const DialogScreen& s : dm->Screens) {
            dm->ActivateScreen(s._ScreenName, 0.0f);
            Frames(2);
            CheckAllSizes(scene + " " + std::string(ScreenNameText(s._ScreenName)));
        }
    }
    void Show(const std::string& path, bool on) {
        if (Object* o = Find(path)) o->SetActive(on);
    }
    std::shared_ptr<Font> font, bold;
};

}  // namespace

TEST_F(UiLayoutTest, SplashAndConsent) {
    LoadScene(0);
    Frames(3);
    ASSERT_TRUE(Active("Consent/ConsentDialog"));
    CheckAllSizes("consent");
    Show("Consent/ConsentDialog", false);
    Show("Splash/LoadingIndicator", true);
    CheckAllSizes("splash");
}

TEST_F(UiLayoutTest, MainMenuScreens) {
    LoadScene(1);
    Frames(2);
    CheckEveryScreen("main menu");
}

TEST_F(UiLayoutTest, EverySettingsPageWithItsLongestTexts) {
    LoadScene(1);
    Frames(2);
    DialogManager::instance->ActivateScreen(ScreenName::Settings, 0.0f);
    Frames(2);
    auto* settings = Find("Canvas/SettingsScreen")->GetComponent<SettingsScreenController>();
    ASSERT_NE(settings, nullptr);
    for (int page = 0; page < SettingsScreenController::PageCount; ++page) {
        settings->ShowPage(page);
        Frames(1);
        CheckAllSizes(fmt::format("settings page {}", page));
        if (page < SettingsScreenController::KeyboardPage) continue;
        // Every page of bindings, a pending bind and the longest message, a swap.
        for (int i = 0; i < 3; ++i) {
            settings->NextBindingPage();
            Frames(1);
            CheckAllSizes(fmt::format("settings page {} bindings {}", page, i));
        }
        settings->BeginBind(0);
        settings->BindNow(0, page == SettingsScreenController::KeyboardPage ? "W" : "rightx+");
        EXPECT_NE(settings->Status().find("swapped"), std::string::npos) << settings->Status();
        settings->BeginBind(1);
        Frames(1);
        CheckAllSizes(fmt::format("settings page {} while binding", page));
        settings->ResetBindings();
    }
}

TEST_F(UiLayoutTest, LevelSelectionAndItsDialogs) {
    for (int unlocked : {1, 5, 9}) {
        Prefs::SetInt("LevelsUnlocked", unlocked);
        LoadScene(2);
        Frames(3);
        CheckAllSizes(fmt::format("level selection with {} open", unlocked));
    }
    for (const char* dialog : {"WatchVideoDialog", "VideoNotAvailableDialog", "UnlockPreviousLevelDialog"}) {
        Show(std::string("Canvas/") + dialog, true);
        Frames(1);
        CheckAllSizes(std::string("level selection ") + dialog);
        Show(std::string("Canvas/") + dialog, false);
    }
}

TEST_F(UiLayoutTest, BriefingObjectiveAndLoading) {
    LoadScene(3);
    Frames(2);
    CheckAllSizes("briefing objective");
    Show("Canvas/ObjectiveScreen", false);
    Show("Canvas/LoadingScreen", true);
    Frames(1);
    CheckAllSizes("briefing loading");
}

TEST_F(UiLayoutTest, GameplayHudInEveryMachinesStateAndEveryDialog) {
    LoadScene(4);
    Frames(3);
    DialogManager* dm = DialogManager::instance.Get();
    ASSERT_NE(dm, nullptr);
    Object* panels = Find("Canvas/GameplayScreen/ControlPanels");
    ASSERT_NE(panels, nullptr);
    Show("Canvas/GameplayScreen/NotificationPanel", true);  // a message may come up in any state
    // Each machine's control panel on its own, with the buttons it brings up.
    for (size_t i = 0; i < panels->childCount(); ++i) {
        for (size_t j = 0; j < panels->childCount(); ++j) panels->GetChild(j)->SetActive(i == j);
        Show("Canvas/GameplayScreen/DrivingControls", false);
        Frames(1);
        CheckAllSizes("HUD " + panels->GetChild(i)->name(), true);
    }
    // An arm's panel comes up with its tool's (a claw, a magnet, a welder) and a crane's with a paint
    // nozzle: any two panels that sit apart in the landscape layout may be shown together, so they must
    // sit apart upright too.
    for (size_t i = 0; i < panels->childCount(); ++i)
        for (size_t k = i + 1; k < panels->childCount(); ++k) {
            Object* a = panels->GetChild(i);
            Object* b = panels->GetChild(k);
            ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
            for (size_t j = 0; j < panels->childCount(); ++j)
                panels->GetChild(j)->SetActive(j == i || j == k);
            const auto ra = ui::RectTransform::CanvasRectOf(*a), rb = ui::RectTransform::CanvasRectOf(*b);
            if (!ra || !rb || OverlapArea(*ra, *rb) > 0.0f) continue;
            Frames(1);
            CheckAllSizes("HUD " + a->name() + " with " + b->name(), true);
        }
    for (size_t j = 0; j < panels->childCount(); ++j) panels->GetChild(j)->SetActive(false);
    // Driving, in each steering mode, with the car-paint buttons of the paint task.
    Show("Canvas/GameplayScreen/DrivingControls", true);
    Object* modes = Find("Canvas/GameplayScreen/DrivingControls/SteeringModes");
    ASSERT_NE(modes, nullptr);
    for (size_t m = 0; m < modes->childCount(); ++m) {
        for (size_t k = 0; k < modes->childCount(); ++k) modes->GetChild(k)->SetActive(m == k);
        Frames(1);
        CheckAllSizes("HUD driving " + modes->GetChild(m)->name(), true);
    }
    Show("Canvas/GameplayScreen/CarPaint/PaintTruck", true);
    Frames(1);
    CheckAllSizes("HUD driving with the paint-truck button", true);
    Show("Canvas/GameplayScreen/CarPaint/PaintTruck", false);
    Show("Canvas/GameplayScreen/CarPaint/Palette", true);
    Frames(1);
    CheckAllSizes("HUD car paint palette", true);
    Show("Canvas/GameplayScreen/CarPaint/Palette", false);
    Show("Canvas/GameplayScreen/DrivingControls", false);

    for (const DialogScreen& s : dm->Screens) {
        if (s._ScreenName == ScreenName::Gameplay) continue;
        dm->ActivateScreen(s._ScreenName, 0.0f);
        Frames(2);
        CheckAllSizes("gameplay " + std::string(ScreenNameText(s._ScreenName)));
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(UiLayoutTest, DesktopAdCards) {
    DesktopAdService desk;
    Ads::Use(&desk);
    LoadScene(1);
    Frames(2);
    Ads::ShowRewardedVideo([] {});
    Frames(1);
    CheckAllSizes("bonus card");
    desk.CloseRewarded();
    desk.showCards = true;
    Frames(2);
    Ads::ShowInterstitial();
    Frames(1);
    CheckAllSizes("interstitial card");
    desk.CloseInterstitial();
    Ads::ShowRewardedVideo([] {});
    Frames(1);
    CheckAllSizes("rewarded placeholder card");
    desk.CloseRewarded();
    Frames(2);
    Ads::Use(&ads);
}
