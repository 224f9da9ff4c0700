// The frame-animation player of '.35': an entry of the graphics archive holding a palette,
// a table of frames with their delays and the frames as 8-bit TX04 streams. One decoded
// frame waits in the buffer while the one before it is on the screen; each step shows it
// when its time has come and reads the next. The entry is game data: the header and every
// frame are checked against the picture size limit, the buffers and the entry before use.
#include <algorithm>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "platform/clock.h"
#include "platform/le_bytes.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

namespace tx0 {

inline constexpr std::size_t kFrameCountAt = 8;  // u32
inline constexpr std::size_t kWidthAt = 68;      // i32
inline constexpr std::size_t kHeightAt = 72;     // i32
inline constexpr std::size_t kPaletteAt = 108;   // 256 x (blue, green, red, unused)
inline constexpr std::size_t kTableAt = 1132;    // 256 x (u32 offset, u32 size, u32 delay, unused)
inline constexpr std::size_t kEntryBytes = 16;
inline constexpr std::size_t kDelayAt = 8;
inline constexpr int kMaxFrames = 256;
static_assert(kTableAt == kPaletteAt + std::size_t{256} * 4);
static_assert(kTableAt + kMaxFrames * kEntryBytes == TScnPlay::kTx0HeaderBytes);

inline constexpr uint8_t kTransparent = 255;
inline constexpr uint32_t kDelayUnitMs = 33;
// Both buffers hold a frame and this much slack for the decoder's last operation.
inline constexpr std::size_t kSlack = 1024;

}  // namespace tx0

namespace {

struct Tx0Frame {
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t delay = 0;
};

Tx0Frame FrameEntry(const std::array<uint8_t, TScnPlay::kTx0HeaderBytes>& header, int k) {
  const uint8_t* e = &header[tx0::kTableAt + static_cast<std::size_t>(k) * tx0::kEntryBytes];
  return {LeU32(e), LeU32(e + 4), LeU32(e + tx0::kDelayAt)};
}

int FrameCount(const std::array<uint8_t, TScnPlay::kTx0HeaderBytes>& header) {
  const uint32_t n = LeU32(&header[tx0::kFrameCountAt]);
  return n <= static_cast<uint32_t>(tx0::kMaxFrames) ? static_cast<int>(n) : 0;
}

// Reads frame k of the open entry into the buffer. A frame past the count is not read:
// the buffer keeps the frame before it. False for a frame that does not fit the entry or
// the buffers, or does not decode.
bool ReadTx0Frame(TScnPlay& player, TArcLoad& archive, uint32_t entry_bytes, int k) {
  if (k >= FrameCount(player.tx0Header)) return true;
  const Tx0Frame frame = FrameEntry(player.tx0Header, k);
  if (frame.size > player.tx0Packed.size() || frame.offset > entry_bytes ||
      frame.size > entry_bytes - frame.offset)
    return false;
  if (platform::FileSeek(archive.Handle, player.tx0Start + frame.offset) < 0 ||
      archive.Read(player.tx0Packed.data(), frame.size) != static_cast<int>(frame.size))
    return false;
  return TScnPlay::DecodeTx0Frame({player.tx0Packed.data(), frame.size}, player.tx0Pixels) > 0;
}

}  // namespace

int TScnPlay::DecodeTx0Frame(std::span<const uint8_t> stream, std::span<uint8_t> output) {
  return DecodeTx04(stream, output);
}

