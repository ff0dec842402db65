#include "engine/app/InputDevices.hpp"

#include <SDL2/SDL.h>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"

namespace slipway {
namespace {
// Metres per second squared in one g, used to turn sensor readings into multiples of gravity.
constexpr float kStandardGravity = 9.80665f;

// SDL numbers the mouse buttons left 1, middle 2, right 3, then the side buttons; the input layer
// counts left 0, right 1, middle 2, then the side buttons.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // Handle drops a button whose index is negative.
            return -1;
    }
}

// The raw range is lopsided: 32767 gives 1, but -32768 would give slightly less than -1 without
// the clamp.
float StickValue(Sint16 raw) {
    return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

InputDevices::~InputDevices() {
    Close();
}

// Returns the first candidate that exists, so a system-wide file wins over the one in the home
// folder; empty when there is none.
std::string InputDevices::FindMappingDatabase() {
    // SDL itself reads SDL_GAMECONTROLLERCONFIG_FILE; these are where distributions and users put the
    // community database.
    std::vector<std::string> candidates = {
        "/usr/share/sdl2/gamecontrollerdb.txt", "/usr/share/games/sdl2/gamecontrollerdb.txt",
        "/usr/local/share/sdl2/gamecontrollerdb.txt", "/usr/share/gamecontrollerdb/gamecontrollerdb.txt",
        "/usr/share/SDL_GameControllerDB/gamecontrollerdb.txt"};
    if (const char* home = std::getenv("HOME"); home && *home)
        candidates.push_back(std::string(home) + "/.local/share/sdl2/gamecontrollerdb.txt");
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    for (const auto& path : candidates)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

void InputDevices::Open(const std::string& configDir) {
    if (m_open) return;
    m_open = true;
    m_configDir = configDir;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info("input: game controllers unavailable ({}); keyboard, mouse and touch still work",
                  SDL_GetError());
    } else {
        // The system's database first, then the player's own file in the config folder, whose mappings
        // win for the controllers it names (SDL itself has read SDL_GAMECONTROLLERCONFIG_FILE).
        const std::string db = FindMappingDatabase();
        std::vector<std::string> files;
        if (!db.empty()) files.push_back(db);
        std::error_code ec;
        const std::string own = m_configDir.empty() ? std::string() : m_configDir + "/gamecontrollerdb.txt";
        if (!own.empty() && std::filesystem::is_regular_file(own, ec)) files.push_back(own);
        if (files.empty())
            Log::Info("input: no controller mapping database installed; SDL's built-in mappings are used");
        for (const auto& file : files) {
            const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
            if (added < 0)
                Log::Error("input: controller mappings {} could not be read: {}; they are skipped", file,
                           SDL_GetError());
            else
                Log::Info("input: {} controller mappings from {}", added, file);
        }
        // Controllers already plugged in arrive as device-added events too.
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                m_sensor = SDL_SensorOpen(i);
                if (m_sensor) Log::Info("input: accelerometer '{}'", SDL_SensorGetDeviceName(i));
                break;
            }
    }
}

