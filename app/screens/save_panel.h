// TSavePanel: the save and load screen. Ten pages of four slots over a darkened copy of the
// game picture; slots 1-35 can be saved into, 36 (quick save) and 37-40 (automatic saves) are
// only shown and loaded. Made once at start-up and kept until the program ends.
#pragma once

#include <filesystem>

#include "platform/window/window_handler.h"

class TMainForm;

class TSavePanel {
 public:
  TSavePanel(TMainForm& form, std::filesystem::path save_folder);
  ~TSavePanel();
  TSavePanel(const TSavePanel&) = delete;
  TSavePanel& operator=(const TSavePanel&) = delete;

  // Opens in save mode (true) or load mode (false).
  void Open(bool save);
  // Frees the menus and surfaces; nothing when not open.
  void Close();
  void Update() {}
  bool IsOpen() const { return open_; }

  // Input while open; each answers whether the panel took the event.
  bool KeyDown(void* sender, int& key, platform::ShiftState shift);
  bool MouseMove(void* sender, platform::ShiftState shift, int x, int y);
  bool MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift, int x,
                 int y);
  void DblClick();

 private:
  TMainForm& form_;
  std::filesystem::path save_folder_;
  bool busy_ = true;
  bool open_ = false;
};
