#include "game/cues/StepGuidance.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/KeyHint.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cues/HudPlacement.hpp"
#include "game/cues/TaskInstruction.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {
namespace {

// Measured at one size and scaled: the painter draws at whole pixels, so a little room is kept.
constexpr int kMeasureSize = 64;
constexpr float kSlack = 1.06f;
constexpr float kMargin = 20.0f;        // from the screen's sides
constexpr Vec2 kPadding{26.0f, 14.0f};  // text inside the panel
constexpr int kMaxLines = 3;

Font& UiFont() {
    static const std::shared_ptr<Font> font = Font::Load();
    return *font;
}

LevelsController* Levels() {
    GameController* game = GameController::instance.Get();
    return game ? game->m_levelController.Get() : nullptr;
}

bool IsFirstTask(const LevelsController& levels) {
    const Level& level = levels.m_level;
    for (int i = 0; i < int(level.m_Tasks.size()); ++i)
        if (level.m_Tasks[size_t(i)] != Task::none) return i == level.currentTaskNo;
    return false;
}

}  // namespace

void StepGuidance::Reflect(ComponentBuilder<StepGuidance>& b) {
    SLIPWAY_FIELD(b, panel);
    SLIPWAY_FIELD(b, label);
    SLIPWAY_FIELD(b, hint);
    SLIPWAY_FIELD(b, notification);
    SLIPWAY_FIELD(b, blinkPanel);
    SLIPWAY_FIELD(b, bannerNext);
    SLIPWAY_FIELD(b, bannerTitle);
    SLIPWAY_FIELD(b, avoid);
    SLIPWAY_FIELD(b, topOffset);
    SLIPWAY_FIELD(b, maxWidth);
    SLIPWAY_FIELD(b, fontSize);
    SLIPWAY_FIELD(b, minFontSize);
}

float StepGuidance::MeasureWidth(const std::string& text, int size) {
    return UiFont().Measure(text, float(kMeasureSize)).x * float(size) / float(kMeasureSize) * kSlack;
}

float StepGuidance::LineHeight(int size) {
    return UiFont().LineHeight(float(kMeasureSize)) * float(size) / float(kMeasureSize);
}

std::string StepGuidance::Wrap(const std::string& text, float width, int size, int* lines) {
    std::string out, line;
    int count = 0;
    size_t i = 0;
    const auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
        ++count;
    };
    while (i < text.size()) {
        const size_t end = std::min(text.find(' ', i), text.size());
        const std::string word = text.substr(i, end - i);
        i = end + 1;
        if (word.empty()) continue;
        const std::string tried = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && MeasureWidth(tried, size) > width)
            flush(), line = word;
        else
            line = tried;
    }
    if (!line.empty() || out.empty()) flush();
    if (lines) *lines = count;
    return out;
}

std::string StepGuidance::WrapEvenly(const std::string& text, float width, int size, int* lines) {
    int count = 0;
    std::string wrapped = Wrap(text, width, size, &count);
    // Even lines read better than a long one and a stub: the narrowest width with as many lines.
    float lo = width / float(std::max(1, count)), hi = width;
    for (int step = 0; count > 1 && step < 10; ++step) {
        const float mid = 0.5f * (lo + hi);
        int n = 0;
        std::string tried = Wrap(text, mid, size, &n);
        if (n <= count)
            hi = mid, wrapped = std::move(tried);
        else
            lo = mid;
    }
    if (lines) *lines = count;
    return wrapped;
}

TaskInstruction* StepGuidance::CurrentInstruction() {
    LevelsController* levels = Levels();
    Object* task = levels ? levels->getCurrentTask() : nullptr;
    return task && task->activeInHierarchy() ? task->GetComponent<TaskInstruction>() : nullptr;
}

TaskInstruction* StepGuidance::NextInstruction() {
    LevelsController* levels = Levels();
    if (!levels) return nullptr;
    const Level& level = levels->m_level;
    for (int i = level.currentTaskNo + 1; i >= 0 && i < int(level.m_Tasks.size()); ++i) {
        if (level.m_Tasks[size_t(i)] == Task::none) continue;
        Object* task = level.m_TaskObjects[size_t(i)].Get();
        return task ? task->GetComponent<TaskInstruction>() : nullptr;
    }
    return nullptr;
}

