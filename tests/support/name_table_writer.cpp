/*
 * Collects name records in one byte string, each led by its length, and closes the table on Build.
 */
#include "tests/support/name_table_writer.h"

#include "tests/support/le_write.h"

namespace testkit {

NameTableWriter& NameTableWriter::Add(std::string_view name, int16_t index) {
  std::string body;
  if (index_bytes_ == 1)
    body += static_cast<char>(static_cast<int8_t>(index));
  else
    AppendLe16(body, static_cast<uint16_t>(index));
  body += name;
  body += '\0';
  // The length counts its own byte: SYS.WINCOLOR with a two-byte index gives 2 + 12 + 1 + 1 = 16.
  records_ += static_cast<char>(body.size() + 1);
  records_ += body;
  return *this;
}

NameTableWriter& NameTableWriter::AddRaw(int8_t length, std::string_view rest) {
  records_ += static_cast<char>(length);
  records_ += rest;
  return *this;
}

std::string NameTableWriter::Build(bool closed) const {
  return closed ? records_ + '\0' : records_;
}

}  // namespace testkit
