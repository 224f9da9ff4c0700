// Image banks that the script loads and frees by entry name. They are listed in the engine
// under their file name without extension, and remembered so that the end of the script or
// a new game frees them.
#include <algorithm>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "platform/text_encoding.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

namespace {

// The name the engine lists a bank under: the file name without folders and extension.
std::string BankName(std::string_view file) {
  file.remove_prefix(platform::AfterLastDelimiter(file, "\\/:"));
  const std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace

void TScnPlay::LoadScriptBank(std::string_view file) {
  const std::string name = BankName(file);
  if (box.FindMBF(name) || !graphicsArchive) return;
  TArcLoad& archive = *graphicsArchive;
  if (archive.IndexOf(file) < 0) return;  // a missing bank is skipped without a message
  box.LoadMBF(archive.Path, archive.Handle, name, scn::ReadableEntryBytes(archive));
  archive.Detach();  // the bank's reader closed the handle
  mbfNames.push_back(name);
}

void TScnPlay::FreeScriptBank(std::string_view file) {
  // Only a bank the script loaded: the banks of the host and the player stay in use.
  const std::string name = BankName(file);
  const auto it = std::find(mbfNames.begin(), mbfNames.end(), name);
  if (it == mbfNames.end()) return;
  mbfNames.erase(it);
  if (TMBF* bank = box.FindMBF(name)) box.DeleteMBF(bank);
}
