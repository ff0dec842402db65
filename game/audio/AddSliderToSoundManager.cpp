#include "game/audio/AddSliderToSoundManager.hpp"

#include <cmath>

#include "engine/core/FixedLog.hpp"
#include "engine/ui/Slider.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

void AddSliderToSoundManager::Reflect(ComponentBuilder<AddSliderToSoundManager>& b) {
    SLIPWAY_FIELD(b, isMusic);
    SLIPWAY_FIELD(b, Buttons);
    SLIPWAY_METHOD(b, SetValue);
    SLIPWAY_METHOD(b, OnValueChanged);
}

void AddSliderToSoundManager::OnEnable() {
    StartRoutine(RegisterWhenManagerExists());
}

Routine AddSliderToSoundManager::RegisterWhenManagerExists() {
    // The scene's manager may not have woken yet; the slider joins as soon as it has.
    while (!SoundManager::instance) co_await NextFrame{};
    SoundManager& manager = *SoundManager::instance;
    if (isMusic)
        manager.MusicSlider = &GetObject();
    else
        manager.SoundsSlider = &GetObject();
    // Comes after the registration because SetValue finds the slider through the manager, not on
    // its own object.
    SetValue(isMusic ? SoundManager::MusicVolume() : SoundManager::SoundVolume());
}

void AddSliderToSoundManager::SetValue(float value) {
    SoundManager* manager = SoundManager::instance.Get();
    if (!manager) return;
    Object* sliderObject = (isMusic ? manager->MusicSlider : manager->SoundsSlider).Get();
    if (ui::Slider* slider = sliderObject ? sliderObject->GetComponent<ui::Slider>() : nullptr)
        slider->SetValue(value);
    FixedLog::Info("setting sound value");
    OnValueChanged();
    ShowIndicators();
}

void AddSliderToSoundManager::OnValueChanged() {
    FixedLog::Info("on sound value changedd");
    SoundManager* manager = SoundManager::instance.Get();
    if (!manager) return;
    if (isMusic)
        manager->OnMusicValueChanged();
    else
        manager->OnSoundValueChanged();
}

void AddSliderToSoundManager::ShowIndicators() {
    const float volume = isMusic ? SoundManager::MusicVolume() : SoundManager::SoundVolume();
    // A volume of 0.99 truncates to 0 and 1.0 to 1; an index with no matching entry hides all the
    // indicators.
    const auto shown = static_cast<size_t>(std::trunc(volume));
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Object* o = Buttons[i].Get()) o->SetActive(i == shown);
}

}  // namespace slipway::game
