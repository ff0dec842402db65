#pragma once
// AddSliderToSoundManager: connects a settings slider to the scene's sound manager: the slider sets
// the stored volume of its kind, and its on/off indicators show whether that volume is full.
//
// Content: on an object with a Slider whose onValueChanged calls this component's SetValue. Designer
// fields:
//   isMusic   true for the music slider, false (default) for the sound slider
//   Buttons   the indicators: Buttons[i] is shown exactly when i is the stored volume truncated, so
//             index 1 at full volume and index 0 below it
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class AddSliderToSoundManager : public Behaviour {
public:
    bool isMusic = false;
    std::vector<Ref<Object>> Buttons;

    void OnEnable() override;

    // Puts `value` into the slider registered for this kind, stores it, and updates the indicators.
    void SetValue(float value);
    // Stores the slider's value as the volume of this kind and applies it.
    void OnValueChanged();

    static void Reflect(ComponentBuilder<AddSliderToSoundManager>& b);

private:
    Routine RegisterWhenManagerExists();
    void ShowIndicators();
};

}  // namespace slipway::game
