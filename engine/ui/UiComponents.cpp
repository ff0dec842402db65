#include "engine/ui/UiComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/AxisButton.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/AxisStick.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputPress.hpp"
#include "engine/ui/KeyHint.hpp"
#include "engine/ui/NavigationScope.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/VirtualButton.hpp"

namespace slipway {

void RegisterUiComponents() {
    using namespace ui;
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<PointerEvents>("PointerEvents");
    ComponentRegistry::Register<AxisSlider>("AxisSlider");
    ComponentRegistry::Register<AxisStick>("AxisStick");
    ComponentRegistry::Register<AxisButton>("AxisButton");
    ComponentRegistry::Register<VirtualButton>("VirtualButton");
    ComponentRegistry::Register<SteeringWheel>("SteeringWheel");
    ComponentRegistry::Register<OffScreenIndicator>("OffScreenIndicator");
    ComponentRegistry::Register<NavigationScope>("NavigationScope");
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<KeyHint>("KeyHint");
    ComponentRegistry::Register<InputPress>("InputPress");
    ComponentRegistry::Register<InputEcho>("InputEcho");
}

}  // namespace slipway
