#include "platform/game_strings.h"

#include <map>
#include <mutex>

#include "platform/text_encoding.h"

namespace platform::texts {

const std::string& Sjis(const char* utf8) {
  static std::mutex lock;
  static std::map<std::string, std::string, std::less<>> cache;
  std::lock_guard guard(lock);
  auto it = cache.find(std::string_view(utf8));
  if (it == cache.end()) it = cache.emplace(utf8, Utf8ToSjis(utf8)).first;
  return it->second;  // std::map nodes never move, so the reference stays valid
}

}  // namespace platform::texts
