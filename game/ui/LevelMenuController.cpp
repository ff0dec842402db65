#include "game/ui/LevelMenuController.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

namespace {
// A straight step from `from` toward `to` of at most `maxStep`, landing exactly on `to` once close.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    // From 0 toward 10 with a step of 4 the results are 4, 8 and then exactly 10. MoveToCenter
    // depends on that exact landing, as it compares positions by equality. The zero test keeps the
    // division below from dividing by zero.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

// End poses for the middle card and the cards beside it. MoveToCenter does not touch cards further
// away, which keep the pose they last had.
const Vec3 kSelectedScale{0.9f, 0.9f, 1.0f};
const Vec3 kNeighbourScale{0.65f, 0.65f, 1.0f};
// Local y of the neighbours; the selected card sits at 0.
constexpr float kNeighbourDrop = -25.0f;

// Lets callers pass references that content may leave unset.
void SetActive(const Ref<Object>& object, bool active) {
    if (Object* o = object.Get()) o->SetActive(active);
}
}  // namespace

void LevelMenuController::Reflect(ComponentBuilder<LevelMenuController>& b) {
    SLIPWAY_FIELD(b, content);
    SLIPWAY_FIELD(b, NextButton);
    SLIPWAY_FIELD(b, NextLevelButton);
    SLIPWAY_FIELD(b, PrevLevelButton);
    SLIPWAY_FIELD(b, watchVideoScreen);
    SLIPWAY_FIELD(b, watchVideoText);
    SLIPWAY_FIELD(b, VideoNotAvailableScreen);
    SLIPWAY_FIELD(b, UnlockPreviousLevelScreen);
    SLIPWAY_FIELD(b, areAllLevelsUnlocked);
    SLIPWAY_METHOD(b, Left);
    SLIPWAY_METHOD(b, Right);
    SLIPWAY_METHOD(b, SelectLevel);
    SLIPWAY_METHOD(b, HighlightLevel);
    SLIPWAY_METHOD(b, NextScene);
    SLIPWAY_METHOD(b, PreviousScene);
    SLIPWAY_METHOD(b, LockWatchVideoScreen);
    SLIPWAY_METHOD(b, WatchVideo);
    SLIPWAY_METHOD(b, GetReward);
    SLIPWAY_METHOD(b, NoRewardForUser);
    SLIPWAY_METHOD(b, CloseVideoNotAvailableScreen);
    SLIPWAY_METHOD(b, OpenUnlockLevelScreen);
    SLIPWAY_METHOD(b, CloseUnlockLevelScreen);
}

void LevelMenuController::Start() {
    SetActive(VideoNotAvailableScreen, false);
    SetActive(UnlockPreviousLevelScreen, false);
    // On a first run there is no stored progress, so level 1 starts open.
    if (!Prefs::HasKey(PrefKeys::LevelsUnlocked)) Prefs::SetInt(PrefKeys::LevelsUnlocked, 1);

    contentLevels.clear();
    if (Object* row = content.Get()) {
        for (size_t i = 0; i < row->childCount(); ++i) {
            Object* card = row->GetChild(i);
            if (int(card->childCount()) <= locks_index)
                Log::Error(
                    "LevelMenuController on '{}': card {} ('{}') has {} children; the watch-video badge "
                    "(child {}) and the lock (child {}) are missing",
                    GetObject().name(), i + 1, card->name(), card->childCount(), rewardedVideo_index,
                    locks_index);
            // A card with too few children is still added: entry i stands for level i + 1, and
            // leaving one out would renumber the levels after it.
            contentLevels.emplace_back(card);
        }
    } else {
        Log::Error(
            "LevelMenuController on '{}': content (the row of level cards) is not set; no level can be "
            "chosen",
            GetObject().name());
    }

    // Must follow the collection of the cards, because clamping, locks and records all depend on
    // CardCount().
    Initialize();
    Ads::ShowBanner(BannerPosition::Top, BannerSize::Smart);
}

// Each run moves the selection to the highest open level, also after a reward or when the last
// level opens.
void LevelMenuController::Initialize() {
    LockWatchVideoScreen(false);
    const int stored = Prefs::GetInt(PrefKeys::LevelsUnlocked);
    // At least 1 even for an empty row, since std::clamp needs a lower bound no greater than the
    // upper one.
    const int maxLevel = std::max(1, CardCount());
    // With 10 cards a stored 14 becomes 10 and a stored 0 becomes 1. Only the member is clamped;
    // the stored value stays as it is.
    levelsUnlocked = std::clamp(stored, 1, maxLevel);
    if (levelsUnlocked != stored)
        Log::Error(
            "LevelMenuController: stored {} = {} is outside 1 to {}; the menu opens with {} levels open",
            PrefKeys::LevelsUnlocked, stored, maxLevel, levelsUnlocked);
    // Must come before LockView, which places the locks by selected, and LockLevels, which centres
    // that card.
    selected = levelsUnlocked;
    LockView();
    LockLevels();
    ShowCardRecords();
}

