// What the save/load panel shows of one save slot: the slot's file read and judged (no save,
// a damaged file, or a save a load would take), the header's chapter title and summary lines
// copied out within their fields, the thumbnail and the file's date.
//
// The split: save_slot_header.cpp (the bounded reading of the header's texts, which sees
// outside input byte by byte) and save_slot_file.cpp (the file, its checks and its date).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace save_slot {

// The slot the in-game quick save writes; the automatic saves take the four after it.
inline constexpr int kQuickSaveSlot = 36;
inline constexpr int kFirstAutoSlot = 37;
inline constexpr int kLastAutoSlot = 40;

// At most this many summary lines are shown.
inline constexpr int kMaxLines = 3;

// The header's texts, each whole characters of Shift-JIS without a NUL.
struct THeaderText {
  std::string title;               // at most 63 bytes
  std::vector<std::string> lines;  // at most kMaxLines
};

// Reads the title and the summary lines out of a save file's first 392 bytes (fewer bytes
// are read as far as they go). The title ends at its NUL or after 63 bytes. The summary
// walk takes records [length][op][text][NUL] from byte 73 while the count allows, and stops
// at a length below 3 or one that would leave the 256-byte summary field; a text ends at its
// NUL or at its record's end. A lead byte left without its trail at a text's end is dropped.
THeaderText ReadHeaderText(std::span<const uint8_t> header);

enum class Kind {
  kNone,     // no file, or a file that is not a save ("VX30" missing)
  kDamaged,  // a save file that is cut short, cannot be read or fails a load's checks
  kSave,     // a save a load takes
};

struct TSlotFile {
  Kind kind = Kind::kNone;
  uint32_t stamp = 0;  // the file's last write, local time, DOS date << 16 | DOS time
  THeaderText text;
  std::vector<uint8_t> thumbnail;  // 160 x 120 x 3 bytes, rows bottom-up (kSave only)
};

// Reads and judges the file at path.
TSlotFile ReadSlotFile(const std::filesystem::path& path);

// "yyyy/mm/dd hh:nn" of a DOS date stamp.
std::string FormatStamp(uint32_t stamp);

}  // namespace save_slot
