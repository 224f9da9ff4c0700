/*
 * Translates SDL key events into virtual-key codes and shift flags. VirtualKeyFromSdl tries
 * letters, digits and function keys first, then asks KeypadKey, and last looks up the remaining
 * keys by scancode. Zero means no match throughout, which is how a key that is not on the keypad
 * falls through to the final switch.
 */
#include "platform/window/sdl_keys.h"

namespace platform {
namespace {

int KeypadKey(SDL_Scancode scancode, bool num_lock) {
  // Keypad 1-9 and 0 in scancode order, with their NumLock-off meaning.
  static constexpr int kNavigation[] = {vk::kEnd,    vk::kDown,  vk::kPageDown, vk::kLeft,
                                        vk::kClear,  vk::kRight, vk::kHome,     vk::kUp,
                                        vk::kPageUp, vk::kInsert};
  // Both the range check and the table index rely on these ten scancodes being consecutive, with 0
  // last.
  static_assert(SDL_SCANCODE_KP_0 - SDL_SCANCODE_KP_1 == 9);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
    const int index = scancode - SDL_SCANCODE_KP_1;
    if (!num_lock) return kNavigation[index];
    // Keypad 1 has index 0 and gives kNumpad0 + 1; keypad 0 has index 9 and would give kNumpad0 +
    // 10, so it is handled apart.
    return scancode == SDL_SCANCODE_KP_0 ? vk::kNumpad0 : vk::kNumpad0 + 1 + index;
  }
  switch (scancode) {
    case SDL_SCANCODE_KP_PERIOD:
      return num_lock ? vk::kDecimal : vk::kDelete;
    case SDL_SCANCODE_KP_ENTER:
      return vk::kEnter;
    case SDL_SCANCODE_KP_PLUS:
      return vk::kAdd;
    case SDL_SCANCODE_KP_MINUS:
      return vk::kSubtract;
    case SDL_SCANCODE_KP_MULTIPLY:
      return vk::kMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
      return vk::kDivide;
    default:
      return 0;
  }
}

}  // namespace

int VirtualKeyFromSdl(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  const SDL_Scancode code = key.scancode;
  // The layout's symbol is tested before the scancode: on a French layout the key in the US Q
  // position yields A.
  if (sym >= SDLK_a && sym <= SDLK_z) return vk::kLetterA + (sym - SDLK_a);
  // Reached when the layout gives no Latin letter, as with a Cyrillic one; the key's position then
  // decides.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return vk::kLetterA + (code - SDL_SCANCODE_A);
  // The digit row by place, as a layout whose digits need Shift still gives '1' ... '0'.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return vk::kDigit0 + 1 + (code - SDL_SCANCODE_1);
  // SDL numbers 0 after 9, so the range above does not cover it.
  if (code == SDL_SCANCODE_0) return vk::kDigit0;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return vk::kF1 + (code - SDL_SCANCODE_F1);
  if (int keypad = KeypadKey(code, (key.mod & KMOD_NUM) != 0)) return keypad;
  switch (code) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
      return vk::kEnter;
    case SDL_SCANCODE_SPACE:
      return vk::kSpace;
    case SDL_SCANCODE_ESCAPE:
      return vk::kEscape;
    case SDL_SCANCODE_TAB:
      return vk::kTab;
    case SDL_SCANCODE_BACKSPACE:
      return vk::kBackspace;
    // Left and right modifiers share one code, so the handler cannot tell them apart.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return vk::kShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return vk::kCtrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return vk::kAlt;
    case SDL_SCANCODE_LEFT:
      return vk::kLeft;
    case SDL_SCANCODE_UP:
      return vk::kUp;
    case SDL_SCANCODE_RIGHT:
      return vk::kRight;
    case SDL_SCANCODE_DOWN:
      return vk::kDown;
    case SDL_SCANCODE_PAGEUP:
      return vk::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return vk::kPageDown;
    case SDL_SCANCODE_HOME:
      return vk::kHome;
    case SDL_SCANCODE_END:
      return vk::kEnd;
    case SDL_SCANCODE_INSERT:
      return vk::kInsert;
    case SDL_SCANCODE_DELETE:
      return vk::kDelete;
    case SDL_SCANCODE_PAUSE:
      return vk::kPause;
    default:
      return 0;
  }
}

ShiftState ModifiersFromSdl(uint16_t mod) {
  ShiftState state = 0;
  // Each KMOD mask covers the left and right key; other bits, such as NumLock, are dropped.
  if (mod & KMOD_SHIFT) state |= shift::kShift;
  if (mod & KMOD_CTRL) state |= shift::kCtrl;
  if (mod & KMOD_ALT) state |= shift::kAlt;
  return state;
}

}  // namespace platform
