// TMBF: an image bank ("MBF0"), a list of named pictures optionally preceded by a base
// picture. Menus, panels and the scenario player draw from banks. A bank whose total-size
// field reaches LazyThreshold is read lazily: only the records' positions are read, a picture
// is read when first asked for, and the cache holds at most four.
//
// Pictures are shared: eviction drops only the cache's hold, so a caller that keeps the
// returned pointer keeps the picture alive across later fetches. A caller that needs every
// picture for the bank's whole life (menus) asks for an eager read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image/dibunit.h"
#include "platform/file_io.h"

namespace mbf {

// Bank header, little-endian.
inline constexpr std::size_t kMagicOffset = 0;       // "MBF0"
inline constexpr std::size_t kCountOffset = 4;       // i32 image count
inline constexpr std::size_t kRecordsOffset = 8;     // u32 first picture record (32 + name table)
inline constexpr std::size_t kFlagsOffset = 12;      // u32; bit 0: a base picture comes first
inline constexpr std::size_t kTotalSizeOffset = 16;  // u32 size of the whole bank
inline constexpr std::size_t kHeaderSize = 32;
static_assert(kCountOffset == kMagicOffset + 4 && kRecordsOffset == kCountOffset + 4 &&
              kFlagsOffset == kRecordsOffset + 4 && kTotalSizeOffset == kFlagsOffset + 4 &&
              kHeaderSize == kTotalSizeOffset + 4 + 12);
inline constexpr uint32_t kFlagBase = 0x1;

// Name record: i8 length of the record, a byte not read, the NUL-terminated name.
inline constexpr std::size_t kNameRecordLengthOffset = 0;
inline constexpr std::size_t kNameRecordNameOffset = 2;
// The length is a signed byte: no record is longer than this.
inline constexpr std::size_t kMaxNameRecord = 127;

}  // namespace mbf

// One picture of a bank.
struct tagUNITCASH {
  std::shared_ptr<TDIBUnit> Unit;  // null while a lazy bank has not read it
  int Hits = 0;                    // lazy: 1 when read, +1 a later fetch, 0 after eviction
  int Index = 0;                   // position in the bank, from 0
  int64_t Offset = 0;              // absolute position of the record in the bank's file
  std::string Name;
};

// How ReadBank decides between reading every picture now and reading on demand.
enum class TMBFRead {
  BySize,  // lazily when the total-size field reaches LazyThreshold
  Eager,   // every picture now, whatever the size
};

class TMBF {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr uint32_t kLazyThreshold = 0x480000;
  // Pixel bytes a bank read at once may hold, its base picture included.
  static constexpr uint64_t kPixelBudget = uint64_t{4} * TDIBUnit::kMaxPixelBytes;

  std::vector<tagUNITCASH> Entries;                   // in bank order
  std::unique_ptr<TDIBUnit> Base;                     // the base picture, or null
  std::string Name;                                   // key in the engine's bank list
  std::string Path;                                   // host path of the file that holds the bank
  int64_t StartOffset = 0;                            // position at which the bank was read
  int LoadedCount = 0;                                // cache slots in use
  std::array<int, kSlotCount> Slots{-1, -1, -1, -1};  // entry indexes held; -1 empty
  bool Lazy = false;
  uint32_t LazyThreshold = kLazyThreshold;
  uint64_t PixelBudget = kPixelBudget;
  // Where the bank's entry ends in its file; -1: at the file's end.
  int64_t EndOffset = -1;

  TMBF() = default;
  TMBF(const TMBF&) = delete;
  TMBF& operator=(const TMBF&) = delete;

  // Path := path (reopened for lazy fetches), then ReadBank. The handle stands at the bank's
  // first byte and is closed here; the archive reader forgets it (Detach). entry_size is
  // the bank's archive entry size (TArcLoad::EntrySize): nothing of the bank is read past
  // it. Without it the bank is bounded by the end of the file.
  void Load(const std::string& path, platform::FileHandle handle, uint32_t entry_size,
            TMBFRead mode = TMBFRead::BySize);
  void Load(const std::string& path, platform::FileHandle handle,
            TMBFRead mode = TMBFRead::BySize) {
    Load(path, handle, platform::kToEndOfFile, mode);
  }
  // Reads a bank at the handle's position and closes the handle. A wrong magic, or a name
  // table that does not fit the entry or is longer than its count of records can be, leaves
  // the bank as it was (false). A bad name record ends the list of images there, and so
  // does, when every picture is read now, the picture that takes the bank past PixelBudget.
  bool ReadBank(platform::FileHandle handle, uint32_t entry_size, TMBFRead mode = TMBFRead::BySize);
  bool ReadBank(platform::FileHandle handle, TMBFRead mode = TMBFRead::BySize) {
    return ReadBank(handle, platform::kToEndOfFile, mode);
  }

  // Number of images, the base picture not counted.
  int Count() const { return static_cast<int>(Entries.size()); }
  // Null outside 0..Count() - 1, without touching the file.
  std::shared_ptr<TDIBUnit> GetUnit(int index);
  // The first image whose name equals name exactly; null when none.
  std::shared_ptr<TDIBUnit> FindUnit(std::string_view name);
  std::shared_ptr<TDIBUnit> FindUnitTwin(std::string_view name) { return FindUnit(name); }
  // The entry's picture, read on demand in lazy mode (the cache rules are in mbf_fetch.cpp).
  std::shared_ptr<TDIBUnit> FetchEntry(int index, tagUNITCASH& entry);

 private:
  // Reads the picture record at the handle, nothing past the bank's entry.
  void ReadPicture(TDIBUnit& unit, platform::FileHandle handle, bool close) const;
};