void InputDevices::Close() {
    if (!m_open) return;
    // Handles are closed while their subsystems still run; quitting comes last.
    for (auto& c : m_controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
    m_controllers.clear();
    if (m_sensor) SDL_SensorClose(static_cast<SDL_Sensor*>(m_sensor));
    m_sensor = nullptr;
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_open = false;
}

void InputDevices::SetViewSize(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A minimised window can report a size of 0; keeping at least 1 avoids a division by zero in
    // MouseToPixels.
    m_window = glm::max(windowSize, glm::ivec2(1));
    m_drawable = glm::max(drawableSize, glm::ivec2(1));
}

// Scales window units to drawable pixels and flips y, which SDL counts downwards. With an 800x600
// window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
glm::vec2 InputDevices::MouseToPixels(int x, int y) const {
    const glm::vec2 scale = glm::vec2(m_drawable) / glm::vec2(m_window);
    return {float(x) * scale.x, float(m_drawable.y) - float(y) * scale.y};
}

// SDL gives touches as fractions of the window, so the window size is not needed: (0.25, 0.25) on
// a 1600x1200 drawable becomes (400, 900).
glm::vec2 InputDevices::TouchToPixels(float x, float y) const {
    return {x * float(m_drawable.x), (1.0f - y) * float(m_drawable.y)};
}

bool InputDevices::HasController(std::int32_t instanceId) const {
    return std::any_of(m_controllers.begin(), m_controllers.end(),
                       [&](const Controller& c) { return c.instanceId == instanceId; });
}

void InputDevices::AddController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // The device index can shift as devices come and go, so controllers are remembered by their
    // instance id, which stays the same while connected.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The same controller may be announced more than once; it must not be opened twice.
    for (const auto& c : m_controllers)
        if (c.instanceId == id) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Error("input: controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    m_controllers.push_back({pad, id});
    const char* name = SDL_GameControllerName(pad);
    Log::Info("input: controller '{}' connected", name ? name : "?");
}

void InputDevices::RemoveController(std::int32_t instanceId, InputState& input) {
    auto it = std::find_if(m_controllers.begin(), m_controllers.end(),
                           [&](const Controller& c) { return c.instanceId == instanceId; });
    // A device that was never opened here leaves the input state alone.
    if (it == m_controllers.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    m_controllers.erase(it);
    Log::Info("input: controller disconnected");
    // Whatever the controller held must not stay held.
    input.OnGamepadDisconnected();
}

// Events from all open controllers feed the same axes and buttons, since no controller id is
// passed on.
void InputDevices::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's key repeat is dropped, so a held key counts as one press.
            if (e.key.repeat) break;
            // Key codes are USB usages, the numbers SDL's scancodes use.
            if (e.key.keysym.scancode > SDL_SCANCODE_UNKNOWN &&
                int(e.key.keysym.scancode) < kKeyboardKeyCount)
                input.OnKey(Key(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches; the finger cases below already deliver
            // those, so taking both would count a touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButtonIndex(e.button.button);
            if (button < 0) break;
            // The position goes first, so the press lands where it happened rather than at the
            // last reported motion.
            input.OnMouseMove(MouseToPixels(e.button.x, e.button.y));
            input.OnMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.OnMouseMove(MouseToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 steps{float(e.wheel.x), float(e.wheel.y)};
            // With reversed scrolling SDL reports opposite signs; negating restores the usual
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            input.OnMouseScroll(steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL reports some mice as touch devices too; those are already pointers.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                                       : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                                : PointerPhase::Moved;
            input.OnTouch(std::int64_t(e.tfinger.fingerId), phase, TouchToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, but for a removed one it is the
            // instance id, hence the different parameters.
            AddController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemoveController(e.cdevice.which, input);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= kGamepadAxisCount) break;
            // The cast relies on GamepadAxis keeping SDL's axis order; the check above rejects
            // axes beyond the known ones.
            const auto axis = GamepadAxis(e.caxis.axis);
            const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
            const float value = StickValue(e.caxis.value);
            // Triggers rest at 0 and only go up, so a negative reading is cut to 0 while sticks
            // keep their sign.
            input.OnGamepadAxis(axis, trigger ? std::max(0.0f, value) : value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < kGamepadButtonCount)
                input.OnGamepadButton(GamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE: {
            // Readings from sensors other than the opened accelerometer are ignored.
            if (!m_sensor || e.sensor.which != SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(m_sensor)))
                break;
            // SDL reports the push against gravity, so the sign is turned to point along it: (0,
            // 9.80665, 0) becomes (0, -1, 0).
            input.OnAcceleration(glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                 -kStandardGravity);
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus are not reported here, so the input
            // state is told of the loss.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.OnFocusLost();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.OnFocusLost();
            break;
        default:
            break;
    }
}

}  // namespace slipway
