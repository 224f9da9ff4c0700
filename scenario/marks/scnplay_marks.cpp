// Seen marks of event pictures, read marks of scenarios, and the script-menu items they
// disable.
#include "graphics/archive/arcload.h"
#include "graphics/menu/menuman.h"
#include "platform/sjis_case.h"
#include "platform/text_encoding.h"
#include "scenario/core/scnplay.h"
#include "scenario/marks/seen_mark.h"

namespace {

// Slots from 512 up are not recorded, so an "EV2\" picture is marked only while its index is below
// 256.
constexpr int kCgSlotsWritten = 512;

// The slot base of a CG's folder, compared exactly: "EV\" 0, "EV2\" 256; -1 any other.
int CgFolderBase(std::string_view name) {
  // The folder part keeps its backslash, which is why the literals below end in one.
  const std::string_view folder = name.substr(0, platform::AfterLastDelimiter(name, "\\"));
  if (folder == "EV\\") return 0;
  if (folder == "EV2\\") return 256;
  return -1;
}

}  // namespace

// An index of -1 asks for a lookup by name, which is done only in archive mode; LoadLayerCG passes
// the index of the entry it has just opened.
void TScnPlay::MarkCGSeen(std::string_view name, int index) {
  if (index == -1) {
    if (!cgArchive || !cgArchive->ArchiveMode) return;
    index = cgArchive->IndexOf(name);
    if (index < 0) return;
    // A successful IndexOf leaves the entry open, so each hit here must be paired with a Close.
    cgArchive->Close();
  }
  const int base = CgFolderBase(name);
  if (base < 0 || index < 0) return;
  // For example, index 5 in "EV2\" lands in slot 261.
  const int slot = index + base;
  if (slot < kCgSlotsWritten)
    sysData.cgSeen[slot] = scn::SeenMark(platform::SjisUpperCase(name), index);
}

// The mark is rebuilt from the upper-cased name and the archive index, not the slot, exactly as
// MarkCGSeen does; changing one side alone would make stored marks stop matching.
bool TScnPlay::IsCGSeen(std::string_view name) {
  const int base = CgFolderBase(name);
  if (base < 0 || !cgArchive) return false;
  const int index = cgArchive->IndexOf(name);
  if (index < 0) return false;
  cgArchive->Close();
  const int slot = index + base;
  if (slot >= tagSCNSYSDATA::kCgSlots) return false;
  return sysData.cgSeen[slot] == scn::SeenMark(platform::SjisUpperCase(name), index);
}

void TScnPlay::MarkScenarioRead(std::string_view name, int index) {
  if (index < 0 || index >= tagSCNSYSDATA::kScenarioSlots) return;
  sysData.scenarioRead[index] = scn::SeenMark(name, index);
}

// The name is summed as given, without upper-casing, so its letter case must match the one used
// when marking.
bool TScnPlay::IsScenarioRead(std::string_view name) {
  const int index = FindScenarioIndex(name);
  if (index < 0 || index >= tagSCNSYSDATA::kScenarioSlots) return false;
  return sysData.scenarioRead[index] == scn::SeenMark(name, index);
}

int TScnPlay::FindScenarioIndex(std::string_view name) {
  if (!scenarioArchive) return -1;
  const int index = scenarioArchive->IndexOf(name);
  if (index >= 0) scenarioArchive->Close();
  return index;
}

// Item names serve as picture names, so an item outside the two folders is disabled too. Nothing
// here enables an item again.
void TScnPlay::DisableUnseenCGItems() {
  if (!scriptMenu) return;
  for (int i = 0; i < scriptMenu->GetItemCount(); ++i)
    if (!IsCGSeen(scriptMenu->GetItemName(i))) scriptMenu->SetItemEnabled(i, false);
}

void TScnPlay::DisableUnreadItems() {
  if (!scriptMenu) return;
  for (int i = 0; i < scriptMenu->GetItemCount(); ++i)
    if (!IsScenarioRead(scriptMenu->GetItemName(i))) scriptMenu->SetItemEnabled(i, false);
}
