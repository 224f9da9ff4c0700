// The configuration screen's clicks, by item name. Every setting but the font takes effect on
// the click: the system data record, the scenario player and the sound library follow at
// once; the record reaches its file when the program closes or a game is saved.
#include <algorithm>
#include <array>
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

// A setting of two items; apply is told whether the first of the pair was clicked.
struct SwitchRow {
  std::array<std::string_view, 2> items;
  void (*apply)(TMainForm& form, bool first);
  // Off for the display, whose mark shows where it ended up rather than what was clicked.
  bool marks_clicked = true;
};

// A sound's pair: the record keeps an off bit, the library is told on or off.
void SwitchSound(TMainForm& form, uint8_t off_bit, int32_t (TSoundLibrary::*enable)(int32_t),
                 bool on) {
  SetBits(form.SystemData.SoundOff, off_bit, !on);
  (form.Sound().*enable)(on ? 1 : 0);
}

const SwitchRow kSwitchRows[] = {
    {cs::kSkip, [](TMainForm& f, bool read_only) { f.Player().SetSkipReadOnly(read_only); }},
    {cs::kMusic,
     [](TMainForm& f, bool on) {
       SwitchSound(f, tagSYSTEMDATA::kMusicOff, &TSoundLibrary::SetWSMEnabled, on);
     }},
    {cs::kEffects,
     [](TMainForm& f, bool on) {
       SwitchSound(f, tagSYSTEMDATA::kEffectsOff, &TSoundLibrary::SetWavEnabled, on);
     }},
    {cs::kVoices,
     [](TMainForm& f, bool on) {
       SwitchSound(f, tagSYSTEMDATA::kVoicesOff, &TSoundLibrary::SetVoiceEnabled, on);
     }},
    {cs::kTransition,
     [](TMainForm& f, bool on) {
       const int mode = on ? 1 : 0;
       f.SystemData.TransitionMode = static_cast<uint8_t>(mode);
       f.Player().SetTransitionMode(mode);
     }},
    {cs::kCursor,
     [](TMainForm& f, bool standard) {
       f.SystemData.StandardCursor = standard ? 1 : 0;
       f.RestoreCursor();
     }},
    {cs::kScreen,
     [](TMainForm& f, bool window) {
       if (!window && !f.FullScreen) f.EnterFullScreen();
       if (window && f.FullScreen) f.EnterWindowMode();
       // A switch may fail or fall back: the mark follows the display, not the click.
       f.MarkDisplayMode();
     },
     false},
};

// A numbered group "<prefix>01".."<prefix>10": item n stores n steps in the record and
// applies them.
struct NumberedRow {
  std::string_view prefix;
  int step;
  uint16_t tagSYSTEMDATA::*stored;
  void (*apply)(TMainForm& form, uint16_t value);
};

const NumberedRow kNumberedRows[] = {
    {cs::kWait, cs::kWaitStep, &tagSYSTEMDATA::AutoWait,
     [](TMainForm& f, uint16_t wait) { f.Player().SetAutoWait(wait); }},
    {cs::kMusicVolume, cs::kVolumeStep, &tagSYSTEMDATA::MusicVolume,
     [](TMainForm& f, uint16_t volume) { f.Sound().SetWSMVolume(volume); }},
    {cs::kEffectVolume, cs::kVolumeStep, &tagSYSTEMDATA::EffectVolume,
     [](TMainForm& f, uint16_t volume) { f.Sound().SetWavVolume(volume); }},
    {cs::kVoiceVolume, cs::kVolumeStep, &tagSYSTEMDATA::VoiceVolume,
     [](TMainForm& f, uint16_t volume) { f.Sound().SetVoiceVolume(volume); }},
};

}  // namespace

void TMainForm::ConfigClick(TMenuMan*, int item) {
  TMenuMan* menu = ConfigMenu;
  if (!menu) return;
  if (item == menu::kRightCancel) {
    CloseConfig();
    return;
  }
  const std::string name = menu->GetItemName(item);
  if (LeaveConfigBy(name)) return;
  // The fixed names come before the numbered groups' prefixes: "sound_on" is no volume.
  if (!FlipConfigSwitch(*menu, name) && !PickTextSpeed(*menu, name) && !StepFontFace(name))
    PickNumberedItem(*menu, name);
  menu->Draw();
  RequestRedraw();
}

bool TMainForm::LeaveConfigBy(std::string_view name) {
  if (name == "Back" || name == "select_01") {
    CloseConfig();
    return true;
  }
  if (name == "Title") {
    OpenDialog(dialog_banks::TitleDialogBank(), dialog_banks::kTitleKind, true);
    return true;
  }
  if (name == "select_02" || name == "select_03") {
    CloseConfig();
    OpenSaveLoad(name == "select_02");
    return true;
  }
  return false;
}

bool TMainForm::FlipConfigSwitch(TMenuMan& menu, std::string_view name) {
  for (const SwitchRow& row : kSwitchRows) {
    if (name != row.items[0] && name != row.items[1]) continue;
    if (row.marks_clicked) cs::SetGroup(menu, row.items, name);
    row.apply(*this, name == row.items[0]);
    return true;
  }
  return false;
}

bool TMainForm::PickTextSpeed(TMenuMan& menu, std::string_view name) {
  const auto speed = std::find(cs::kSpeed.begin(), cs::kSpeed.end(), name);
  if (speed == cs::kSpeed.end()) return false;
  const int value = 3 - static_cast<int>(speed - cs::kSpeed.begin());
  SystemData.TextSpeed = static_cast<uint8_t>(value);
  cs::SetGroup(menu, cs::kSpeed, name);
  player_->SetTextSpeed(value);
  player_->SetAutoTextSpeed(value);
  return true;
}

bool TMainForm::StepFontFace(std::string_view name) {
  if (name != "font_dw" && name != "font_up") return false;
  const int next = FontIndex + (name == "font_dw" ? 1 : -1);
  if (next >= 0 && next < static_cast<int>(FontList.size())) {
    FontIndex = next;
    EditFontName = FontList[static_cast<std::size_t>(next)];
    box_->SetLayoutFontName(box_->FindLayout(platform::texts::LayoutSettings()), EditFontName);
    FontChanged = true;
  }
  return true;
}

void TMainForm::PickNumberedItem(TMenuMan& menu, std::string_view name) {
  for (const NumberedRow& row : kNumberedRows) {
    if (!name.starts_with(row.prefix)) continue;
    const int n = cs::NumberIn(name, row.prefix);
    cs::SetNumbered(menu, row.prefix, n);
    if (n >= 0 && n < cs::kNumberedItems) {
      SystemData.*row.stored = static_cast<uint16_t>(n * row.step);
      row.apply(*this, SystemData.*row.stored);
    }
    return;
  }
}
