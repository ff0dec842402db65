/*
 * Resolves a clip's curves by name once, then writes sampled values through the stored result.
 * Bind finds the object, component and field of each curve and merges curves that differ only in
 * axis into one channel. Apply walks the channels, skips targets that are gone and writes the
 * rest. Channels hold indices into `clip.curves`, so Apply must get the same clip that Bind was
 * given.
 */
#include "engine/anim/ClipBinding.hpp"

#include <cmath>

#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway {
namespace {
// First component on `o` with a reflected colour field called "color" (images, texts, materials).
Component* FindColorHolder(const Object& o, const FieldInfo*& field) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (!c->Type()) continue;
        const FieldInfo* f = c->Type()->FindField("color");
        // A "color" field of another kind does not end the search; a later component may still
        // match.
        if (f && f->type->kind == ValueKind::Color) {
            field = f;
            return c;
        }
    }
    return nullptr;
}
}  // namespace

// Dropping the bound flag as well makes AnimationState::EnsureBound resolve the clip again before
// the next pose.
void ClipBinding::Clear() {
    m_channels.clear();
    m_bound = false;
}

void ClipBinding::Bind(const AnimationClip& clip, Object& root, std::string_view player) {
    m_channels.clear();
    // Set even if every curve fails below. Otherwise the player would bind again, and log the same
    // errors, on each step.
    m_bound = true;
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const ClipCurve& curve = clip.curves[i];
        auto fail = [&](std::string_view why) {
            Log::Error("{}:{}: {} (clip '{}' played by {} on '{}'); the curve is skipped", clip.file,
                       curve.pointer, why, clip.name, player, root.name());
        };
        Object* target = curve.path.empty() ? &root : root.Find(curve.path);
        if (!target) {
            fail(fmt::format("no object '{}' under '{}'", curve.path, root.name()));
            continue;
        }
        Channel ch;
        ch.object = Ref<Object>(target);
        switch (curve.property) {
            case ClipProperty::Position:
                ch.kind = Kind::Position;
                break;
            case ClipProperty::Rotation:
                ch.kind = Kind::Rotation;
                break;
            case ClipProperty::Scale:
                ch.kind = Kind::Scale;
                break;
            case ClipProperty::Active:
                ch.kind = Kind::Active;
                break;
            case ClipProperty::Color: {
                const FieldInfo* field = nullptr;
                Component* c = FindColorHolder(*target, field);
                if (!c) {
                    fail(fmt::format("'{}' has no component with a colour field 'color'", target->name()));
                    continue;
                }
                ch.kind = Kind::Color;
                ch.component = Ref<Component>(c);
                ch.access = field->access;
                break;
            }
            case ClipProperty::ComponentField: {
                Component* c = target->GetComponentByTypeName(curve.componentType);
                if (!c) {
                    fail(fmt::format("'{}' has no {} component", target->name(), curve.componentType));
                    continue;
                }
                const FieldInfo* field = c->Type() ? c->Type()->FindField(curve.field) : nullptr;
                ch.component = Ref<Component>(c);
                // A reflected field named "enabled" takes precedence; without one the curve drives
                // the component's own switch, and `access` stays null.
                if (!field && curve.field == "enabled") {
                    ch.kind = Kind::Enabled;
                } else if (field && field->type->kind == ValueKind::Float) {
                    ch.kind = Kind::Float;
                } else if (field && field->type->kind == ValueKind::Int) {
                    ch.kind = Kind::Int;
                } else if (field && field->type->kind == ValueKind::Bool) {
                    ch.kind = Kind::Bool;
                } else {
                    fail(fmt::format("{}.{} is not a float, int or bool field", curve.componentType,
                                     curve.field));
                    continue;
                }
                if (field) ch.access = field->access;
                break;
            }
        }
        // Curves of one target and property share a channel, so x, y and z are written together.
        Channel* shared = nullptr;
        // Transform channels have a null component and accessor, so kind and object decide. If
        // curves 0 and 1 are rotation.x and rotation.y of one object, they end up in one channel
        // with curves {0, 1, -1, -1}.
        for (Channel& other : m_channels)
            if (other.kind == ch.kind && other.object == ch.object.Get() &&
                other.component == ch.component.Get() && other.access == ch.access)
                shared = &other;
        if (!shared) {
            // Apply starts from these angles and does not read the live ones, so an axis without a
            // curve returns to its value at binding time with every pose.
            if (ch.kind == Kind::Rotation) ch.baseEuler = target->transform().localEulerAngles();
            m_channels.push_back(ch);
            shared = &m_channels.back();
        }
        shared->curves[curve.channel] = int32_t(i);
    }
}