std::string StepGuidance::Expanded(const TaskInstruction& ti) {
    std::vector<std::string> unknown;
    std::string text = ui::KeyHint::Expand(ti.instruction, &unknown);
    // With no map at all (input.json unreadable, which says so itself) every name is unknown.
    const InputMap& map = Input::Current().Map();
    if (map.Axes().empty() && map.Buttons().empty()) return text;
    for (const std::string& name : unknown)
        Log::Error(
            "{}: TaskInstruction names {{{}}}, which content/input.json neither binds as an axis nor as "
            "a button; shown as '{}'",
            ti.GetObject().name(), name, name);
    return text;
}

bool StepGuidance::HintShown() const {
    return hint && hint->activeSelf();
}

void StepGuidance::LateUpdate() {
    const bool handOver = blinkPanel && blinkPanel->activeInHierarchy();
    const bool notifying = notification && notification->activeInHierarchy();
    if (handOver) FillBanner();
    TaskInstruction* ti = handOver ? nullptr : CurrentInstruction();
    if (ti) {
        LevelsController* levels = Levels();
        Object* task = levels ? levels->getCurrentTask() : nullptr;
        auto* config = task ? task->GetComponent<PlayerConfig>() : nullptr;
        if (config && !config->hasPlayerInitialized) ti = nullptr;
    }
    const bool show = ti && !ti->instruction.empty() && !notifying;
    if (Object* p = panel.Get()) {
        if (p->activeSelf() != show) p->SetActive(show);
        if (show) ShowPanel(*ti);
    }
    ShowHint(notifying ? nullptr : ti);
}

StepGuidance::Layout StepGuidance::LayOut(const std::string& instruction, float canvasWidth) const {
    Layout out;
    out.width = std::max(120.0f, std::min(maxWidth, canvasWidth - 2.0f * kMargin));
    out.textWidth = out.width - 2.0f * kPadding.x;
    // The largest size at which the text fits in a few lines.
    int size = std::max(1, fontSize), lines = 1;
    std::string wrapped;
    for (;; size -= 2) {
        wrapped = WrapEvenly(instruction, out.textWidth, size, &lines);
        bool fits = lines <= kMaxLines;
        for (size_t a = 0, b; fits && a <= wrapped.size(); a = b + 1) {
            b = std::min(wrapped.find('\n', a), wrapped.size());
            fits = MeasureWidth(wrapped.substr(a, b - a), size) <= out.textWidth;
        }
        if (fits || size - 2 < std::max(1, minFontSize)) break;
    }
    out.text = wrapped;
    out.fontSize = size;
    out.lines = lines;
    out.height = float(lines) * LineHeight(size) + 2.0f * kPadding.y;
    // The panel hugs its lines, so a short or evenly broken text does not float in a wide empty bar.
    float widest = 0.0f;
    for (size_t a = 0, b; a <= wrapped.size(); a = b + 1) {
        b = std::min(wrapped.find('\n', a), wrapped.size());
        widest = std::max(widest, MeasureWidth(wrapped.substr(a, b - a), size));
    }
    out.textWidth = std::min(out.textWidth, widest);
    out.width = std::min(out.width, std::max(120.0f, out.textWidth + 2.0f * kPadding.x));
    return out;
}

void StepGuidance::ShowPanel(const TaskInstruction& ti) {
    Object& p = *panel;
    ui::Canvas* canvas = ui::Canvas::RootOf(p);
    ui::Text* text = label.Get();
    if (!canvas || !text) return;
    const Vec2 screen = canvas->CanvasSize();
    const float width = std::max(120.0f, std::min(maxWidth, screen.x - 2.0f * kMargin));
    // Laid out again only when the text, the screen's width or the key bindings it names change.
    const int64_t keys = Input::Current().MapRevision();
    if (ti.instruction != m_shownText || width != m_shownWidth || keys != m_shownKeys) {
        const Layout layout = LayOut(Expanded(ti), screen.x);
        text->text = layout.text;
        text->fontSize = layout.fontSize;
        m_shownText = ti.instruction;
        m_shownWidth = width;
        m_shownKeys = keys;
        m_shownHeight = layout.height;
        m_panelWidth = layout.width;
    }
    ui::UiRect r;
    r.min = {0.5f * (screen.x - m_panelWidth), screen.y - topOffset - m_shownHeight};
    r.max = {r.min.x + m_panelWidth, screen.y - topOffset};
    HudPlacement::Place(p, HudPlacement::Below(r, avoid, ui::UiRect{{0.0f, 0.0f}, screen}));
}

