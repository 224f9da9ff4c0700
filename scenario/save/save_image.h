// The save image: the whole play state of the scenario player as one block, written to a
// save file and read back by a load. The header (the first 392 bytes) is also what the
// save panel lists a slot by. Every field is written and read at its fixed offset,
// little-endian; a decoded image has passed every check a load relies on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/core/scn_state.h"

namespace scn_save {

inline constexpr std::string_view kMagic = "VX30";
inline constexpr int kThumbWidth = 160;
inline constexpr int kThumbHeight = 120;
inline constexpr std::size_t kThumbnailBytes = std::size_t{kThumbWidth} * kThumbHeight * 3;

inline constexpr std::size_t kMagicAt = 0;
inline constexpr std::size_t kDateAt = 4;
inline constexpr std::size_t kTitleAt = 8;
inline constexpr std::size_t kTitleBytes = 64;
inline constexpr std::size_t kSummaryAt = 72;
inline constexpr std::size_t kSummaryBytes = 256;
inline constexpr std::size_t kPaletteAt = 328;
inline constexpr std::size_t kPaletteBytes = 64;
inline constexpr std::size_t kHeaderBytes = 392;
inline constexpr std::size_t kThumbnailAt = kHeaderBytes;
inline constexpr std::size_t kRegistersAt = kThumbnailAt + kThumbnailBytes;
inline constexpr std::size_t kRegisterCount = 1024;
inline constexpr std::size_t kFlagsAt = kRegistersAt + 2 * kRegisterCount;
inline constexpr std::size_t kFlagCount = 1024;
inline constexpr std::size_t kBacklogHeadAt = kFlagsAt + kFlagCount;
inline constexpr std::size_t kBacklogCountAt = kBacklogHeadAt + 4;
inline constexpr std::size_t kBacklogAt = kBacklogCountAt + 4;
inline constexpr std::size_t kBacklogBytes = std::size_t{256} * 64;
inline constexpr std::size_t kStateAt = kBacklogAt + kBacklogBytes;
inline constexpr std::size_t kFramesAt = kStateAt + tagSCNSTATE::kBytes;
inline constexpr std::size_t kFrameBytes = 132;
inline constexpr std::size_t kFrameFileBytes = 128;
inline constexpr std::size_t kMenuBytes = 76;
inline constexpr std::size_t kMenuNameBytes = 64;
inline constexpr std::size_t kMenuVisibleAt = 64;
inline constexpr std::size_t kMenuXAt = 68;
inline constexpr std::size_t kMenuYAt = 72;
// Everything but the frames: the image is kFixedBytes + kFrameBytes x call depth long.
inline constexpr std::size_t kFixedBytes = kFramesAt + kMenuBytes;
static_assert(kRegistersAt == 57992);
static_assert(kFlagsAt == 60040);
static_assert(kBacklogHeadAt == 61064);
static_assert(kBacklogAt == 61072);
static_assert(kStateAt == 77456);
static_assert(kFramesAt == 114908);
static_assert(kFixedBytes + kFrameBytes == 115116);

// The largest save file a load reads: far beyond any call stack a scenario builds.
inline constexpr std::size_t kMaxFileBytes = kFixedBytes + kFrameBytes * 4096;
// The backlog head counts lines ever added; a larger one can only come from a damaged file.
inline constexpr uint32_t kMaxBacklogHead = 0x3FFFFFFF;

// A scenario position: the entry's name and an offset from its start.
struct TSaveFrame {
  std::string file;  // at most 127 bytes
  uint32_t position = 0;
};

// Script menu 1 as the tail keeps it; an empty name means no menu was open.
struct TSaveMenu {
  std::string name;  // at most 63 bytes
  bool visible = false;
  int32_t x = 0;
  int32_t y = 0;
};

struct TSaveImage {
  uint32_t date = 0;
  std::string title;  // at most 63 bytes
  std::array<uint8_t, kSummaryBytes> summary{};
  std::array<uint8_t, kPaletteBytes> palette{};  // 16 x blue, green, red, 0
  std::vector<uint8_t> thumbnail = std::vector<uint8_t>(kThumbnailBytes);  // rows bottom-up
  std::array<int16_t, kRegisterCount> registers{};
  std::array<uint8_t, kFlagCount> flags{};
  uint32_t backlogHead = 0;
  uint32_t backlogCount = 0;
  std::vector<uint8_t> backlog = std::vector<uint8_t>(kBacklogBytes);
  tagSCNSTATE state{};
  // Frame 0 is the current position; the rest are the call stack, bottom first. The
  // state's callDepth is written as their count.
  std::vector<TSaveFrame> frames = std::vector<TSaveFrame>(1);
  TSaveMenu menu;
};

std::vector<uint8_t> EncodeSaveImage(const TSaveImage& image);

// Checks the whole image before anything of it is used: the magic, a size that holds every
// part, counts within their arrays, a call depth of at least 1 that the size holds, every
// string ending inside its field, the kept text records of the windows in use within their
// field, the backlog counters. None when any check fails.
std::optional<TSaveImage> DecodeSaveImage(std::span<const uint8_t> bytes);

// The summary field: byte 0 the number of entries, then each entry [text length + 3][op]
// [text][NUL]. Texts are cut between characters so that no entry reaches past byte 254.
std::array<uint8_t, kSummaryBytes> SummaryOfLines(const std::vector<std::string>& lines);
// The first (at most 3) records kept in the window's page, in the same form.
std::array<uint8_t, kSummaryBytes> SummaryOfWindow(const tagWINDOWREC& window);
// A summary handed in whole by the caller: at most 254 bytes of it, up to its NUL.
std::array<uint8_t, kSummaryBytes> SummaryOfText(std::string_view text);

// Calls visit(offset, length) for each of the first count records kept in a window's text,
// while they lie whole inside the field with lengths of at least 2. Answers the offset
// after the last one visited, or none when a record does not fit.
template <class Visit>
std::optional<std::size_t> WalkKeptRecords(const tagWINDOWREC& window, int32_t count, Visit visit) {
  std::size_t pos = 0;
  for (int32_t n = 0; n < count; ++n) {
    if (pos >= tagWINDOWREC::kTextSize) return std::nullopt;
    const std::size_t length = window.text[pos];
    if (length < 2 || length > tagWINDOWREC::kTextSize - pos) return std::nullopt;
    visit(pos, length);
    pos += length;
  }
  return pos;
}

}  // namespace scn_save
