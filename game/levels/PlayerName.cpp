/*
 * Maps PlayerName to text in two separate places, a table of names and numbers for the engine's
 * type information and a switch that serves log messages. Both use the enumerators' own spelling,
 * so a machine added to the enumeration needs an entry in each.
 */
#include "game/levels/PlayerName.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::PlayerName>::Get() {
    // The numbers are written out rather than taken from the enumerators, so they have to change
    // together; AmphibiousTank is 10 in both.
    return {{"none", 0},           {"RoofCrane", 1},         {"MagnetArmMachine", 2},
            {"ClawArmMachine", 3}, {"WeldingArmMachine", 4}, {"FixedCrane", 5},
            {"PaintCrane", 6},     {"RailsMove", 7},         {"Lifter", 8},
            {"RoadVehicle", 9},    {"AmphibiousTank", 10}, {"RoadRoller", 11}};
}

namespace slipway::game {

const char* PlayerNameText(PlayerName name) {
    switch (name) {
        case PlayerName::none:
            return "none";
        case PlayerName::RoofCrane:
            return "RoofCrane";
        case PlayerName::MagnetArmMachine:
            return "MagnetArmMachine";
        case PlayerName::ClawArmMachine:
            return "ClawArmMachine";
        case PlayerName::WeldingArmMachine:
            return "WeldingArmMachine";
        case PlayerName::FixedCrane:
            return "FixedCrane";
        case PlayerName::PaintCrane:
            return "PaintCrane";
        case PlayerName::RailsMove:
            return "RailsMove";
        case PlayerName::Lifter:
            return "Lifter";
        case PlayerName::RoadVehicle:
            return "RoadVehicle";
        case PlayerName::AmphibiousTank:
            return "AmphibiousTank";
        case PlayerName::RoadRoller:
            return "RoadRoller";
    }
    // A value cast from a number such as 12 matches no case and ends up here.
    return "?";
}

}  // namespace slipway::game
