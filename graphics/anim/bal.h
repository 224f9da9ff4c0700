// Part sets: a "BAL0" file holds a library of small images ("DB0", TDBL) and tables
// ("ANM", TAnm) that combine them into groups (images with offsets) and animations (frames
// that draw a part or a group, wait, erase or jump). TBal owns both; the engine draws and
// plays them (dibbox_parts.cpp, dibbox_anim.cpp).
//
// The files are game data: every count, offset and size is checked against what was read,
// and a field that could not be read counts as absent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image/bitmap_header.h"
#include "platform/file_io.h"

namespace bal {

// "BAL0" header, offsets from the record's first byte.
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kAnmOffset = 8;   // u32 offset of the ANM block
inline constexpr std::size_t kDblOffset = 16;  // u32 offset of the DB0 block
inline constexpr std::size_t kHeaderSize = 32;
static_assert(kAnmOffset + 4 <= kDblOffset && kDblOffset + 4 <= kHeaderSize);

// "ANM" block.
inline constexpr std::size_t kAnmVersionOffset = 3;    // ASCII digit
inline constexpr std::size_t kAnmAnimCountOffset = 6;  // u16
inline constexpr std::size_t kAnmHeadSize = 8;
inline constexpr std::size_t kAnmGroupCountOffset = 2;  // u16, in the 4 bytes after the head
inline constexpr std::size_t kAnmCountsSize = 4;
static_assert(kAnmAnimCountOffset + 2 == kAnmHeadSize &&
              kAnmGroupCountOffset + 2 == kAnmCountsSize);
// Group header: u16 not read, u16 item count, name.
inline constexpr std::size_t kGroupItemCountOffset = 2;
inline constexpr std::size_t kGroupNameOffset = 4;
inline constexpr std::size_t kGroupHeaderSize = 32;     // version 4 and up
inline constexpr std::size_t kOldGroupHeaderSize = 16;  // versions 0-3
// Group item: u16 part, u16 not read, i16 x, i16 y.
inline constexpr std::size_t kItemSize = 8;
// Animation header: u16 not read, u16 frame count, name.
inline constexpr std::size_t kAnimFrameCountOffset = 2;
inline constexpr std::size_t kAnimNameOffset = 4;
inline constexpr std::size_t kAnimHeaderSize = 32;
static_assert(kGroupNameOffset + 28 == kGroupHeaderSize &&
              kGroupNameOffset + 12 == kOldGroupHeaderSize &&
              kAnimNameOffset + 28 == kAnimHeaderSize);
// Frame: 16 bytes. Versions 3 and up: eight u16 words (op, operand, ticks, five extras).
// Versions 0-2: u8 op, u8 operand, u16 ticks, three extra words, six bytes not read.
inline constexpr std::size_t kFrameSize = 16;

// "DB0" block.
inline constexpr std::size_t kDblVersionOffset = 3;  // ASCII digit
inline constexpr std::size_t kDblCountOffset = 8;    // i32
inline constexpr std::size_t kDblHeaderSize = 16;
inline constexpr std::size_t kDblEntrySize = 32;     // every version but 0
inline constexpr std::size_t kOldDblEntrySize = 16;  // version 0
// Entry fields (the same first 16 bytes in every version).
inline constexpr std::size_t kEntryXOffset = 0;        // i16
inline constexpr std::size_t kEntryYOffset = 2;        // i16
inline constexpr std::size_t kEntryPresentOffset = 4;  // u16
inline constexpr std::size_t kEntryFlagsOffset = 10;   // u16
inline constexpr std::size_t kEntryDataOffset = 12;    // u32 from the block start
static_assert(kEntryDataOffset + 4 == kOldDblEntrySize && kDblCountOffset + 8 == kDblHeaderSize);
// The index block of the format holds 4095 images and the sentinel.
inline constexpr int kMaxImages = 4095;
// Flags: both bits set paint an 8-bit image opaque (index 0 included).
inline constexpr uint16_t kOpaqueFlags = 0x30;
// A group name holds at most 27 bytes, whatever its field in the file.
inline constexpr std::size_t kMaxGroupName = 27;

}  // namespace bal

// A frame of an animation (the file's words in versions 3 and up).
struct tagANMFRAME {
  uint16_t Op = 0;
  uint16_t Operand = 0;
  uint16_t Ticks = 0;
  std::array<int16_t, 5> Extra{4096, 4096, 0, 0, 0};  // playback does not read them
};

// A part of a group with its offset.
struct tagANMITEM {
  uint16_t Part = 0;
  uint16_t Unused = 0;
  int16_t X = 0;
  int16_t Y = 0;
};

struct tagANMDATA {
  std::string Name;
  std::vector<std::unique_ptr<tagANMFRAME>> Frames;
};

struct tagANMGROUP {
  std::string Name;
  std::vector<std::unique_ptr<tagANMITEM>> Items;
};

