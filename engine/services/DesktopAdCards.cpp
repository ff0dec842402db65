#include "engine/services/DesktopAdCards.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/NavigationScope.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace slipway {

namespace {
constexpr Color kBackdrop{0.03f, 0.05f, 0.08f, 0.94f};
constexpr Color kAccent{0.96f, 0.71f, 0.16f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDark{0.05f, 0.07f, 0.09f, 1.0f};

// The service of the moment, if it is the desktop one (a test may have swapped it).
DesktopAdService* CurrentDesktop() {
    return dynamic_cast<DesktopAdService*>(Ads::Current());
}

// Adds the rect transform and sets its anchor, offset and size in one go. Anchors are fractions of
// the parent: (0.5, 1) is the middle of its top edge, from which a negative y offset moves down.
ui::RectTransform& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rt = o.AddComponent<ui::RectTransform>();
    rt->SetAnchoredRect(anchor, position, size);
    return *rt;
}

// Anchors on opposite corners with no extra size make the rect match its parent's, whatever size
// that has.
void Stretch(Object& o) {
    auto* rt = o.AddComponent<ui::RectTransform>();
    rt->anchorMin = Vec2(0.0f);
    rt->anchorMax = Vec2(1.0f);
    rt->sizeDelta = Vec2(0.0f);
}

// Pass false for `takesPresses` on pure decoration, so that it does not catch presses meant for
// something else.
ui::Image& Fill(Object& o, Color color, bool takesPresses = true) {
    auto* image = o.AddComponent<ui::Image>();
    image->color = color;
    image->raycastTarget = takesPresses;
    return *image;
}

ui::Text& Label(Object& o, const std::string& text, int size, Color color) {
    auto* t = o.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = ui::TextAlignment::MiddleCenter;
    t->raycastTarget = false;
    return *t;
}

ui::Image& Styled(Object& o, ui::Style style, bool takesPresses = true) {
    ui::Image& image = Fill(o, kWhite, takesPresses);
    image.style = style;
    return image;
}

Object& Child(World& world, Object& parent, const char* name) {
    return world.Adopt(world.NewDetached(name), &parent);
}
}  // namespace

std::string DesktopAdCards::CountdownText(bool rewarded, float secondsLeft) {
    // Clamped before rounding up, so an overrun never shows a negative number: 4.2 gives 5, 0.3
    // gives 1, and -0.1 gives 0.
    const int whole = int(std::ceil(std::max(0.0f, secondsLeft)));
    return fmt::format("{} in {} s", rewarded ? "Reward" : "Closes", whole);
}

void DesktopAdCards::Sync(World& world, DesktopAdService* ads) {
    Kind wanted = Kind::None;
    if (ads && ads->BonusShowing())
        wanted = Kind::Bonus;
    else if (ads && ads->RewardedShowing())
        wanted = Kind::Rewarded;
    else if (ads && ads->InterstitialShowing())
        wanted = Kind::Interstitial;
    if (wanted != m_kind || (wanted != Kind::None && !m_card)) {
        Remove();
        if (wanted != Kind::None) Build(world, wanted);
        m_kind = wanted;
    }
    if (m_kind == Kind::None || m_kind == Kind::Bonus || !ads) return;
    const bool rewarded = m_kind == Kind::Rewarded;
    if (ui::Text* t = m_countdown.Get())
        t->SetText(
            CountdownText(rewarded, rewarded ? ads->RewardedSecondsLeft() : ads->InterstitialSecondsLeft()));
    if (ui::Image* bar = m_bar.Get(); bar && rewarded) {
        const float total = ads->rewardedSeconds;
        bar->SetFillAmount(total > 0 ? 1.0f - ads->RewardedSecondsLeft() / total : 1.0f);
    }
}

void DesktopAdCards::Remove() {
    if (Object* card = m_card.Get()) {
        // Off at once, so that the next press goes to what lies below; freed at the end of the frame.
        card->SetActive(false);
        card->GetWorld().Destroy(*card);
    }
    // Cleared even when the card was already gone, so that Sync finds no stale text or bar to
    // update.
    m_card = Ref<Object>();
    m_countdown = Ref<ui::Text>();
    m_bar = Ref<ui::Image>();
}

