// TExtra: the extras screen. Four rooms chosen from its menu: the picture gallery, the event
// room (replays scenes already read), the music room and the movie room. Which room, gallery
// page and event character it shows is remembered for the rest of the run.
//
// The split: extras.cpp (lifetime, start, the room menu and the remembered room),
// extras_rooms.cpp (building each room, its tabs and the clicks on its items),
// extras_gallery.cpp (the gallery's pictures: unlocking, covers, viewing),
// extras_input.cpp (the mouse).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/task.h"
#include "graphics/engine/owned.h"

class ScreenHost;
class TMenuMan;

class TExtra final : public TTask {
 public:
  // The rooms.
  static constexpr int kCgRoom = 0;
  static constexpr int kEventRoom = 1;
  static constexpr int kBgmRoom = 2;
  static constexpr int kMovieRoom = 3;

  // Where the screen reopens: kept from one extras screen to the next for the whole run.
  struct Memory {
    int room = kCgRoom;
    int page = 1;       // gallery page 1..6
    int character = 0;  // event room: index into the character table
  };
  static const Memory& Remembered() { return memory_; }
  // Back to where a fresh run starts (for tests).
  static void ForgetRemembered() { memory_ = Memory{}; }

  // The four characters' completion percentages, in the score screen's order.
  using Completions = std::array<int32_t, 4>;
  using CompletionSource = std::function<Completions()>;
  // Completions come from the form's score screen unless a source is given.
  explicit TExtra(ScreenHost& host, CompletionSource completion = {});
  ~TExtra() override;

  void Start() override;
  // Draws the room menu, then the tab and content menus that exist.
  void Paint() override;
  bool MouseMove(void* sender, platform::ShiftState shift, int x, int y) override;
  bool MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift, int x,
                 int y) override;

  // Click handlers of the room menu, the tabs and the room's items (by item number).
  void MenuClick(TMenuMan* sender, int item);
  void TabClick(TMenuMan* sender, int item);
  void ContentClick(TMenuMan* sender, int item);

  // The rooms. Each drops the former room's menus first (ResetMenus).
  void ResetMenus();
  void ShowCgPage();
  void ShowEventPage();
  void ShowBgmRoom();
  void ShowMovieRoom();
  // The gallery: the seen pictures of a page item (its variants a..z when its name ends in
  // 'a'), and the one of them being viewed.
  void CollectCg(int item);
  void ShowCurrentCg();

  // What the screen shows (null: the room has no such menu or the game lacks its bank).
  TMenuMan* ExtrasMenu() const { return extras_menu_.get(); }
  TMenuMan* TabMenu() const { return tab_menu_.get(); }
  TMenuMan* ContentMenu() const { return content_menu_.get(); }
  bool Viewing() const { return viewing_ != 0; }
  int Position() const { return position_; }
  const std::vector<std::string>& CgList() const { return cg_list_; }

 private:
  void DrawMenus();
  void MarkBonusPictures();
  void CoverLockedItems();
  void GalleryClick(int item);
  void EventClick(const std::string& scene);
  void BgmClick(int item, const std::string& name);
  void MovieClick();
  // Viewing a picture: the left button steps through the list, the right one leaves.
  void ViewerMouseDown(platform::MouseButton button);
  void LeaveViewer();

  static Memory memory_;

  ScreenHost& host_;
  CompletionSource completion_;
  std::vector<std::string> cg_list_;  // full names ("EV\...") of the pictures to view
  int viewing_ = 0;                   // 1 while a gallery picture fills the screen
  // Gallery: the list entry being viewed; music room: the pressed item, -1 none.
  int position_ = -1;
  // Freed in reverse order: content, tabs, then the room menu.
  Owned<TMenuMan> extras_menu_;
  Owned<TMenuMan> tab_menu_;
  Owned<TMenuMan> content_menu_;
};
