#pragma once
// StarController: the three stars of a level: all lit at the start, the third and second go out as
// the countdown nears its end, saved per level at completion and lit one by one on the level-complete
// screen.
//
// Content: on the level container, with LevelsController. Designer fields:
//   Stars                the HUD star row; each child is a slot whose child 0 is the lit star (may be empty)
//   LevelCompleteStarUI  the level-complete screen's row, same structure, lit stars authored hidden
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/levels/LevelStars.hpp"

namespace slipway::game {

class StarController : public LevelStars {
public:
    Ref<Object> Stars;
    Ref<Object> LevelCompleteStarUI;

    void Start() override;
    void Update() override;

    void ResetStars();
    void DecrementStars();
    // Stores "StarLevel"+level and lights the earned stars on the level-complete screen.
    void SaveStars() override;

    int starCount() const { return StarCount; }

    static void Reflect(ComponentBuilder<StarController>& b);

private:
    Routine LightStar(int index, float delay);

    int levelNumber = 0;
    int StarCount = 3;
    bool m_reportedNoLimit = false;
};

}  // namespace slipway::game
