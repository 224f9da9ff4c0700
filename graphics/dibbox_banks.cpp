// The engine's list of image banks (those the scenario loads by name).
#include <algorithm>

#include "graphics/dibbox.h"
#include "graphics/mbf.h"
#include "platform/text_encoding.h"

namespace {

// The part of a game path after its last '\', '/' or ':' (never a trail byte).
std::string_view FileNamePart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (platform::IsSjisLead(c) && i + 1 < path.size()) {
      ++i;
    } else if (c == '\\' || c == '/' || c == ':') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

}  // namespace

TMBF* TDIBBox::LoadMBF(const std::string& path, platform::FileHandle handle,
                       std::string_view file_name) {
  Owned<TMBF> bank = MakeOwned<TMBF>();
  bank->Load(path, handle);
  bank->Name = std::string(FileNamePart(file_name));
  Banks.push_back(std::move(bank));
  return Banks.back().get();
}

TMBF* TDIBBox::FindMBF(std::string_view name) const {
  auto it = std::find_if(Banks.begin(), Banks.end(),
                         [&](const Owned<TMBF>& bank) { return bank->Name == name; });
  return it == Banks.end() ? nullptr : it->get();
}

void TDIBBox::DeleteMBF(TMBF* bank) {
  auto it = std::find_if(Banks.begin(), Banks.end(),
                         [bank](const Owned<TMBF>& b) { return b.get() == bank; });
  if (it != Banks.end()) Banks.erase(it);
}
