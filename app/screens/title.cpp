#include "app/screens/title.h"

#include "app/screens/dialog_banks.h"
#include "app/screens/save_slot.h"
#include "app/screens/screen_host.h"
#include "graphics/menu/menuman.h"
#include "platform/game_strings.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

using platform::texts::Sjis;

const std::string& TitlePicture() {
  return Sjis("SYS\\タイトル");
}
const std::string& TitleMenuBank() {
  return Sjis("DATA\\タイトル.mbf");
}

}  // namespace

TTitle::TTitle(ScreenHost& host) : host_(host) {}
TTitle::~TTitle() = default;

void TTitle::Start() {
  TScnPlay& player = host_.Player();
  player.ShowCG(TitlePicture());
  if (!menu_) menu_ = player.LoadMenu(TitleMenuBank());
  if (menu_) {
    menu_->SetItemEnabled(kContinue, host_.QuickSaveExists());
    menu_->SetLocked(false);
    menu_->OnClick = TMenuValueEvent::Bind<&TTitle::MenuClick>(this);
    menu_->OnSound = TMenuValueEvent::Bind<&ScreenHost::PlayMenuSound>(&host_);
  }
  // A track already playing with this number goes on.
  host_.Sound().PlayWSM(kTitleTrack);
  if (menu_) menu_->Draw();
}

bool TTitle::MouseMove(void* sender, platform::ShiftState shift, int x, int y) {
  if (Inactive() || !menu_) return false;
  return menu_->MouseMove(sender, shift, x, y);
}

bool TTitle::MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift,
                       int x, int y) {
  if (Inactive() || !menu_) return false;
  return menu_->MouseDown(sender, static_cast<int>(button), shift, x, y);
}

// Extras, continue and new game replace this screen object: nothing of it may be touched
// after those calls (the form frees it once the click has been handled).
void TTitle::MenuClick(TMenuMan*, int item) {
  switch (item) {
    case kQuit:
      host_.OpenDialog(dialog_banks::QuitDialogBank(), dialog_banks::kQuitKind, true);
      return;
    case kScore:
      host_.OpenScore(true);
      SetInactive(true);
      return;
    case kExtras:
      host_.OpenExtra();
      return;
    case kConfig:
      host_.OpenConfig();
      return;
    case kContinue:  // the file the in-game quick save writes
      host_.LoadGame(host_.SaveFilePath(save_slot::kQuickSaveSlot));
      return;
    case kLoad:
      host_.OpenSaveLoad(false);
      return;
    case kNewGame:
      host_.NewGame();
      return;
    default:
      return;  // the right-click cancel (99) and a click on a menu without items (100)
  }
}
