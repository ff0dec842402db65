#include "engine/app/DebugOverlay.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "engine/app/FrameProfiler.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

namespace slipway {

// Overwrites the oldest entry once the ring is full. If kHistory were 4, the fifth frame would
// land in slot 0 with m_next at 1 and m_count staying at 4.
void DebugOverlay::RecordFrame(float seconds) {
    m_frameMs[size_t(m_next)] = seconds * 1000.0f;
    m_next = (m_next + 1) % kHistory;
    m_count = std::min(m_count + 1, kHistory);
}

// Divides the frame count by total time rather than averaging the rates: frames of 10 and 30 ms
// give 1000 * 2 / 40 = 50 fps. Summing from slot 0 works for a wrapped ring too, as order does not
// affect the sum. Returns 0 with no frames or no elapsed time.
float DebugOverlay::AverageFps() const {
    if (m_count == 0) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < m_count; ++i) sum += m_frameMs[size_t(i)];
    return sum > 0.0f ? 1000.0f * float(m_count) / sum : 0.0f;
}

float DebugOverlay::LastFrameMs() const {
    // Adding kHistory before the modulo keeps the index from going negative: with m_next at 0 it
    // picks the last slot.
    return m_count ? m_frameMs[size_t((m_next + kHistory - 1) % kHistory)] : 0.0f;
}

void DebugOverlay::Draw(World& world) {
    if (!visible) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, 560), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Debug (F1)", &visible)) {
        ImGui::End();
        return;
    }
    ImGui::Text("%.1f fps, last frame %.2f ms, game time %.2f s x%.2f", AverageFps(), LastFrameMs(),
                Time::time(), Time::timeScale());
    // Oldest first: the ring's start is the next slot to be written.
    const int offset = m_count < kHistory ? 0 : m_next;
    // This ImGui's plots take no negative width for "the rest of the line".
    ImGui::PlotLines("##frames", m_frameMs.data(), m_count, offset, "frame time (ms)", 0.0f, 50.0f,
                     ImVec2(ImGui::GetContentRegionAvail().x, 70.0f));
    if (const FrameProfiler* profiler = FrameProfiler::Find(world)) {
        const FrameTiming& t = profiler->Last();
        ImGui::Text("logic %.2f  physics %.2f  gui %.2f  render %.2f (scene %.2f) ms", t.Logic() * 1e3,
                    t.physics * 1e3, t.gui * 1e3, t.render * 1e3, t.renderScene * 1e3);
    }
    ImGui::Separator();
    ImGui::Checkbox("expand all", &expandAll);
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (size_t i = 0; i < world.rootCount(); ++i)
            if (Object* root = world.GetRoot(i)) DrawTree(*root);
    }
    ImGui::End();
}

// Applies to the next item only, so it has to be called right before the TreeNode it is meant for.
// While expandAll is set it forces nodes open every frame; once cleared, they can be folded by
// hand again.
void DebugOverlay::OpenIfExpanding() const {
    if (expandAll) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
}

