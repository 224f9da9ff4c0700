/*
 * Lays out an image bank in memory: header, name table, then the picture records. WriteMbf builds
 * the table first with AppendNameRecord, because its size decides where the records start, and
 * fills in the total size last, once everything is appended.
 */
#include "tests/support/mbf_writer.h"

#include <algorithm>

#include "tests/support/bmp_writer.h"
#include "tests/support/le_write.h"

namespace testkit {
namespace {

void AppendNameRecord(std::string& out, const std::string& name, std::optional<int> length) {
  // The 3 covers the length byte, the zero byte after it and the closing NUL: "base" takes 7
  // bytes.
  const int natural = static_cast<int>(name.size()) + 3;
  std::string record(static_cast<std::size_t>(std::max(natural, length.value_or(natural))), '\0');
  record[0] = static_cast<char>(length.value_or(natural));
  record.replace(2, name.size(), name);
  out += record;
}

}  // namespace

std::string WriteMbf(const MbfBank& bank) {
  std::string table;
  if (bank.base) AppendNameRecord(table, bank.base_name, std::nullopt);
  for (const MbfImage& image : bank.images) AppendNameRecord(table, image.name, image.name_length);

  std::string out(kMbfNameTableAt, '\0');
  out.replace(0, 4, "MBF0");
  PutLe32(out, kMbfCountAt,
          static_cast<uint32_t>(bank.count.value_or(static_cast<int32_t>(bank.images.size()))));
  PutLe32(out, kMbfRecordsAt, static_cast<uint32_t>(kMbfNameTableAt + table.size()));
  PutLe32(out, kMbfFlagsAt, bank.base ? 1u : 0u);
  out += table;
  // The base comes first both here and in the name table, but the default count leaves it out.
  if (bank.base) out += *bank.base;
  for (const MbfImage& image : bank.images) out += image.record;
  PutLe32(out, kMbfTotalSizeAt, bank.total_size.value_or(static_cast<uint32_t>(out.size())));
  return out;
}

}  // namespace testkit
