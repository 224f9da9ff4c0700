// What the window reports of the keyboard and the mouse: mouse buttons, the shift state that
// travels with every key and mouse event, and the Windows virtual-key codes the game's input
// handlers compare keys with.
#pragma once

#include <cstdint>

namespace platform {

enum class MouseButton : uint8_t { kLeft = 0, kRight = 1, kMiddle = 2 };

// A set of the flags below: the modifier keys held and the mouse buttons down at the time of
// the event (for a button press the pressed button is included, for a release it is not), and
// kDouble on the press that completes a double click.
using ShiftState = uint8_t;
namespace shift {
inline constexpr ShiftState kShift = 1 << 0;
inline constexpr ShiftState kAlt = 1 << 1;
inline constexpr ShiftState kCtrl = 1 << 2;
inline constexpr ShiftState kLeft = 1 << 3;
inline constexpr ShiftState kRight = 1 << 4;
inline constexpr ShiftState kMiddle = 1 << 5;
inline constexpr ShiftState kDouble = 1 << 6;
inline constexpr ShiftState kButtons = kLeft | kRight | kMiddle;
}  // namespace shift

// The shift flag of a mouse button.
constexpr ShiftState ButtonFlag(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return shift::kLeft;
    case MouseButton::kRight:
      return shift::kRight;
    case MouseButton::kMiddle:
      return shift::kMiddle;
  }
  return 0;
}

// Windows virtual-key codes. Letters and digits are their upper-case ASCII codes: 'A' 0x41,
// '0' 0x30 (kLetterA + n, kDigit0 + n).
namespace vk {
inline constexpr int kBackspace = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kClear = 0x0C;  // keypad 5 with NumLock off
inline constexpr int kEnter = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kCtrl = 0x11;
inline constexpr int kAlt = 0x12;
inline constexpr int kPause = 0x13;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kDigit0 = 0x30;
inline constexpr int kLetterA = 0x41;
inline constexpr int kNumpad0 = 0x60;
inline constexpr int kNumpad2 = kNumpad0 + 2;
inline constexpr int kNumpad4 = kNumpad0 + 4;
inline constexpr int kNumpad6 = kNumpad0 + 6;
inline constexpr int kNumpad8 = kNumpad0 + 8;
inline constexpr int kNumpad9 = kNumpad0 + 9;
inline constexpr int kMultiply = 0x6A;
inline constexpr int kAdd = 0x6B;
inline constexpr int kSubtract = 0x6D;
inline constexpr int kDecimal = 0x6E;
inline constexpr int kDivide = 0x6F;
inline constexpr int kF1 = 0x70;  // F1-F12: 0x70-0x7B
}  // namespace vk

}  // namespace platform
