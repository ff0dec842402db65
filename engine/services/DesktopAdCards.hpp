#pragma once
// DesktopAdCards: the desktop ad stand-in's cards, drawn over the game. By default only the BONUS card
// of an accepted rewarded offer (a title, one honest line and an OK button). With the stand-in's cards
// on, an interstitial is a
// full-screen card with a close button and the seconds until it closes by itself; a rewarded video is
// a placeholder card with a countdown, a bar that fills while it plays, and a close button that breaks
// it off (no reward). The cards are
// plain UI on a canvas of their own above every scene's canvases and kept across scene loads, so the
// mouse, a touch or the bot close them like any other button, and nothing under a card takes a press
// while it is up. The ServicesSystem brings them in line with the service once a frame.
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"

namespace slipway {

class Object;
class World;
class DesktopAdService;

namespace ui {
class Image;
class Text;
}  // namespace ui

class DesktopAdCards {
public:
    // Above any scene canvas.
    static constexpr int kSortingOrder = 30000;
    // Root object names, for finding a card (tests, the bot).
    static constexpr const char* kInterstitialName = "AdInterstitialCard";
    static constexpr const char* kRewardedName = "AdRewardedCard";
    static constexpr const char* kBonusName = "AdBonusCard";
    // The close button's name on every card (OK on the BONUS card).
    static constexpr const char* kCloseButtonName = "CloseButton";

    // Shows the card the service's state asks for (the rewarded one first), updates its countdown and
    // removes a card whose ad is over. `ads` null: no card.
    void Sync(World& world, DesktopAdService* ads);
    // The card on screen, or null.
    Object* Shown() const { return m_card.Get(); }

    // "Reward in 5 s" (rewarded) or "Closes in 3 s" (interstitial): whole seconds left, rounded up.
    static std::string CountdownText(bool rewarded, float secondsLeft);

private:
    enum class Kind { None, Interstitial, Rewarded, Bonus };
    void Build(World& world, Kind kind);
    void BuildBonus(World& world);
    void Adopt(World& world, std::unique_ptr<Object> root, Object& button);
    void Remove();

    Kind m_kind = Kind::None;
    Ref<Object> m_card;
    Ref<ui::Text> m_countdown;
    Ref<ui::Image> m_bar;
};

}  // namespace slipway
