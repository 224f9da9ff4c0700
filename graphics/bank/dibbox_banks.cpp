// The engine's list of image banks (those the scenario loads by name).
#include <algorithm>

#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "platform/text_encoding.h"

// Load closes the handle and its outcome is not reported here, so the bank joins the list,
// possibly empty, even when reading fails.
TMBF* TDIBBox::LoadMBF(const std::string& path, platform::FileHandle handle,
                       std::string_view file_name, uint32_t entry_size) {
  Owned<TMBF> bank = MakeOwned<TMBF>();
  bank->Load(path, handle, entry_size);
  // The key drops any folder part: "x\y.z" is stored as "y.z".
  bank->Name = std::string(file_name.substr(platform::AfterLastDelimiter(file_name, "\\/:")));
  Banks.push_back(std::move(bank));
  return Banks.back().get();
}

// The match is exact, case included; among equal names the one loaded first wins.
TMBF* TDIBBox::FindMBF(std::string_view name) const {
  auto it = std::find_if(Banks.begin(), Banks.end(),
                         [&](const Owned<TMBF>& bank) { return bank->Name == name; });
  return it == Banks.end() ? nullptr : it->get();
}

// Compares addresses, not names; a pointer that is not in the list changes nothing.
void TDIBBox::DeleteMBF(TMBF* bank) {
  auto it = std::find_if(Banks.begin(), Banks.end(),
                         [bank](const Owned<TMBF>& b) { return b.get() == bank; });
  if (it != Banks.end()) Banks.erase(it);
}
