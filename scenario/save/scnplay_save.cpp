// Writing the save image: the play state gathered into one block, with the header the save
// panel lists it by and the thumbnail of the last captured screen; and clearing the display.
#include <algorithm>
#include <cstring>

#include "graphics/archive/arcload.h"
#include "graphics/compose/device_context.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/file_io.h"
#include "scenario/core/scnplay.h"
#include "scenario/save/save_image.h"
#include "scenario/text/text_markup.h"

namespace {

// At most limit bytes of text, cut between characters.
std::string WholeChars(std::string_view text, std::size_t limit) {
  return std::string(text.substr(0, scn_text::WholeCharsPrefix(text, limit)));
}

}  // namespace

void TScnPlay::BuildSaveImage(const char* summary) {
  using namespace scn_save;
  const bool was_paused = paused;
  SetPaused(true);

  TSaveImage image;
  image.date = scenarioArchive ? scenarioArchive->ArchiveDate : 0;
  for (std::size_t i = 0; i < box.Palette.size(); ++i) {
    image.palette[4 * i] = box.Palette[i].Blue;
    image.palette[4 * i + 1] = box.Palette[i].Green;
    image.palette[4 * i + 2] = box.Palette[i].Red;
  }
  image.title = WholeChars(chapterTitle, kTitleBytes - 1);
  const tagWINDOWREC* window = currentWindow;
  if (summary)
    image.summary = SummaryOfText(summary);
  else if (!lastLines.empty())
    image.summary = SummaryOfLines(lastLines);
  else if (window && scnState.windowCount > 0)
    image.summary = SummaryOfWindow(*window);

  if (msgSurface && msgSurface->Pixels) {
    TDIBUnit thumb;
    thumb.SetUseDC(true);
    thumb.Create(kThumbWidth, kThumbHeight, 24);
    dc::StretchCopy(thumb, 0, 0, kThumbWidth, kThumbHeight, *msgSurface, 0, 0, msgSurface->Width,
                    msgSurface->Height, dc::StretchMode::Halftone);
    std::copy_n(thumb.Pixels, kThumbnailBytes, image.thumbnail.begin());
  }

  // The music playing is kept in the last register, in the player's registers too.
  sysData.registers[kRegisterCount - 1] = static_cast<int16_t>(bgmTrack);
  std::copy(std::begin(sysData.registers), std::end(sysData.registers), image.registers.begin());
  std::copy(std::begin(sysData.flagBytes), std::end(sysData.flagBytes), image.flags.begin());
  image.backlogHead = static_cast<uint32_t>(backlogHead);
  image.backlogCount = static_cast<uint32_t>(backlogCount);
  std::copy_n(backlog.begin(), std::min(backlog.size(), kBacklogBytes), image.backlog.begin());

  // The buttons on screen are the ones a load makes again.
  StoreButtonRecords();
  scnState.callDepth = static_cast<int32_t>(callStack.size() + 1);
  scnState.playStateCopy = playState;
  scnState.menuValueCopy = menuValue;
  image.state = scnState;

  image.frames.clear();
  image.frames.push_back({WholeChars(currentFile, kFrameFileBytes - 1), pc - scriptStart});
  for (const tagCALLDATA& frame : callStack)
    image.frames.push_back({WholeChars(frame.file, kFrameFileBytes - 1), frame.returnPc});

  if (scriptMenu) {
    image.menu.name = WholeChars(scriptMenu->Source, kMenuNameBytes - 1);
    image.menu.visible = scriptMenu->Visible != 0;
    image.menu.x = scriptMenu->HoverX;
    image.menu.y = scriptMenu->HoverY;
  }
  saveImage = EncodeSaveImage(image);
  SetPaused(was_paused);
}

bool TScnPlay::SaveToFile(const std::filesystem::path& path, const char* summary) {
  FinishTyping();
  FinishWalk();
  BuildSaveImage(summary);
  return platform::WriteFileAtomic(path, std::as_bytes(std::span(saveImage)));
}

void TScnPlay::ClearDisplay() {
  windowShown = false;
  OnWindowShown.Fire(false);
  scnState.layerCount = 0;
  scnState.objectCount = 0;
  scnState.animCount = 0;
  scnState.buttonCount = 0;
  UnmarkWindowsShown(/*forget_faces=*/false);
  FreeLayers();
}
