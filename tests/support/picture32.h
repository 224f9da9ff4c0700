// A 32-bit picture with coverage made in memory, laid out as one read from a file: the
// tests and benchmarks that draw such pictures make them here. Its pixels start at zero.
#pragma once

#include <memory>

#include "graphics/image/dibunit.h"

namespace testkit {

inline std::unique_ptr<TDIBUnit> Picture32(int width, int height) {
  auto u = std::make_unique<TDIBUnit>();
  u->Width = width;
  u->Height = height;
  u->BytesPerPixel = 4;
  u->Stride = width * 4;
  u->AlphaExtra = 1;
  u->HasAlpha = true;
  u->Loaded = true;
  u->Info.Header.Width = width;
  u->Info.Header.Height = height;
  u->Info.Header.BitCount = 32;
  u->Memory.assign(u->PixelBytes() + TDIBUnit::kReadSlack, 0);
  u->Pixels = u->Memory.data();
  return u;
}

}  // namespace testkit
