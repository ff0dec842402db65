#include "game/audio/ButtonClickSoundController.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

void ButtonClickSoundController::OnEnable() {
    m_listening = true;
    if (m_listenerAdded) return;
    auto* button = GetObject().GetComponent<ui::Button>();
    if (!button) {
        Log::Error("ButtonClickSoundController on '{}': no Button on this object; no click sound",
                   GetObject().name());
        return;
    }
    // A button's event cannot drop one code listener, so the one listener stays and answers only while
    // this component is enabled: one click per press however often the button is hidden and shown.
    m_listenerAdded = true;
    Ref<ButtonClickSoundController> self = this;
    button->onClick.AddListener([self] {
        const ButtonClickSoundController* controller = self.Get();
        if (!controller || !controller->m_listening) return;
        if (SoundManager* manager = SoundManager::instance.Get()) manager->PlayButtonClickSound();
    });
}

void ButtonClickSoundController::OnDisable() {
    m_listening = false;
}

}  // namespace slipway::game