// Groups and animations of a set.
class TAnm {
 public:
  int Version = 0;  // of the block last read
  std::vector<std::unique_ptr<tagANMDATA>> Anims;
  std::vector<std::unique_ptr<tagANMGROUP>> Groups;

  // Holds the animation "Untitled0" (one stop frame) and the empty group "0".
  TAnm();

  void ClearAnims() { Anims.clear(); }
  void ClearGroups() { Groups.clear(); }
  // Appends "Untitled<n>" with one frame: op 0, operand 0, ticks 1. Returns its index.
  int AddEmptyAnim();
  // Appends an empty group named by the number of groups before it.
  void AddEmptyGroup();

  int AnimCount() const { return static_cast<int>(Anims.size()); }
  int GroupCount() const { return static_cast<int>(Groups.size()); }
  // Null (or 0) for indexes outside the lists.
  tagANMDATA* Anim(int i) const;
  tagANMGROUP* Group(int i) const;
  int FrameCount(int anim) const;
  int ItemCount(int group) const;
  tagANMFRAME* Frame(int anim, int i) const;
  tagANMITEM* GroupItem(int group, int i) const;

  // Reads an "ANM" block at the handle's position; the handle stays open. block_size bounds
  // the block (what is left of the set's archive entry): nothing past it is read. False on a
  // wrong magic (nothing changes) or when the block ends early: the records read whole are
  // kept.
  bool Load(platform::FileHandle handle, uint32_t block_size = platform::kToEndOfFile);
};

// An entry of the image library.
struct tagDBLENTRY {
  int16_t X = 0;  // offset at which the image is drawn
  int16_t Y = 0;
  uint16_t Present = 0;  // 0: no image (also for an entry whose image is damaged)
  uint16_t Flags = 0;
  uint32_t Offset = 0;  // of the image's BMP file, from the start of Data once loaded
};

// The image library: 8-bit (256-entry colour table) and 32-bit BMP files back to back.
class TDBL {
 public:
  bool Empty = true;  // until a library was loaded; every accessor answers null meanwhile
  int Count = 0;
  std::vector<uint8_t> Data;         // the data area as read
  std::vector<tagDBLENTRY> Entries;  // Count entries and the sentinel
  int Version = 2;

  // Reads a "DB0" block at the handle's position; the handle stays open. block_size bounds
  // the block (what is left of the set's archive entry): nothing past it is read. False on a
  // wrong magic, a count outside 0..4095 or a block too small for its header (nothing
  // changes in any of these cases).
  bool Load(platform::FileHandle handle, uint32_t block_size = platform::kToEndOfFile);

  // Null for i outside 0..Count - 1 or while Empty.
  const tagDBLENTRY* Entry(int i) const;
  // The header at the entry's offset, also for an entry without an image (all zeros where
  // the data do not hold it).
  const BitmapInfoHeader* InfoHeader(int i) const;
  // These two are also null for an entry without an image.
  const uint8_t* ColorTable(int i) const;
  // The rows, bottom-up: (W + 3) & ~3 bytes a row for 8 bits, W x 4 for 32 bits.
  const uint8_t* Bits(int i) const;

 private:
  // Where each checked image's parts lie in Data.
  struct Image {
    BitmapInfoHeader Info;
    std::size_t Table = 0;
    std::size_t Bits = 0;
  };
  std::vector<Image> images_;  // parallel to Entries
  bool HasImage(int i) const;
};

// A part set. Reference counted: the engine's list holds one reference, each animation
// instance and button that takes the set another; the last Release destroys it. Made with
// new only.
class TBal {
 public:
  std::vector<std::string> GroupNames;  // in group order, searched without letter case
  std::vector<std::string> AnimNames;
  int GroupCount = 0;  // set by Load
  int AnimCount = 0;
  std::string Name;  // key in the engine's list
  int RefCount = 1;
  TDBL Images;
  TAnm Tables;

  TBal() = default;
  TBal(const TBal&) = delete;
  TBal& operator=(const TBal&) = delete;

  void AddRef() { ++RefCount; }
  // Drops a reference; the set destroys itself when none is left.
  void Release();

  // Reads a "BAL0" record at the handle's position. False on a wrong magic, with the handle
  // left open; otherwise the tables and the library are read, the handle is closed and the
  // answer is true (a damaged table or library is simply left empty). entry_size bounds the
  // record in its file (the archive entry's size).
  bool Load(platform::FileHandle handle, uint32_t entry_size = platform::kToEndOfFile);
  // Position of the name among the group (animation) names, -1 when absent. Letters of
  // either case match.
  int GroupIndex(std::string_view name) const;
  int AnimIndex(std::string_view name) const;

 private:
  ~TBal() = default;
};

// Holds one reference to a set and releases it at the end.
struct TBalRelease {
  void operator()(TBal* set) const {
    if (set) set->Release();
  }
};
using TBalRef = std::unique_ptr<TBal, TBalRelease>;
