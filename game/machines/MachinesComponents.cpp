#include "game/machines/MachinesComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/machines/arm/CollisionController.hpp"
#include "game/machines/arm/ObjectDetector.hpp"
#include "game/machines/arm/PickDropTask1.hpp"
#include "game/machines/arm/WeldingTask1Controller.hpp"
#include "game/machines/bridge/BridgeController.hpp"
#include "game/machines/bridge/RoadRollerSteer.hpp"
#include "game/machines/carpaint/CarPaintOffer.hpp"
#include "game/machines/carpaint/ColorPicker.hpp"
#include "game/machines/carpaint/ObjectColor.hpp"
#include "game/machines/carpaint/PaintTask1Controller.hpp"
#include "game/machines/crane/CraneArmCollision.hpp"
#include "game/machines/crane/CraneOperator.hpp"
#include "game/machines/crane/RoofCraneController.hpp"
#include "game/machines/effects/FlareBlinkAnimation.hpp"
#include "game/machines/effects/Rotate.hpp"
#include "game/machines/effects/test.hpp"
#include "game/machines/lifter/LifterController.hpp"
#include "game/machines/lifter/LifterTaskConfig.hpp"
#include "game/machines/paint/PaintCanvasTarget.hpp"
#include "game/machines/paint/TexturePainter.hpp"
#include "game/machines/parking/DrivingTask1Controller.hpp"
#include "game/machines/parking/MultipleParkingController.hpp"
#include "game/machines/parking/ParkingAnim.hpp"
#include "game/machines/parking/ParkingBarLoaded.hpp"
#include "game/machines/parking/ParkingController.hpp"
#include "game/machines/rails/PlayerMoveTask1.hpp"
#include "game/machines/water/TankFloater.hpp"
#include "game/machines/water/TankMovement.hpp"
#include "game/machines/water/WaterMovement.hpp"

namespace slipway::game {

void RegisterMachineComponents() {
    // Crane operation
    ComponentRegistry::Register<CraneOperator>("CraneOperator");
    ComponentRegistry::Register<CraneArmCollision>("CraneArmCollision");
    ComponentRegistry::Register<RoofCraneController>("RoofCraneController");
    // Arm machines: pick, drop and weld
    ComponentRegistry::Register<CollisionController>("CollisionController");
    ComponentRegistry::Register<ObjectDetector>("ObjectDetector");
    ComponentRegistry::Register<PickDropTask1>("PickDropTask1");
    ComponentRegistry::Register<WeldingTask1Controller>("WeldingTask1Controller");
    // Lifter
    ComponentRegistry::Register<LifterController>("LifterController");
    ComponentRegistry::Register<LifterTaskConfig>("LifterTaskConfig");
    // Texture painter
    ComponentRegistry::Register<TexturePainter>("TexturePainter");
    ComponentRegistry::Register<PaintCanvasTarget>("PaintCanvasTarget");
    // Car-paint mode
    ComponentRegistry::Register<ObjectColor>("ObjectColor");
    ComponentRegistry::Register<PaintTask1Controller>("PaintTask1Controller");
    ComponentRegistry::Register<ColorPicker>("ColorPicker");
    ComponentRegistry::Register<CarPaintOffer>("CarPaintOffer");
    // Driving and parking
    ComponentRegistry::Register<DrivingTask1Controller>("DrivingTask1Controller");
    ComponentRegistry::Register<ParkingController>("ParkingController");
    ComponentRegistry::Register<MultipleParkingController>("MultipleParkingController");
    ComponentRegistry::Register<ParkingAnim>("ParkingAnim");
    ComponentRegistry::Register<ParkingBarLoaded>("ParkingBarLoaded");
    // Bridge and road roller
    ComponentRegistry::Register<BridgeController>("BridgeController");
    ComponentRegistry::Register<RoadRollerSteer>("RoadRollerSteer");
    // Rail movement
    ComponentRegistry::Register<PlayerMoveTask1>("PlayerMoveTask1");
    // Amphibious tank and water
    ComponentRegistry::Register<TankFloater>("TankFloater");
    ComponentRegistry::Register<TankMovement>("TankMovement");
    ComponentRegistry::Register<WaterMovement>("WaterMovement");
    // Scene effects
    ComponentRegistry::Register<Rotate>("Rotate");
    ComponentRegistry::Register<FlareBlinkAnimation>("FlareBlinkAnimation");
    ComponentRegistry::Register<test>("test");
}

}  // namespace slipway::game
