#include "platform/window/sdl_keys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SdlKeysTest, KeysBecomeWindowsVirtualKeyCodes) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    int vk;
  };
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, 0x0D},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0x20},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0x1B},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, 0x09},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0x08},
      // Both keys of a modifier give its one code, and the key carries its own modifier.
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 0x11},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 0x11},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0x10},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 0x10},
      {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0x12},
      {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 0x12},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0x25},
      {SDL_SCANCODE_UP, SDLK_UP, 0, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0x27},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0x28},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 0x21},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0x22},
      {SDL_SCANCODE_END, SDLK_END, 0, 0x23},
      {SDL_SCANCODE_HOME, SDLK_HOME, 0, 0x24},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 0x2D},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0x2E},
      // The keypad with NumLock on: digits 0x60-0x69 and the decimal point.
      {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 0x60},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, 0x61},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, 0x65},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM | KMOD_SHIFT, 0x69},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 0x6E},
      // With NumLock off: the cursor keys printed on them.
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 0x2D},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, 0, 0x23},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, 0, 0x28},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, 0, 0x22},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 0x25},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0x0C},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, 0, 0x27},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 0x24},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 0x26},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 0, 0x21},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 0x2E},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 0x6B},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, 0x6D},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, 0x6A},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 0x6F},
      // Letters as upper-case ASCII, following the layout (a French 'A' sits where 'Q' is);
      // a letter of another script gives the Latin letter of its place.
      {SDL_SCANCODE_A, SDLK_a, 0, 0x41},
      {SDL_SCANCODE_Z, SDLK_z, KMOD_SHIFT, 0x5A},
      {SDL_SCANCODE_Q, SDLK_a, 0, 0x41},
      {SDL_SCANCODE_F, 0x0430, 0, 0x46},
      // Digits by place, whatever the layout puts on them.
      {SDL_SCANCODE_1, SDLK_1, 0, 0x31},
      {SDL_SCANCODE_9, SDLK_9, 0, 0x39},
      {SDL_SCANCODE_0, SDLK_0, 0, 0x30},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 0, 0x31},
      {SDL_SCANCODE_F1, SDLK_F1, 0, 0x70},
      {SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, 0x73},
      {SDL_SCANCODE_F12, SDLK_F12, 0, 0x7B},
      // Keys the game has no code for are not reported.
      {SDL_SCANCODE_LGUI, SDLK_LGUI, 0, 0},
      {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, 0},
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0, 0},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{};
    key.scancode = c.scancode;
    key.sym = c.sym;
    key.mod = c.mod;
    EXPECT_EQ(VirtualKeyFromSdl(key), c.vk)
        << SDL_GetScancodeName(c.scancode) << " (key " << c.sym << ", mod " << c.mod << ")";
  }
}

TEST(SdlKeysTest, ModifiersBecomeShiftFlagsWhicheverSide) {
  EXPECT_EQ(ModifiersFromSdl(0), 0);
  EXPECT_EQ(ModifiersFromSdl(KMOD_LSHIFT), shift::kShift);
  EXPECT_EQ(ModifiersFromSdl(KMOD_RSHIFT | KMOD_RCTRL), shift::kShift | shift::kCtrl);
  EXPECT_EQ(ModifiersFromSdl(KMOD_RALT | KMOD_LCTRL), shift::kAlt | shift::kCtrl);
  EXPECT_EQ(ModifiersFromSdl(KMOD_NUM | KMOD_CAPS | KMOD_GUI), 0);
}

}  // namespace
}  // namespace platform
