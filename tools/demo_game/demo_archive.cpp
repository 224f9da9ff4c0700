#include "tools/demo_game/demo_archive.h"

#include "platform/text_encoding.h"

namespace demo {

void DemoArchive::Add(std::string_view folder, std::string_view name, std::string bytes) {
  std::string folded(folder);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  int number = -1;
  for (const auto& [known, n] : folders_)
    if (known == folded) number = n;
  if (number < 0) {
    number = writer_.AddFolder(std::string(folder));
    folders_.emplace_back(folded, number);
  }
  // Kept apart from the folder: a Shift-JIS trail byte may be 0x5C.
  writer_.AddFile(number, platform::Utf8ToSjis(name), std::move(bytes));
}

}  // namespace demo
