#include "engine/ui/UiNavigator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/NavigationScope.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"

namespace slipway::ui {

namespace {
constexpr const char* kDirectionNames[4] = {UiNavigator::kUp, UiNavigator::kDown, UiNavigator::kLeft,
                                            UiNavigator::kRight};

Vec2 DirectionVector(NavDirection d) {
    switch (d) {
        case NavDirection::Up:
            return {0.0f, 1.0f};
        case NavDirection::Down:
            return {0.0f, -1.0f};
        case NavDirection::Left:
            return {-1.0f, 0.0f};
        case NavDirection::Right:
            break;
    }
    return {1.0f, 0.0f};
}

// The gap between two intervals, 0 when they overlap.
float Gap(float aMin, float aMax, float bMin, float bMax) {
    return std::max(0.0f, std::max(bMin - aMax, aMin - bMax));
}

const Selectable* NavigableSelectable(const Object& o) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* s = ComponentCast<const Selectable>(o.GetComponentAt(i));
            s && s->navigable && s->IsInteractable())
            return s;
    return nullptr;
}

const NavigationScope* ActiveScope(const Object& o) {
    const NavigationScope* s = o.GetComponent<NavigationScope>();
    return s && s->Enabled() ? s : nullptr;
}

bool Shown(const Object* o) {
    return o && o->activeInHierarchy();
}
}  // namespace

UiNavigator& UiNavigator::For(World& world) {
    if (UiNavigator* n = world.GetSystem<UiNavigator>()) return *n;
    return world.AddSystem<UiNavigator>();
}

void UiNavigator::OnSceneCleared() {
    m_scope.Reset();
    m_scopeComponent.Reset();
    m_focus.Reset();
    m_memory.clear();
    m_lastFocusCentre.reset();
}

// --- Geometry ------------------------------------------------------------------------------------

int UiNavigator::PickInDirection(const UiRect& from, NavDirection direction,
                                 std::span<const UiRect> candidates) {
    const Vec2 dir = DirectionVector(direction);
    const bool horizontal = dir.x != 0.0f;
    const Vec2 c = from.Center();
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < candidates.size(); ++i) {
        const UiRect& r = candidates[i];
        const float along = glm::dot(r.Center() - c, dir);
        if (along <= 1.0f) continue;  // not beyond the centre that way
        const float alongGap = horizontal ? Gap(from.min.x, from.max.x, r.min.x, r.max.x)
                                          : Gap(from.min.y, from.max.y, r.min.y, r.max.y);
        const float acrossGap = horizontal ? Gap(from.min.y, from.max.y, r.min.y, r.max.y)
                                           : Gap(from.min.x, from.max.x, r.min.x, r.max.x);
        const float acrossCentre = std::fabs(horizontal ? r.Center().y - c.y : r.Center().x - c.x);
        // Centre distances break ties between candidates that touch or overlap the current one.
        const float score = alongGap + 4.0f * acrossGap + 0.05f * (along + acrossCentre);
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

std::vector<int> UiNavigator::ReadingOrder(std::span<const UiRect> rects) {
    std::vector<int> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Top edges first (y up), then rows: a rect starts a new row once it lies wholly below the row's
    // first rect's centre line.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rects[size_t(a)].max.y > rects[size_t(b)].max.y; });
    std::vector<int> row(order.size());
    int current = -1;
    float rowLine = 0.0f;
    for (size_t i = 0; i < order.size(); ++i) {
        const UiRect& r = rects[size_t(order[i])];
        if (current < 0 || r.max.y < rowLine) {
            ++current;
            rowLine = r.Center().y;
        }
        row[size_t(order[i])] = current;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (row[size_t(a)] != row[size_t(b)]) return row[size_t(a)] < row[size_t(b)];
        return rects[size_t(a)].min.x < rects[size_t(b)].min.x;
    });
    return order;
}

// --- Scopes and candidates -------------------------------------------------------------------------

void UiNavigator::FindTopScope() {
    m_roots.clear();
    for (Canvas* c : Canvas::EnabledCanvases())
        if (&c->GetWorld() == &GetWorld() && c->GetObject().activeInHierarchy() && c->IsRootCanvas())
            m_roots.push_back(c);
    for (size_t i = 1; i < m_roots.size(); ++i)
        for (size_t j = i; j > 0 && m_roots[j - 1]->sortingOrder > m_roots[j]->sortingOrder; --j)
            std::swap(m_roots[j - 1], m_roots[j]);

    // From the top canvas down: its last shown scope in drawing order is on top of the others; a canvas
    // without any shown scope is one scope itself when something on it can be selected.
    for (size_t i = m_roots.size(); i-- > 0;) {
        Object& root = m_roots[i]->GetObject();
        Object* last = nullptr;
        m_stack.clear();
        m_stack.push_back(&root);
        while (!m_stack.empty()) {
            Object* o = m_stack.back();
            m_stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            if (ActiveScope(*o)) last = o;
            for (size_t k = o->childCount(); k-- > 0;) m_stack.push_back(o->GetChild(k));
        }
        if (last) {
            m_scope = last;
            m_scopeComponent = last->GetComponent<NavigationScope>();
            return;
        }
        CollectCandidates(root);
        if (!m_candidates.empty()) {
            m_scope = &root;
            m_scopeComponent.Reset();
            return;
        }
    }
    m_scope.Reset();
    m_scopeComponent.Reset();
}

