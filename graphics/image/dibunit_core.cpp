/*
 * Makes, copies and resamples pixel surfaces, and records which part of them was drawn on. A unit
 * starts empty and may be marked by SetUseDC before Create gives it zeroed pixels through Make24,
 * which the JPEG reader uses too. Clone and CloneScaled both begin with CopyDescription and then
 * allocate a block of their own. Pixels points into Memory, so the two have to change together.
 * RowAt turns top-down row numbers into the bottom-up storage order.
 */
#include <algorithm>
#include <cstring>

#include "graphics/image/dibunit.h"

void TDIBUnit::SetUseDC(bool flag) {
  if (!DC && Width == 0) UseDC = flag;
}

// Info, the hot spot, the name, UseDC and the dirty rectangle survive; a reader that needs them
// reset does so itself.
void TDIBUnit::DropPixels() {
  DC = false;
  Memory = {};
  Pixels = nullptr;
  Width = Height = Stride = BytesPerPixel = AlphaExtra = 0;
  HasAlpha = false;
  Loaded = false;
}

void TDIBUnit::Make24(int width, int height, std::size_t slack) {
  Width = width;
  Height = height;
  BytesPerPixel = 3;
  // A width of 5 needs 15 bytes and gets a stride of 16. Stride and Height must both be set before
  // PixelBytes is used below.
  Stride = RowStride(width, 3);
  AlphaExtra = 0;
  HasAlpha = false;
  BitmapInfoHeader& h = Info.Header;
  h = BitmapInfoHeader{};
  h.Size = bmp::kInfoHeaderSize;
  h.Width = width;
  h.Height = height;
  h.Planes = 1;
  h.BitCount = 24;
  h.Compression = bmp::kBiRgb;
  h.SizeImage = static_cast<uint32_t>(PixelBytes());
  Memory.assign(PixelBytes() + slack, 0);
  Pixels = Memory.data();
}

void TDIBUnit::Create(int width, int height, int /*bits: every made surface is 24-bit*/) {
  if (Width != 0 || width <= 0 || height <= 0) return;
  // One spare row after the last, as every made surface has.
  Make24(width, height, static_cast<std::size_t>(RowStride(width, 3)));
  DC = UseDC;
  Loaded = true;
}

// Info still carries the source's width and height in its header; CloneScaled overwrites them once
// it has a valid size.
std::unique_ptr<TDIBUnit> TDIBUnit::CopyDescription() const {
  auto copy = std::make_unique<TDIBUnit>();
  copy->BytesPerPixel = BytesPerPixel;
  copy->AlphaExtra = AlphaExtra;
  copy->Loaded = Loaded;
  copy->HasAlpha = HasAlpha;
  copy->Info = Info;
  copy->HotX = HotX;
  copy->HotY = HotY;
  return copy;
}

std::unique_ptr<TDIBUnit> TDIBUnit::Clone() const {
  auto copy = CopyDescription();
  copy->Width = Width;
  copy->Height = Height;
  copy->Stride = Stride;
  copy->UseDC = UseDC;
  if (Pixels) {
    // The copy gets one spare row as slack, even when the source was read with kReadSlack.
    copy->Memory.assign(PixelBytes() + static_cast<std::size_t>(Stride), 0);
    copy->Pixels = copy->Memory.data();
    std::memcpy(copy->Pixels, Pixels, PixelBytes());
    copy->DC = UseDC;
  }
  return copy;
}

std::unique_ptr<TDIBUnit> TDIBUnit::CloneScaled(int width, int height) const {
  auto copy = CopyDescription();
  // The caller gets an empty unit here, not null.
  if (!Pixels || width <= 0 || height <= 0) {
    copy->Loaded = false;
    return copy;
  }
  copy->Width = width;
  copy->Height = height;
  copy->Stride = RowStride(width, BytesPerPixel);
  copy->Info.Header.Width = width;
  copy->Info.Header.Height = height;
  copy->Info.Header.SizeImage = static_cast<uint32_t>(copy->PixelBytes());
  copy->Memory.assign(copy->PixelBytes() + static_cast<std::size_t>(copy->Stride), 0);
  copy->Pixels = copy->Memory.data();

  const auto bpp = static_cast<std::size_t>(BytesPerPixel);
  for (int j = 0; j < height; ++j) {
    // Row j takes source row floor((j + 1) * h / h'), so the same size shifts up a row.
    int sy = static_cast<int>(std::min<int64_t>(Height - 1, int64_t{j + 1} * Height / height));
    // Shrinking 4 rows to 2 takes rows 2 and 3, the last one held back from 4 by the clamp.
    const uint8_t* src = RowAt(sy);
    uint8_t* dst = copy->RowAt(j);
    for (int k = 0; k < width; ++k) {
      // Columns do not shift: 4 to 2 takes 0 and 2. The result stays below Width, so no clamp is
      // needed.
      auto sx = static_cast<std::size_t>(int64_t{k} * Width / width);
      std::memcpy(dst + static_cast<std::size_t>(k) * bpp, src + sx * bpp, bpp);
    }
  }
  return copy;
}

bool TDIBUnit::IsOpaqueAt(int x, int y) const {
  if (Width == 0 || !Pixels || x < 0 || x >= Width) return false;
  if (BytesPerPixel <= 3) return true;
  return RowAt(y)[static_cast<std::size_t>(x) * 4 + 3] != 0;
}

uint8_t* TDIBUnit::RowAt(int y) const {
  if (Height <= 0 || !Pixels) return nullptr;
  y = std::clamp(y, 0, Height - 1);
  // With Height 10, row 0 is stored row 9 and row 9 lies at Pixels itself.
  return Pixels + static_cast<std::size_t>(Height - 1 - y) * static_cast<std::size_t>(Stride);
}

void TDIBUnit::Clear() {
  if (Pixels) std::memset(Pixels, 0, PixelBytes());
}

// The empty rectangle's 2000 and 0 give way to the first bounds: 10 to 19 turns it into exactly 10
// to 19.
void TDIBUnit::AddDirtyBounds(const TRect& r) {
  DirtyRect.MinX = std::min(DirtyRect.MinX, r.Left);
  DirtyRect.MinY = std::min(DirtyRect.MinY, r.Top);
  DirtyRect.MaxX = std::max(DirtyRect.MaxX, r.Right);
  DirtyRect.MaxY = std::max(DirtyRect.MaxY, r.Bottom);
}

void TDIBUnit::AddDirtyRect(int x, int y, int w, int h) {
  // The corners are inclusive, hence the - 1: x = 10 with w = 5 covers 10 to 14.
  AddDirtyBounds({x, y, x + w - 1, y + h - 1});
}
