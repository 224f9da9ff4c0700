// The configuration screen: one menu over the picture "SYS\コンフィグ" whose clicks change the
// settings at once (main_form_config_click.cpp). Opening it shows the stored settings as
// marks; closing it applies a new font face and gives the interrupted mode back.
#include "app/screens/task.h"
#include "app/shell/config_items.h"
#include "app/shell/main_form.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/font.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"

namespace cs = config_screen;

namespace {

// The stored settings as the on marks of a freshly loaded menu.
void MarkSettings(TMenuMan& menu, const tagSYSTEMDATA& data, bool read_only_skip,
                  bool full_screen) {
  auto on = [&menu](std::string_view name) { menu.SetItemOn(menu.FindItem(name), true); };
  on(read_only_skip ? cs::kSkip[0] : cs::kSkip[1]);
  // Speeds 0..3 mark "speed_04".."speed_01"; any other value marks none.
  if (data.TextSpeed <= 3) on(cs::kSpeed[3 - data.TextSpeed]);
  on(cs::NumberedName(cs::kWait, cs::WaitItem(data.AutoWait)));
  on(data.MusicOn() ? cs::kMusic[0] : cs::kMusic[1]);
  on(data.EffectsOn() ? cs::kEffects[0] : cs::kEffects[1]);
  on(data.VoicesOn() ? cs::kVoices[0] : cs::kVoices[1]);
  on(cs::NumberedName(cs::kMusicVolume, cs::VolumeItem(data.MusicVolume)));
  on(cs::NumberedName(cs::kEffectVolume, cs::VolumeItem(data.EffectVolume)));
  on(cs::NumberedName(cs::kVoiceVolume, cs::VolumeItem(data.VoiceVolume)));
  if (data.TransitionMode == 0) on(cs::kTransition[1]);
  if (data.TransitionMode == 1) on(cs::kTransition[0]);
  on(full_screen ? cs::kScreen[1] : cs::kScreen[0]);
  on(data.StandardCursor != 0 ? cs::kCursor[0] : cs::kCursor[1]);
}

}  // namespace

void TMainForm::OpenConfig() {
  // Open already: its menu and the mode it returns to stay as they are.
  if (ConfigMenu) return;
  // Without its bank there is no screen to show, and nothing is paused or locked for it.
  FormMenu loaded(player_->LoadMenu(cs::MenuBank()));
  if (!loaded) return;

  ShowBusyCursor();
  StoreScreen(false);
  ScreenObjectSetInactive(true);
  player_->ShowCG(cs::Picture());
  FontChanged = false;
  EditFontName = FontName;
  player_->SetPaused(true);
  PanelReturnMode = Mode;
  Mode = kModeConfig;
  if (PlaysScenario(PanelReturnMode)) {
    WinMenu.SetLocked(true);
    SysMenu.SetLocked(true);
  }

  TMenuMan* menu = AddOverlayMenu(cs::OverlayName(), std::move(loaded));
  ConfigMenu = menu;
  menu->OnSound = TMenuValueEvent::Bind<&TMainForm::PlayMenuSound>(this);
  menu->OnClick = TMenuValueEvent::Bind<&TMainForm::ConfigClick>(this);
  menu->OnPaint = TMenuNotifyEvent::Bind<&TMainForm::ConfigPaint>(this);
  menu->SetItemEnabled(menu->FindItem("select_02"), false);
  menu->SetItemEnabled(menu->FindItem("select_03"), false);
  MarkSettings(*menu, SystemData, player_->readOnlySkip, FullScreen);

  menu->Draw();
  menu->RightCancel = 1;
  RequestRedraw();
  RestoreCursor();
}

void TMainForm::MarkDisplayMode() {
  if (!ConfigMenu) return;
  cs::SetGroup(*ConfigMenu, cs::kScreen, FullScreen ? cs::kScreen[1] : cs::kScreen[0]);
  // Under the title dialog the marks wait for the redraw that closing the dialog makes.
  if (Mode != kModeConfig) return;
  ConfigMenu->Draw();
  RequestRedraw();
}

void TMainForm::ConfigPaint(TMenuMan*) {
  DrawFontSample();
}

void TMainForm::DrawFontSample() {
  tagTXTLAYOUT* layout = box_->FindLayout(platform::texts::LayoutSettings());
  if (!layout) return;
  // The face's own name, drawn in that face.
  box_->BeginText(layout, 0, EditFontName.c_str());
  layout->TextColor = 15;
  box_->DrawLayoutText(nullptr, layout);
  // The layout keeps no pointer into a string that the next font click replaces.
  box_->BeginText(layout, 0, "");
}

void TMainForm::CloseConfig() {
  // Not open (the title dialog's confirmation calls this in any case): nothing to do.
  if (!RemoveOverlayMenu(cs::OverlayName())) return;
  ConfigMenu = nullptr;
  WinMenu.SetItemEnabled(kWinVoiceReplay, SystemData.VoicesOn());

  if (EditFontName != FontName || FontChanged) {
    FontName = EditFontName;
    SystemData.SetFontFace(FontName);
    for (int i = 0; i < box_->LayoutCount(); ++i)
      box_->SetLayoutFontName(box_->GetLayout(i), FontName);
    if (box_->BoxFont) box_->BoxFont->Name = FontName;
    box_->FlushFontCache();
  }

  RestoreScreen(false);
  Mode = PanelReturnMode;
  if (PlaysScenario(Mode)) {
    WinMenu.SetLocked(false);
    SysMenu.SetLocked(false);
    WinMenu.UpdateHover(LastMouseX, LastMouseY);
    WinMenu.Draw();
  }
  if (ScreenObject) {
    ScreenObject->SetInactive(false);
    // The screen's hover follows the pointer at once.
    ScreenObject->MouseMove(this, 0, LastMouseX, LastMouseY);
  }
  player_->SetPaused(SavedPauseState);
  player_->Present();
}