void UiNavigator::CollectCandidates(Object& scopeObject) {
    m_candidates.clear();
    Collect(scopeObject, scopeObject);
}

void UiNavigator::Collect(Object& node, Object& scopeObject) {
    if (!node.activeInHierarchy()) return;
    if (&node != &scopeObject && ActiveScope(node)) return;  // a nested dialog keeps its own controls
    if (const CanvasGroup* g = node.GetComponent<CanvasGroup>(); g && g->Enabled() && g->alpha <= 0.0f)
        return;
    if (NavigableSelectable(node)) {
        auto r = RectTransform::CanvasRectOf(node);
        // Wholly outside a mask over it (a card slid out of its window) is out of sight and of reach.
        const auto clip = r ? RectMask::ClipOf(node) : std::nullopt;
        const bool clipped = clip && RectMask::Intersect(*clip, *r).Size().x <= 0.0f;
        if (r && r->Size().x > 0.0f && r->Size().y > 0.0f && !clipped) m_candidates.push_back({&node, *r});
    }
    for (size_t i = 0; i < node.childCount(); ++i) Collect(*node.GetChild(i), scopeObject);
}

int UiNavigator::IndexOf(const Object* o) const {
    for (size_t i = 0; i < m_candidates.size(); ++i)
        if (m_candidates[i].object == o) return int(i);
    return -1;
}

bool UiNavigator::Focus(Object& object) {
    FindTopScope();
    if (Object* scope = m_scope.Get()) CollectCandidates(*scope);
    if (IndexOf(&object) < 0) return false;
    SetFocus(&object);
    return true;
}

void UiNavigator::SetFocus(Object* o) {
    m_focus = o;
    const int i = IndexOf(o);
    if (i >= 0) m_lastFocusCentre = m_candidates[size_t(i)].rect.Center();
    for (Memory& m : m_memory)
        if (m.scope.Get() == m_scope.Get()) {
            m.focus = o;
            return;
        }
    if (m_scope) m_memory.push_back({m_scope, Ref<Object>(o)});
}

void UiNavigator::ChooseFocusForNewScope() {
    std::erase_if(m_memory, [](const Memory& m) { return !m.scope; });
    for (const Memory& m : m_memory)
        if (m.scope.Get() == m_scope.Get() && IndexOf(m.focus.Get()) >= 0) {
            SetFocus(m.focus.Get());
            return;
        }
    if (const NavigationScope* s = m_scopeComponent.Get(); s && IndexOf(s->firstSelected.Get()) >= 0) {
        SetFocus(s->firstSelected.Get());
        return;
    }
    if (m_candidates.empty()) {
        m_focus.Reset();
        return;
    }
    m_rects.clear();
    for (const Candidate& c : m_candidates) m_rects.push_back(c.rect);
    SetFocus(m_candidates[size_t(ReadingOrder(m_rects).front())].object);
}

// --- Input ----------------------------------------------------------------------------------------

bool UiNavigator::ButtonDown(std::string_view name) const {
    InputState& in = Input::Current();
    return in.Map().FindButton(name) && in.GetButtonDown(name);
}

bool UiNavigator::DirectionDown(NavDirection d) {
    InputState& in = Input::Current();
    const size_t i = size_t(d);
    bool held = in.Map().FindButton(kDirectionNames[i]) && in.GetButton(kDirectionNames[i]);
    const bool vertical = d == NavDirection::Up || d == NavDirection::Down;
    const char* axis = vertical ? kAxisY : kAxisX;
    if (in.Map().FindAxis(axis)) {
        const float v = in.GetAxisRaw(axis);
        const bool positive = d == NavDirection::Up || d == NavDirection::Right;
        held = held || (positive ? v > 0.5f : v < -0.5f);
    }
    const double now = Time::unscaledTime();
    bool fire = false;
    if (held && !m_held[i]) {
        fire = true;
        m_repeatAt[i] = now + kRepeatDelay;
    } else if (held && now >= m_repeatAt[i]) {
        fire = true;
        m_repeatAt[i] = now + kRepeatInterval;
    }
    m_held[i] = held;
    return fire;
}

bool UiNavigator::Press(Object* target) {
    if (!Shown(target)) return false;
    return EventSystem::For(GetWorld()).Submit(*target);
}

