// Builds "ARCG" archives in memory: a 32-byte header, the entries' data, then the directory
// (folder records, then each folder's file table).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/le_write.h"

namespace testkit {

class ArcgWriter {
 public:
  // Appends a folder record (names may repeat) and returns its number.
  int AddFolder(std::string name);
  // Adds a file to a folder by number.
  void AddFile(int folder, std::string name, std::string data);
  // Adds "FOLDER\NAME" (or "NAME" to the top folder) to the first folder of that name,
  // splitting on the last byte 0x5C (use AddFile for names with double-byte characters),
  // creating the folder when needed.
  void Add(std::string_view path, std::string data);

  // Puts bytes of filler between each record's name and its numbers: a reader must take the
  // numbers at the record's length byte L, not right after the name.
  void PadRecords(std::size_t bytes) { pad_ = bytes; }

  std::string Build() const;

  // Where things landed in the last Build(), for tests that damage an archive.
  struct Layout {
    uint32_t directory_offset = 0;
    uint32_t directory_size = 0;
    std::vector<uint32_t> file_table_offsets;  // per folder, absolute
  };
  const Layout& layout() const { return layout_; }

 private:
  struct Entry {
    std::string name;
    std::string data;
  };
  struct Folder {
    std::string name;
    std::vector<Entry> files;
  };
  std::vector<Folder> folders_;
  std::size_t pad_ = 0;
  mutable Layout layout_;
};

}  // namespace testkit