void TScnPlay::StartTx0(std::string_view name, uint8_t mode) {
  tx0Packed = {};
  tx0Pixels = {};
  tx0Loop = mode == 'L';
  if (!graphicsArchive || !graphicsArchive->Open(name)) return;  // a missing one is reported
  TArcLoad& archive = *graphicsArchive;
  auto give_up = [&] {
    archive.Close();
    tx0Handle = platform::kNoFile;
    tx0Packed = {};
    tx0Pixels = {};
  };

  tx0Name = std::string(name);
  tx0Handle = archive.Handle;
  tx0Start = platform::FileTell(archive.Handle);
  const uint32_t entry_bytes = scn::ReadableEntryBytes(archive);
  if (entry_bytes < kTx0HeaderBytes ||
      archive.Read(tx0Header.data(), kTx0HeaderBytes) != static_cast<int>(kTx0HeaderBytes))
    return give_up();

  const int32_t width = LeI32(&tx0Header[tx0::kWidthAt]);
  const int32_t height = LeI32(&tx0Header[tx0::kHeightAt]);
  // A frame larger than the screen plays cut at its edges; one larger than any picture
  // may be is damaged.
  const int64_t stride = (int64_t{width} + 3) & ~int64_t{3};
  if (FrameCount(tx0Header) < 1 || width <= 0 || height <= 0 ||
      stride * height > static_cast<int64_t>(TDIBUnit::kMaxPixelBytes))
    return give_up();
  tx0Width = width;
  tx0Height = height;
  tx0Stride = static_cast<int32_t>(stride);
  const std::size_t buffer_bytes =
      static_cast<std::size_t>(tx0Stride) * static_cast<std::size_t>(height) + tx0::kSlack;
  tx0Packed.assign(buffer_bytes, 0);
  tx0Pixels.assign(buffer_bytes, 0);

  if (!ReadTx0Frame(*this, archive, entry_bytes, 0)) return give_up();
  tx0Frame = 1;
  ExpandTx0Frame(bgSurface);
  box.Blit(nullptr, bgSurface, 0, 0);
  const bool next_read = ReadTx0Frame(*this, archive, entry_bytes, 1);
  archive.Close();
  tx0Handle = platform::kNoFile;

  Present();
  playState = psFrameAnimation;
  tx0LastTime = platform::NowMs();
  if (!next_read) StopTx0();  // the first frame was all there was to show
}

void TScnPlay::StepTx0() {
  const int k = tx0Frame;
  // A play state restored from a save has no animation behind it.
  if (tx0Pixels.empty() || k < 0 || k >= tx0::kMaxFrames) return StopTx0();
  // Elapsed time, so that a frame falls due across the wrap of the millisecond counter too.
  const uint32_t now = platform::NowMs();
  const uint64_t due = uint64_t{FrameEntry(tx0Header, k).delay} * tx0::kDelayUnitMs;
  if (now - tx0LastTime < due) return;
  tx0LastTime = now;

  if (k >= FrameCount(tx0Header) - 1) {
    if (!tx0Loop) return StopTx0();  // the frame in the buffer is not shown
    tx0Frame = 0;
  }
  ExpandTx0Frame(bgSurface);
  box.Blit(nullptr, bgSurface, 0, 0);
  Present();

  ++tx0Frame;
  if (!graphicsArchive || graphicsArchive->IndexOf(tx0Name) < 0) return;
  TArcLoad& archive = *graphicsArchive;
  tx0Handle = archive.Handle;
  const bool read = ReadTx0Frame(*this, archive, scn::ReadableEntryBytes(archive), tx0Frame);
  archive.Close();
  tx0Handle = platform::kNoFile;
  if (!read) StopTx0();
}

void TScnPlay::StopTx0() {
  tx0Packed = {};
  tx0Pixels = {};
  playState = psRunScript;
}

void TScnPlay::ExpandTx0Frame(TDIBUnit* unit) {
  if (!unit || !unit->Pixels || unit->BytesPerPixel < 3 || tx0Pixels.empty()) return;
  const std::size_t frame_bytes =
      static_cast<std::size_t>(tx0Stride) * static_cast<std::size_t>(tx0Height);
  if (tx0Width <= 0 || tx0Height <= 0 || tx0Stride < tx0Width || tx0Pixels.size() < frame_bytes)
    return;
  // The frame's top-left corner lies at the unit's; what passes its edges is cut.
  const int width = std::min(tx0Width, unit->Width);
  const int bpp = unit->BytesPerPixel;
  for (int i = 0; i < tx0Height; ++i) {
    const int top_row = tx0Height - 1 - i;  // decoded rows run bottom-up
    if (top_row >= unit->Height) continue;
    const uint8_t* src = &tx0Pixels[static_cast<std::size_t>(i) * tx0Stride];
    uint8_t* dst = unit->RowAt(top_row);
    for (int x = 0; x < width; ++x, dst += bpp) {
      const uint8_t index = src[x];
      if (index == tx0::kTransparent) continue;
      const uint8_t* colour = &tx0Header[tx0::kPaletteAt + std::size_t{index} * 4];
      dst[0] = colour[0];
      dst[1] = colour[1];
      dst[2] = colour[2];
    }
  }
}
