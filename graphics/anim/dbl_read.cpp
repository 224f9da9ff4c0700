// Reading the "DB0" image library of a part set and reaching its images. The index and the
// images come from game data: an entry whose image does not lie whole in the data that was
// read, or is not an 8- or 32-bit bottom-up bitmap, counts as one without an image.
#include <algorithm>
#include <cstring>

#include "graphics/anim/bal.h"
#include "platform/le_bytes.h"

namespace {

// Bytes of the colour table before an image's rows: a full 256-entry table for 8 bits
// (whatever biClrUsed says), biClrUsed bytes of channel masks for 32 bits.
int64_t TableBytes(const BitmapInfoHeader& info) {
  return info.BitCount == 8 ? int64_t{bmp::kColourTableEntries} * 4 : int64_t{info.ClrUsed};
}

int64_t RowBytes(const BitmapInfoHeader& info) {
  return info.BitCount == 8 ? (int64_t{info.Width} + 3) & ~int64_t{3} : int64_t{info.Width} * 4;
}

}  // namespace

bool TDBL::Load(platform::FileHandle handle, uint32_t block_size) {
  std::array<uint8_t, bal::kDblHeaderSize> header{};
  if (block_size < header.size() ||
      platform::FileRead(handle, header.data(), header.size()) !=
          static_cast<long>(header.size()) ||
      std::memcmp(header.data(), "DB0", 3) != 0)
    return false;
  const int32_t count = LeI32(&header[bal::kDblCountOffset]);
  if (count < 0 || count > bal::kMaxImages) return false;

  Version = header[bal::kDblVersionOffset] - '0';
  Count = count;
  const std::size_t entry_size = Version == 0 ? bal::kOldDblEntrySize : bal::kDblEntrySize;
  const std::size_t entries = static_cast<std::size_t>(count) + 1;  // the sentinel last
  const std::size_t index_size = bal::kDblHeaderSize + entry_size * entries;

  // An entry the file does not hold whole stays zero: no image, and a sentinel of 0.
  std::vector<uint8_t> index(entry_size * entries);
  const long got = platform::FileRead(handle, index.data(), index.size());
  const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / entry_size : 0;
  Entries.assign(entries, tagDBLENTRY{});
  std::vector<uint32_t> file_offsets(entries, 0);
  for (std::size_t i = 0; i < whole; ++i) {
    const uint8_t* e = &index[i * entry_size];
    tagDBLENTRY& entry = Entries[i];
    entry.X = LeI16(e + bal::kEntryXOffset);
    entry.Y = LeI16(e + bal::kEntryYOffset);
    entry.Present = LeU16(e + bal::kEntryPresentOffset);
    entry.Flags = LeU16(e + bal::kEntryFlagsOffset);
    file_offsets[i] = LeU32(e + bal::kEntryDataOffset);
    entry.Offset = file_offsets[i] - static_cast<uint32_t>(index_size);
  }

  // The data area is read as the sentinel's offset in bytes from the end of the index: more
  // than the area itself, so at the end of the block or the file the read is short. Only
  // what was read is kept.
  const int64_t position = platform::FileTell(handle);
  int64_t data_left =
      position < 0 ? 0 : std::max<int64_t>(0, platform::FileSize(handle) - position);
  if (block_size != platform::kToEndOfFile)
    data_left = std::min<int64_t>(
        data_left, std::max<int64_t>(0, int64_t{block_size} - static_cast<int64_t>(index_size)));
  Data.assign(static_cast<std::size_t>(std::min<int64_t>(file_offsets[entries - 1], data_left)), 0);
  const long data_got = platform::FileRead(handle, Data.data(), Data.size());
  Data.resize(data_got > 0 ? static_cast<std::size_t>(data_got) : 0);

  images_.assign(entries, Image{});
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    tagDBLENTRY& entry = Entries[i];
    const uint16_t present = entry.Present;
    entry.Present = 0;  // until the image proves whole
    const int64_t start = int64_t{file_offsets[i]} - static_cast<int64_t>(index_size);
    const auto size = static_cast<int64_t>(Data.size());
    const int64_t info_at = start + static_cast<int64_t>(bmp::kFileHeaderSize);
    // Every entry has an info header, also one without an image; where it does not lie in
    // the data it reads as all zeros (no width, no height).
    if (start < 0 || info_at + static_cast<int64_t>(bmp::kInfoHeaderSize) > size) continue;
    const BitmapInfoHeader info =
        BitmapInfoHeader::Parse(std::span<const uint8_t, bmp::kInfoHeaderSize>(
            &Data[static_cast<std::size_t>(info_at)], bmp::kInfoHeaderSize));
    images_[i].Info = info;
    if (present == 0) continue;
    if (info.Size < bmp::kInfoHeaderSize || (info.BitCount != 8 && info.BitCount != 32) ||
        info.Width <= 0 || info.Height <= 0)
      continue;
    const int64_t table_at = info_at + info.Size;
    const int64_t bits_at = table_at + TableBytes(info);
    if (bits_at > size || RowBytes(info) > (size - bits_at) / info.Height) continue;
    images_[i] = {info, static_cast<std::size_t>(table_at), static_cast<std::size_t>(bits_at)};
    entry.Present = present;
  }
  Empty = false;
  return true;
}

bool TDBL::HasImage(int i) const {
  const tagDBLENTRY* e = Entry(i);
  return e && e->Present != 0;
}

const tagDBLENTRY* TDBL::Entry(int i) const {
  if (Empty || i < 0 || i >= Count) return nullptr;
  return &Entries[static_cast<std::size_t>(i)];
}

const BitmapInfoHeader* TDBL::InfoHeader(int i) const {
  return Entry(i) ? &images_[static_cast<std::size_t>(i)].Info : nullptr;
}

const uint8_t* TDBL::ColorTable(int i) const {
  return HasImage(i) ? Data.data() + images_[static_cast<std::size_t>(i)].Table : nullptr;
}

const uint8_t* TDBL::Bits(int i) const {
  return HasImage(i) ? Data.data() + images_[static_cast<std::size_t>(i)].Bits : nullptr;
}
