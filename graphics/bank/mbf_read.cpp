// Reading an image bank: header, name table, then the picture records (or, lazily, only
// where each record starts). The header and the name table come from game data and are
// checked before they are used.
#include <algorithm>
#include <cstring>
#include <optional>

#include "graphics/bank/mbf.h"
#include "platform/le_bytes.h"

namespace {

struct BankHeader {
  int32_t count = 0;
  uint32_t records = 0;
  uint32_t flags = 0;
  uint32_t total_size = 0;
};

// The names of the name table in order, up to its first bad record: a length below 3 or
// past the table's end, or a name whose NUL is not inside its record.
std::vector<std::string> ReadNameTable(const std::vector<uint8_t>& table, std::size_t wanted) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (names.size() < wanted && at < table.size()) {
    const auto length = static_cast<int8_t>(table[at + mbf::kNameRecordLengthOffset]);
    if (length <= static_cast<int>(mbf::kNameRecordNameOffset)) break;
    const auto end = at + static_cast<std::size_t>(length);
    if (end > table.size()) break;
    const uint8_t* name = &table[at + mbf::kNameRecordNameOffset];
    const auto room = static_cast<std::size_t>(length) - mbf::kNameRecordNameOffset;
    const void* nul = std::memchr(name, 0, room);
    if (!nul) break;
    names.emplace_back(reinterpret_cast<const char*>(name),
                       static_cast<const uint8_t*>(nul) - name);
    at = end;
  }
  return names;
}

}  // namespace

void TMBF::ReadPicture(TDIBUnit& unit, platform::FileHandle handle, bool close) const {
  if (EndOffset < 0) {
    unit.ReadImage(handle, 0, close);
    return;
  }
  const int64_t at = platform::FileTell(handle);
  if (at >= 0 && at < EndOffset)
    unit.ReadImage(handle, static_cast<uint32_t>(std::min<int64_t>(EndOffset - at, UINT32_MAX)),
                   close);
  else if (close)
    platform::FileClose(handle);
}

void TMBF::Load(const std::string& path, platform::FileHandle handle, uint32_t entry_size,
                TMBFRead mode) {
  Path = path;
  ReadBank(handle, entry_size, mode);
}

bool TMBF::ReadBank(platform::FileHandle handle, uint32_t entry_size, TMBFRead mode) {
  platform::File file(handle);  // the reader always closes the handle
  const int64_t start = platform::FileTell(handle);
  if (start < 0) return false;

  std::array<uint8_t, mbf::kHeaderSize> raw{};
  if (platform::FileRead(handle, raw.data(), raw.size()) != static_cast<long>(raw.size()) ||
      std::memcmp(&raw[mbf::kMagicOffset], "MBF0", 4) != 0)
    return false;
  BankHeader header;
  header.count = LeI32(&raw[mbf::kCountOffset]);
  header.records = LeU32(&raw[mbf::kRecordsOffset]);
  header.flags = LeU32(&raw[mbf::kFlagsOffset]);
  header.total_size = LeU32(&raw[mbf::kTotalSizeOffset]);

  // The name table must lie in the bank's entry and be no longer than its records can be;
  // it is read whole before anything is replaced.
  int64_t bank_left = platform::FileSize(handle) - start;
  if (entry_size != platform::kToEndOfFile) bank_left = std::min<int64_t>(bank_left, entry_size);
  const bool has_base = (header.flags & mbf::kFlagBase) != 0;
  const int64_t records = int64_t{header.count} + (has_base ? 1 : 0);
  if (header.count < 0 || header.records < mbf::kHeaderSize ||
      int64_t{header.records} > bank_left ||
      int64_t{header.records} - int64_t{mbf::kHeaderSize} > records * int64_t{mbf::kMaxNameRecord})
    return false;
  std::vector<uint8_t> table(header.records - mbf::kHeaderSize);
  if (platform::FileRead(handle, table.data(), table.size()) != static_cast<long>(table.size()))
    return false;

  std::vector<std::string> names =
      ReadNameTable(table, static_cast<std::size_t>(header.count) + (has_base ? 1 : 0));
  if (has_base && !names.empty()) names.erase(names.begin());  // the base's name is not used

  // From here on the bank's content is replaced.
  StartOffset = start;
  EndOffset = entry_size == platform::kToEndOfFile ? -1 : start + bank_left;
  Slots.fill(-1);
  if (mode == TMBFRead::Eager)
    Lazy = false;
  else if (header.total_size >= LazyThreshold)
    Lazy = true;
  Entries.clear();
  Base.reset();

  if (has_base) {
    Base = std::make_unique<TDIBUnit>();
    ReadPicture(*Base, handle, false);
  }
  Entries.reserve(names.size());
  uint64_t made = Base ? Base->Memory.size() : 0;
  for (std::size_t j = 0; j < names.size(); ++j) {
    tagUNITCASH entry;
    entry.Index = static_cast<int>(j);
    entry.Offset = platform::FileTell(handle);
    entry.Name = std::move(names[j]);
    if (Lazy) {
      // Only where the next record starts: this one's size from its file header.
      std::array<uint8_t, bmp::kFileHeaderSize> head{};
      platform::FileRead(handle, head.data(), head.size());
      platform::FileSeek(handle, entry.Offset + LeU32(&head[bmp::kSizeOffset]));
    } else {
      entry.Unit = std::make_shared<TDIBUnit>();
      ReadPicture(*entry.Unit, handle, false);
      entry.Unit->Name = entry.Name;
      // A few bytes can claim a large picture; a bank whose pictures together would pass the
      // budget ends before the one that passes it.
      made += entry.Unit->Memory.size();
      if (made > PixelBudget) break;
    }
    Entries.push_back(std::move(entry));
  }
  LoadedCount = 0;
  return true;
}
