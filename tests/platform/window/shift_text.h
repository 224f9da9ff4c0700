// A shift state as short text for readable expectations: S shift, A alt, C ctrl, l r m the
// mouse buttons, 2 a double click, "-" none.
#pragma once

#include <string>

#include "platform/window/window_input.h"

namespace platform {

inline std::string ShiftText(ShiftState s) {
  std::string out;
  if (s & shift::kShift) out += "S";
  if (s & shift::kAlt) out += "A";
  if (s & shift::kCtrl) out += "C";
  if (s & shift::kLeft) out += "l";
  if (s & shift::kRight) out += "r";
  if (s & shift::kMiddle) out += "m";
  if (s & shift::kDouble) out += "2";
  return out.empty() ? "-" : out;
}

}  // namespace platform
