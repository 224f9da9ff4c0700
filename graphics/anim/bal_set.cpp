// A part set: its "BAL0" header, the reading of its tables and library, its name lists and
// its reference count.
#include <cstring>

#include "graphics/anim/bal.h"
#include "platform/le_bytes.h"
#include "platform/sjis_case.h"

namespace {

// Names compare with the letters of either case alike (the whole characters are compared, so
// a trail byte is never folded as if it were a letter).
int IndexIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
  const std::string key = platform::SjisUpperCase(name);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (platform::SjisUpperCase(names[i]) == key) return static_cast<int>(i);
  return -1;
}

// Bytes of the set's entry from a block's offset on.
uint32_t BlockSize(uint32_t entry_size, uint32_t offset) {
  if (entry_size == platform::kToEndOfFile) return platform::kToEndOfFile;
  return offset < entry_size ? entry_size - offset : 0;
}

}  // namespace

void TBal::Release() {
  if (--RefCount <= 0) delete this;
}

bool TBal::Load(platform::FileHandle handle, uint32_t entry_size) {
  const int64_t base = platform::FileTell(handle);
  std::array<uint8_t, bal::kHeaderSize> header{};
  if (base < 0 ||
      platform::FileRead(handle, header.data(), header.size()) !=
          static_cast<long>(header.size()) ||
      std::memcmp(&header[bal::kMagicOffset], "BAL0", 4) != 0)
    return false;

  // The two blocks are read independently: a damaged one is left empty, the other still read.
  // Neither is read past the set's entry.
  const uint32_t anm_offset = LeU32(&header[bal::kAnmOffset]);
  const uint32_t dbl_offset = LeU32(&header[bal::kDblOffset]);
  if (platform::FileSeek(handle, base + anm_offset) >= 0)
    Tables.Load(handle, BlockSize(entry_size, anm_offset));
  if (platform::FileSeek(handle, base + dbl_offset) >= 0)
    Images.Load(handle, BlockSize(entry_size, dbl_offset));
  platform::FileClose(handle);

  GroupCount = Tables.GroupCount();
  AnimCount = Tables.AnimCount();
  GroupNames.clear();
  for (const auto& group : Tables.Groups) GroupNames.push_back(group->Name);
  AnimNames.clear();
  for (const auto& anim : Tables.Anims) AnimNames.push_back(anim->Name);
  return true;
}

int TBal::GroupIndex(std::string_view name) const {
  return IndexIgnoringCase(GroupNames, name);
}

int TBal::AnimIndex(std::string_view name) const {
  return IndexIgnoringCase(AnimNames, name);
}
