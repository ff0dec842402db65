#include "game/scoring/StarController.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/store/Prefs.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

namespace {
void SetSlotLit(Object* row, int slot, bool lit) {
    // A missing row or slot is passed over, so the count works without a HUD row.
    if (!row || slot < 0 || slot >= int(row->childCount())) return;
    if (Object* star = row->GetChild(size_t(slot))->GetChild(0)) star->SetActive(lit);
}
}  // namespace

void StarController::Start() {
    SceneController* sc = SceneController::instance.Get();
    levelNumber = sc ? sc->currentLevel : 1;
    ResetStars();
}

void StarController::ResetStars() {
    StarCount = 3;
    if (Object* row = Stars.Get())
        for (size_t i = 0; i < row->childCount(); ++i) SetSlotLit(row, int(i), true);
}

void StarController::DecrementStars() {
    // Lowered first, because the new count is also the zero-based slot of the star to put out:
    // going from 3 to 2 darkens slot 2, the third star.
    StarCount = StarCount - 1;
    SetSlotLit(Stars.Get(), StarCount, false);
}

void StarController::Update() {
    LevelsController* levels = gameObject().GetComponent<LevelsController>();
    if (!levels || levelNumber < 1 || levelNumber > int(levels->levelTime.size())) {
        // Reported once; without a limit the stars stay as they are.
        if (!m_reportedNoLimit)
            Log::Error(
                "StarController on '{}': no levelTime entry for level {} on the LevelsController of this "
                "object; "
                "the stars never go out",
                gameObject().name(), levelNumber);
        m_reportedNoLimit = true;
        return;
    }
    const float L = levels->levelTime[size_t(levelNumber - 1)];
    // The limits are 3/16 and 1/16 of the level time: with 160 seconds, the third star goes out at
    // 30 seconds left and the second at 10. The count tests keep each step from repeating until
    // the stars are reset.
    if (L * 3 * 0.25f * 0.25f >= L - Time::timeSinceLevelLoad() && StarCount == 3) DecrementStars();
    if (L * 0.25f * 0.25f >= L - Time::timeSinceLevelLoad() && StarCount == 2) DecrementStars();
}

void StarController::SaveStars() {
    const int level = SceneController::instance ? SceneController::instance->currentLevel : levelNumber;
    Prefs::SetInt(PrefKeys::StarLevel(level), StarCount);
    FixedLog::Info("StarCount:{}", StarCount);
    GameController* gc = GameController::instance.Get();
    LevelsController* levels =
        gc ? gc->m_levelController.Get() : gameObject().GetComponent<LevelsController>();
    if (!levels || !levels->shouldShowLevelCompleteStars) return;
    for (int i = 1; i <= StarCount; ++i) StartRoutine(LightStar(i - 1, float(i) * 0.5f));
}

Routine StarController::LightStar(int index, float delay) {
    co_await WaitRealSeconds{delay};
    SetSlotLit(LevelCompleteStarUI.Get(), index, true);
}

void StarController::Reflect(ComponentBuilder<StarController>& b) {
    SLIPWAY_FIELD(b, Stars);
    SLIPWAY_FIELD(b, LevelCompleteStarUI);
    SLIPWAY_METHOD(b, ResetStars);
    SLIPWAY_METHOD(b, DecrementStars);
    SLIPWAY_METHOD(b, SaveStars);
}

}  // namespace slipway::game
