// Reading the "ANM" block of a part set: the groups, then the animations, in the layout of
// the block's version (older versions have shorter group headers, narrower frames and, in
// versions 0 and 1, the part index in the high byte of an item's first word).
#include <algorithm>
#include <cstring>
#include <span>

#include "graphics/anim/bal.h"
#include "platform/le_bytes.h"

namespace {

// Reads out whole, from no further than the block's end: left counts the block's unread bytes.
bool ReadExactly(platform::FileHandle handle, std::span<uint8_t> out, uint64_t& left) {
  if (out.size() > left) return false;
  left -= out.size();
  return platform::FileRead(handle, out.data(), out.size()) == static_cast<long>(out.size());
}

// Reads count records of size bytes into buffer; a count the block cannot hold is refused
// before anything is allocated for it.
bool ReadRecords(platform::FileHandle handle, std::vector<uint8_t>& buffer, std::size_t count,
                 std::size_t size, uint64_t& left) {
  if (count * size > left) return false;
  buffer.resize(count * size);
  return ReadExactly(handle, buffer, left);
}

// The NUL-terminated text of a fixed field, never beyond the field.
std::string FieldText(const uint8_t* field, std::size_t size) {
  const void* nul = std::memchr(field, 0, size);
  const std::size_t length =
      nul ? static_cast<std::size_t>(static_cast<const uint8_t*>(nul) - field) : size;
  return std::string(reinterpret_cast<const char*>(field), length);
}

tagANMFRAME ParseFrame(const uint8_t* f, int version) {
  tagANMFRAME frame;
  if (version >= 3) {
    frame.Op = LeU16(f);
    frame.Operand = LeU16(f + 2);
    frame.Ticks = LeU16(f + 4);
    for (std::size_t k = 0; k < frame.Extra.size(); ++k) frame.Extra[k] = LeI16(f + 6 + 2 * k);
  } else {
    frame.Op = f[0];
    frame.Operand = f[1];
    frame.Ticks = LeU16(f + 2);
    frame.Extra = {LeI16(f + 4), LeI16(f + 6), LeI16(f + 8), 0, 0};
  }
  return frame;
}

}  // namespace

bool TAnm::Load(platform::FileHandle handle, uint32_t block_size) {
  uint64_t left = block_size == platform::kToEndOfFile ? UINT64_MAX : block_size;
  const int64_t in_file = platform::FileSize(handle) - platform::FileTell(handle);
  left = std::min<uint64_t>(left, static_cast<uint64_t>(std::max<int64_t>(in_file, 0)));
  std::array<uint8_t, bal::kAnmHeadSize> head{};
  if (!ReadExactly(handle, head, left) || std::memcmp(head.data(), "ANM", 3) != 0) return false;
  Version = head[bal::kAnmVersionOffset] - '0';
  const int anim_count = LeU16(&head[bal::kAnmAnimCountOffset]);

  // The records are gathered apart and replace the lists at the end; a block that ends
  // early keeps the records that were read whole.
  std::vector<std::unique_ptr<tagANMGROUP>> groups;
  std::vector<std::unique_ptr<tagANMDATA>> anims;
  auto finish = [&](bool whole) {
    Groups = std::move(groups);
    Anims = std::move(anims);
    return whole;
  };

  std::array<uint8_t, bal::kAnmCountsSize> counts{};
  if (!ReadExactly(handle, counts, left)) return finish(false);
  const int group_count = LeU16(&counts[bal::kAnmGroupCountOffset]);

  const std::size_t group_header = Version >= 4 ? bal::kGroupHeaderSize : bal::kOldGroupHeaderSize;
  std::vector<uint8_t> buffer;
  for (int g = 0; g < group_count; ++g) {
    std::array<uint8_t, bal::kGroupHeaderSize> header{};
    if (!ReadExactly(handle, std::span(header).first(group_header), left)) return finish(false);
    auto group = std::make_unique<tagANMGROUP>();
    group->Name = FieldText(&header[bal::kGroupNameOffset], group_header - bal::kGroupNameOffset);
    if (group->Name.size() > bal::kMaxGroupName) group->Name.resize(bal::kMaxGroupName);

    if (!ReadRecords(handle, buffer, LeU16(&header[bal::kGroupItemCountOffset]), bal::kItemSize,
                     left))
      return finish(false);
    for (std::size_t at = 0; at < buffer.size(); at += bal::kItemSize) {
      auto item = std::make_unique<tagANMITEM>();
      const uint16_t part = LeU16(&buffer[at]);
      item->Part = Version == 0 || Version == 1 ? static_cast<uint16_t>(part >> 8) : part;
      item->X = LeI16(&buffer[at + 4]);
      item->Y = LeI16(&buffer[at + 6]);
      group->Items.push_back(std::move(item));
    }
    groups.push_back(std::move(group));
  }

  for (int a = 0; a < anim_count; ++a) {
    std::array<uint8_t, bal::kAnimHeaderSize> header{};
    if (!ReadExactly(handle, header, left)) return finish(false);
    auto anim = std::make_unique<tagANMDATA>();
    anim->Name =
        FieldText(&header[bal::kAnimNameOffset], bal::kAnimHeaderSize - bal::kAnimNameOffset);

    if (!ReadRecords(handle, buffer, LeU16(&header[bal::kAnimFrameCountOffset]), bal::kFrameSize,
                     left))
      return finish(false);
    for (std::size_t at = 0; at < buffer.size(); at += bal::kFrameSize)
      anim->Frames.push_back(std::make_unique<tagANMFRAME>(ParseFrame(&buffer[at], Version)));
    anims.push_back(std::move(anim));
  }
  return finish(true);
}