// Expects selected to equal levelsUnlocked, as Initialize has just arranged. With 3 of 10 levels
// open, cards 0 to 2 lose their locks, card 3 shows the video badge in place of its lock, and
// cards 4 to 9 stay locked.
void LevelMenuController::LockView() {
    for (int i = 0; i < CardCount(); ++i) {
        if (Object* badge = CardChild(i, rewardedVideo_index)) badge->SetActive(false);
        if (Object* lock = CardChild(i, locks_index)) lock->SetActive(i >= selected);
    }
    // The count of open levels is also the zero-based index of the first closed card. Once all are
    // open there is no such card, hence the test.
    if (levelsUnlocked < CardCount()) {
        if (Object* lock = CardChild(levelsUnlocked, locks_index)) lock->SetActive(false);
        if (Object* badge = CardChild(levelsUnlocked, rewardedVideo_index)) badge->SetActive(true);
    }
    if (Object* row = content.Get()) {
        Vec3 p = row->transform().localPosition();
        // The row jumps here without animation: level 1 lies at x = 0 and level 4 at -3 *
        // kCardSpacing.
        p.x = float(levelsUnlocked - 1) * -kCardSpacing;
        row->transform().SetLocalPosition(p);
    }
}

void LevelMenuController::LockLevels() {
    if (IsRoutineRunning(moveToCenterRoutine)) {
        FixedLog::Info("Stopping moveToCenterRoutine");
        StopRoutine(moveToCenterRoutine);
    }
    moveToCenterRoutine = StartRoutine(MoveToCenter());
    if (selected <= levelsUnlocked) {
        if (SceneController* scenes = MenuSingletons::Scenes(*this, "choosing a level"))
            scenes->currentLevel = selected;
        SetActive(NextButton, true);
    } else {
        SetActive(NextButton, false);
    }
}

Routine LevelMenuController::MoveToCenter() {
    FixedLog::Info("selected:{}", selected);
    Object* row = content.Get();
    if (!row) co_return;
    while (true) {
        const float target = float(selected - 1) * -kCardSpacing;
        const Vec3 rowPosition = row->transform().localPosition();
        Object* current = Card(selected - 1);
        Object* previous = Card(selected - 2);
        Object* next = Card(selected);
        if (rowPosition.x != target) {
            row->transform().SetLocalPosition(
                MoveTowards(rowPosition, Vec3(target, rowPosition.y, rowPosition.z), kRowStep));
            auto step = [](Object* card, float y, const Vec3& scale) {
                if (!card) return;
                Transform& t = card->transform();
                const Vec3 p = t.localPosition();
                t.SetLocalPosition(MoveTowards(p, Vec3(p.x, y, 0.0f), kCardMoveStep));
                t.SetLocalScale(MoveTowards(t.localScale(), scale, kCardScaleStep));
            };
            step(current, 0.0f, kSelectedScale);
            step(previous, kNeighbourDrop, kNeighbourScale);
            step(next, kNeighbourDrop, kNeighbourScale);
            co_await NextFrame{};
            continue;
        }
        auto place = [](Object* card, float y, const Vec3& scale) {
            if (!card) return;
            Transform& t = card->transform();
            t.SetLocalPosition(Vec3(t.localPosition().x, y, 0.0f));
            t.SetLocalScale(scale);
        };
        place(current, 0.0f, kSelectedScale);
        place(previous, kNeighbourDrop, kNeighbourScale);
        place(next, kNeighbourDrop, kNeighbourScale);
        co_return;
    }
}

void LevelMenuController::Update() {
    // Set once to the final state: switching an arrow on and off again every frame would re-run its
    // widgets' enable hooks each frame for nothing.
    SetActive(PrevLevelButton, selected != 1);
    SetActive(NextLevelButton, selected != CardCount());
    // A level completed elsewhere, or a reward, may open the last level while the menu is up.
    if (!areAllLevelsUnlocked && CardCount() > 0 && Prefs::GetInt(PrefKeys::LevelsUnlocked) == CardCount()) {
        // Set before the rebuild so that it runs once and not every frame; otherwise the selection
        // would keep jumping back to the last level.
        areAllLevelsUnlocked = true;
        Initialize();
    }
}

void LevelMenuController::Left() {
    if (selected <= 1) return;
    selected -= 1;
    LockLevels();
}

void LevelMenuController::Right() {
    // Only the number of cards limits the move, so closed levels can be looked at too; LockLevels
    // decides whether they can be started.
    if (selected >= CardCount()) return;
    selected += 1;
    LockLevels();
}

void LevelMenuController::SelectLevel(int levelNo) {
    // A number outside the row leaves both the selection and a running centring routine untouched.
    if (levelNo < 1 || levelNo > CardCount()) {
        Log::Error(
            "LevelMenuController on '{}': SelectLevel({}) names no card of the menu (levels 1 to {}); the "
            "selection stays on level {}",
            GetObject().name(), levelNo, CardCount(), selected);
        return;
    }
    selected = levelNo;
    LockLevels();
}

void LevelMenuController::HighlightLevel(int levelNo) {
    SelectLevel(levelNo);
}

void LevelMenuController::NextScene() {
    // The level needs no passing on here: LockLevels wrote currentLevel when the card was chosen.
    if (SceneController* scenes = MenuSingletons::Scenes(*this, "NextScene")) scenes->NextScene();
}

