// Writers of part sets: the "ANM" tables (groups and animations) and the "DB0" image library
// in every version the readers accept, and the "BAL0" record that holds one of each. Bytes
// the readers must not read are filled with a non-zero pattern.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace testkit {

struct AnmFrame {
  uint16_t op = 0;
  uint16_t operand = 0;  // versions 0-2 keep the low byte only, as does op
  uint16_t ticks = 0;
  std::array<int16_t, 5> extra{};  // versions 0-2 keep the first three
};

struct AnmItem {
  uint16_t part = 0;  // versions 0 and 1 store it in the high byte of the word
  int16_t x = 0;
  int16_t y = 0;
};

struct AnmGroup {
  std::string name;  // cut to its field: 12 bytes in versions 0-3, 28 from version 4
  std::vector<AnmItem> items;
};

struct AnmAnim {
  std::string name;  // cut to its 28-byte field
  std::vector<AnmFrame> frames;
};

struct AnmTables {
  int version = 4;  // written as the ASCII digit '0' + version
  std::vector<AnmGroup> groups;
  std::vector<AnmAnim> anims;
};

std::string WriteAnm(const AnmTables& tables);

struct DblImage {
  int16_t x = 0;
  int16_t y = 0;
  uint16_t present = 1;  // 0: the entry has no image and no data is written for it
  uint16_t flags = 0;    // 0x30: an 8-bit image drawn opaque
  BmpPicture picture;    // 8 bits (the colour table is padded to 256 entries) or 32 bits
  // The 8-bit header's colour count; the table is 1024 bytes whatever it says.
  uint32_t colours_used = 0;
};

struct DblLibrary {
  int version = 1;  // 0: 16-byte entries; every other version 32
  std::vector<DblImage> images;
  std::optional<int32_t> count;  // default: the number of images
};

// Where entry i of a library of the version lies, from the block start.
std::size_t DblEntryAt(int version, int i);
inline constexpr std::size_t kDblEntryPresentAt = 4;
inline constexpr std::size_t kDblEntryOffsetAt = 12;
inline constexpr std::size_t kDblCountAt = 8;

std::string WriteDbl(const DblLibrary& library);

// A "BAL0" record: its header, then the ANM block, then the DB0 block.
std::string WriteBal(const std::string& anm, const std::string& dbl);

}  // namespace testkit
