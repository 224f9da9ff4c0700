// The scenario's name tables: "FlgTbl" ([length][i8 flag index][name NUL]) and "RegTbl"
// ([length][i16 register index][name NUL]), a length byte 0 closing each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testkit {

class NameTableWriter {
 public:
  // index_bytes: 1 for "FlgTbl", 2 for "RegTbl".
  explicit NameTableWriter(int index_bytes) : index_bytes_(index_bytes) {}
  static NameTableWriter Flags() { return NameTableWriter(1); }
  static NameTableWriter Registers() { return NameTableWriter(2); }

  NameTableWriter& Add(std::string_view name, int16_t index);
  // A record with a length byte of the caller's choosing, for damaged tables.
  NameTableWriter& AddRaw(int8_t length, std::string_view rest);
  // The records and the closing 0 (unless a test wants an open table).
  std::string Build(bool closed = true) const;

 private:
  int index_bytes_;
  std::string records_;
};

}  // namespace testkit