void DesktopAdCards::Build(World& world, Kind kind) {
    if (kind == Kind::Bonus) {
        BuildBonus(world);
        return;
    }
    const bool rewarded = kind == Kind::Rewarded;
    // Built detached and adopted whole, so that every widget wakes with its fields set.
    auto root = world.NewDetached(rewarded ? kRewardedName : kInterstitialName);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->scaleMode = ui::CanvasScaleMode::Expand;
    Fill(*root, kBackdrop);  // covers the whole screen and swallows presses

    Object& panel = Child(world, *root, "Panel");
    // An upright phone's canvas is 1080 units wide: the card gets narrower and taller there.
    Place(panel, Vec2(0.5f), Vec2(0.0f), Vec2(1200.0f, 640.0f)).portrait.sizeDelta = Vec2(1020.0f, 860.0f);
    Styled(panel, ui::Style::Panel);

    Object& tag = Child(world, panel, "Tag");
    Place(tag, Vec2(0.0f, 1.0f), Vec2(110.0f, -40.0f), Vec2(160.0f, 44.0f));
    Styled(tag, ui::Style::Badge, false);
    Object& tagText = Child(world, tag, "Caption");
    Stretch(tagText);
    Label(tagText, "AD", 30, kDark).bold = true;

    Object& title = Child(world, panel, "Title");
    Place(title, Vec2(0.5f, 1.0f), Vec2(0.0f, -150.0f), Vec2(1000.0f, 100.0f)).portrait.sizeDelta =
        Vec2(940.0f, 100.0f);
    Label(title, rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", 72, kWhite).textStyle = ui::TextStyle::Title;

    if (rewarded) {
        Object& message = Child(world, panel, "Message");
        Place(message, Vec2(0.5f), Vec2(0.0f, 10.0f), Vec2(1000.0f, 80.0f)).portrait.sizeDelta =
            Vec2(940.0f, 80.0f);
        Label(message, "Watch to the end to get your reward", 40, kWhite);
    } else {
        Object& poster = Child(world, panel, "Poster");
        Place(poster, Vec2(0.5f), Vec2(0.0f, -10.0f), Vec2(1000.0f, 220.0f)).portrait.sizeDelta =
            Vec2(940.0f, 380.0f);
        Styled(poster, ui::Style::Card, false);
        Object& message = Child(world, poster, "Message");
        Stretch(message);
        Label(message, "Your ad could be here", 44, kWhite);
    }

    Object& countdown = Child(world, panel, "Countdown");
    Place(countdown, Vec2(0.5f, 0.0f), Vec2(0.0f, rewarded ? 190.0f : 100.0f), Vec2(800.0f, 70.0f));
    ui::Text& counter = Label(countdown, "", rewarded ? 48 : 36, kAccent);
    counter.bold = true;
    m_countdown = Ref<ui::Text>(&counter);

    if (rewarded) {
        Object& track = Child(world, panel, "Progress");
        Place(track, Vec2(0.5f, 0.0f), Vec2(0.0f, 110.0f), Vec2(900.0f, 28.0f));
        Styled(track, ui::Style::Bar, false);
        Object& fill = Child(world, track, "Fill");
        Stretch(fill);
        ui::Image& bar = Fill(fill, kAccent, false);
        bar.style = ui::Style::BarFill;
        bar.fillMethod = ui::ImageFillMethod::Horizontal;
        bar.SetFillAmount(0.0f);
        m_bar = Ref<ui::Image>(&bar);
    }

    Object& close = Child(world, panel, kCloseButtonName);
    Place(close, Vec2(1.0f, 1.0f), Vec2(-70.0f, -70.0f), Vec2(100.0f, 100.0f));
    Styled(close, ui::Style::HudButton).icon = ui::Icon::Close;
    auto* button = close.AddComponent<ui::Button>();
    button->onClick.AddListener([rewarded] {
        if (DesktopAdService* ads = CurrentDesktop()) {
            if (rewarded)
                ads->CloseRewarded();
            else
                ads->CloseInterstitial();
        }
    });
    Adopt(world, std::move(root), close);
}

void DesktopAdCards::Adopt(World& world, std::unique_ptr<Object> root, Object& button) {
    // Keys and the gamepad work the card too: its button is focused, and Escape or B presses it.
    auto* scope = root->AddComponent<ui::NavigationScope>();
    scope->firstSelected = Ref<Object>(&button);
    scope->cancelButton = Ref<Object>(&button);
    Object& card = world.Adopt(std::move(root));
    world.DontDestroyOnLoad(card);
    m_card = Ref<Object>(&card);
}

void DesktopAdCards::BuildBonus(World& world) {
    auto root = world.NewDetached(kBonusName);
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->scaleMode = ui::CanvasScaleMode::Expand;
    Fill(*root, kBackdrop);

    Object& panel = Child(world, *root, "Panel");
    Place(panel, Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f, 520.0f));
    Styled(panel, ui::Style::Panel);

    Object& title = Child(world, panel, "Title");
    Place(title, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(900.0f, 110.0f));
    Label(title, "BONUS", 80, kAccent).textStyle = ui::TextStyle::Title;

    Object& message = Child(world, panel, "Message");
    Place(message, Vec2(0.5f), Vec2(0.0f, 20.0f), Vec2(900.0f, 120.0f));
    Label(message, "No video to watch here.\nYour reward is yours anyway.", 40, kWhite);

    Object& ok = Child(world, panel, kCloseButtonName);
    Place(ok, Vec2(0.5f, 0.0f), Vec2(0.0f, 100.0f), Vec2(320.0f, 110.0f));
    Styled(ok, ui::Style::ButtonGo);
    auto* button = ok.AddComponent<ui::Button>();
    button->onClick.AddListener([] {
        if (DesktopAdService* ads = CurrentDesktop()) ads->CloseRewarded();
    });
    Object& caption = Child(world, ok, "Caption");
    Stretch(caption);
    Label(caption, "OK", 48, kWhite).textStyle = ui::TextStyle::Button;

    Adopt(world, std::move(root), ok);
}

}  // namespace slipway
