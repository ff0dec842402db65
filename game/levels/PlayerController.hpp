#pragma once
// PlayerController: the list of every machine the player can operate and which one is the player's
// machine now; shows, hides and places machines for the tasks.
//
// Content: in the gameplay scene, referenced by GameController.m_playerController. Designer field:
//   players   one VehicleProperties per machine { m_playerName, VehicleObject, essentialObjects,
//             inEssentialObjects }; every machine a task names must have an entry
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/levels/PlayerName.hpp"
#include "game/levels/VehicleProperties.hpp"

namespace slipway::game {

class PlayerController : public Behaviour {
public:
    std::vector<VehicleProperties> players;

    // Hides every machine: none is visible until a task asks for one.
    void Awake() override;

    // Index of the first entry with that name, or -1.
    int getVehicleIndex(PlayerName playerName) const;
    // VehicleObject of the first entry with that name, or null.
    Object* getVehicle(PlayerName playerName) const;
    // The player's current machine, or null when there is none.
    Object* m_player() const;
    bool isPlayerEqualTo(PlayerName playerName) const;

    // Makes the machine current without showing or hiding anything.
    void SetPlayer(PlayerName _playerName);
    // Makes it current, hides every other machine and shows it.
    void SetVehicle(PlayerName _playerName);
    // Shows it too, without changing the current machine or hiding others.
    void SetActiveVehicle(PlayerName _playerName);
    // Remembers the transform; moves the current machine (if any) to its world position and rotation.
    void SetPlayerStartingPoint(Object* newPlayerTransform);
    // Switches the machine's essential objects on, then its inessential ones off.
    void LockObjects(const VehicleProperties& vehicleProperties);

    static void Reflect(ComponentBuilder<PlayerController>& b);

private:
    void LockVehicles(int _vehicleIndex, bool shouldHideOthers);

    int currentVehicleNo = -1;
    Ref<Object> newTransform;
};

}  // namespace slipway::game
