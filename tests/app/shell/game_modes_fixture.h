// The main window over a generated game that also has the two yes/no dialogs, with helpers
// that read the menus' locks, the recollection flag, the window-colour register and the hook
// the script's end is bound to.
#pragma once

#include <string>

#include "app/screens/dialog_banks.h"
#include "platform/game_strings.h"
#include "tests/app/shell/main_form_fixture.h"
#include "tests/support/menu_bank.h"

namespace shelltest {

// Two 16x16 buttons side by side at the top left: item 0 (yes) at x 0, item 1 (no) at x 16.
inline std::string YesNoBank() {
  return testkit::WriteMenuBank({{"N_yes", testkit::SolidPicture(16, 16, 24, 0, 0, 0x00FF00)},
                                 {"N_no", testkit::SolidPicture(16, 16, 24, 16, 0, 0xFF0000)}});
}

class GameModesTest : public MainFormTest {
 protected:
  // Where the test game's tables put the recollection flag and the window colour.
  static constexpr int kFlagIndex = 3;
  static constexpr int kRegisterIndex = 1;

  void SetUp() override {
    MainFormTest::SetUp();
    data_.graphics.push_back({"data", dialog_banks::QuitDialogBank(), YesNoBank()});
    data_.graphics.push_back({"data", dialog_banks::TitleDialogBank(), YesNoBank()});
  }

  // A new game that has run a frame: the scenario waits for the reader.
  void Play() {
    StartGame();
    F().OnIdle();
  }

  bool WinLocked() { return F().WinMenu.get()->Locked != 0; }
  bool SysLocked() { return F().SysMenu.get()->Locked != 0; }
  bool WinItem(int item) { return F().WinMenu.get()->GetItemEnabled(item); }
  bool SysItem(int item) { return F().SysMenu.get()->GetItemEnabled(item); }
  void Lock(bool on) {
    F().WinMenu.SetLocked(on);
    F().SysMenu.SetLocked(on);
  }

  // What the script's end is bound to.
  std::string EndHook() {
    const auto& hook = P().OnScriptEnd;
    if (!hook.Bound()) return "none";
    if (hook.Fn == TScnHook<void(int)>::Bind<&TMainForm::EndGame>(&F()).Fn) return "game";
    if (hook.Fn == TScnHook<void(int)>::Bind<&TMainForm::EndRecollection>(&F()).Fn)
      return "recollection";
    return "other";
  }

  uint8_t& RecollectionFlag() { return P().sysData.flagBytes[kFlagIndex]; }

  // The player's messages so far, in UTF-8.
  std::vector<std::string> Messages() { return W().recorded_messages().MessagesUtf8(); }
};

}  // namespace shelltest
