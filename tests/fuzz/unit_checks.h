// What every drawing routine takes for granted of a picture a reader made.
#pragma once

#include "graphics/image/dibunit.h"
#include "tests/fuzz/fuzz_target.h"

namespace fuzz {

inline void CheckUnit(const TDIBUnit& unit) {
  if (!unit.Loaded) return;
  Check(unit.Width > 0 && unit.Height > 0, "a read picture has a size");
  Check(unit.BytesPerPixel >= 1 && unit.BytesPerPixel <= 4, "a read picture has a depth");
  Check(unit.Stride == RowStride(unit.Width, unit.BytesPerPixel), "rows are padded to 4");
  Check(unit.Pixels == unit.Memory.data(), "the pixels are the unit's own block");
  Check(unit.PixelBytes() + TDIBUnit::kReadSlack <= unit.Memory.size(),
        "the block holds every row and the slack");
  // The last byte of every row is readable, the way the blits go over them.
  for (int y = 0; y < unit.Height; ++y) {
    const volatile uint8_t* last = unit.RowAt(y) + unit.Stride - 1;
    static_cast<void>(*last);
  }
}

}  // namespace fuzz
