// SDL's events as the window hands them on, on SDL's display-less video driver: events are
// pushed into SDL's queue as the desktop would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/sdl_window.h"
#include "tests/platform/window/shift_text.h"

namespace platform {
namespace {

// Logs handler callbacks as text, so that one comparison covers the content and the order of a
// whole run. The test queues hand-built events on SDL's dummy video driver, runs the window's loop
// once and checks what came out: key repeats, wheel direction, dropped input, and a close request
// against a quit. The quit is queued last and should end the loop, so reaching the idle callback
// already means failure.
class Seen : public WindowHandler {
 public:
  std::vector<std::string> log;
  GameWindow* window = nullptr;
  bool OnIdle() override {  // every event came before: the loop should have ended
    log.push_back("idle");
    // The extra "idle" line breaks the comparison, and Terminate asks the loop to end, so the test
    // fails instead of running on.
    window->Terminate();
    return false;
  }
  bool OnCloseQuery() override {
    log.push_back("closequery");
    // Refusing means the final "close" in the expected log has to come from SDL_QUIT, which brings
    // no second "closequery".
    return false;
  }
  void OnClose() override { log.push_back("close"); }
  void OnKeyDown(int key, ShiftState s) override {
    log.push_back("keydown " + std::to_string(key) + " " + ShiftText(s));
  }
  void OnKeyUp(int key, ShiftState s) override {
    log.push_back("keyup " + std::to_string(key) + " " + ShiftText(s));
  }
  void OnMouseDown(MouseButton b, ShiftState s, int x, int y) override {
    log.push_back("down " + std::to_string(static_cast<int>(b)) + " " + ShiftText(s) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  void OnWheelUp(ShiftState, int, int) override { log.push_back("wheelup"); }
  void OnWheelDown(ShiftState, int, int) override { log.push_back("wheeldown"); }
};

SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod, bool repeat) {
  SDL_Event e{};
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

TEST(SdlWindowEventsTest, RepeatsAreKeyDownsWheelNotchesFollowTheDeviceAndQuitDoesNotAsk) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  {
    std::unique_ptr<SdlWindow> window = SdlWindow::Create("events");
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Seen seen;
    window->SetHandler(&seen);
    seen.window = window.get();
    std::vector<SDL_Event> events = {
        Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN, 0, false),
        Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN, 0, true),
        Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN, 0, true),
        Key(SDL_KEYUP, SDL_SCANCODE_DOWN, SDLK_DOWN, 0, false),
        Key(SDL_KEYDOWN, SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, false),  // no code: dropped
        Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false),
    };
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the notch is down
    events.push_back(e);
    e = {};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    events.push_back(e);
    // The event is cleared between kinds because its members share one union; wheel values would
    // otherwise be read as button fields.
    e = {};
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_X1;  // no such button in the game: dropped
    e.button.clicks = 1;
    events.push_back(e);
    // The type and the click count of 1 carry over from the dropped event, so no double click is
    // logged.
    e.button.button = SDL_BUTTON_MIDDLE;
    e.button.x = 12;
    e.button.y = 34;
    events.push_back(e);
    e = {};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window->sdl_window());
    events.push_back(e);
    e = {};
    e.type = SDL_QUIT;
    events.push_back(e);
    SDL_PumpEvents();
    // Creating the window raises events of its own; they are drained first so that the log starts
    // with the first pushed key.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL_PushEvent gives 1 only for a queued event: 0 means filtered out, and a negative value
    // means an error.
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    window->Run();
    // 40 is 0x28, the down arrow, once for the press and twice for repeats. The flipped y of 1
    // gives one "wheeldown", and the plain y of 2 gives two "wheelup" lines.
    EXPECT_EQ(seen.log,
              (std::vector<std::string>{"keydown 40 -", "keydown 40 -", "keydown 40 -",
                                        "keyup 40 -", "keydown 13 A", "wheeldown", "wheelup",
                                        "wheelup", "down 2 m 12,34", "closequery", "close"}));
  }
  SDL_Quit();
}

}  // namespace
}  // namespace platform
