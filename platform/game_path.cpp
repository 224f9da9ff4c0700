#include "platform/game_path.h"

#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace platform {
namespace {

// Splits on '\' and '/', walking Shift-JIS characters so that a trail byte of 0x5C is
// never taken for a separator.
std::vector<std::string> SplitGamePath(std::string_view path) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (IsSjisLead(c) && i + 1 < path.size()) {
      parts.back() += path[i];
      parts.back() += path[++i];
    } else if (c == '\\' || c == '/') {
      parts.emplace_back();
    } else {
      parts.back() += path[i];
    }
  }
  return parts;
}

}  // namespace

std::optional<std::string> FindEntryFolded(const std::filesystem::path& folder,
                                           std::string_view utf8_name) {
  std::error_code ec;
  if (std::filesystem::exists(folder / std::string(utf8_name), ec)) return std::string(utf8_name);
  std::optional<std::string> found;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (EqualsAsciiFolded(name, utf8_name)) {
      // Directory order is arbitrary; take the smallest name so the choice is stable.
      if (!found || name < *found) found = name;
    }
  }
  return found;
}

std::optional<std::filesystem::path> ResolveGamePath(const std::filesystem::path& base,
                                                     std::string_view game_path) {
  if (game_path.empty()) return std::nullopt;
  if (game_path.front() == '\\' || game_path.front() == '/') return std::nullopt;
  if (game_path.size() >= 2 && game_path[1] == ':') return std::nullopt;  // "C:..."
  std::filesystem::path out = base;
  bool exists = true;  // once a component is missing, the rest cannot exist either
  for (const std::string& part : SplitGamePath(game_path)) {
    if (part.empty()) continue;
    if (part == "." || part == "..") return std::nullopt;
    std::string utf8 = SjisToUtf8(part);
    if (utf8.find('/') != std::string::npos) return std::nullopt;
    if (exists) {
      if (auto found = FindEntryFolded(out, utf8)) {
        out /= *found;
        continue;
      }
      exists = false;
    }
    out /= utf8;
  }
  return out;
}

}  // namespace platform
