// The save slots the main window writes itself: the quick save (36) and the automatic saves
// (37-40, the first missing one, else the oldest by the file's DOS date stamp).
#include "app/screens/save_slot.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_texts.h"
#include "platform/file_io.h"
#include "platform/game_path.h"
#include "platform/message_sink.h"
#include "scenario/core/scnplay.h"

namespace {

using save_slot::kFirstAutoSlot;
using save_slot::kLastAutoSlot;
using save_slot::kQuickSaveSlot;

// The file's last write as a DOS stamp (date high, time low, so that it orders by time);
// 0, the oldest, when it cannot be read.
uint32_t FileAge(const std::filesystem::path& path) {
  const platform::File file = platform::File::OpenRead(path);
  return file ? platform::FileDosStamp(file.get()) : 0;
}

}  // namespace

std::filesystem::path TMainForm::SaveFilePath(int slot) const {
  const std::string name = "VX3_" + std::to_string(slot) + ".Sav";
  return platform::ResolveGamePath(SaveFolder, name).value_or(SaveFolder / name);
}

bool TMainForm::QuickSaveExists() const {
  return platform::FileExists(SaveFilePath(kQuickSaveSlot));
}

int TMainForm::AutoSaveSlot() const {
  int oldest = kFirstAutoSlot;
  uint32_t oldest_age = 0;
  for (int slot = kFirstAutoSlot; slot <= kLastAutoSlot; ++slot) {
    const std::filesystem::path path = SaveFilePath(slot);
    if (!platform::FileExists(path)) return slot;
    // Stamps have two-second steps; on a tie the lower slot stays.
    const uint32_t age = FileAge(path);
    if (slot == kFirstAutoSlot || age < oldest_age) {
      oldest = slot;
      oldest_age = age;
    }
  }
  return oldest;
}

bool TMainForm::SaveToSlot(int slot) {
  // The player writes through a temporary file: a failed write leaves the old save whole.
  if (player_->SaveToFile(SaveFilePath(slot))) return true;
  platform::ShowMessage(shell::texts::SaveNotWritten());
  return false;
}
