// Where the text drawing writes: pixel addressing of a surface in top-down coordinates and
// the view of it that the font service draws into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/image/dibunit.h"
#include "platform/font_service.h"

namespace text_target {

// True when (x, y) is a pixel of unit.
inline bool Contains(const TDIBUnit* unit, int x, int y) {
  return unit != nullptr && unit->Pixels != nullptr && x >= 0 && y >= 0 && x < unit->Width &&
         y < unit->Height;
}

// Address of pixel (x, y); the caller checked Contains.
inline uint8_t* PixelAddress(const TDIBUnit& unit, int x, int y) {
  return unit.RowAt(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(unit.BytesPerPixel);
}

// True for the surfaces glyphs are drawn into: 24 and 32 bits a pixel.
inline bool TakesText(const TDIBUnit& unit) {
  return unit.Pixels != nullptr && (unit.BytesPerPixel == 3 || unit.BytesPerPixel == 4);
}

inline platform::PixelView ViewOf(TDIBUnit& unit) {
  return {unit.Pixels, unit.Width, unit.Height, unit.Stride, unit.BytesPerPixel};
}

// A text colour index as the palette takes it: the low four bits, so that a damaged index
// never reads outside the 16 colours.
inline int PaletteSlot(int index) {
  return index & 15;
}

}  // namespace text_target
