// Pictures the drawing benchmarks make in memory.
#pragma once

#include <memory>

#include "graphics/image/dibunit.h"

namespace benchpics {

// An empty 32-bit picture with coverage, laid out as one read from a file.
inline std::unique_ptr<TDIBUnit> Picture32(int width, int height) {
  auto u = std::make_unique<TDIBUnit>();
  u->Width = width;
  u->Height = height;
  u->BytesPerPixel = 4;
  u->Stride = width * 4;
  u->AlphaExtra = 1;
  u->HasAlpha = true;
  u->Info.Header.BitCount = 32;
  u->Memory.assign(u->PixelBytes() + TDIBUnit::kReadSlack, 0);
  u->Pixels = u->Memory.data();
  u->Loaded = true;
  return u;
}

}  // namespace benchpics
