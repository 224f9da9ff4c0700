// TDIBUnit: the one surface type of the engine. Rows are stored bottom-up as in a BMP file,
// each padded to 4 bytes; pixel bytes are B, G, R (and coverage for 32-bit pictures).
// Every coordinate the drawing code takes is top-down: picture row y is stored row
// (Height - 1 - y). The pixel block carries slack after the last row (a spare row for
// made surfaces, 1024 bytes for read pictures) that the decoder and the row kernels may
// run into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/image/bitmap_header.h"
#include "graphics/image/geometry.h"
#include "platform/file_io.h"

// The dirty rectangle's corners, both inclusive; empty is (2000, 2000, 0, 0).
struct TDirtyRect {
  int MinX = 2000;
  int MinY = 2000;
  int MaxX = 0;
  int MaxY = 0;

  bool IsEmpty() const { return MaxX < MinX; }
  friend bool operator==(const TDirtyRect&, const TDirtyRect&) = default;
};

class TDIBUnit {
 public:
  // Slack after the rows of a picture read from a file.
  static constexpr std::size_t kReadSlack = 1024;
  // Pictures whose pixel block would exceed this are refused as damaged. Fuzzing builds take
  // a smaller limit: most damaged inputs claim the largest picture allowed, and making it is
  // the whole cost of a run, while the checks it reaches are the same.
#ifdef VX3_FUZZING
  static constexpr std::size_t kMaxPixelBytes = std::size_t{1} << 20;
#else
  static constexpr std::size_t kMaxPixelBytes = std::size_t{64} << 20;
#endif

  // True when the unit has its own device context, so that the text, pen and stretch
  // services may draw on it and it can be shown with one block copy. Set by Create and
  // Clone for units marked UseDC; read pictures never have one.
  bool DC = false;
  int Width = 0;  // 0 marks an empty unit
  int Height = 0;
  int Stride = 0;         // bytes a stored row
  int BytesPerPixel = 0;  // 1, 2, 3 or 4
  // 1 for a 32-bit picture read from a file, else 0: colour loops step 3 + AlphaExtra bytes.
  int AlphaExtra = 0;
  TBitmapInfo Info;
  std::vector<uint8_t> Memory;  // the pixel block with its slack
  bool HasAlpha = false;        // the fourth byte of every pixel is coverage
  bool Loaded = false;          // pixels were made or read
  bool UseDC = false;           // the pixels are to get a device context (see SetUseDC)
  uint8_t* Pixels = nullptr;    // first stored row (the bottom row of the picture)
  std::string Name;             // key in the engine's lists
  std::string Tag;              // the owner's (the scenario player keeps a picture's name)
  int TagIndex = 0;
  int HotX = 0;  // where the picture is meant to be placed on screen
  int HotY = 0;
  // Written by the clipping of the compositing operations.
  int DestX = 0;
  int DestY = 0;
  TRect SrcClip;
  TRect DestClip;
  TDirtyRect DirtyRect;

  TDIBUnit() = default;
  ~TDIBUnit() = default;
  TDIBUnit(const TDIBUnit&) = delete;
  TDIBUnit& operator=(const TDIBUnit&) = delete;

  // Takes effect only before the unit has pixels.
  void SetUseDC(bool flag);
  // Gives an empty unit zeroed 24-bit pixels (whatever bits says); ignored once the unit
  // has a width, and for sizes of 0 or less.
  void Create(int width, int height, int bits);
  // A copy of pixels, sizes, flags, description and hot spot; not of name and tag.
  std::unique_ptr<TDIBUnit> Clone() const;
  // A memory unit of the given size, resampled by nearest neighbour.
  std::unique_ptr<TDIBUnit> CloneScaled(int width, int height) const;

  // Read one picture at the handle's current position. Load and LoadSized leave the handle
  // open, LoadAndClose closes it. JPEG pictures need the byte count of LoadSized. True when
  // a picture was read.
  bool Load(platform::FileHandle handle) {
    return ReadImage(handle, 0, false);
  }
  bool LoadSized(platform::FileHandle handle, uint32_t size) {
    return ReadImage(handle, size, false);
  }
  bool LoadAndClose(platform::FileHandle handle) {
    return ReadImage(handle, 0, true);
  }
  bool ReadImage(platform::FileHandle handle, uint32_t size, bool close);

  // False outside the width or for an empty unit; y is clamped. Only 32-bit units can be
  // transparent, where their fourth byte is 0.
  bool IsOpaqueAt(int x, int y) const;
  // Address of picture row y (clamped), null for a unit without rows.
  uint8_t* RowAt(int y) const;
  RgbQuad* Palette() {
    return Info.Colours.data();
  }
  TBitmapInfo* BitmapInfo() {
    return &Info;
  }
  int BitCount() const {
    return Info.Header.BitCount;
  }
  void Clear();

  void ResetDirtyRect() {
    DirtyRect = TDirtyRect{};
  }
  // Grows the dirty rectangle by two corners.
  void AddDirtyBounds(const TRect& rect);
  // Grows it by the pixels x .. x + w - 1, y .. y + h - 1.
  void AddDirtyRect(int x, int y, int w, int h);

  // Bytes of pixels without the slack.
  std::size_t PixelBytes() const {
    return static_cast<std::size_t>(Stride) * static_cast<std::size_t>(Height);
  }

 private:
  // Drops the pixels and everything that describes them; the unit is empty, not loaded.
  void DropPixels();
  // A new unit with this one's depth, flags, description and hot spot; no pixels.
  std::unique_ptr<TDIBUnit> CopyDescription() const;
  // Sets up a 24-bit memory unit of the given size (header as Create writes it) with slack.
  void Make24(int width, int height, std::size_t slack);
  bool ReadBitmap(platform::FileHandle handle, int64_t start, const BitmapFileHeader& file,
                  uint32_t size, bool close);
  bool ReadJpeg(platform::FileHandle handle, int64_t start, uint32_t size);
};

// Bytes a row of width pixels of the given size, padded to 4.
constexpr int RowStride(int width, int bytes_per_pixel) {
  return (width * bytes_per_pixel + 3) & ~3;
}

// Expands a "TX04" stream (magic "TX0", version '4', i16 row bytes W, i16 rows H, two raw
// bytes, then copy operations) into destination. Returns -1 when the magic is wrong, 0 for
// another version (nothing written either way), kTx04Damaged when the stream is damaged
// (it reads past its end, refers to bytes before the output's start, or would write past
// destination), else W x H. The last operation may write past W x H into the slack of
// destination; a destination smaller than W x H is refused.
inline constexpr int kTx04Damaged = -2;
int DecodeTx04(std::span<const uint8_t> source, std::span<uint8_t> destination);
