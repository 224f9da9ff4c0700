// Op '.': the system sub-commands. Each answers true when the script runs on within the
// same pass, false when the pass ends and Step runs another at once.
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/clock.h"
#include "scenario/core/scnplay.h"

namespace {

// The sub-commands (TScnSysCommand).
enum TScnSysCommand : uint8_t {
  scStop = 0,
  scIf = 1,
  scIfNot = 2,
  scElse = 3,
  scEndIf = 4,
  scChoiceWait = 5,
  scReturn = 6,
  scHideWindowMenu = 9,
  scShowWindowMenu = 10,
  scHostOptionOff = 11,
  scHostOptionOn = 12,
  scNoTransition = 13,
  scTransition = 14,
  scTimerStart = 16,
  scTimerWait = 17,
  scLoadBank = 18,
  scFreeBank = 19,
  scOpenMenu = 20,
  scCloseMenu = 21,
  scOpenMenu2 = 22,
  scCloseMenu2 = 23,
  scRedrawAfterTransition = 24,
  scWholeScreenTransition = 25,
  scDisableUnseenItems = 26,
  scItemOn = 27,
  scItemsOff = 28,
  scMenuValue = 29,
  scDisableUnreadItems = 30,
  scIfScenarioRead = 31,
  scIfScenarioUnread = 32,
  scDisableItem = 33,
  scHostWait = 34,
  scFrameAnimation = 35,
  scReturnIfUnreadDisabled = 36,
  scSwapLayers = 37,
  scStoreValue = 39,
  scCornerCursorWait = 40,
  scDrawPartToBase = 41,
  scLayerScroll = 42,
  scAnimationWait = 43,
  scHideAllWindows = 44,
};

// A timer wait further ahead than this is taken for a wrong time and not waited.
constexpr int64_t kLongestTimerWait = 1000000;

}  // namespace

TScnFlow TScnPlay::OpSystem(const TScnRecord& record) {
  return ExecSystemCommand(record) ? TScnFlow::Continue : TScnFlow::RunAgain;
}

bool TScnPlay::ExecSystemCommand(const TScnRecord& record) {
  // Arguments follow the sub-command byte.
  constexpr std::size_t kArg = 1;
  const std::string_view name = record.String(kArg);
  switch (record.U8(0)) {
    case scStop:
      Stop();
      return false;
    case scIf:
    case scIfNot: {
      const std::optional<bool> holds = EvalCondition(record);
      const bool expected = record.U8(0) == scIf;
      // A scan that ran into the end of the data stopped the script: the pass ends.
      if (holds && *holds != expected) return ScanPast(true);
      return true;
    }
    case scElse:
      return ScanPast(false);
    case scEndIf:
      return false;
    case scChoiceWait:
      noTransition = false;
      redrawAfterTransition = false;
      dirty = true;
      if (scriptMenu) scriptMenu->Draw();
      if (scriptMenu2) scriptMenu2->Draw();
      playState = psChoiceWait;
      OnWaitEnd.Fire(this);
      return false;
    case scReturn:
      if (callsEnabled) {
        if (!callStack.empty())
          ReturnFromCall();
        else
          playState = psEnded;
      }
      return false;
    case scHideWindowMenu:
    case scShowWindowMenu:
      OnWindowMenuShow.Fire(record.U8(0) == scShowWindowMenu);
      return false;
    case scHostOptionOff:
    case scHostOptionOn:
      hostOption = record.U8(0) == scHostOptionOn;
      OnHostOption.Fire(0);
      return false;
    case scNoTransition:
      noTransition = true;
      return true;
    case scTransition:
      noTransition = false;
      dirty = true;
      return false;
    case scTimerStart:
      timerStart = platform::NowMs();
      return false;
    case scTimerWait: {
      timerEnd = timerStart + record.U32(kArg);
      const int32_t ahead = static_cast<int32_t>(timerEnd - platform::NowMs());
      if (ahead >= 0 && ahead <= kLongestTimerWait) playState = psTimerWait;
      return false;
    }
    case scLoadBank:
      LoadScriptBank(name);
      return false;
    case scFreeBank:
      FreeScriptBank(name);
      return false;
    case scOpenMenu:
      OpenScriptMenu(name);
      return false;
    case scCloseMenu:
      CloseScriptMenu();
      return false;
    case scOpenMenu2:
      OpenScriptMenu2(name);
      return false;
    case scCloseMenu2:
      scriptMenu2.reset();
      return false;
    case scRedrawAfterTransition:
      redrawAfterTransition = true;
      return true;
    case scWholeScreenTransition:
      WholeScreenTransition();
      return false;
    case scDisableUnseenItems:
      disableUnseenItems = record.U8(kArg) != 0;
      return true;
    case scItemOn:
      if (scriptMenu) scriptMenu->SetItemOn(scriptMenu->FindItem(name), true);
      return true;
    case scItemsOff:
      if (name.empty()) return false;
      SwitchMenuItemsOff(name);
      return true;
    case scMenuValue:
      menuValue = record.I16(kArg);
      OnMenuValue.Fire(menuValue);
      return true;
    case scDisableUnreadItems:
      disableUnreadItems = record.U8(kArg) != 0;
      return true;
    case scIfScenarioRead:
      if (!IsScenarioRead(name)) return ScanPast(true);
      return true;
    case scIfScenarioUnread:
      if (IsScenarioRead(name)) return ScanPast(true);
      return true;
    case scDisableItem:
      if (scriptMenu) scriptMenu->SetItemEnabled(scriptMenu->FindItem(name), false);
      return true;
    case scHostWait:
      if (OnHostWait.Ask(-1, std::string(name)) == 0) playState = psHostWait;
      return false;
    case scFrameAnimation:
      StartTx0(record.String(kArg + 1), record.U8(kArg));
      return false;
    case scReturnIfUnreadDisabled:
      if (disableUnreadItems && !callStack.empty()) ReturnFromCall();
      return false;
    case scSwapLayers:
      SwapLayers();
      return false;
    case scStoreValue: {
      const int16_t value = record.I16(kArg);
      storedValue39 = value >= 1 && value <= 64 ? value : 8;
      return false;
    }
    case scCornerCursorWait:
      playState = psCornerCursorWait;
      return false;
    case scDrawPartToBase:
      if (scriptMenu) scriptMenu->DrawPartToBase(name);
      return true;
    case scLayerScroll:
      for (std::size_t i = 0; i < scrollStep.size(); ++i) scrollStep[i] = record.I16(kArg + 2 * i);
      savedState = playState;
      playState = psLayerScroll;
      return false;
    case scAnimationWait:
      noTransition = false;
      redrawAfterTransition = false;
      dirty = true;
      playState = psAnimationWait;
      OnWaitStart.Fire(this);
      return false;
    case scHideAllWindows:
      HideAllWindows();
      return false;
    default:
      return false;
  }
}

void TScnPlay::HideAllWindows() {
  box.Blit(nullptr, bgSurface, 0, 0);
  windowShown = false;
  HideWindowRecords();
  dirty = true;
}
