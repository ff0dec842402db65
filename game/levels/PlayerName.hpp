#pragma once
// PlayerName: the machines a task can ask for.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class PlayerName : int {
    none = 0,
    RoofCrane = 1,
    MagnetArmMachine = 2,
    ClawArmMachine = 3,
    WeldingArmMachine = 4,
    FixedCrane = 5,
    PaintCrane = 6,
    RailsMove = 7,
    // Machines the levels use beyond the first seven.
    Lifter = 8,
    RoadVehicle = 9,
    AmphibiousTank = 10,
    RoadRoller = 11,
};

// The value's name ("ClawArmMachine"), or "?" for a number outside the enumeration.
const char* PlayerNameText(PlayerName name);

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::PlayerName> {
    static std::vector<EnumValue> Get();
};
