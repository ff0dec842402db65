#include "game/ui/SettingsScreenController.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/PreferenceEffects.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiNavigator.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {
namespace {

constexpr const char* kPageNames[SettingsScreenController::PageCount] = {"Sound", "Graphics", "Controls",
                                                                         "Keyboard", "Gamepad"};
// The bindings pages share one page object.
const char* PageObject(int page) {
    return page >= SettingsScreenController::KeyboardPage ? "Bindings" : kPageNames[page];
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Percent(double v) {
    return fmt::format("{} %", int(std::lround(v * 100.0)));
}

}  // namespace

void SettingsScreenController::Reflect(ComponentBuilder<SettingsScreenController>& b) {
    SLIPWAY_FIELD(b, returnTo);
    SLIPWAY_METHOD(b, CloseSettingsDialog);
    SLIPWAY_METHOD(b, ShowPage);
    SLIPWAY_METHOD(b, CycleQuality);
    SLIPWAY_METHOD(b, CycleShadows);
    SLIPWAY_METHOD(b, CycleAmbientOcclusion);
    SLIPWAY_METHOD(b, SetRenderScale);
    SLIPWAY_METHOD(b, ToggleFullscreen);
    SLIPWAY_METHOD(b, ToggleVsync);
    SLIPWAY_METHOD(b, CycleFrameCap);
    SLIPWAY_METHOD(b, SetControlSize);
    SLIPWAY_METHOD(b, SetControlOpacity);
    SLIPWAY_METHOD(b, SetCameraSensitivity);
    SLIPWAY_METHOD(b, ToggleInvertCameraX);
    SLIPWAY_METHOD(b, ToggleInvertCameraY);
    SLIPWAY_METHOD(b, ToggleHookView);
    SLIPWAY_METHOD(b, NextBindingPage);
    SLIPWAY_METHOD(b, PreviousBindingPage);
    SLIPWAY_METHOD(b, ResetBindings);
    SLIPWAY_METHOD(b, BeginBind);
    SLIPWAY_METHOD(b, CancelBind);
}

std::string SettingsScreenController::ActionLabel(const std::string& id) {
    static const std::map<std::string, std::string> kLabels = {
        {"Horizontal+", "Steer right"},
        {"Horizontal-", "Steer left"},
        {"Vertical+", "Drive forward"},
        {"Vertical-", "Drive back"},
        {"CraneRotate+", "Turn right"},
        {"CraneRotate-", "Turn left"},
        {"CraneBoom+", "Boom up"},
        {"CraneBoom-", "Boom down"},
        {"CraneExtend+", "Arm out"},
        {"CraneExtend-", "Arm in"},
        {"CraneHoist+", "Hook up"},
        {"CraneHoist-", "Hook down"},
        {"CraneClaw+", "Claw close"},
        {"CraneClaw-", "Claw open"},
        {"CraneTrolley+", "Trolley ahead"},
        {"CraneTrolley-", "Trolley back"},
        {"CraneTravel+", "Bridge right"},
        {"CraneTravel-", "Bridge left"},
        {"Submit", "Confirm"},
        {"Cancel", "Back"},
        {"Jump", "Handbrake"},
        {"Fire1", "Weld / spray"},
        {"Pause", "Pause"},
        {"HookView", "Hook view"},
        {"Camera", "Next camera"},
        {"Info", "Objective"},
        {"NavigateUp", "Menu up"},
        {"NavigateDown", "Menu down"},
        {"NavigateLeft", "Menu left"},
        {"NavigateRight", "Menu right"},
        {"NavigateX+", "Menu right"},
        {"NavigateX-", "Menu left"},
        {"NavigateY+", "Menu up"},
        {"NavigateY-", "Menu down"},
        {"accelerometer x+", "Tilt right"},
        {"accelerometer x-", "Tilt left"},
        {"accelerometer y+", "Tilt ahead"},
        {"accelerometer y-", "Tilt back"},
    };
    auto it = kLabels.find(id);
    return it != kLabels.end() ? it->second : id;
}

// Which actions a key can be taken from: the menus' own keys, the tilt stand-in (which shares the
// steering keys on purpose) and the machines' controls each keep to themselves.
int SettingsScreenController::ContextOf(const std::string& id) {
    if (id == "Submit" || id == "Cancel" || id.rfind("Navigate", 0) == 0) return 1;
    if (id.rfind("accelerometer", 0) == 0) return 2;
    return 0;
}

void SettingsScreenController::CollectActions() {
    // A device's page lists what the content binds on that device (the menus' stick on the gamepad only).
    const InputMap& content = PreferenceEffects::For(GetWorld()).ContentMap();
    const BindingTable defaults = InputBindings::Current(content, Device());
    m_actions.clear();
    for (auto& a : InputBindings::Actions(content)) {
        auto it = defaults.find(a.id);
        if (it != defaults.end() && !it->second.empty()) m_actions.push_back(std::move(a));
    }
}

void SettingsScreenController::SetPending(int action) {
    m_pendingAction = action;
    // Only a waiting bind needs a navigator to hold; letting one go never makes one.
    if (action >= 0)
        ui::UiNavigator::For(GetWorld()).paused = true;
    else if (auto* nav = GetWorld().GetSystem<ui::UiNavigator>())
        nav->paused = false;
}

void SettingsScreenController::OnEnable() {
    CollectActions();
    SetPending(-1);
    m_status.clear();
    ShowPage(m_page);
}

void SettingsScreenController::OnDisable() {
    SetPending(-1);
}

void SettingsScreenController::CloseSettingsDialog() {
    CancelBind();
    MenuSingletons::RequestScreen(*this, returnTo);
}

void SettingsScreenController::ShowPage(int page) {
    if (page < 0 || page >= PageCount) {
        Log::Error("SettingsScreenController.ShowPage({}): pages are 0 to {}; page kept", page,
                   PageCount - 1);
        return;
    }
    CancelBind();
    if (page != m_page) m_bindingPage = 0;
    m_page = page;
    CollectActions();
    // Each page says how its choices apply until an action has something to say.
    static const char* const kNotes[PageCount] = {
        "",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one note in two lines
        "(next start): applies when the game starts again.\n"
        "At 30 FPS the machines move at half speed: their motions are steps per frame.",
        "These apply at once.",
        "Choose an action, then press its new key.\n{} cancels.",
        "Choose an action, then press a button or move a stick.\n{} cancels.",
    };
    m_status = fmt::format(fmt::runtime(kNotes[page]), CancelKeys());
    Object& screen = GetObject();
    for (int p = 0; p < PageCount; ++p) {
        if (Object* o = screen.Find(std::string("Panel/Pages/") + PageObject(p)))
            o->SetActive(PageObject(p) == std::string(PageObject(page)));
        if (Object* tab = screen.Find(std::string("Panel/Tabs/") + kPageNames[p] + "Tab"))
            if (auto* image = tab->GetComponent<ui::Image>())
                image->style = p == page ? ui::Style::Button : ui::Style::ButtonQuiet;
    }
    Refresh();
}

// --- Graphics and controls ---

void SettingsScreenController::Toggle(const char* key) {
    auto& prefs = Preferences::For(GetWorld());
    prefs.Set(key, !prefs.Get().GetBool(key));
    Refresh();
}

void SettingsScreenController::Cycle(const char* key, const std::vector<std::string>& choices) {
    auto& prefs = Preferences::For(GetWorld());
    auto it = std::find(choices.begin(), choices.end(), prefs.Get().GetString(key));
    const size_t next = it == choices.end() ? 0 : (size_t(it - choices.begin()) + 1) % choices.size();
    prefs.Set(key, choices[next]);
    Refresh();
}

void SettingsScreenController::CycleQuality() {
    Cycle(pref::kQuality, {"auto", "low", "medium", "high"});
}
void SettingsScreenController::CycleShadows() {
    Cycle(pref::kShadows, {"auto", "on", "off"});
}
void SettingsScreenController::CycleAmbientOcclusion() {
    Cycle(pref::kAmbientOcclusion, {"auto", "on", "off"});
}
void SettingsScreenController::ToggleFullscreen() {
    Toggle(pref::kFullscreen);
}
void SettingsScreenController::ToggleVsync() {
    Toggle(pref::kVsync);
}
void SettingsScreenController::ToggleInvertCameraX() {
    Toggle(pref::kInvertCameraX);
}
void SettingsScreenController::ToggleInvertCameraY() {
    Toggle(pref::kInvertCameraY);
}
void SettingsScreenController::ToggleHookView() {
    Toggle(pref::kHookView);
}

void SettingsScreenController::CycleFrameCap() {
    auto& prefs = Preferences::For(GetWorld());
    const int cap =
        prefs.Get().GetInt(pref::kFrameCap) == pref::kFrameCapHigh ? pref::kFrameCapLow : pref::kFrameCapHigh;
    prefs.Set(pref::kFrameCap, cap);
    Refresh();
}

void SettingsScreenController::SetRenderScale(float scale) {
    if (m_refreshing) return;
    // In steps of a tenth: finer differences are not worth a restart.
    Preferences::For(GetWorld()).Set(pref::kRenderScale, std::round(double(scale) * 10.0) / 10.0);
    Refresh();
}
void SettingsScreenController::SetControlSize(float size) {
    if (m_refreshing) return;
    Preferences::For(GetWorld()).Set(pref::kControlSize, std::round(double(size) * 20.0) / 20.0);
    Refresh();
}
void SettingsScreenController::SetControlOpacity(float opacity) {
    if (m_refreshing) return;
    Preferences::For(GetWorld()).Set(pref::kControlOpacity, std::round(double(opacity) * 20.0) / 20.0);
    Refresh();
}
void SettingsScreenController::SetCameraSensitivity(float sensitivity) {
    if (m_refreshing) return;
    Preferences::For(GetWorld()).Set(pref::kCameraSensitivity, std::round(double(sensitivity) * 20.0) / 20.0);
    Refresh();
}

// --- Showing the values ---

void SettingsScreenController::SetCaption(const char* path, const std::string& text) {
    Object* o = GetObject().Find(path);
    if (!o) return;
    auto* t = o->GetComponent<ui::Text>();
    if (!t)
        if (Object* c = o->Find("Caption")) t = c->GetComponent<ui::Text>();
    if (t) t->text = text;
}

void SettingsScreenController::SetSlider(const char* path, float value) {
    Object* o = GetObject().Find(path);
    if (auto* s = o ? o->GetComponent<ui::Slider>() : nullptr) s->SetValueWithoutNotify(value);
}

void SettingsScreenController::SetStatus(std::string text) {
    m_status = std::move(text);
    SetCaption("Panel/Status", m_status);
}

void SettingsScreenController::Refresh() {
    m_refreshing = true;
    const UserPreferences& p = Preferences::For(GetWorld()).Get();
    auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    SetCaption("Panel/Pages/Graphics/Quality/Value", Upper(p.GetString(pref::kQuality)));
    SetCaption("Panel/Pages/Graphics/Shadows/Value", Upper(p.GetString(pref::kShadows)));
    SetCaption("Panel/Pages/Graphics/AmbientOcclusion/Value", Upper(p.GetString(pref::kAmbientOcclusion)));
    SetSlider("Panel/Pages/Graphics/RenderScale/Slider", float(p.GetFloat(pref::kRenderScale)));
    SetCaption("Panel/Pages/Graphics/RenderScale/Value", Percent(p.GetFloat(pref::kRenderScale)));
    SetCaption("Panel/Pages/Graphics/Fullscreen/Value", onOff(p.GetBool(pref::kFullscreen)));
    SetCaption("Panel/Pages/Graphics/Vsync/Value", onOff(p.GetBool(pref::kVsync)));
    SetCaption("Panel/Pages/Graphics/FrameCap/Value", fmt::format("{} FPS", p.GetInt(pref::kFrameCap)));
    SetSlider("Panel/Pages/Controls/ControlSize/Slider", float(p.GetFloat(pref::kControlSize)));
    SetCaption("Panel/Pages/Controls/ControlSize/Value", Percent(p.GetFloat(pref::kControlSize)));
    SetSlider("Panel/Pages/Controls/ControlOpacity/Slider", float(p.GetFloat(pref::kControlOpacity)));
    SetCaption("Panel/Pages/Controls/ControlOpacity/Value", Percent(p.GetFloat(pref::kControlOpacity)));
    SetSlider("Panel/Pages/Controls/CameraSensitivity/Slider", float(p.GetFloat(pref::kCameraSensitivity)));
    SetCaption("Panel/Pages/Controls/CameraSensitivity/Value",
               fmt::format("{:.2f}x", p.GetFloat(pref::kCameraSensitivity)));
    SetCaption("Panel/Pages/Controls/InvertX/Value", onOff(p.GetBool(pref::kInvertCameraX)));
    SetCaption("Panel/Pages/Controls/InvertY/Value", onOff(p.GetBool(pref::kInvertCameraY)));
    SetCaption("Panel/Pages/Controls/HookView/Value", onOff(p.GetBool(pref::kHookView)));
    if (m_page >= KeyboardPage)
        RefreshBindings();
    else
        SetStatus(m_status);
    m_refreshing = false;
}

// --- Bindings ---

const char* SettingsScreenController::BindingsKey() const {
    return Device() == BindingDevice::Keyboard ? pref::kKeyboardBindings : pref::kGamepadBindings;
}

void SettingsScreenController::RefreshBindings() {
    Object& screen = GetObject();
    Object* rows = screen.Find("Panel/Pages/Bindings/Rows");
    Object* templ = screen.Find("Panel/Pages/Bindings/RowTemplate");
    if (!rows || !templ) {
        Log::Error(
            "SettingsScreenController: the bindings page needs Pages/Bindings/Rows and RowTemplate; "
            "nothing to show");
        return;
    }
    // Rows are made once and reused for every page and device.
    while (int(rows->childCount()) < kRowsPerPage) {
        const int i = int(rows->childCount());
        Object& row = GetWorld().Instantiate(*templ, rows);
        row.SetName(fmt::format("Row{}", i));
        if (auto* rt = row.GetComponent<ui::RectTransform>()) {
            rt->anchoredPosition = Vec2(i < kRowsPerPage / 2 ? -350.0f : 350.0f,
                                        250.0f - float(i % (kRowsPerPage / 2)) * 104.0f);
            // Upright, the page is too narrow for two columns: one column of ten.
            rt->portrait.anchoredPosition = Vec2(0.0f, 560.0f - float(i) * 100.0f);
        }
        if (Object* b = row.Find("Binding"))
            if (auto* button = b->GetComponent<ui::Button>()) {
                button->onClick.RemoveAllListeners();
                button->onClick.calls.clear();
                button->onClick.AddListener([this, i] { BeginBind(i); });
            }
    }
    const BindingDevice device = Device();
    const BindingTable table = InputBindings::Current(Input::Current().Map(), device);
    const int pages = std::max(1, int((m_actions.size() + kRowsPerPage - 1) / kRowsPerPage));
    m_bindingPage = std::clamp(m_bindingPage, 0, pages - 1);
    for (int i = 0; i < kRowsPerPage; ++i) {
        Object* row = rows->GetChild(size_t(i));
        const size_t a = size_t(m_bindingPage) * size_t(kRowsPerPage) + size_t(i);
        row->SetActive(a < m_actions.size());
        if (a >= m_actions.size()) continue;
        if (Object* l = row->Find("Label"))
            if (auto* t = l->GetComponent<ui::Text>()) t->text = ActionLabel(m_actions[a].id);
        std::string shown;
        if (m_pendingAction == int(a)) {
            shown = device == BindingDevice::Keyboard ? "PRESS A KEY" : "PRESS A BUTTON";
        } else {
            auto it = table.find(m_actions[a].id);
            const std::vector<std::string> none;
            const auto& names = it != table.end() ? it->second : none;
            // Two names when they fit the button, else the first and how many more.
            if (!names.empty()) shown = InputBindings::Label(device, names[0]);
            if (names.size() == 2 && shown.size() + InputBindings::Label(device, names[1]).size() <= 16)
                shown += ", " + InputBindings::Label(device, names[1]);
            else if (names.size() >= 2)
                shown += fmt::format(" +{}", names.size() - 1);
            if (shown.empty()) shown = "-";
        }
        if (Object* b = row->Find("Binding/Caption"))
            if (auto* t = b->GetComponent<ui::Text>()) t->text = shown;
    }
    SetCaption("Panel/Pages/Bindings/PageText",
               fmt::format("{}  {} / {}", device == BindingDevice::Keyboard ? "KEYBOARD" : "GAMEPAD",
                           m_bindingPage + 1, pages));
    SetStatus(m_status);
}

void SettingsScreenController::NextBindingPage() {
    CancelBind();
    ++m_bindingPage;
    const int pages = std::max(1, int((m_actions.size() + kRowsPerPage - 1) / kRowsPerPage));
    if (m_bindingPage >= pages) m_bindingPage = 0;
    Refresh();
}

void SettingsScreenController::PreviousBindingPage() {
    CancelBind();
    const int pages = std::max(1, int((m_actions.size() + kRowsPerPage - 1) / kRowsPerPage));
    m_bindingPage = (m_bindingPage + pages - 1) % pages;
    Refresh();
}

void SettingsScreenController::ResetBindings() {
    CancelBind();
    auto& prefs = Preferences::For(GetWorld());
    prefs.Get().SetBindings(BindingsKey(), {});
    prefs.Save();
    prefs.Changed(BindingsKey());
    SetStatus(Device() == BindingDevice::Keyboard ? "Keyboard set back to the defaults"
                                                  : "Gamepad set back to the defaults");
    Refresh();
}

void SettingsScreenController::BeginBind(int row) {
    if (m_page < KeyboardPage) return;
    const int a = m_bindingPage * kRowsPerPage + row;
    if (row < 0 || row >= kRowsPerPage || a >= int(m_actions.size())) return;
    SetPending(a);
    m_capture.Begin(Input::Current());
    const bool bindingBack = m_actions[size_t(a)].id == "Cancel" && Device() == BindingDevice::Gamepad;
    SetStatus(fmt::format(
        "{}: {} ({} cancels)", ActionLabel(m_actions[size_t(a)].id),
        Device() == BindingDevice::Keyboard ? "press the new key" : "press a button or move a stick",
        bindingBack ? std::string("Escape") : CancelKeys()));
    Refresh();
}

void SettingsScreenController::CancelBind() {
    if (m_pendingAction < 0) return;
    SetPending(-1);
    SetStatus("Binding cancelled");
    if (m_page >= KeyboardPage) RefreshBindings();
}

void SettingsScreenController::BindNow(int actionIndex, const std::string& name) {
    if (actionIndex < 0 || actionIndex >= int(m_actions.size())) return;
    const BindingAction& action = m_actions[size_t(actionIndex)];
    const BindingDevice device = Device();
    SetPending(-1);
    if (!InputBindings::Accepts(device, action, name)) {
        SetStatus(fmt::format("{} cannot work {}; use a button", InputBindings::Label(device, name),
                              ActionLabel(action.id)));
        RefreshBindings();
        return;
    }
    auto& prefs = Preferences::For(GetWorld());
    BindingTable table = InputBindings::Current(Input::Current().Map(), device);
    // The binding a press replaces: the first one that is not a mouse button.
    std::string previous;
    for (const auto& n : table[action.id]) {
        auto key = KeyFromName(n);
        if (device == BindingDevice::Gamepad || !key || int(*key) < int(Key::Mouse0)) {
            previous = n;
            break;
        }
    }
    const int context = ContextOf(action.id);
    const std::vector<std::string> swapped = InputBindings::Bind(
        table, action.id, name, [context](const std::string& other) { return ContextOf(other) == context; });
    const BindingTable defaults =
        InputBindings::Current(PreferenceEffects::For(GetWorld()).ContentMap(), device);
    prefs.Get().SetBindings(BindingsKey(), InputBindings::Differences(table, defaults));
    prefs.Save();
    prefs.Changed(BindingsKey());
    const std::string label = InputBindings::Label(device, name);
    if (swapped.empty()) {
        SetStatus(fmt::format("{} now {}", label, ActionLabel(action.id)));
    } else {
        std::string others;
        bool tookPrevious = !previous.empty();
        for (size_t i = 0; i < swapped.size(); ++i) {
            others += (i ? ", " : "") + ActionLabel(swapped[i]);
            const auto& now = table[swapped[i]];
            tookPrevious = tookPrevious && std::find(now.begin(), now.end(), previous) != now.end();
        }
        // A button cannot take a stick back: then the name only moved.
        SetStatus(tookPrevious ? fmt::format("{} was on {}: swapped, that now has {}", label, others,
                                             InputBindings::Label(device, previous))
                               : fmt::format("{} moved here from {}", label, others));
    }
    Refresh();
}

std::string SettingsScreenController::CancelKeys() const {
    std::string keys;
    if (Device() == BindingDevice::Gamepad)
        if (const ButtonBinding* back = Input::Current().Map().FindButton("Cancel"))
            for (GamepadButton b : back->gamepad)
                keys += InputBindings::Label(BindingDevice::Gamepad, GamepadButtonName(b)) + " or ";
    return keys + "Escape";
}

bool SettingsScreenController::CancelPressed() const {
    if (Input::BackPressed()) return true;
    // The pad's Back button cancels as Escape does (a player with a pad in hand has no Escape), unless it
    // is the answer: Back itself being bound on the Gamepad page.
    const bool bindingBack = m_pendingAction >= 0 && m_pendingAction < int(m_actions.size()) &&
                             m_actions[size_t(m_pendingAction)].id == "Cancel" &&
                             Device() == BindingDevice::Gamepad;
    const ButtonBinding* back = Input::Current().Map().FindButton("Cancel");
    if (bindingBack || !back) return false;
    for (GamepadButton b : back->gamepad)
        if (Input::Current().GetGamepadButtonDown(b)) return true;
    return false;
}

void SettingsScreenController::Update() {
    if (m_pendingAction >= 0) {
        if (CancelPressed()) {
            CancelBind();
            return;
        }
        if (auto name = m_capture.Poll(Input::Current(), Device())) BindNow(m_pendingAction, *name);
        return;
    }
    if (Input::BackPressed()) CloseSettingsDialog();
}

}  // namespace slipway::game
