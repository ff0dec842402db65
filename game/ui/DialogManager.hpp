#pragma once
// DialogManager: the screen manager of a scene. It shows exactly one listed screen at a time on
// request, and attaches the interstitial, jingle and analytics steps to the level-end screens.
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/ContextRef.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/flow/ScreenName.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/LevelProgress.hpp"
#include "game/ui/DialogScreen.hpp"

namespace slipway::game {

class GamplayUIController;

class DialogManager : public ScreenRequests {
public:
    // The manager of the current scene; empty once that manager is destroyed, so the next scene's
    // manager takes the slot when it wakes.
    static inline ContextRef<DialogManager> instance;

    std::vector<DialogScreen> Screens;
    // The gameplay HUD, found on this object or below it (inactive ones too) at creation.
    Ref<GamplayUIController> m_GamplayUIController;

    void Awake() override;

    // Starts LockScreens(_screenName, showInTime) on this manager and returns at once.
    void ActivateScreen(ScreenName _screenName, float showInTime) override;
    Ref<GameplayHud> Hud() const override;
    // Waits showInTime seconds of game time (at least one frame), then shows exactly the named screen.
    Routine LockScreens(ScreenName _screenName, float showInTime);
    // One frame after a level-end screen: its jingle and its analytics event.
    Routine PlayScreenSounds(ScreenName _screenName);

    void EnableScreen(ScreenName _screenName);
    void DisableScreen(ScreenName _screenName);
    // The first listed screen with that name, or null.
    Object* GetScreenObject(ScreenName _screenName) const;
    static bool isLevelEnd(ScreenName _screenName);
    // The screen to return to after an interposed screen (rate-us).
    ScreenName currentProgressScreenName() const;

    static void Reflect(ComponentBuilder<DialogManager>& b);

private:
    // Nothing changes it, so it stays none.
    LevelProgress currentLevelProgress = LevelProgress::none;
};

}  // namespace slipway::game
