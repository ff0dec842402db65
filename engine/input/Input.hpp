#pragma once
// The game's entry point to input: static queries and writers over the current InputState.
#include "engine/input/InputState.hpp"

#include <span>
#include <string_view>

namespace slipway {

class Input {
public:
    // The state the static calls use: by default one owned here; the app or a test may point it elsewhere
    // (nullptr goes back to the owned one). Main thread only.
    static InputState& Current();
    static void SetCurrent(InputState* state);
    // A fresh, empty owned state (no map) becomes current; tests call this between cases.
    static void Reset();

    static float GetAxis(std::string_view name) { return Current().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return Current().GetAxisRaw(name); }
    static bool GetButton(std::string_view name) { return Current().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return Current().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return Current().GetButtonUp(name); }

    // Key names as KeyFromName reads them ("Escape", "W", "Left", "Space", "F1"). An unknown name is
    // reported once and reads as not pressed.
    static bool GetKey(std::string_view keyName);
    static bool GetKeyDown(std::string_view keyName);
    static bool GetKeyUp(std::string_view keyName);
    static bool GetKey(Key key) { return Current().GetKey(key); }
    static bool GetKeyDown(Key key) { return Current().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return Current().GetKeyUp(key); }
    // Escape went down this frame; on phones that is the back key.
    static bool BackPressed() { return Current().GetKeyDown(Key::Escape); }

    static glm::vec2 MousePosition() { return Current().MousePosition(); }
    static glm::vec2 MouseScrollDelta() { return Current().MouseScrollDelta(); }
    static bool GetMouseButton(int button) { return Current().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
    static std::span<const Pointer> Pointers() { return Current().Pointers(); }
    static glm::vec3 Acceleration() { return Current().Acceleration(); }

    static void SetVirtualAxis(std::string_view name, float value, int writer = InputState::kDefaultWriter) {
        Current().SetVirtualAxis(name, value, writer);
    }
    static void ClearVirtualAxis(std::string_view name, int writer = InputState::kDefaultWriter) {
        Current().ClearVirtualAxis(name, writer);
    }
    static void PressVirtualButton(std::string_view name) { Current().PressVirtualButton(name); }
    static void ReleaseVirtualButton(std::string_view name) { Current().ReleaseVirtualButton(name); }

private:
    static Key LookUpKey(std::string_view keyName);
};

}  // namespace slipway
