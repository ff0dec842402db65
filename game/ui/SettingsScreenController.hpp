#pragma once
// SettingsScreenController: the settings screen, opened from the main menu and from the pause dialog,
// with five pages: Sound (the two volume sliders of the sound manager), Graphics, Controls, Keyboard and
// Gamepad (press to bind). Every choice goes to the player's preferences (Preferences::For(world)); the
// volumes stay in the stored settings where the sound manager keeps them. Closing returns to the screen
// it was opened from (`returnTo`: the main menu, or the pause dialog, which keeps the game paused).
//
// The screen's content (prefabs/ui/SettingsScreen.json) is found by name under the screen's object:
// "Panel/Tabs/<Page>Tab", "Panel/Pages/<Page>", the rows' "Value" captions and "Slider" sliders, the
// bindings page's "Rows" (filled from its inactive "RowTemplate"), "PageText", and "Panel/Status".
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/flow/ScreenName.hpp"

namespace slipway::ui {
class Text;
}

namespace slipway::game {

class SettingsScreenController : public Behaviour {
public:
    enum Page { SoundPage = 0, GraphicsPage, ControlsPage, KeyboardPage, GamepadPage, PageCount };
    static constexpr int kRowsPerPage = 10;  // two columns of five

    // The screen shown when this one closes.
    ScreenName returnTo = ScreenName::MainMenu;

    void CloseSettingsDialog();
    void ShowPage(int page);
    int CurrentPage() const { return m_page; }

    // Graphics
    void CycleQuality();
    void CycleShadows();
    void CycleAmbientOcclusion();
    void SetRenderScale(float scale);
    void ToggleFullscreen();
    void ToggleVsync();
    void CycleFrameCap();
    // Controls
    void SetControlSize(float size);
    void SetControlOpacity(float opacity);
    void SetCameraSensitivity(float sensitivity);
    void ToggleInvertCameraX();
    void ToggleInvertCameraY();
    void ToggleHookView();
    // Keyboard and Gamepad pages
    void NextBindingPage();
    void PreviousBindingPage();
    void ResetBindings();
    // Waits for the next key (Keyboard page) or gamepad button or stick (Gamepad page) for the action
    // shown in that row of the current page. Escape cancels, and so does a gamepad button that works Back
    // (B unless the player moved it), except on the Gamepad page while Back itself is being bound: there
    // that press is the answer.
    void BeginBind(int row);
    void CancelBind();
    bool BindPending() const { return m_pendingAction >= 0; }
    // Binds `name` to the action at `actionIndex` of the current device as a press would.
    void BindNow(int actionIndex, const std::string& name);

    // The last message of the screen ("E was on Turn right: swapped").
    const std::string& Status() const { return m_status; }
    BindingDevice Device() const {
        return m_page == GamepadPage ? BindingDevice::Gamepad : BindingDevice::Keyboard;
    }
    const std::vector<BindingAction>& Actions() const { return m_actions; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The player's name of an action ("Steer left"); the id itself when it has none.
    static std::string ActionLabel(const std::string& id);

    static void Reflect(ComponentBuilder<SettingsScreenController>& b);

    // Actions that share keys by design (the menus', the tilt stand-in's, the machines') are apart: a new
    // key is swapped only within its own group.
    static int ContextOf(const std::string& id);

private:
    void CollectActions();
    void SetPending(int action);
    void Refresh();
    void RefreshBindings();
    void SetStatus(std::string text);
    void SetCaption(const char* path, const std::string& text);
    void SetSlider(const char* path, float value);
    void Toggle(const char* key);
    void Cycle(const char* key, const std::vector<std::string>& choices);
    const char* BindingsKey() const;
    bool CancelPressed() const;
    // What cancels a waiting bind on this page, for its notes ("Escape", "B or Escape").
    std::string CancelKeys() const;

    int m_page = SoundPage;
    int m_bindingPage = 0;
    int m_pendingAction = -1;
    std::vector<BindingAction> m_actions;
    BindingCapture m_capture;
    std::string m_status;
    bool m_refreshing = false;
};

}  // namespace slipway::game
