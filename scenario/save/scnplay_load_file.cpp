// Loading a save file: the whole file is read and checked first; only a file that passes
// resets the player and is applied, in the order the screen is rebuilt.
#include <algorithm>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "platform/file_io.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"
#include "scenario/save/save_image.h"

namespace {

// A play state that lasted a moment (a transition, a scroll, a reveal, a frame animation,
// a screen effect) has none of its data in the image; it and unknown values go on with the
// script.
TScnPlayState RestoredState(int32_t value) {
  switch (value) {
    case psIdle:
    case psRunScript:
    case psTyping:
    case psCountdown:
    case psAnimationWait:
    case psChoiceWait:
    case psClickWait:
    case psPageWait:
    case psTimerWait:
    case psHostWait:
    case psCornerCursorWait:
    case psEnded:
      return static_cast<TScnPlayState>(value);
    default:
      return psRunScript;
  }
}

std::optional<std::vector<uint8_t>> ReadSaveFile(const std::filesystem::path& path) {
  platform::File file = platform::File::OpenRead(path);
  if (!file) return std::nullopt;
  const int64_t size = platform::FileSize(file.get());
  if (size < 0 || uint64_t(size) > scn_save::kMaxFileBytes) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const long n = platform::FileRead(file.get(), bytes.data() + got, bytes.size() - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

bool TScnPlay::LoadFromFile(const std::filesystem::path& path) {
  auto bytes = ReadSaveFile(path);
  if (!bytes) return false;
  const auto image = scn_save::DecodeSaveImage(*bytes);
  if (!image || !SaveEntriesExist(*image)) return false;
  ResetForLoad();
  saveImage = std::move(*bytes);
  ApplySaveImage(*image);
  return running;
}

bool TScnPlay::CanLoadFile(const std::filesystem::path& path) {
  auto bytes = ReadSaveFile(path);
  if (!bytes) return false;
  const auto image = scn_save::DecodeSaveImage(*bytes);
  return image && SaveEntriesExist(*image);
}

bool TScnPlay::SaveEntriesExist(const scn_save::TSaveImage& image) {
  if (!scenarioArchive) return false;
  TArcLoad& archive = *scenarioArchive;
  for (std::size_t i = 0; i < image.frames.size(); ++i) {
    const scn_save::TSaveFrame& frame = image.frames[i];
    // A return frame without a name marks a return that stays paused.
    if (i > 0 && frame.file.empty()) continue;
    if (archive.IndexOf(frame.file) < 0) {
      // A missing entry of a return frame is dropped when the return reaches it.
      if (i == 0) return false;
      continue;
    }
    const uint32_t size = scn::ReadableEntryBytes(archive);
    archive.Close();
    if (frame.position > size) return false;
  }
  return true;
}

void TScnPlay::ResetForLoad() {
  ForgetVoice();
  StopBgm();
  StopAllSe();
  FreeAnimations();
  ClearButtons();
  FreeLayers();
  ClearLinks();
  scriptMenu.reset();
  scriptMenu2.reset();
  lastLines.clear();
  SetPaused(true);
  running = false;
  ClearCallStack();
  ClearBacklog();
  StopVoice();
  ResetButtons();
  // What ran a moment before the load has no part in what is loaded.
  tx0Packed = {};
  tx0Pixels = {};
  stripeUnit.reset();
  stripeDirection = 0;
  wipePos = 0;
  effectNumber = 0;
  fadeFrom = fadeTo = fadeStep = fadeLevel = fadeMode = 0;
  fxCounter = fxCounterStep = fxStepCount = 0;
  fxTable.fill(0);
  topLayer = -1;
  currentWindow = nullptr;
}

void TScnPlay::ApplySaveImage(const scn_save::TSaveImage& image) {
  chapterTitle = image.title;
  std::copy(image.registers.begin(), image.registers.end(), std::begin(sysData.registers));
  std::copy(image.flags.begin(), image.flags.end(), std::begin(sysData.flagBytes));
  backlogHead = static_cast<int32_t>(image.backlogHead);
  backlogCount = static_cast<int32_t>(image.backlogCount);
  backlog.assign(image.backlog.begin(), image.backlog.end());

  ClearScreen();
  scnState = image.state;
  scnState.layerCount = 0;  // nothing counts layers or animations up
  scnState.animCount = 0;
  menuValue = scnState.menuValueCopy;
  OnMenuValue.Fire(menuValue);
  for (std::size_t i = 0; i < box.Palette.size(); ++i) {
    box.Palette[i].Blue = image.palette[4 * i];
    box.Palette[i].Green = image.palette[4 * i + 1];
    box.Palette[i].Red = image.palette[4 * i + 2];
    box.Palette[i].Reserved = 0;
  }

  currentFile = image.frames[0].file;
  if (!LoadEntry(currentFile, false)) return;  // paused and not running
  pc = scriptStart + image.frames[0].position;
  for (std::size_t i = 1; i < image.frames.size(); ++i)
    callStack.push_back(tagCALLDATA{image.frames[i].file, image.frames[i].position});

  skipMode = false;
  autoMode = false;
  countdown = 0;
  DropClick();
  LoadCursors();

  RestoreLayers();
  box.Blit(nullptr, bgSurface, 0, 0);
  RestoreScriptMenu(image);
  RestoreWindows();
  RestoreCurrentWindow();
  OnScenarioLoaded.Ask(0, currentFile);
  box.Blit(workSurface, nullptr, 0, 0);
  RestoreObjects();
  RestoreButtons(image.state);

  skipMode = false;
  windowHidden = false;
  countdown = 0;
  const int16_t track = sysData.registers[scn_save::kRegisterCount - 1];
  if (track != 0) PlayBgm(track);
  playState = RestoredState(scnState.playStateCopy);
  OnHostCommand.Ask(0, "SetDate");

  noTransition = false;
  redrawAfterTransition = false;
  redrawNotify = true;
  dirty = true;
  SetPaused(false);
  running = true;
  hostOption = true;
  backlogMode = false;
  OnWindowMenuShow.Fire(true);
  ignoreNextClick = true;  // the click that chose the slot
}
