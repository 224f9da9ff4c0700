/*
 * Reads a container's header and its two tables into memory, then answers lookups from them
 * without touching the file again. Load reads front to back, so each table begins where the
 * previous read left the file position. The Parse functions take each field from its offsetof in
 * the record, which works only while the structs match the file byte for byte. Lookups return null
 * or nothing for numbers outside the tables, and a track's first part finds its stream through the
 * entry table, while later parts carry their own.
 */
#include "sound/channel/wsm_container.h"

#include <algorithm>
#include <cstring>

#include "platform/file_io.h"
#include "platform/le_bytes.h"
#include "sound/result_codes.h"

namespace {

int32_t ReadI32(std::span<const uint8_t> bytes, std::size_t at) {
  return LeI32(bytes.data() + at);
}

// N counts elements but serves as a byte count, which holds because the record fields passed here
// are arrays of one-byte types.
template <typename T, std::size_t N>
void ReadBytes(std::span<const uint8_t> bytes, std::size_t at, std::array<T, N>& field) {
  std::memcpy(field.data(), bytes.data() + at, N);
}

// Reads count records of type Record at the file's position. A table that would run past the
// end of the file is refused before anything is allocated; a read that comes up short leaves
// the records it did not reach zero-filled.
template <typename Record>
bool ReadTable(const platform::File& file, int32_t count, std::vector<Record>& table) {
  // Emptied before the checks, so a refused table leaves no records of an earlier load.
  table.clear();
  if (count < 0) return false;
  const int64_t at = platform::FileTell(file.get());
  const int64_t size = platform::FileSize(file.get());
  // The product is taken in 64 bits, since a large count times 424 would overflow 32.
  const int64_t bytes = int64_t{count} * static_cast<int64_t>(Record::kSize);
  // Three track records need 1272 bytes; in a 1000-byte file only 936 follow the header, so the
  // table is refused.
  if (at < 0 || size < 0 || bytes > size - at) return false;
  std::vector<uint8_t> raw(static_cast<std::size_t>(bytes));
  const long got = platform::FileRead(file.get(), raw.data(), raw.size());
  table.reserve(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    table.push_back(Record::Parse(
        std::span<const uint8_t, Record::kSize>(raw.data() + i * Record::kSize, Record::kSize)));
  }
  // A short or failed read returns false, yet the table still holds count records.
  return got == static_cast<long>(raw.size());
}

}  // namespace

tagWSMHEADER tagWSMHEADER::Parse(std::span<const uint8_t, kSize> bytes) {
  tagWSMHEADER h;
  ReadBytes(bytes, offsetof(tagWSMHEADER, Unused0), h.Unused0);
  h.TrackCount = ReadI32(bytes, offsetof(tagWSMHEADER, TrackCount));
  ReadBytes(bytes, offsetof(tagWSMHEADER, Unused1), h.Unused1);
  h.EntryCount = ReadI32(bytes, offsetof(tagWSMHEADER, EntryCount));
  ReadBytes(bytes, offsetof(tagWSMHEADER, Unused2), h.Unused2);
  return h;
}

tagWSMPART tagWSMPART::Parse(std::span<const uint8_t, kSize> bytes) {
  tagWSMPART p;
  ReadBytes(bytes, offsetof(tagWSMPART, Unused0), p.Unused0);
  p.LoopCount = ReadI32(bytes, offsetof(tagWSMPART, LoopCount));
  p.EntryIndex = ReadI32(bytes, offsetof(tagWSMPART, EntryIndex));
  p.DataOffset = ReadI32(bytes, offsetof(tagWSMPART, DataOffset));
  p.DataSize = ReadI32(bytes, offsetof(tagWSMPART, DataSize));
  ReadBytes(bytes, offsetof(tagWSMPART, Unused1), p.Unused1);
  return p;
}

