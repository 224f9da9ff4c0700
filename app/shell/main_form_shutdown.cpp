// Closing: the quit question, the desktop's display mode and the system data; then the
// destruction, in which what the form owns goes before the scenario player and the engine.
#include "app/screens/save_panel.h"
#include "app/screens/score.h"
#include "app/screens/status.h"
#include "app/screens/task.h"
#include "app/shell/main_form.h"
#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "platform/message_sink.h"
#include "platform/window/game_window.h"
#include "scenario/core/scnplay.h"

bool TMainForm::OnCloseQuery() {
  if (!Ready) return true;
  player_->SetSkip(false);
  if (QuitConfirmed) return true;
  return platform::Messages().AskOkCancel(platform::texts::QuitQuestion(),
                                          platform::texts::GameCaption());
}

void TMainForm::OnClose() {
  if (!Ready) return;
  window_.SetFullScreen(false);
  // The settings changed in this run are lost: the player is told.
  if (!SaveSystemData()) platform::ShowMessage(platform::texts::SystemDataNotSaved());
}

bool TMainForm::SaveSystemData() {
  const tagSCNSYSDATA& marks = player_->sysData;
  shell::TakeFromPlayer(SystemData,
                        {std::span(marks.voiceOff), std::span(marks.cgSeen),
                         std::span(marks.scenarioRead), std::span(marks.readText)},
                        player_->readOnlySkip);
  return shell::SaveSystemData(SystemData, SaveFolder);
}

TMainForm::~TMainForm() {
  window_.SetHandler(nullptr);
  if (Ready) {
    OverlayMenus.clear();
    // The window-colour command exchanges the message window's frames; each layout gets
    // its start-up frame back so that the engine frees every image once.
    const std::string* names[] = {&platform::texts::LayoutEvent(),
                                  &platform::texts::LayoutEventBlue(),
                                  &platform::texts::LayoutEventGreen()};
    for (std::size_t i = 0; i < WindowImages.size(); ++i)
      if (tagTXTLAYOUT* layout = box_->FindLayout(*names[i])) layout->Frame = WindowImages[i];
    ScreenObject.reset();
    retired_screens_.clear();
    SavePanel.reset();
    DialogMenu.reset();
    WinMenu.reset();
    SysMenu.reset();
    SysMenuPicture.reset();
    SysMenuBase.reset();
    Score.reset();
    Status.reset();
  }
  // What the screens hold goes before the player and the engine they draw with.
  ScreenObject.reset();
  retired_screens_.clear();
  SavePanel.reset();
  Score.reset();
  Status.reset();
  // Whether or not start-up finished, the singletons it made go last, the player first: it
  // draws with the engine until it is gone.
  if (player_) DestroyScnPlay();
  if (box_) DestroyDIBBox();
}