void StepGuidance::ShowHint(const TaskInstruction* ti) {
    Object* h = hint.Get();
    if (!h) return;
    LevelsController* levels = Levels();
    Object* task = levels ? levels->getCurrentTask() : nullptr;
    Object* control = ti ? ti->hintControl.Get() : nullptr;
    bool show =
        control && control->activeInHierarchy() && levels && IsFirstTask(*levels) && m_hintTask.Get() != task;
    // Moving the named control is the answer: the hint goes for the rest of the task. The on-screen
    // pedals of a vehicle write no axis, so a vehicle that has started to move answers too.
    GameController* game = GameController::instance.Get();
    PlayerController* players = game ? game->m_playerController.Get() : nullptr;
    Object* machine = players ? players->m_player() : nullptr;
    if (show && m_hintShownFor.Get() != task) {
        m_hintShownFor = task;
        m_hintMachineAt = machine ? machine->transform().position() : Vec3(0.0f);
    }
    const bool moved = machine && glm::distance(machine->transform().position(), m_hintMachineAt) > 0.5f;
    if (show && ((!ti->hintAxis.empty() && std::abs(Input::GetAxis(ti->hintAxis)) > 0.3f) || moved)) {
        m_hintTask = task;
        show = false;
    }
    if (h->activeSelf() != show) h->SetActive(show);
    if (!show) return;
    if (auto rect = HudPlacement::ShownRect(control)) {
        constexpr float grow = 10.0f;
        HudPlacement::Place(*h, ui::UiRect{rect->min - Vec2(grow), rect->max + Vec2(grow)});
    }
    // A slow pulse on real time, so it also beats while the game is paused.
    const float pulse = 0.35f + 0.65f * std::abs(std::sin(Time::unscaledTime() * 3.0f));
    m_images.clear();
    h->GetComponentsInChildren<ui::Image>(m_images);
    for (ui::Image* image : m_images) image->color.a = pulse;
}

void StepGuidance::FillBanner() {
    ui::Text* next = bannerNext.Get();
    LevelsController* levels = Levels();
    Object* task = levels ? levels->getCurrentTask() : nullptr;
    if (!next || m_bannerTask.Get() == task) return;
    m_bannerTask = task;
    const TaskInstruction* ti = NextInstruction();
    const std::string line = ti && !ti->instruction.empty() ? "NEXT: " + Expanded(*ti) : std::string();
    ui::Canvas* canvas = ui::Canvas::RootOf(next->GetObject());
    const auto rect = ui::RectTransform::CanvasRectOf(next->GetObject());
    const float width = rect ? rect->Size().x : (canvas ? canvas->CanvasSize().x - 2.0f * kMargin : 800.0f);
    if (m_bannerFontSize == 0) m_bannerFontSize = std::max(1, next->fontSize);
    int size = m_bannerFontSize, lines = 1;
    std::string wrapped = WrapEvenly(line, width, size, &lines);
    // Two lines at most: shrink until it fits.
    while (lines > 2 && size > std::max(1, minFontSize)) wrapped = WrapEvenly(line, width, size -= 2, &lines);
    next->text = wrapped;
    next->fontSize = size;
    // The title keeps to one line: as large as authored, or as large as fits.
    if (ui::Text* title = bannerTitle.Get()) {
        if (m_titleFontSize == 0) m_titleFontSize = std::max(1, title->fontSize);
        int titleSize = m_titleFontSize;
        while (titleSize > std::max(1, minFontSize) && MeasureWidth(title->text, titleSize) > width)
            titleSize -= 2;
        title->fontSize = titleSize;
    }
}

}  // namespace slipway::game