tagWSMTRACK tagWSMTRACK::Parse(std::span<const uint8_t, kSize> bytes) {
  tagWSMTRACK t;
  ReadBytes(bytes, offsetof(tagWSMTRACK, Unused0), t.Unused0);
  ReadBytes(bytes, offsetof(tagWSMTRACK, Label), t.Label);
  ReadBytes(bytes, offsetof(tagWSMTRACK, Name), t.Name);
  ReadBytes(bytes, offsetof(tagWSMTRACK, Unused1), t.Unused1);
  t.PartCount = ReadI32(bytes, offsetof(tagWSMTRACK, PartCount));
  // All eight slots are parsed whatever PartCount says. Part i starts at 200 + 28 * i, so part 7
  // covers bytes 396 to 423, the end of the record.
  for (std::size_t i = 0; i < t.Parts.size(); ++i) {
    const std::size_t at = offsetof(tagWSMTRACK, Parts) + i * tagWSMPART::kSize;
    t.Parts[i] = tagWSMPART::Parse(bytes.subspan(at).first<tagWSMPART::kSize>());
  }
  return t;
}

tagWSMENTRY tagWSMENTRY::Parse(std::span<const uint8_t, kSize> bytes) {
  tagWSMENTRY e;
  e.DataOffset = ReadI32(bytes, offsetof(tagWSMENTRY, DataOffset));
  e.DataSize = ReadI32(bytes, offsetof(tagWSMENTRY, DataSize));
  ReadBytes(bytes, offsetof(tagWSMENTRY, Unused), e.Unused);
  return e;
}

std::string_view FieldText(const std::array<char, 64>& field) {
  const std::size_t limit = field.size() - 1;
  // The search stops before the last byte, leaving room for CopyFieldText's terminator. The
  // returned view points into the field and lasts only as long as the record does.
  const auto* nul = static_cast<const char*>(std::memchr(field.data(), 0, limit));
  return {field.data(), nul ? static_cast<std::size_t>(nul - field.data()) : limit};
}

void CopyFieldText(const std::array<char, 64>& field, char* out) {
  const std::string_view text = FieldText(field);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

int UsedPartCount(const tagWSMTRACK& track) {
  // A count of 0 or -3 gives 1 and a count of 12 gives 8, so an index from 0 up to below the
  // result stays inside Parts.
  return std::clamp(track.PartCount, 1, tagWSMTRACK::kMaxParts);
}

int32_t WsmContainer::Load(const std::string& path) {
  platform::File file = platform::File::OpenRead(path);
  if (!file) return rk::kOpenFailed;
  std::array<uint8_t, tagWSMHEADER::kSize> raw{};
  // A file shorter than the header fails here, before a member changes, so the container loaded
  // earlier remains intact.
  if (platform::FileRead(file.get(), raw.data(), raw.size()) != static_cast<long>(raw.size()))
    return rk::kReadFailed;
  header_ = tagWSMHEADER::Parse(raw);
  track_count_ = std::max(header_.TrackCount, 0);
  // The old entries mean nothing to the new tracks: both tables are replaced or emptied.
  entries_.clear();
  if (!ReadTable(file, header_.TrackCount, tracks_)) return rk::kReadFailed;
  // The header gives no table positions, so this read must follow the complete track table.
  if (!ReadTable(file, header_.EntryCount, entries_)) return rk::kReadFailed;
  path_ = path;
  return rk::kOk;
}

const tagWSMTRACK* WsmContainer::Track(int32_t n) const {
  // The count comes from the header and can exceed the records held after a failed load, hence the
  // check against the table too. The pointer returned is valid until the next Load.
  if (n < 1 || n > track_count_ || static_cast<std::size_t>(n) > tracks_.size()) return nullptr;
  return &tracks_[static_cast<std::size_t>(n - 1)];
}

const tagWSMENTRY* WsmContainer::Entry(int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

std::optional<WsmStream> WsmContainer::FirstPartStream(const tagWSMTRACK& track) const {
  const tagWSMENTRY* entry = Entry(track.Parts[0].EntryIndex);
  if (!entry) return std::nullopt;
  return WsmStream{entry->DataOffset, entry->DataSize};
}

// Index 0 would give part 0's own offset fields, not the entry it names, so that part belongs to
// FirstPartStream. The clamp only keeps the array access in range.
WsmStream WsmContainer::LaterPartStream(const tagWSMTRACK& track, int index) {
  const tagWSMPART& part =
      track.Parts[static_cast<std::size_t>(std::clamp(index, 0, tagWSMTRACK::kMaxParts - 1))];
  return WsmStream{part.DataOffset, part.DataSize};
}
