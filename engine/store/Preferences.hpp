#pragma once
// Preferences: how engine and game code reach the run's UserPreferences. The Application owns the one
// instance (`<config dir>/preferences.json`) and hands it to its world's Preferences system; code that
// needs a preference asks `Preferences::For(world)`. A world without an Application (tests, tools) gets
// an instance of its own with every key at its default and no file behind it.
//
// The keys, with their kinds, defaults and ranges, are declared here once (DeclareAll), so the file
// read at start-up, the settings screen and whoever applies a value agree on them. Whoever changes a
// value calls Changed(key) (Set does it), and the listeners apply it at once where that is possible.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/store/UserPreferences.hpp"

namespace slipway {

namespace pref {
// Graphics: read once at start-up, from the next start on.
inline constexpr const char* kQuality = "quality";          // "auto", "low", "medium", "high"
inline constexpr const char* kRenderScale = "renderScale";  // 0.5 .. 1 of the window's pixels
inline constexpr const char* kVsync = "vsync";
// Motions of the game are applied per frame, so the cap is either of the two rates they were made for.
inline constexpr const char* kFrameCap = "frameCap";  // 30 or 60
// Applied at once.
inline constexpr const char* kShadows =
    "shadows";  // "auto" (on, as the quality preset draws them), "on", "off"
// "auto" (as the quality preset has it: on for medium and high), "on", "off".
inline constexpr const char* kAmbientOcclusion = "ambientOcclusion";
inline constexpr const char* kFullscreen = "fullscreen";
// The window's size when it was last resized or closed (windowed), used at the next start.
inline constexpr const char* kWindowWidth = "windowWidth";
inline constexpr const char* kWindowHeight = "windowHeight";
// Controls, applied at once.
inline constexpr const char* kCameraSensitivity = "cameraSensitivity";  // orbit speed factor 0.25 .. 3
inline constexpr const char* kInvertCameraX = "invertCameraX";
inline constexpr const char* kInvertCameraY = "invertCameraY";
inline constexpr const char* kHookView = "hookView";
inline constexpr const char* kControlSize = "controlSize";        // on-screen controls' scale 0.75 .. 1.25
inline constexpr const char* kControlOpacity = "controlOpacity";  // on-screen controls' opacity 0.3 .. 1
// Action -> bound names, only for the actions the player changed (the rest keep content/input.json's).
inline constexpr const char* kKeyboardBindings = "keyboardBindings";
inline constexpr const char* kGamepadBindings = "gamepadBindings";

inline constexpr int kFrameCapLow = 30;
inline constexpr int kFrameCapHigh = 60;
}  // namespace pref

class Preferences : public WorldSystem {
public:
    // The world's preferences system; made on first use with a file-less default instance.
    static Preferences& For(World& world);
    // Declares every key the game has with its kind, default and range.
    static void DeclareAll(UserPreferences& prefs);
    // Reads `path` into `prefs` (declared with DeclareAll), and holds the rules a range cannot say (the frame
    // cap is 30 or 60): a value that breaks one is logged with the file and key and falls back to its
    // default.
    static void Load(UserPreferences& prefs, const std::string& path);
    // `<UserConfigDir()>/preferences.json`.
    static std::string DefaultPath();

    Preferences();
    ~Preferences() override;

    UserPreferences& Get() { return *m_current; }
    const UserPreferences& Get() const { return *m_current; }
    // Points the system at an instance owned elsewhere (the Application); nullptr goes back to its own.
    void Use(UserPreferences* prefs);

    // Stores the value, writes the file and tells the listeners when it changed. Returns whether it did.
    bool Set(const std::string& key, UserPreferences::Value value);
    // Tells every listener that `key` changed (after a Set, SetBindings or Reset on Get()).
    void Changed(const std::string& key);
    // Writes the file now; false (logged by the file's writer) when it could not.
    bool Save() { return m_current->Save(); }

    using Listener = std::function<void(const std::string& key)>;
    // Returns an id for Unlisten. Listeners are called in the order they were added.
    int Listen(Listener listener);
    void Unlisten(int id);

private:
    std::unique_ptr<UserPreferences> m_own;
    UserPreferences* m_current = nullptr;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

}  // namespace slipway
