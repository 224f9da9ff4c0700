// Shared by the menu tests: a menu read from a bank written into a temp folder, and an owner
// that records the menu's events in the order they come.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/menu/menuman.h"
#include "tests/support/menu_bank.h"
#include "tests/support/temp_dir.h"

namespace menutest {

// Binds every slot and writes one line per event: "click 3", "sound 1", "paint", ...
class EventLog {
 public:
  void Attach(TMenuMan& menu) {
    menus_.push_back(&menu);
    menu.OnClick = TMenuValueEvent::Bind<&EventLog::Click>(this);
    menu.OnFocus = TMenuValueEvent::Bind<&EventLog::Focus>(this);
    menu.OnUnFocus = TMenuValueEvent::Bind<&EventLog::UnFocus>(this);
    menu.OnChange = TMenuValueEvent::Bind<&EventLog::Change>(this);
    menu.OnPaint = TMenuNotifyEvent::Bind<&EventLog::Paint>(this);
    menu.OnDestroy = TMenuNotifyEvent::Bind<&EventLog::Destroyed>(this);
    menu.OnSound = TMenuValueEvent::Bind<&EventLog::Sound>(this);
  }
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // The lines so far, then forgets them.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

  void Click(TMenuMan* sender, int n) { Note("click", sender, n); }
  void Focus(TMenuMan* sender, int n) { Note("focus", sender, n); }
  void UnFocus(TMenuMan* sender, int n) { Note("unfocus", sender, n); }
  void Change(TMenuMan* sender, int n) { Note("change", sender, n); }
  void Sound(TMenuMan* sender, int n) { Note("sound", sender, n); }
  void Paint(TMenuMan* sender) { NoteMenu("paint", sender); }
  void Destroyed(TMenuMan* sender) { NoteMenu("destroy", sender); }

 private:
  void Note(const char* what, TMenuMan* sender, int n) {
    EXPECT_EQ(sender, nullptr) << what;
    lines_.push_back(std::string(what) + " " + std::to_string(n));
  }
  void NoteMenu(const char* what, TMenuMan* sender) {
    EXPECT_NE(std::find(menus_.begin(), menus_.end(), sender), menus_.end()) << what;
    lines_.push_back(what);
  }
  std::vector<std::string> lines_;
  std::vector<TMenuMan*> menus_;  // paint and destroy name one of them
};

// An owner that frees its menu from inside one of the menu's events, and checks that the
// menu tells it once, while its pointer is already cleared.
struct Freer {
  Owned<TMenuMan> menu;
  EventLog* log = nullptr;

  void Free(TMenuMan*, int n) {
    log->Add("free " + std::to_string(n));
    menu.reset();
  }
  void FreeOnPaint(TMenuMan*) {
    log->Add("free paint");
    menu.reset();
  }
  void Destroyed(TMenuMan* sender) {
    EXPECT_EQ(menu.get(), nullptr);
    EXPECT_NE(sender, nullptr);
    log->Add("destroy");
    menu.reset();  // freeing again from here does nothing
  }
  // Takes the menu over: OnDestroy comes here.
  void Own(Owned<TMenuMan> m) {
    menu = std::move(m);
    menu->OnDestroy = TMenuNotifyEvent::Bind<&Freer::Destroyed>(this);
  }
};

class MenuTest : public ::testing::Test {
 protected:
  // A menu read from the layers (Load at the start of the bank's file), its events logged.
  Owned<TMenuMan> Build(const std::vector<testkit::MenuLayer>& layers,
                        const std::optional<testkit::BmpPicture>& base = std::nullopt) {
    return BuildFrom(testkit::WriteMenuBank(layers, base));
  }
  Owned<TMenuMan> BuildFrom(const std::string& bank_bytes) {
    path_ = dir_.Write("menu" + std::to_string(++count_) + ".mbf", bank_bytes).string();
    Owned<TMenuMan> menu = TMenuMan::Make();
    menu->Load(path_, platform::FileOpenRead(path_));
    log_.Attach(*menu);
    return menu;
  }

  testkit::TempDir dir_;
  std::string path_;
  int count_ = 0;
  EventLog log_;
};

// An opaque 24-bit button picture of w x h at (x, y).
inline testkit::BmpPicture Button(int x, int y, int w = 10, int h = 10,
                                  uint32_t colour = 0x808080) {
  return testkit::SolidPicture(w, h, 24, x, y, colour);
}

}  // namespace menutest
