#pragma once
// LevelMenuController: the level selection menu. One card per level in a row that slides to keep the
// selected card centred; levels up to the stored unlock count are open, the first locked one can be
// unlocked with a rewarded video, and choosing an open level makes it the current level.
//
// Content: `content` is the row; its children are the cards in level order, laid out 610 units apart
// along x (card i at x = i * 610). On each card: child 1 the star row (each slot's child 0 is the lit
// star), child 2 the watch-video badge, child 3 the lock icon, child 4 the best-time label (a Text).
// Designer fields: content, NextButton (start), NextLevelButton and PrevLevelButton (arrows),
// watchVideoScreen with its watchVideoText, VideoNotAvailableScreen, UnlockPreviousLevelScreen.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::ui {
class Text;
}

namespace slipway::game {

class LevelMenuController : public Behaviour {
public:
    // Distance between two cards along the row, in the row's local units.
    static constexpr float kCardSpacing = 610.0f;
    // Fixed steps per frame (not per second) of the centring slide.
    static constexpr float kRowStep = 10.0f;
    static constexpr float kCardMoveStep = 0.7f;
    static constexpr float kCardScaleStep = 0.007f;

    Ref<Object> content;
    Ref<Object> NextButton;
    Ref<Object> NextLevelButton;
    Ref<Object> PrevLevelButton;
    Ref<Object> watchVideoScreen;
    Ref<ui::Text> watchVideoText;
    Ref<Object> VideoNotAvailableScreen;
    Ref<Object> UnlockPreviousLevelScreen;
    // The cards, taken from the children of `content` at start.
    std::vector<Ref<Object>> contentLevels;
    bool areAllLevelsUnlocked = false;

    void Start() override;
    void Update() override;

    void Left();
    void Right();
    void SelectLevel(int levelNo);
    void HighlightLevel(int levelNo);
    void NextScene();
    void PreviousScene();
    void LockWatchVideoScreen(bool shouldOpen);
    void WatchVideo();
    void GetReward();
    void NoRewardForUser();
    void CloseVideoNotAvailableScreen();
    void OpenUnlockLevelScreen();
    void CloseUnlockLevelScreen();

    // Shows the first n stars of `StarUI` (child 0 of each of its children) for level index + 1, n being
    // that level's stored stars, and hides the rest.
    void SetStars(Object* StarUI, int index);
    // Writes whole seconds into the label as minutes and seconds ("01:35"), like the level timer.
    void SetTime(ui::Text* timeText, int _time);

    // The selected level number (from 1) and the unlock count the menu works with.
    int Selected() const { return selected; }
    int LevelsUnlocked() const { return levelsUnlocked; }

    static std::string FormatTime(int _time);
    static void Reflect(ComponentBuilder<LevelMenuController>& b);

private:
    void Initialize();
    void LockView();
    void LockLevels();
    Routine MoveToCenter();
    void onRewardedVideoCompleted();
    void ShowCardRecords();
    int CardCount() const { return int(contentLevels.size()); }
    Object* Card(int index) const;
    Object* CardChild(int index, int child) const;

    int selected = 1;
    int rewardedVideo_index = 2;
    int locks_index = 3;
    int stars_index = 1;
    int bestTime_index = 4;
    int levelsUnlocked = 0;
    RoutineHandle moveToCenterRoutine;
};

}  // namespace slipway::game
