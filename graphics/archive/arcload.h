// Reader of one "ARCG" archive: a directory of folders and files read into memory once;
// each lookup reopens the archive and leaves a handle positioned at the entry's first byte.
//
// Handle protocol: after a successful Open or IndexOf the caller either reads up to
// EntrySize bytes and calls Close, or hands Handle to a loader and then calls Close (the
// loader left it open) or Detach (the loader closed it). A lookup in archive mode does not
// close the previous handle, so every successful lookup is closed or detached first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

class TArcLoad {
 public:
  static constexpr std::size_t kHeaderSize = 32;
  static constexpr uint32_t kVersion = 0x10000;
  // A folder or file part must fit a 128-byte buffer with its terminator.
  static constexpr std::size_t kMaxPartLength = 127;

  // Archive mode: the archive file's host path. Loose-file mode: the full path found last.
  std::string Path;
  bool ArchiveMode = true;
  // Loose-file mode: host folders tried in order after the name itself.
  std::vector<std::string> SearchFolders;
  platform::FileHandle Handle = platform::kNoFile;
  uint32_t EntrySize = 0;
  uint32_t EntryOffset = 0;
  std::array<uint8_t, kHeaderSize> Header{};
  // A copy of the directory; empty, with HasDirectory false, until an archive was opened.
  std::vector<uint8_t> Directory;
  bool HasDirectory = false;
  // The name asked at the last lookup (Shift-JIS).
  std::string LastName;
  // Index of the entry found last within its folder's file table, from 0.
  int FileIndex = 0;
  // Last-write time of the archive file: DOS date << 16 | DOS time, local time.
  uint32_t ArchiveDate = 0;

  TArcLoad() = default;
  // Does not close an open entry handle; owners close or detach it first.
  ~TArcLoad() = default;
  TArcLoad(const TArcLoad&) = delete;
  TArcLoad& operator=(const TArcLoad&) = delete;

  // Reads the header and the directory of the archive at path (a host path). False when the
  // file is missing, unreadable, not an archive, or its directory lies outside the file. A
  // missing file leaves the reader as it was; any other failure leaves it without a
  // directory, so that its lookups answer "not found".
  bool OpenArchive(const std::string& path);

  // Looks name up and reports a failure to the player.
  bool Open(std::string_view name) { return Locate(name, true); }
  // Looks name up silently; FileIndex on success (the handle is then open), else -1.
  int IndexOf(std::string_view name) { return Locate(name, false) ? FileIndex : -1; }
  bool Locate(std::string_view name, bool show_message);

  // Reads count bytes at the handle's position; 0 without an open handle. Does not stop at
  // the entry's end: callers pass EntrySize or less.
  int Read(void* buffer, std::size_t count);
  void Close();
  // Forgets the handle without closing it, after a loader closed it itself.
  void Detach();

 private:
  bool LocateInArchive(std::string_view name, bool show_message);
  bool LocateLoose(std::string_view name);
  void Report(std::string_view sjis_prefix, std::string_view name) const;
};
