// SDL's keys as Windows virtual-key codes, the codes the game's input handlers compare.
#pragma once

#include <SDL_keyboard.h>

#include "platform/window/window_input.h"

namespace platform {

// The virtual-key code of a key, 0 for keys the game has no code for. Letters follow the
// keyboard layout; digits, keypad and the other keys their place on the keyboard. The keypad
// gives digits and the decimal point with NumLock on, the cursor keys it is marked with
// (Home, Up, PageUp ... Insert, Delete; keypad 5 kClear) with NumLock off.
int VirtualKeyFromSdl(const SDL_Keysym& key);

// The modifier keys of an SDL modifier state as shift flags.
ShiftState ModifiersFromSdl(uint16_t mod);

}  // namespace platform