void LevelMenuController::PreviousScene() {
    if (SceneController* scenes = MenuSingletons::Scenes(*this, "PreviousScene")) scenes->PreviousScene();
}

void LevelMenuController::LockWatchVideoScreen(bool shouldOpen) {
    if (shouldOpen) {
        // Taken from the stored value and not from levelsUnlocked: with 3 stored, the text offers
        // level 4. Closing the dialog leaves the text alone.
        const int level = Prefs::GetInt(PrefKeys::LevelsUnlocked) + 1;
        if (ui::Text* label = watchVideoText.Get())
            label->SetText("WATCH A SHORT VIDEO AD TO UNLOCK LEVEL " + std::to_string(level));
        else
            Log::Error("LevelMenuController on '{}': watchVideoText is not set; the dialog shows no message",
                       GetObject().name());
    }
    SetActive(watchVideoScreen, shouldOpen);
}

void LevelMenuController::WatchVideo() {
    FixedLog::Info("WatchVideo");
    // The answer may come after the player has left the menu; then nothing is unlocked.
    Ref<LevelMenuController> self(this);
    const bool offered = Ads::ShowRewardedVideo([self] {
        if (LevelMenuController* menu = self.Get()) menu->onRewardedVideoCompleted();
    });
    // No video to offer: say so over the watch-video dialog, which stays for another try.
    if (!offered) NoRewardForUser();
}

void LevelMenuController::onRewardedVideoCompleted() {
    FixedLog::Info("onRewardedVideoCompleted-LS-ISS");
    GetReward();
}

void LevelMenuController::GetReward() {
    // Progress is only ever raised: with 3 open and 3 stored it becomes 4, while a 5 stored in the
    // meantime is kept and picked up by Initialize. With the last card open nothing is written.
    if (Prefs::GetInt(PrefKeys::LevelsUnlocked) < levelsUnlocked + 1 && levelsUnlocked < CardCount())
        Prefs::SetInt(PrefKeys::LevelsUnlocked, levelsUnlocked + 1);
    Initialize();
}

void LevelMenuController::NoRewardForUser() {
    SetActive(VideoNotAvailableScreen, true);
}
void LevelMenuController::CloseVideoNotAvailableScreen() {
    SetActive(VideoNotAvailableScreen, false);
}
void LevelMenuController::OpenUnlockLevelScreen() {
    SetActive(UnlockPreviousLevelScreen, true);
}
void LevelMenuController::CloseUnlockLevelScreen() {
    SetActive(UnlockPreviousLevelScreen, false);
}

// index counts from 0 while the stored key uses the level number. Each child of StarUI is one star
// whose first child is its lit part: with 2 stars, those of children 0 and 1 are on and the others
// off.
void LevelMenuController::SetStars(Object* StarUI, int index) {
    if (!StarUI) return;
    const int stars = Prefs::GetInt(PrefKeys::StarLevel(index + 1));
    for (size_t i = 0; i < StarUI->childCount(); ++i)
        if (Object* lit = StarUI->GetChild(i)->GetChild(0)) lit->SetActive(int(i) < stars);
}

// 125 gives "02:05" and 600 gives "10:00"; under 600 seconds the minutes have one digit and need
// the leading zero. Hours are not split off, so 3600 gives "60:00". Expects a time of 0 or more.
std::string LevelMenuController::FormatTime(int _time) {
    const int seconds = _time % 60;
    const int minutes = _time / 60;
    return (_time < 600 ? "0" : "") + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") +
           std::to_string(seconds);
}

void LevelMenuController::SetTime(ui::Text* timeText, int _time) {
    if (!timeText) return;
    timeText->SetText(FormatTime(_time));
    FixedLog::Info("timeText:{}", timeText->GetObject().name());
}

void LevelMenuController::ShowCardRecords() {
    for (int i = 0; i < CardCount(); ++i) {
        SetStars(CardChild(i, stars_index), i);
        Object* timeObject = CardChild(i, bestTime_index);
        ui::Text* label = timeObject ? timeObject->GetComponent<ui::Text>() : nullptr;
        // A card without a time label has had its stars set already and loses only the time.
        if (!label) continue;
        const std::string key = PrefKeys::levelTimeValue(i + 1);
        const int best = Prefs::GetInt(key);
        if (best < 0)
            Log::Error("LevelMenuController: stored {} = {} is not a time; the card shows none", key, best);
        // Zero means no time to show and gets the dashes, as does a negative value after it has
        // been logged.
        if (best > 0)
            SetTime(label, best);
        else
            label->SetText("--:--");
    }
}

// Null for an index outside the row is part of the contract: MoveToCenter asks for the neighbours
// of the first and last cards without checking.
Object* LevelMenuController::Card(int index) const {
    if (index < 0 || index >= CardCount()) return nullptr;
    return contentLevels[size_t(index)].Get();
}

Object* LevelMenuController::CardChild(int index, int child) const {
    Object* card = Card(index);
    return card ? card->GetChild(size_t(child)) : nullptr;
}

}  // namespace slipway::game
