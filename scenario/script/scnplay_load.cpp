// Loading scenario entries into the script buffer, the per-game reset and starting a
// scenario.
#include <algorithm>
#include <cstdint>

#include "graphics/archive/arcload.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

// Holds one scenario entry at a time in scriptBuffer and readies the player to run it. LoadEntry
// replaces the entry and puts pc at its start, so a caller resuming elsewhere sets pc afterwards,
// as ReturnFromCall and ApplySaveImage do. Script reads only up to scriptEnd, since the buffer can
// be longer than the entry. ResetAndStart clears the play state before StartScenario loads and
// sets running.
TScnRecordReader TScnPlay::Script() const {
  std::size_t end = std::min<std::size_t>(scriptEnd, scriptBuffer.size());
  return TScnRecordReader(std::span<const uint8_t>(scriptBuffer.data(), end));
}

bool TScnPlay::LoadEntry(const std::string& file, bool mark_read) {
  // Charged even when the entry is missing, and stopped at 0 because the unsigned budget would
  // wrap; a script hopping between entries thus still runs out.
  recordBudget -= std::min(recordBudget, kRecordsPerEntryLoad);
  if (!scenarioArchive || !scenarioArchive->Open(file)) return false;
  TArcLoad& archive = *scenarioArchive;
  if (mark_read) MarkScenarioRead(file, archive.FileIndex);
  const uint32_t size = scn::ReadableEntryBytes(archive);
  // The 2 extra bytes hold the closing FF 00: a 100-byte entry needs 102. The buffer grows but
  // never shrinks.
  if (static_cast<int64_t>(scriptCapacity) < int64_t{size} + 2) {
    scriptCapacity = static_cast<int32_t>(size + 2);
    scriptBuffer = platform::UnsetBytes(static_cast<std::size_t>(scriptCapacity));
  }
  int got = archive.Read(scriptBuffer.data(), size);
  archive.Close();
  uint32_t length = got > 0 ? static_cast<uint32_t>(got) : 0;
  scriptBuffer[length] = 0xFF;
  scriptBuffer[length + 1] = 0x00;
  scriptEnd = length;
  scriptStart = 0;
  pc = 0;
  walk = TScnWalk::None;  // it walked the entry this one replaced
  return true;
}

void TScnPlay::ResetForNewGame() {
  paused = true;
  windowHidden = textRead = skipMode = autoMode = windowImageShown = backlogMode = false;
  disableUnseenItems = disableUnreadItems = false;
  DropClick();
  ClearBacklog();
  bgmTrack = 0;
  FreeScriptMbfs();
  textColour = 15;
  ignoreNextClick = false;
  lastLines.clear();
  ForgetVoice();
  menuValue = 0;
  OnWindowMenuShow.Fire(false);
  scnState = tagSCNSTATE{};
  currentWindow = nullptr;  // it pointed into the block just zeroed
  OnButtonHover.Clear();
  OnButtonClick.Clear();
  hostOption = true;
  ClearLinks();
  currentLayout = nullptr;
  chapterTitle.clear();
  ClearScreen();
  ClearCallStack();
  LoadCursors();
  OpenWindow(nullptr);
}

void TScnPlay::StartScenario(const std::string& file) {
  textRead = skipMode = backlogMode = false;
  currentFile = file;
  countdown = 0;
  // When the entry does not open, playState, the pause and running stay as they were.
  if (!LoadEntry(file, true)) return;
  ResetButtons();
  playState = psRunScript;
  SetPaused(false);
  running = true;
}

void TScnPlay::ResetAndStart(const std::string& file) {
  ResetForNewGame();
  StartScenario(file);
}
