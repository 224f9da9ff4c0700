// The configuration screen's clicks, by item name. Every setting but the font takes effect on
// the click: the system data record, the scenario player and the sound library follow at
// once; the record reaches its file when the program closes or a game is saved.
#include <algorithm>
#include <string_view>

#include "app/screens/dialog_banks.h"
#include "app/shell/config_items.h"
#include "app/shell/main_form.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace cs = config_screen;

namespace {

void SetBits(uint8_t& bits, uint8_t value, bool set) {
  bits = static_cast<uint8_t>(set ? bits | value : bits & ~value);
}

}  // namespace

void TMainForm::ConfigClick(TMenuMan*, int item) {
  TMenuMan* menu = ConfigMenu;
  if (!menu) return;
  if (item == menu::kRightCancel) {
    CloseConfig();
    return;
  }
  const std::string name = menu->GetItemName(item);
  // The rows that leave the screen.
  if (name == "Back" || name == "select_01") {
    CloseConfig();
    return;
  }
  if (name == "Title") {
    OpenDialog(dialog_banks::TitleDialogBank(), dialog_banks::kTitleKind, true);
    return;
  }
  if (name == "select_02" || name == "select_03") {
    CloseConfig();
    OpenSaveLoad(name == "select_02");
    return;
  }

  TScnPlay& p = *player_;
  auto starts = [&name](std::string_view prefix) { return name.starts_with(prefix); };
  // The fixed names come before the prefixes: "sound_on" is no volume.
  if (name == cs::kSkip[0] || name == cs::kSkip[1]) {
    cs::SetGroup(*menu, cs::kSkip, name);
    p.SetSkipReadOnly(name == cs::kSkip[0]);
  } else if (auto speed = std::find(cs::kSpeed.begin(), cs::kSpeed.end(), name);
             speed != cs::kSpeed.end()) {
    const int value = 3 - static_cast<int>(speed - cs::kSpeed.begin());
    SystemData.TextSpeed = static_cast<uint8_t>(value);
    cs::SetGroup(*menu, cs::kSpeed, name);
    p.SetTextSpeed(value);
    p.SetAutoTextSpeed(value);
  } else if (name == "font_dw" || name == "font_up") {
    const int next = FontIndex + (name == "font_dw" ? 1 : -1);
    if (next >= 0 && next < static_cast<int>(FontList.size())) {
      FontIndex = next;
      EditFontName = FontList[static_cast<std::size_t>(next)];
      box_->SetLayoutFontName(box_->FindLayout(platform::texts::LayoutSettings()), EditFontName);
      FontChanged = true;
    }
  } else if (starts(cs::kWait)) {
    const int n = cs::NumberIn(name, cs::kWait);
    cs::SetNumbered(*menu, cs::kWait, n);
    if (n >= 0 && n < cs::kNumberedItems) {
      SystemData.AutoWait = static_cast<uint16_t>(n * cs::kWaitStep);
      p.SetAutoWait(SystemData.AutoWait);
    }
  } else if (name == cs::kMusic[0] || name == cs::kMusic[1]) {
    cs::SetGroup(*menu, cs::kMusic, name);
    SetBits(SystemData.SoundOff, tagSYSTEMDATA::kMusicOff, name == cs::kMusic[1]);
    sound_.SetWSMEnabled(name == cs::kMusic[0] ? 1 : 0);
  } else if (name == cs::kEffects[0] || name == cs::kEffects[1]) {
    cs::SetGroup(*menu, cs::kEffects, name);
    SetBits(SystemData.SoundOff, tagSYSTEMDATA::kEffectsOff, name == cs::kEffects[1]);
    sound_.SetWavEnabled(name == cs::kEffects[0] ? 1 : 0);
  } else if (name == cs::kVoices[0] || name == cs::kVoices[1]) {
    cs::SetGroup(*menu, cs::kVoices, name);
    SetBits(SystemData.SoundOff, tagSYSTEMDATA::kVoicesOff, name == cs::kVoices[1]);
    sound_.SetVoiceEnabled(name == cs::kVoices[0] ? 1 : 0);
  } else if (starts(cs::kMusicVolume) || starts(cs::kEffectVolume) || starts(cs::kVoiceVolume)) {
    const std::string_view prefix = starts(cs::kMusicVolume)    ? cs::kMusicVolume
                                    : starts(cs::kEffectVolume) ? cs::kEffectVolume
                                                                : cs::kVoiceVolume;
    const int n = cs::NumberIn(name, prefix);
    cs::SetNumbered(*menu, prefix, n);
    if (n >= 0 && n < cs::kNumberedItems) {
      const auto volume = static_cast<uint16_t>(n * cs::kVolumeStep);
      if (prefix == cs::kMusicVolume) {
        SystemData.MusicVolume = volume;
        sound_.SetWSMVolume(volume);
      } else if (prefix == cs::kEffectVolume) {
        SystemData.EffectVolume = volume;
        sound_.SetWavVolume(volume);
      } else {
        SystemData.VoiceVolume = volume;
        sound_.SetVoiceVolume(volume);
      }
    }
  } else if (name == cs::kTransition[0] || name == cs::kTransition[1]) {
    cs::SetGroup(*menu, cs::kTransition, name);
    const int mode = name == cs::kTransition[0] ? 1 : 0;
    SystemData.TransitionMode = static_cast<uint8_t>(mode);
    p.SetTransitionMode(mode);
  } else if (name == cs::kCursor[0] || name == cs::kCursor[1]) {
    cs::SetGroup(*menu, cs::kCursor, name);
    SystemData.StandardCursor = name == cs::kCursor[0] ? 1 : 0;
    RestoreCursor();
  } else if (name == cs::kScreen[0] || name == cs::kScreen[1]) {
    if (name == cs::kScreen[1] && !FullScreen) EnterFullScreen();
    if (name == cs::kScreen[0] && FullScreen) EnterWindowMode();
    // The mark shows where the display ended up: a switch may fail or fall back.
    MarkDisplayMode();
  }
  menu->Draw();
  RequestRedraw();
}
