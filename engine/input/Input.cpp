#include "engine/input/Input.hpp"

#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace slipway {
namespace {

// The facade's part of an engine context.
struct Facade : ContextState {
    std::unique_ptr<InputState> owned = std::make_unique<InputState>();
    // Not owned: whoever sets it must keep it alive until it is replaced or cleared.
    InputState* current = nullptr;
    std::vector<std::string> reportedKeyNames;
};

Facade& TheFacade() {
    return CurrentContext().State<Facade>();
}

}  // namespace

InputState& Input::Current() {
    Facade& f = TheFacade();
    return f.current ? *f.current : *f.owned;
}

void Input::SetCurrent(InputState* state) {
    TheFacade().current = state;
}

void Input::Reset() {
    Facade& f = TheFacade();
    // Destroys the previous owned state, so references to it taken from Current dangle. The list
    // of reported key names is kept.
    f.owned = std::make_unique<InputState>();
    f.current = nullptr;
}

Key Input::LookUpKey(std::string_view keyName) {
    if (auto key = KeyFromName(keyName)) return *key;
    auto& reported = TheFacade().reportedKeyNames;
    if (std::find(reported.begin(), reported.end(), keyName) == reported.end()) {
        reported.emplace_back(keyName);
        Log::Error(
            "Input: unknown key name \"{}\"; it reads as not pressed (names look like \"Escape\", \"W\", "
            "\"Left\", \"Space\", \"F1\")",
            keyName);
    }
    return Key::None;
}

bool Input::GetKey(std::string_view keyName) {
    return Current().GetKey(LookUpKey(keyName));
}
bool Input::GetKeyDown(std::string_view keyName) {
    return Current().GetKeyDown(LookUpKey(keyName));
}
bool Input::GetKeyUp(std::string_view keyName) {
    return Current().GetKeyUp(LookUpKey(keyName));
}

}  // namespace slipway
