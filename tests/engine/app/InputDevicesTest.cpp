// SDL events into the input state: key codes, mouse buttons and positions in drawable pixels from the
// bottom-left, several fingers, SDL's made-up mouse events for touches dropped, controllers, focus loss.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/InputDevices.hpp"
#include "engine/input/InputState.hpp"

using namespace slipway;

namespace {
// Fills in only the type, the scancode and the repeat flag; the rest of the union stays zero. The
// key symbol is therefore unset, and a handler that read it instead of the scancode would fail
// these tests.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Takes window coordinates from the top-left, as SDL reports them. The device id in which tells a
// real mouse, 0 here, from SDL_TOUCH_MOUSEID, the mark on events made from touches.
SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// Leaves xrel and yrel at zero, so any delta the tests see has to come from two successive
// positions.
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives touch positions as fractions of the window, 0 to 1 from the top-left. The touch device
// is fixed at 1, so two fingers differ by fingerId alone.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Devices : ::testing::Test {
    InputDevices devices;
    InputState input;
    void SetUp() override {
        // A high-density window: 640 x 360 in SDL's coordinates, 1280 x 720 pixels.
        devices.SetViewSize({640, 360}, {1280, 720});
        // Opens the first frame, so presses fed by a test have a frame to be new in.
        input.BeginFrame(0.0);
    }
    void Feed(const SDL_Event& e) { devices.Handle(e, input); }
    void NextFrame(double t) { input.BeginFrame(t); }
};
}  // namespace

TEST_F(Devices, KeysAreScancodesAndRepeatsAreNotNewPresses) {
    Feed(KeyEvent(SDL_SCANCODE_W, true));
    Feed(KeyEvent(SDL_SCANCODE_LEFT, true));
    EXPECT_TRUE(input.GetKeyDown(slipway::Key::W));
    EXPECT_TRUE(input.GetKey(slipway::Key::Left));
    NextFrame(0.016);
    // The repeat comes after a new frame has ended the first press's down edge, so a true
    // GetKeyDown could only come from the repeat itself.
    Feed(KeyEvent(SDL_SCANCODE_W, true, /*repeat=*/true));
    EXPECT_FALSE(input.GetKeyDown(slipway::Key::W));
    EXPECT_TRUE(input.GetKey(slipway::Key::W));
    Feed(KeyEvent(SDL_SCANCODE_W, false));
    EXPECT_TRUE(input.GetKeyUp(slipway::Key::W));
    // The phone's back key is Escape to the game.
    Feed(KeyEvent(SDL_SCANCODE_AC_BACK, true));
    EXPECT_TRUE(input.GetKeyDown(slipway::Key::Escape));
}

TEST_F(Devices, MouseButtonsAndPositionsAreInPixelsFromTheBottomLeft) {
    const struct {
        Uint8 sdl;
        int engine;
    } buttons[] = {{SDL_BUTTON_LEFT, 0},
                   {SDL_BUTTON_RIGHT, 1},
                   {SDL_BUTTON_MIDDLE, 2},
                   {SDL_BUTTON_X1, 3},
                   {SDL_BUTTON_X2, 4}};
    for (const auto& b : buttons) {
        Feed(MouseButton(b.sdl, true, 10, 20));
        EXPECT_TRUE(input.GetMouseButtonDown(b.engine)) << "SDL button " << int(b.sdl);
        Feed(MouseButton(b.sdl, false, 10, 20));
    }
    // (100, 60) in window coordinates from the top-left is (200, 720 - 120) in pixels from the bottom-left.
    NextFrame(0.016);
    Feed(MouseMove(100, 60));
    EXPECT_EQ(input.MousePosition(), glm::vec2(200.0f, 600.0f));
    // A new frame makes (200, 600) the starting point. Moving 10 window units right is then 20
    // pixels at the scale of two.
    NextFrame(0.032);
    Feed(MouseMove(110, 60));
    EXPECT_EQ(input.MouseDelta(), glm::vec2(20.0f, 0.0f));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // With the flipped direction SDL's amounts have the opposite sign, so 2 must arrive as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(wheel);
    EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0.0f, -2.0f));
}

