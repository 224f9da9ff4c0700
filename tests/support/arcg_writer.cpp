/*
 * Collects folders and files in memory and lays them out as one archive string. Build writes the
 * data first and notes each entry's offset, then writes a directory that refers back to those
 * offsets, and last fills in the header fields that depend on the directory's place and size.
 */
#include "tests/support/arcg_writer.h"
#include "tests/support/le_write.h"

namespace testkit {

int ArcgWriter::AddFolder(std::string name) {
  folders_.push_back({std::move(name), {}});
  return static_cast<int>(folders_.size()) - 1;
}

// The number must come from AddFolder; at() throws std::out_of_range for any other.
void ArcgWriter::AddFile(int folder, std::string name, std::string data) {
  folders_.at(static_cast<std::size_t>(folder)).files.push_back({std::move(name), std::move(data)});
}

// "A\B\C.TXT" goes to folder "A\B" as "C.TXT". Folders are compared byte for byte, so case
// matters.
void ArcgWriter::Add(std::string_view path, std::string data) {
  std::size_t cut = path.rfind('\\');
  std::string folder = cut == std::string_view::npos ? "" : std::string(path.substr(0, cut));
  std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (folders_[i].name == folder) {
      AddFile(static_cast<int>(i), std::move(name), std::move(data));
      return;
    }
  }
  AddFile(AddFolder(folder), std::move(name), std::move(data));
}

std::string ArcgWriter::Build() const {
  std::string out(32, '\0');
  out.replace(0, 4, "ARCG");
  PutLe32(out, 4, 0x10000);

  // Entry data first, remembering where each landed.
  std::vector<std::vector<uint32_t>> offsets;
  for (const Folder& f : folders_) {
    offsets.emplace_back();
    for (const Entry& e : f.files) {
      offsets.back().push_back(static_cast<uint32_t>(out.size()));
      out += e.data;
    }
  }

  // L counts the length byte, the name with its NUL and the filler; the numbers follow.
  const auto numbers_at = [&](const std::string& name) { return 1 + name.size() + 1 + pad_; };
  // Two 32-bit numbers end every record: "AB" without filler has them at byte 4 and takes 12
  // bytes.
  const auto record_size = [&](const std::string& name) { return numbers_at(name) + 8; };
  const auto put_name = [&](std::string& dir, const std::string& name) {
    // The length is a single byte, so name and filler together may not exceed 253 bytes.
    dir += static_cast<char>(numbers_at(name));
    dir += name;
    dir += '\0';
    dir.append(pad_, '\xA5');
  };
  const uint32_t dir_offset = static_cast<uint32_t>(out.size());
  uint32_t folders_size = 0;
  // Folder records hold absolute table offsets, so their total size must be known before the first
  // is written. Folders "A" and "B" without filler take 11 bytes each, which puts the first file
  // table at dir_offset + 22.
  for (const Folder& f : folders_) folders_size += static_cast<uint32_t>(record_size(f.name));

  layout_ = {};
  layout_.directory_offset = dir_offset;
  std::string dir;
  uint32_t table = dir_offset + folders_size;
  for (const Folder& f : folders_) {
    layout_.file_table_offsets.push_back(table);
    put_name(dir, f.name);
    AppendLe32(dir, table);
    AppendLe32(dir, static_cast<uint32_t>(f.files.size()));
    for (const Entry& e : f.files) table += static_cast<uint32_t>(record_size(e.name));
  }
  // The file tables must follow in the same folder order in which the loop above summed their
  // sizes, or the stored offsets miss them.
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    for (std::size_t j = 0; j < folders_[i].files.size(); ++j) {
      const Entry& e = folders_[i].files[j];
      put_name(dir, e.name);
      AppendLe32(dir, offsets[i][j]);
      AppendLe32(dir, static_cast<uint32_t>(e.data.size()));
    }
  }
  layout_.directory_size = static_cast<uint32_t>(dir.size());
  PutLe32(out, 8, dir_offset);
  PutLe32(out, 12, static_cast<uint32_t>(dir.size()));
  // The folder count is stored as 16 bits, low byte first.
  out[16] = static_cast<char>(folders_.size());
  out[17] = static_cast<char>(folders_.size() >> 8);
  out += dir;
  return out;
}

}  // namespace testkit