void DebugOverlay::DrawTree(Object& object) {
    // The node label "##object" is the same for every object, so the address is what tells them
    // apart. Objects with equal names therefore keep separate open states.
    ImGui::PushID(&object);
    const bool active = object.activeInHierarchy();
    if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    OpenIfExpanding();
    const bool open = ImGui::TreeNode("##object", "%s", object.name().c_str());
    // Popped before the contents are drawn, so the dimmed colour covers only this label and each
    // child decides for itself.
    if (!active) ImGui::PopStyleColor();
    if (open) {
        bool self = object.activeSelf();
        // The checkbox and drag fields below edit a copy, and the setter is called only in a frame
        // where the user changed something.
        if (ImGui::Checkbox("active", &self)) object.SetActive(self);
        ImGui::SameLine();
        ImGui::TextDisabled("tag %s, layer %d", object.tag().c_str(), object.layer());
        Transform& t = object.transform();
        Vec3 p = t.localPosition();
        // The widget treats &p.x as an array of three floats, so x, y and z must lie next to each
        // other in Vec3. DrawValue relies on the same layout for its vectors and colours.
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
        Vec3 e = t.localEulerAngles();
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
        Vec3 s = t.localScale();
        if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.SetLocalScale(s);
        for (size_t i = 0; i < object.componentCount(); ++i) DrawComponent(*object.GetComponentAt(i));
        for (size_t i = 0; i < object.childCount(); ++i) DrawTree(*object.GetChild(i));
        // Needed only when TreeNode returned true; a closed node pushed nothing.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugOverlay::DrawComponent(Component& component) {
    ImGui::PushID(&component);
    const ComponentType* type = component.Type();
    // A component without a registered type is still listed and can be switched on or off, but has
    // no fields to show.
    const char* name = type ? type->name.c_str() : "(unregistered component)";
    OpenIfExpanding();
    if (ImGui::TreeNode("##component", "[%s]", name)) {
        bool enabled = component.Enabled();
        if (ImGui::Checkbox("enabled", &enabled)) component.SetEnabled(enabled);
        // The access function gives the address of the field inside this component, so DrawValue
        // changes it directly, without a setter. Fields start at depth 0.
        if (type)
            type->ForEachField(
                [&](const FieldInfo& f) { DrawValue(f.name.c_str(), *f.type, f.access(&component), 0); });
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugOverlay::DrawValue(const char* label, const ValueType& type, void* value, int depth) {
    ImGui::PushID(value);
    ImGui::PushID(label);
    switch (type.kind) {
        case ValueKind::Bool:
            ImGui::Checkbox(label, static_cast<bool*>(value));
            break;
        case ValueKind::Int:
            ImGui::DragInt(label, static_cast<int*>(value));
            break;
        case ValueKind::Float:
            ImGui::DragFloat(label, static_cast<float*>(value), 0.01f);
            break;
        case ValueKind::String:
            ImGui::InputText(label, static_cast<std::string*>(value));
            break;
        case ValueKind::Vector2:
            ImGui::DragFloat2(label, &static_cast<Vec2*>(value)->x, 0.01f);
            break;
        case ValueKind::Vector3:
            ImGui::DragFloat3(label, &static_cast<Vec3*>(value)->x, 0.01f);
            break;
        case ValueKind::Vector4:
            ImGui::DragFloat4(label, &static_cast<Vec4*>(value)->x, 0.01f);
            break;
        case ValueKind::Quaternion: {
            auto* q = static_cast<Quat*>(value);
            Vec3 e = math::ToEuler(*q);
            if (ImGui::DragFloat3(label, &e.x, 0.5f)) *q = math::FromEuler(e);
            break;
        }
        case ValueKind::Color:
            ImGui::ColorEdit4(label, &static_cast<Color*>(value)->r);
            break;
        case ValueKind::Enum: {
            int* v = static_cast<int*>(value);
            const char* current = type.EnumName(*v);
            if (ImGui::BeginCombo(label, current ? current : "?")) {
                for (const EnumValue& ev : type.enumValues)
                    if (ImGui::Selectable(ev.name.c_str(), ev.value == *v)) *v = ev.value;
                ImGui::EndCombo();
            }
            break;
        }
        case ValueKind::ObjectRef: {
            const Object* o = static_cast<Ref<Object>*>(value)->Get();
            ImGui::Text("%s: %s", label, o ? o->name().c_str() : "none");
            break;
        }
        case ValueKind::ComponentRef: {
            // Every Ref<T> is one handle, so any component reference reads as a Ref<Component>.
            const Component* c = static_cast<Ref<Component>*>(value)->Get();
            ImGui::Text("%s: %s", label,
                        c ? (c->GetObject().name() + " [" + c->TypeName() + "]").c_str() : "none");
            break;
        }
        case ValueKind::Asset: {
            const std::string& path = type.assetPath(value);
            ImGui::Text("%s: %s", label, path.empty() ? "none" : path.c_str());
            break;
        }
        case ValueKind::Struct:
            if (depth > 8) break;
            OpenIfExpanding();
            if (ImGui::TreeNode("##struct", "%s", label)) {
                for (const FieldInfo& f : type.fields)
                    DrawValue(f.name.c_str(), *f.type, f.access(value), depth + 1);
                ImGui::TreePop();
            }
            break;
        case ValueKind::List: {
            if (depth > 8) break;
            const size_t n = type.listSize(value);
            OpenIfExpanding();
            if (ImGui::TreeNode("##list", "%s [%zu]", label, n)) {
                for (size_t i = 0; i < n; ++i) {
                    const std::string element = std::to_string(i);
                    DrawValue(element.c_str(), *type.element, type.listAt(value, i), depth + 1);
                }
                ImGui::TreePop();
            }
            break;
        }
        case ValueKind::Event: {
            const auto* e = static_cast<Event*>(value);
            ImGui::Text("%s: %zu calls, %zu listeners", label, e->calls.size(), e->ListenerCount());
            break;
        }
    }
    ImGui::PopID();
    ImGui::PopID();
}

}  // namespace slipway