TEST_F(Devices, TwoFingersAreTwoPointersAndTheirMadeUpMouseIsDropped) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    // (160, 180) is the same spot as the first finger: 0.25 * 640 and 0.5 * 360. If it got
    // through, mouse button 0 would be held below.
    Feed(MouseButton(SDL_BUTTON_LEFT, true, 160, 180, SDL_TOUCH_MOUSEID));
    Feed(MouseMove(160, 180, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f));
    auto pointers = input.Pointers();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_FALSE(pointers[0].isMouse);
    // x is 0.25 * 1280 = 320, and y is turned over: (1 - 0.5) * 720 = 360. The second finger gives
    // 0.75 * 1280 = 960 and (1 - 0.25) * 720 = 540.
    EXPECT_EQ(pointers[0].position, glm::vec2(320.0f, 360.0f));
    EXPECT_EQ(pointers[1].position, glm::vec2(960.0f, 540.0f));
    EXPECT_FALSE(input.GetMouseButton(0));

    NextFrame(0.016);
    Feed(Finger(SDL_FINGERMOTION, 9, 0.5f, 0.25f));
    Feed(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    pointers = input.Pointers();
    ASSERT_EQ(pointers.size(), 2u);
    // A lifted finger stays listed, as Ended, for the frame it was lifted in, and keeps its place
    // before the finger that came later.
    EXPECT_EQ(pointers[0].phase, PointerPhase::Ended);
    EXPECT_EQ(pointers[1].phase, PointerPhase::Moved);
    EXPECT_EQ(pointers[1].position, glm::vec2(640.0f, 540.0f));
}

TEST_F(Devices, ControllerSticksTriggersAndButtons) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest raw value is one step further from zero than the highest, 32767. Dividing by
    // 32767 alone would give slightly less than -1.
    axis.caxis.value = -32768;
    Feed(axis);
    EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 16384;
    Feed(axis);
    EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::RightTrigger), 0.5f, 1e-3f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    Feed(button);
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::DpadLeft));
}

TEST_F(Devices, LosingFocusLetsGoOfEverythingHeld) {
    Feed(KeyEvent(SDL_SCANCODE_SPACE, true));
    Feed(MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // Starts a new frame, so the key, button and finger are already held from an earlier one when
    // focus goes.
    NextFrame(0.016);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    EXPECT_FALSE(input.GetKey(slipway::Key::Space));
    EXPECT_TRUE(input.GetKeyUp(slipway::Key::Space));
    EXPECT_FALSE(input.GetMouseButton(0));
    // Pointers are checked one frame later, since an ended pointer is still listed in the frame it
    // ends in.
    NextFrame(0.032);
    EXPECT_TRUE(input.Pointers().empty());
}

// A controller plugged in while the game runs is opened; when it goes away the game hears of it (the
// display then pauses, as when the window loses focus) and whatever it held is let go. SDL's virtual
// joysticks stand in for the hardware.
TEST_F(Devices, AControllerPluggedInIsOpenedAndItsLossIsNoticed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    devices.Open();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    auto pump = [&](Uint32 wanted) {
        bool seen = false;
        SDL_Event e;
        for (int i = 0; i < 50 && !seen; ++i) {
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) {
                if (e.type == wanted) {
                    seen = true;
                    if (wanted == SDL_CONTROLLERDEVICEREMOVED) {
                        EXPECT_TRUE(devices.HasController(e.cdevice.which));
                    }
                }
                Feed(e);
            }
        }
        return seen;
    };
    ASSERT_TRUE(pump(SDL_CONTROLLERDEVICEADDED));
    EXPECT_TRUE(devices.HasController(id));
    EXPECT_EQ(devices.OpenControllerCount(), 1);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Feed(button);
    ASSERT_TRUE(input.GetGamepadButton(GamepadButton::A));

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    ASSERT_TRUE(pump(SDL_CONTROLLERDEVICEREMOVED));
    EXPECT_FALSE(devices.HasController(id));
    NextFrame(0.016);
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::A)) << "nothing stays held";
    devices.Close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
