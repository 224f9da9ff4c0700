// The music container (".wsm"): a 64-byte header, a table of 424-byte track records, a table
// of 36-byte data entries, and the audio streams (RIFF WAVE or Ogg Vorbis) they point to.
// All integers are 32-bit little-endian and signed; text fields are NUL-terminated inside
// their width. Tracks are numbered from 1, entries indexed from 0. Bytes the player gives no
// meaning are kept as read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct tagWSMHEADER {
  static constexpr std::size_t kSize = 64;

  std::array<uint8_t, 12> Unused0{};
  int32_t TrackCount = 0;  // T, number of track records
  std::array<uint8_t, 4> Unused1{};
  int32_t EntryCount = 0;  // E, number of data entries
  std::array<uint8_t, 40> Unused2{};

  static tagWSMHEADER Parse(std::span<const uint8_t, kSize> bytes);
};

// One part of a track: a stream that plays LoopCount times (99 and above: endlessly) before
// the next part follows. Part 0 finds its stream through EntryIndex; later parts through
// DataOffset and DataSize (the size serves Ogg streams only).
struct tagWSMPART {
  static constexpr std::size_t kSize = 28;

  std::array<uint8_t, 4> Unused0{};
  int32_t LoopCount = 0;
  int32_t EntryIndex = 0;
  int32_t DataOffset = 0;
  int32_t DataSize = 0;
  std::array<uint8_t, 8> Unused1{};

  static tagWSMPART Parse(std::span<const uint8_t, kSize> bytes);
};

struct tagWSMTRACK {
  static constexpr std::size_t kSize = 424;
  static constexpr int kMaxParts = 8;

  std::array<uint8_t, 4> Unused0{};
  std::array<char, 64> Label{};
  std::array<char, 64> Name{};
  std::array<uint8_t, 64> Unused1{};
  int32_t PartCount = 0;  // P, 1..8 in a sound file
  std::array<tagWSMPART, kMaxParts> Parts{};

  static tagWSMTRACK Parse(std::span<const uint8_t, kSize> bytes);
};

struct tagWSMENTRY {
  static constexpr std::size_t kSize = 36;

  int32_t DataOffset = 0;  // absolute position of the stream in the file
  int32_t DataSize = 0;    // bytes; 0 = up to the end of the file
  std::array<uint8_t, 28> Unused{};

  static tagWSMENTRY Parse(std::span<const uint8_t, kSize> bytes);
};

// The records mirror the file: every field at its file offset, with no padding.
static_assert(sizeof(tagWSMHEADER) == tagWSMHEADER::kSize);
static_assert(offsetof(tagWSMHEADER, TrackCount) == 12);
static_assert(offsetof(tagWSMHEADER, EntryCount) == 20);
static_assert(sizeof(tagWSMPART) == tagWSMPART::kSize);
static_assert(offsetof(tagWSMPART, LoopCount) == 4);
static_assert(offsetof(tagWSMPART, EntryIndex) == 8);
static_assert(offsetof(tagWSMPART, DataOffset) == 12);
static_assert(offsetof(tagWSMPART, DataSize) == 16);
static_assert(sizeof(tagWSMTRACK) == tagWSMTRACK::kSize);
static_assert(offsetof(tagWSMTRACK, Label) == 4);
static_assert(offsetof(tagWSMTRACK, Name) == 68);
static_assert(offsetof(tagWSMTRACK, PartCount) == 196);
static_assert(offsetof(tagWSMTRACK, Parts) == 200);
static_assert(sizeof(tagWSMENTRY) == tagWSMENTRY::kSize);
static_assert(offsetof(tagWSMENTRY, DataSize) == 4);

// The text of a 64-byte field: up to its first NUL, and never more than 63 bytes, so that a
// copy with its terminator fits a 64-byte buffer even when the file left no NUL.
std::string_view FieldText(const std::array<char, 64>& field);
// Copies FieldText(field) with a terminating NUL into out (at least 64 bytes).
void CopyFieldText(const std::array<char, 64>& field, char* out);

// Where a stream lies in the container file.
struct WsmStream {
  int32_t offset = 0;
  int32_t size = 0;  // 0 = up to the end of the file
};

// The parts of a track that play: its part count held to 1..8.
int UsedPartCount(const tagWSMTRACK& track);

// What the engine keeps of a loaded container.
class WsmContainer {
 public:
  // Reads the header, then the track table, then the entry table. 0 on success;
  // rk::kOpenFailed when the file cannot be opened; rk::kReadFailed when a read fails, a
  // count is negative or a table would run past the end of the file. After a failure past
  // the header, the new header and track count stay, with such tables as could be read; a
  // negative track count is held as 0. The path is kept only on success.
  int32_t Load(const std::string& path);

  const tagWSMHEADER& Header() const { return header_; }
  int32_t TrackCount() const { return track_count_; }
  const std::string& Path() const { return path_; }

  // Track n (from 1); null when n is outside 1..TrackCount() or its record was not read.
  const tagWSMTRACK* Track(int32_t n) const;
  // Entry index (from 0); null outside the entry table.
  const tagWSMENTRY* Entry(int32_t index) const;

  // The stream of a track's part 0: the entry it names. None when that index lies outside
  // the entry table, which makes the track fail to open.
  std::optional<WsmStream> FirstPartStream(const tagWSMTRACK& track) const;
  // The stream of part index 1..UsedPartCount(track) - 1: the part's own offset and size.
  static WsmStream LaterPartStream(const tagWSMTRACK& track, int index);

 private:
  tagWSMHEADER header_{};
  int32_t track_count_ = 0;
  std::vector<tagWSMTRACK> tracks_;
  std::vector<tagWSMENTRY> entries_;
  std::string path_;
};
