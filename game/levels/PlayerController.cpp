#include "game/levels/PlayerController.hpp"

#include "engine/core/FixedLog.hpp"

namespace slipway::game {

void PlayerController::Awake() {
    for (VehicleProperties& p : players)
        if (Object* o = p.VehicleObject.Get()) o->SetActive(false);
}

int PlayerController::getVehicleIndex(PlayerName playerName) const {
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i].m_playerName == playerName) return int(i);
    return -1;
}

Object* PlayerController::getVehicle(PlayerName playerName) const {
    const int i = getVehicleIndex(playerName);
    return i < 0 ? nullptr : players[size_t(i)].VehicleObject.Get();
}

Object* PlayerController::m_player() const {
    // The list is public, so the stored index is checked against its present size on each call.
    if (currentVehicleNo < 0 || currentVehicleNo >= int(players.size())) return nullptr;
    return players[size_t(currentVehicleNo)].VehicleObject.Get();
}

bool PlayerController::isPlayerEqualTo(PlayerName playerName) const {
    return currentVehicleNo >= 0 && currentVehicleNo < int(players.size()) &&
           players[size_t(currentVehicleNo)].m_playerName == playerName;
}

void PlayerController::SetPlayer(PlayerName _playerName) {
    currentVehicleNo = getVehicleIndex(_playerName);
}

void PlayerController::SetVehicle(PlayerName _playerName) {
    currentVehicleNo = getVehicleIndex(_playerName);
    // The index is set before the machine is activated, so a PlayerUIController waking with it
    // already finds its machine to be the current one.
    LockVehicles(currentVehicleNo, true);
}

void PlayerController::SetActiveVehicle(PlayerName _playerName) {
    LockVehicles(getVehicleIndex(_playerName), false);
}

void PlayerController::SetPlayerStartingPoint(Object* newPlayerTransform) {
    newTransform = newPlayerTransform;
    FixedLog::Info("currentVehicleNo:{}", currentVehicleNo);
    Object* player = m_player();
    if (!player || !newPlayerTransform) return;
    const Transform& to = newPlayerTransform->transform();
    player->transform().SetPositionAndRotation(to.position(), to.rotation());
}

void PlayerController::LockVehicles(int _vehicleIndex, bool shouldHideOthers) {
    // The chosen machine is hidden here too, so one that was already visible goes off and then on
    // again.
    if (shouldHideOthers)
        for (VehicleProperties& p : players)
            if (Object* o = p.VehicleObject.Get()) o->SetActive(false);
    // A name no entry carries: the others are hidden (when asked) and nothing is shown.
    if (_vehicleIndex < 0 || _vehicleIndex >= int(players.size())) return;
    const VehicleProperties& entry = players[size_t(_vehicleIndex)];
    if (Object* o = entry.VehicleObject.Get()) o->SetActive(true);
    LockObjects(entry);
}

void PlayerController::LockObjects(const VehicleProperties& vehicleProperties) {
    // On first, off second: an object found in both lists ends up off.
    for (const Ref<Object>& o : vehicleProperties.essentialObjects)
        if (o) o->SetActive(true);
    for (const Ref<Object>& o : vehicleProperties.inEssentialObjects)
        if (o) o->SetActive(false);
}

void PlayerController::Reflect(ComponentBuilder<PlayerController>& b) {
    SLIPWAY_FIELD(b, players);
}

}  // namespace slipway::game
