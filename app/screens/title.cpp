#include "app/screens/title.h"

#include "app/shell/main_form.h"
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
const std::string& QuitDialogBank() {
  return Sjis("終了ダイアログ.mbf");
}

constexpr int kQuitDialogKind = 1;
// The file the in-game quick save writes; Continue loads it.
constexpr int kQuickSaveSlot = 36;

}  // namespace

TTitle::TTitle(TMainForm& form) : form_(form) {}
TTitle::~TTitle() = default;

void TTitle::Start() {
  TScnPlay& player = form_.Player();
  player.ShowCG(TitlePicture());
  if (!menu_) menu_ = player.LoadMenu(TitleMenuBank());
  if (menu_) {
    menu_->SetItemEnabled(kContinue, form_.QuickSaveExists());
    menu_->SetLocked(false);
    menu_->OnClick = TMenuValueEvent::Bind<&TTitle::MenuClick>(this);
    menu_->OnSound = TMenuValueEvent::Bind<&TMainForm::PlayMenuSound>(&form_);
  }
  // A track already playing with this number goes on.
  form_.Sound().PlayWSM(kTitleTrack);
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
      form_.OpenDialog(QuitDialogBank(), kQuitDialogKind, true);
      return;
    case kScore:
      form_.OpenScore(true);
      SetInactive(true);
      return;
    case kExtras:
      form_.OpenExtra();
      return;
    case kConfig:
      form_.OpenConfig();
      return;
    case kContinue:
      form_.LoadGame(form_.SaveFilePath(kQuickSaveSlot));
      return;
    case kLoad:
      form_.OpenSaveLoad(false);
      return;
    case kNewGame:
      form_.NewGame();
      return;
    default:
      return;  // the right-click cancel (99) and a click on a menu without items (100)
  }
}
