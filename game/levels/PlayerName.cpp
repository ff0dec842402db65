#include "game/levels/PlayerName.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::PlayerName>::Get() {
    return {{"none", 0},           {"RoofCrane", 1},         {"MagnetArmMachine", 2},
            {"ClawArmMachine", 3}, {"WeldingArmMachine", 4}, {"FixedCrane", 5},
            {"PaintCrane", 6},     {"RailsMove", 7},         {"Lifter", 8},
            {"RoadVehicle", 9},    {"AmphibiousTank", 10},   {"RoadRoller", 11}};
}

namespace slipway::game {

const char* PlayerNameText(PlayerName name) {
    return EnumText(name);
}

}  // namespace slipway::game
