// TSavePanel: the save and load screen. Ten pages of four slots over a darkened copy of the
// game picture; slots 1-35 can be saved into, 36 (quick save) and 37-40 (automatic saves) are
// only shown and loaded. Made once at start-up and kept until the program ends.
//
// The panel menu ("Data\セーブ・ロード.mbf") holds the page buttons P01..P10, SAVE, LOAD, EXEC
// and BACK; each page has a bank of its own whose items 0..3 are the slot buttons, into whose
// pictures the panel draws each slot's thumbnail, date, chapter title and last lines. A
// missing bank leaves its menu out: nothing of it is drawn, and the panel still closes by
// Esc or a right click.
//
// The split: save_panel.cpp (opening, closing, the newest slot), save_panel_page.cpp (pages,
// slots and the menus' events), save_panel_input.cpp (keys and the pointer); the slot files
// are read in save_slot*.cpp.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/save_slot.h"
#include "graphics/engine/owned.h"
#include "platform/window/window_handler.h"

class ScreenHost;
class TMenuMan;
class TDIBUnit;

class TSavePanel {
 public:
  static constexpr int kPages = 10;
  static constexpr int kSlotsPerPage = 4;
  static constexpr int kLastSlot = kPages * kSlotsPerPage;
  // Slots from here on are the quick save and the automatic saves: shown, never written.
  static constexpr int kFirstReservedSlot = save_slot::kQuickSaveSlot;

  TSavePanel(ScreenHost& host, std::filesystem::path save_folder);
  ~TSavePanel();
  TSavePanel(const TSavePanel&) = delete;
  TSavePanel& operator=(const TSavePanel&) = delete;

  // Opens in save mode (true) or load mode (false) on the page of the newest save.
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

  // The menus' events: a click on the panel menu (by the item's name) and on a slot button
  // of the page (items 0..3; any other number does nothing), and the panel menu's paint.
  void PanelClick(TMenuMan* sender, int index);
  void PageClick(TMenuMan* sender, int index);
  void PanelPaint(TMenuMan* sender);

  // What the panel shows.
  bool SaveMode() const { return save_mode_; }
  int Page() const { return page_; }
  int SelectedPosition() const { return selected_; }
  // The newest save of slots 1-35 found at opening, 0 none.
  int LatestSlot() const { return latest_slot_; }
  // A slot of the page as last drawn: its file, and the texts drawn into its button
  // ("FileT" lines 0 and 1, then the "FileM" lines).
  struct TShownSlot {
    save_slot::TSlotFile file;
    std::vector<std::string> texts;
  };
  // Position 0..3; any other gives an empty slot.
  const TShownSlot& Shown(int position) const;
  TMenuMan* PanelMenu() const { return panel_menu_.get(); }
  TMenuMan* PageMenu() const { return page_menu_.get(); }

 private:
  std::filesystem::path SlotPath(int slot) const;
  int FindLatestSlot() const;
  void ShowPage();
  void DrawSlot(int position, int slot);
  // The pictures of the slot button at position that show the slot's contents: normal,
  // focused and selected, each once.
  std::vector<TDIBUnit*> SlotImages(int position) const;
  void DrawSlotText(int position, const std::string& layout_name, int line, const std::string& text,
                    int colour);
  void SelectSlot(int position);
  void Execute();
  // Closes the panel and hands control back to the form.
  void CloseAndReturn();
  bool ExecEnabled() const;
  bool Loadable(int position) const;

  ScreenHost& host_;
  std::filesystem::path save_folder_;
  std::unique_ptr<TDIBUnit> thumbnail_;
  Owned<TMenuMan> panel_menu_;
  Owned<TMenuMan> page_menu_;
  bool busy_ = true;
  bool open_ = false;
  bool save_mode_ = false;
  int latest_slot_ = 0;
  int page_ = 0;
  int selected_ = -1;
  std::array<TShownSlot, kSlotsPerPage> shown_;
  std::unique_ptr<TDIBUnit> snapshot_;
};
