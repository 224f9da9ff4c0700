#include "graphics/archive/arcload.h"

#include <cstring>
#include <optional>

#include "platform/game_path.h"
#include "platform/game_strings.h"
#include "platform/le_bytes.h"
#include "platform/message_sink.h"
#include "platform/text_encoding.h"

namespace {

// One directory record: a length byte L, a NUL-terminated name, and two numbers at L.
struct DirRecord {
  std::string_view name;
  uint32_t first;   // folder: file-table offset; file: entry offset
  uint32_t second;  // folder: file count; file: entry size
  std::size_t next;
};

// Reads the record at pos, or nothing when any part of it lies outside the directory.
std::optional<DirRecord> ReadRecord(const std::vector<uint8_t>& dir, std::size_t pos) {
  if (pos >= dir.size()) return std::nullopt;
  std::size_t len = dir[pos];
  const auto* begin = reinterpret_cast<const char*>(dir.data()) + pos + 1;
  std::size_t room = dir.size() - pos - 1;
  const void* nul = std::memchr(begin, 0, room);
  if (!nul) return std::nullopt;
  if (len > dir.size() - pos || dir.size() - pos - len < 8) return std::nullopt;
  DirRecord r;
  r.name = std::string_view(begin, static_cast<std::size_t>(static_cast<const char*>(nul) - begin));
  r.first = LeU32(&dir[pos + len]);
  r.second = LeU32(&dir[pos + len + 4]);
  r.next = pos + len + 8;
  return r;
}

// Splits on the last '\' or ':' that is not the trail byte of a double-byte character.
void SplitName(std::string_view name, std::string_view& folder, std::string_view& file) {
  const std::size_t cut = platform::AfterLastDelimiter(name, "\\:");
  folder = cut == 0 ? std::string_view() : name.substr(0, cut - 1);
  file = name.substr(cut);
}

// Walks count records from pos and returns the first whose name matches, with its index.
std::optional<DirRecord> FindRecord(const std::vector<uint8_t>& dir, std::size_t pos,
                                    uint32_t count, std::string_view name, int& index) {
  index = 0;
  for (uint32_t i = 0; i < count; ++i, ++index) {
    auto rec = ReadRecord(dir, pos);
    if (!rec) break;
    if (platform::EqualsAsciiFolded(rec->name, name)) return rec;
    pos = rec->next;
  }
  return std::nullopt;
}

}  // namespace

bool TArcLoad::OpenArchive(const std::string& path) {
  if (!platform::FileExists(path)) return false;
  // The reader now names this file. Until its header and directory have been read whole the
  // reader holds no directory, so that a failed open answers "not found" and never serves
  // the previous archive's offsets from the new file.
  Path = path;
  ArchiveMode = true;
  Header.fill(0);
  Directory.clear();
  HasDirectory = false;
  platform::File file = platform::File::OpenRead(path);  // closed again on every way out
  if (!file.is_open()) return false;
  ArchiveDate = platform::FileDosStamp(file.get());

  std::array<uint8_t, kHeaderSize> header{};
  long got = platform::FileRead(file.get(), header.data(), header.size());
  if (got != static_cast<long>(header.size()) || std::memcmp(header.data(), "ARCG", 4) != 0 ||
      LeU32(&header[4]) != kVersion)
    return false;

  uint32_t dir_offset = LeU32(&header[8]);
  uint32_t dir_size = LeU32(&header[12]);
  int64_t file_size = platform::FileSize(file.get());
  if (file_size < 0 ||
      static_cast<uint64_t>(dir_offset) + dir_size > static_cast<uint64_t>(file_size))
    return false;
  std::vector<uint8_t> dir(dir_size);
  if (platform::FileSeek(file.get(), dir_offset) != dir_offset ||
      platform::FileRead(file.get(), dir.data(), dir.size()) != static_cast<long>(dir.size()))
    return false;
  Header = header;
  Directory = std::move(dir);
  HasDirectory = true;
  return true;
}

bool TArcLoad::Locate(std::string_view name, bool show_message) {
  return ArchiveMode ? LocateInArchive(name, show_message) : LocateLoose(name);
}

bool TArcLoad::LocateInArchive(std::string_view name, bool show_message) {
  LastName = std::string(name);
  std::string_view folder_part, file_part;
  SplitName(name, folder_part, file_part);

  auto not_found = [&] {
    if (show_message) Report(platform::texts::FileNotFound(), name);
    return false;
  };
  if (!HasDirectory || folder_part.size() > kMaxPartLength || file_part.size() > kMaxPartLength)
    return not_found();

  const uint32_t dir_offset = LeU32(&Header[8]);
  const unsigned folder_count =
      static_cast<unsigned>(Header[16]) | static_cast<unsigned>(Header[17]) << 8;

  // Only the first folder of a name is searched.
  int index = 0;
  auto folder = FindRecord(Directory, 0, folder_count, folder_part, index);
  if (!folder || folder->first < dir_offset) return not_found();
  auto entry = FindRecord(Directory, folder->first - dir_offset, folder->second, file_part, index);
  if (!entry) return not_found();

  FileIndex = index;
  EntryOffset = entry->first;
  EntrySize = entry->second;
  Handle = platform::FileOpenRead(Path);
  if (Handle == platform::kNoFile) {
    if (show_message) Report(platform::texts::FileCannotOpen(), name);
    return false;
  }
  platform::FileSeek(Handle, EntryOffset);
  return true;
}

bool TArcLoad::LocateLoose(std::string_view name) {
  LastName = std::string(name);
  Close();
  // Names come from game data: they resolve inside the working folder or a search folder
  // and never escape it.
  auto try_open = [&](const std::string& folder) {
    auto resolved = platform::ResolveGamePath(folder.empty() ? "." : folder, name);
    if (!resolved) return false;
    Handle = platform::FileOpenRead(*resolved);
    if (Handle == platform::kNoFile) return false;
    Path = folder.empty() ? std::string(name) : resolved->string();
    return true;
  };
  if (try_open("")) return true;
  for (const std::string& folder : SearchFolders)
    if (try_open(folder)) return true;
  return false;
}

int TArcLoad::Read(void* buffer, std::size_t count) {
  if (Handle == platform::kNoFile) return 0;
  long n = platform::FileRead(Handle, buffer, count);
  return n < 0 ? 0 : static_cast<int>(n);
}

void TArcLoad::Close() {
  if (Handle != platform::kNoFile) platform::FileClose(Handle);
  Handle = platform::kNoFile;
}

void TArcLoad::Detach() {
  EntrySize = 0;
  EntryOffset = 0;
  Handle = platform::kNoFile;
}

void TArcLoad::Report(std::string_view sjis_prefix, std::string_view name) const {
  std::string text(sjis_prefix);
  text += name;
  platform::ShowMessage(text);
}
