#pragma once
// A world with one 1920 x 1080 canvas and an event system, and helpers to place widgets on it, for the
// UI tests. Each scene has its own engine context (input, time, screen size).
#include <functional>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::ui::test {

// A fresh engine context with the given screen size, and the UI components registered.
struct UiContext {
    explicit UiContext(Vec2 screen) {
        RegisterUiComponents();
        Canvas::SetScreenSize(screen);
    }
    slipway::test::ScopedEngineContext context;
};

struct UiScene {
    explicit UiScene(Vec2 screen = {1920.0f, 1080.0f})
        : reset(screen),
          events(world.AddSystem<EventSystem>()),
          canvasObject(world.CreateObject("Canvas")),
          canvas(*canvasObject.AddComponent<Canvas>()) {}

    UiContext reset;  // first: set up before the world, torn down after it
    World world;
    EventSystem& events;
    Object& canvasObject;
    Canvas& canvas;
    double clock = 0.0;

    // A widget whose centre sits `centre` canvas units from its parent's bottom-left corner.
    Object& Box(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent ? parent : &canvasObject);
        o.AddComponent<RectTransform>()->SetAnchoredRect({0.0f, 0.0f}, centre, size);
        return o;
    }
    // A box with an image: something a press lands on.
    Object& Panel(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object& o = Box(name, centre, size, parent);
        o.AddComponent<Image>();
        return o;
    }
    void Tap(Vec2 p, int id = 0) {
        events.PointerDown(id, p);
        events.PointerUp(id, p);
    }
    // One frame as the app runs it: input edges, then the platform events `feed` gives, then the world.
    void Frame(float dt = 1.0f / 60.0f, const std::function<void(InputState&)>& feed = {}) {
        clock += dt;
        Input::Current().BeginFrame(clock);
        if (feed) feed(Input::Current());
        world.RunFrame(dt);
    }
    std::string HitName(Vec2 p) const {
        const Object* o = events.Raycast(p);
        return o ? o->name() : std::string();
    }
};

}  // namespace slipway::ui::test