bool UiNavigator::AdjustSlider(NavDirection d) {
    Object* focus = m_focus.Get();
    Slider* slider = focus ? focus->GetComponent<Slider>() : nullptr;
    if (!slider || !slider->IsInteractable()) return false;
    const bool horizontal = slider->direction == SliderDirection::LeftToRight ||
                            slider->direction == SliderDirection::RightToLeft;
    const bool reversed = slider->direction == SliderDirection::RightToLeft ||
                          slider->direction == SliderDirection::TopToBottom;
    float step = 0.0f;
    if (horizontal && (d == NavDirection::Left || d == NavDirection::Right))
        step = d == NavDirection::Right ? 0.1f : -0.1f;
    if (!horizontal && (d == NavDirection::Up || d == NavDirection::Down))
        step = d == NavDirection::Up ? 0.1f : -0.1f;
    if (step == 0.0f) return false;
    if (slider->wholeNumbers && slider->maxValue - slider->minValue > 0.0f)
        step = std::copysign(std::max(std::fabs(step), 1.0f / (slider->maxValue - slider->minValue)), step);
    slider->SetNormalizedValue(slider->normalizedValue() + (reversed ? -step : step));
    return true;
}

void UiNavigator::Move(NavDirection d) {
    if (AdjustSlider(d)) return;
    const int current = IndexOf(m_focus.Get());
    if (current < 0) {
        ChooseFocusForNewScope();
        return;
    }
    m_rects.clear();
    for (const Candidate& c : m_candidates) m_rects.push_back(c.rect);
    const UiRect from = m_rects[size_t(current)];
    m_rects[size_t(current)] =
        UiRect{from.Center(), from.Center()};  // never itself: it is not beyond its centre
    const int next = PickInDirection(from, d, m_rects);
    if (next >= 0) SetFocus(m_candidates[size_t(next)].object);
}

void UiNavigator::Step(int by) {
    if (m_candidates.empty()) return;
    m_rects.clear();
    for (const Candidate& c : m_candidates) m_rects.push_back(c.rect);
    const std::vector<int> order = ReadingOrder(m_rects);
    const int current = IndexOf(m_focus.Get());
    const auto at = std::find(order.begin(), order.end(), current);
    const int n = int(order.size());
    const int pos = at == order.end() ? (by > 0 ? -1 : 0) : int(at - order.begin());
    SetFocus(m_candidates[size_t(order[size_t(((pos + by) % n + n) % n)])].object);
}

void UiNavigator::BeginFrame() {
    if (paused) return;
    InputState& in = Input::Current();
    // The mouse or a finger takes over: the outline goes until the keys are used again.
    if (in.MouseDelta() != glm::vec2(0.0f)) m_visible = false;
    for (const Pointer& p : in.Pointers())
        if (p.phase == PointerPhase::Began) m_visible = false;

    Object* previousScope = m_scope.Get();
    FindTopScope();
    Object* scope = m_scope.Get();
    if (!scope) {
        m_focus.Reset();
        return;
    }
    CollectCandidates(*scope);
    if (scope != previousScope) {
        ChooseFocusForNewScope();
    } else if (IndexOf(m_focus.Get()) < 0) {
        // The focused control went away (hidden, disabled): the nearest one where it was takes over.
        int best = -1;
        float bestDistance = std::numeric_limits<float>::infinity();
        if (m_lastFocusCentre)
            for (size_t i = 0; i < m_candidates.size(); ++i) {
                const float d = glm::length(m_candidates[i].rect.Center() - *m_lastFocusCentre);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(i);
                }
            }
        if (best >= 0)
            SetFocus(m_candidates[size_t(best)].object);
        else
            ChooseFocusForNewScope();
    } else {
        m_lastFocusCentre = m_candidates[size_t(IndexOf(m_focus.Get()))].rect.Center();
    }

    const NavigationScope* s = m_scopeComponent.Get();
    const bool navigable = !s || s->navigable;
    if (!navigable) m_focus.Reset();  // the keys belong to the game here; nothing is focused

    // Directions first: a shortcut on a direction takes it over.
    bool directionFired[4];
    for (int d = 0; d < 4; ++d) directionFired[d] = DirectionDown(NavDirection(d));
    if (s) {
        for (const NavigationShortcut& sc : s->shortcuts) {
            bool fired = false;
            for (int d = 0; d < 4; ++d)
                if (sc.button == kDirectionNames[d] && directionFired[d]) {
                    fired = true;
                    directionFired[d] = false;
                }
            if (!fired && ButtonDown(sc.button)) fired = true;
            if (fired) {
                if (navigable) m_visible = true;
                Press(sc.target.Get());
            }
        }
        if (ButtonDown(kCancel) && s->cancelButton) Press(s->cancelButton.Get());
    }
    if (!navigable) return;

    bool used = false;
    for (int d = 0; d < 4; ++d)
        if (directionFired[d]) {
            used = true;
            if (m_visible) Move(NavDirection(d));
        }
    if (in.GetKeyDown(Key::Tab)) {
        used = true;
        Step(in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) ? -1 : 1);
    }
    if (ButtonDown(kSubmit) && m_focus) {
        used = true;
        // A slider is set with the arrows; a press would jump it to where the pointer would be, its middle.
        if (!m_focus->GetComponent<Slider>()) Press(m_focus.Get());
    }
    if (used) m_visible = true;
}

}  // namespace slipway::ui