void ClipBinding::Apply(const AnimationClip& clip, float time) {
    auto eval = [&](int32_t curve) { return clip.curves[size_t(curve)].curve.Evaluate(time); };
    // Works on a copy of the vector; an axis whose curve index is -1 keeps the value passed in.
    auto mix = [&](Vec3 v, const int32_t(&curves)[4]) {
        for (int a = 0; a < 3; ++a)
            if (curves[a] >= 0) v[a] = eval(curves[a]);
        return v;
    };
    // Index walk with the size read every turn: activation callbacks may rebind this binding.
    for (size_t i = 0; i < m_channels.size(); ++i) {
        // This reference points into m_channels and dangles once a callback rebinds or clears.
        // Code added after SetActive or SetEnabled must not use it.
        const Channel& ch = m_channels[i];
        Object* o = ch.object.Get();
        if (!o) continue;
        Transform& t = o->transform();
        switch (ch.kind) {
            case Kind::Position:
                t.SetLocalPosition(mix(t.localPosition(), ch.curves));
                break;
            case Kind::Rotation:
                t.SetLocalEulerAngles(mix(ch.baseEuler, ch.curves));
                break;
            case Kind::Scale:
                t.SetLocalScale(mix(t.localScale(), ch.curves));
                break;
            case Kind::Active: {
                // Switches turn on from 0.5 upwards: 0.5 is on, 0.49 is off. The setter is called
                // only on a change, so a steady curve does not repeat it every frame.
                const bool on = eval(ch.curves[0]) >= 0.5f;
                if (o->activeSelf() != on) o->SetActive(on);  // last use of `ch` this turn
                break;
            }
            case Kind::Color:
            case Kind::Float:
            case Kind::Int:
            case Kind::Bool:
            case Kind::Enabled: {
                Component* c = ch.component.Get();
                // The component may have been removed while its object lives on.
                if (!c) break;
                if (ch.kind == Kind::Enabled) {
                    const bool on = eval(ch.curves[0]) >= 0.5f;
                    if (c->Enabled() != on) c->SetEnabled(on);  // last use of `ch` this turn
                    break;
                }
                // The casts below rely on Bind having picked `kind` from the field's reflected
                // type. Int values round to the nearest whole number, halves away from zero: 2.5
                // gives 3 and -2.5 gives -3.
                void* field = ch.access(static_cast<void*>(c));
                if (ch.kind == Kind::Color) {
                    Color& col = *static_cast<Color*>(field);
                    float* rgba[4] = {&col.r, &col.g, &col.b, &col.a};
                    // Unlike rotation, colour parts without a curve keep their live value, so
                    // other code can still change them.
                    for (int k = 0; k < 4; ++k)
                        if (ch.curves[k] >= 0) *rgba[k] = eval(ch.curves[k]);
                } else if (ch.kind == Kind::Float) {
                    *static_cast<float*>(field) = eval(ch.curves[0]);
                } else if (ch.kind == Kind::Int) {
                    *static_cast<int*>(field) = int(std::lround(eval(ch.curves[0])));
                } else {
                    *static_cast<bool*>(field) = eval(ch.curves[0]) >= 0.5f;
                }
                break;
            }
        }
    }
}

}  // namespace slipway
