// A slot's file is judged the way a load would judge it, so that the panel offers only what
// a load takes: a file that is cut short or fails the load's checks shows as damaged.
#include <algorithm>
#include <cstdio>

#include "app/screens/save_slot.h"
#include "platform/file_io.h"
#include "scenario/save/save_image.h"

namespace save_slot {

TSlotFile ReadSlotFile(const std::filesystem::path& path) {
  TSlotFile slot;
  if (!platform::FileExists(path)) return slot;
  slot.kind = Kind::kDamaged;
  platform::File file = platform::File::OpenRead(path);
  if (!file) return slot;
  slot.stamp = platform::FileDosStamp(file.get());
  const int64_t size = platform::FileSize(file.get());
  if (size < 0) return slot;
  // One byte past the largest image a load reads tells a file that is too long.
  std::vector<uint8_t> bytes(
      static_cast<std::size_t>(std::min<int64_t>(size, scn_save::kMaxFileBytes + 1)));
  const long got = platform::FileRead(file.get(), bytes.data(), bytes.size());
  if (got < 0) return slot;
  bytes.resize(static_cast<std::size_t>(got));
  file.Reset();

  const std::span<const uint8_t> all(bytes);
  const auto magic = all.first(std::min(all.size(), scn_save::kMagic.size()));
  // A short read is damage; four bytes that are not the magic make a foreign file.
  if (magic.size() == scn_save::kMagic.size() &&
      !std::equal(magic.begin(), magic.end(), scn_save::kMagic.begin())) {
    slot.kind = Kind::kNone;
    return slot;
  }
  if (!scn_save::DecodeSaveImage(all)) return slot;
  slot.kind = Kind::kSave;
  slot.text = ReadHeaderText(all.first(scn_save::kHeaderBytes));
  const auto thumbnail = all.subspan(scn_save::kThumbnailAt, scn_save::kThumbnailBytes);
  slot.thumbnail.assign(thumbnail.begin(), thumbnail.end());
  return slot;
}

std::string FormatStamp(uint32_t stamp) {
  const unsigned date = stamp >> 16;
  const unsigned time = stamp & 0xFFFF;
  char text[32];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u", 1980 + (date >> 9),
                (date >> 5) & 0xF, date & 0x1F, time >> 11, (time >> 5) & 0x3F);
  return text;
}

}  // namespace save_slot
