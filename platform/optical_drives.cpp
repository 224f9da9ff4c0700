/*
 * Finds mounted optical discs in the kernel's mount table. MountPoints reads the whole text;
 * ParseOpticalMounts cuts it into lines and fields, keeps the iso9660 and udf entries and returns
 * their mount points sorted, without duplicates.
 */
#include "platform/optical_drives.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace platform {
namespace {

// The kernel writes space, tab, newline and backslash in a mount point as three octal digits.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        // For example, \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space.
        out +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        // Stops on the last digit; the loop's own step moves past it.
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// The fields are views into line, valid only while its text lives. A run of blanks counts as one
// separator.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace

std::vector<std::filesystem::path> ParseOpticalMounts(std::string_view mount_table) {
  std::vector<std::filesystem::path> out;
  while (!mount_table.empty()) {
    std::size_t eol = mount_table.find('\n');
    std::string_view line = mount_table.substr(0, eol);
    mount_table = eol == std::string_view::npos ? std::string_view() : mount_table.substr(eol + 1);
    std::vector<std::string_view> f = Fields(line);
    if (f.size() < 3 || (f[2] != "iso9660" && f[2] != "udf")) continue;
    // Decoded only after the split, since a decoded space would cut the mount point in two.
    out.emplace_back(Unescape(f[1]));
  }
  std::sort(out.begin(), out.end());
  // std::unique drops only neighbouring equals, so the sort must come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::filesystem::path> SystemOpticalDrives::MountPoints() const {
  // The kernel reports the table's size as 0, so it is read to its end, not by its size.
  std::ifstream in("/proc/self/mounts", std::ios::binary);
  if (!in) return {};
  std::ostringstream table;
  table << in.rdbuf();
  return ParseOpticalMounts(table.str());
}

}  // namespace platform
