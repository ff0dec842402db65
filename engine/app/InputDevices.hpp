#pragma once
// InputDevices: the player's keyboard, mouse, touch screen, game controllers and motion sensor, read
// from SDL's events and handed to the input layer's InputState in arrival order.
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace slipway {

class InputState;

class InputDevices {
public:
    InputDevices() = default;
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Starts SDL's game controller and sensor parts and loads the community controller mapping database
    // when one is installed, then `<configDir>/gamecontrollerdb.txt` when the player has one. Without them
    // the keyboard, mouse and touches still work (one log line says why).
    void Open(const std::string& configDir = {});
    void Close();

    // Mouse events arrive in window coordinates, the input layer works in drawable pixels with the
    // origin at the bottom-left; the window reports both sizes after every change.
    void SetViewSize(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    glm::ivec2 DrawableSize() const { return m_drawable; }

    // Feeds one event to `input`; events that are not about a device are ignored. Mouse events that SDL
    // makes up for touches are dropped, so a finger is one pointer, not two.
    void Handle(const SDL_Event& event, InputState& input);

    // The first installed mapping database of the usual places, or empty.
    static std::string FindMappingDatabase();
    int OpenControllerCount() const { return int(m_controllers.size()); }
    bool HasController(std::int32_t instanceId) const;

private:
    glm::vec2 MouseToPixels(int x, int y) const;
    glm::vec2 TouchToPixels(float x, float y) const;
    void AddController(int deviceIndex);
    void RemoveController(std::int32_t instanceId, InputState& input);

    struct Controller {
        void* handle = nullptr;  // SDL_GameController
        std::int32_t instanceId = -1;
    };
    std::vector<Controller> m_controllers;
    void* m_sensor = nullptr;  // SDL_Sensor: the device's accelerometer
    bool m_open = false;
    std::string m_configDir;
    glm::ivec2 m_window{1280, 720};
    glm::ivec2 m_drawable{1280, 720};
};

}  // namespace slipway
