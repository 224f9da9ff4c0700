// TTitle: the title screen. Its picture, a menu of seven items (quit, score, extras,
// configuration, continue, load, new game) and the title music.
#pragma once

#include "app/screens/task.h"
#include "graphics/engine/owned.h"

class ScreenHost;
class TMenuMan;

class TTitle final : public TTask {
 public:
  // Items of the title menu, by their number in the bank.
  static constexpr int kQuit = 0;
  static constexpr int kScore = 1;
  static constexpr int kExtras = 2;
  static constexpr int kConfig = 3;
  static constexpr int kContinue = 4;
  static constexpr int kLoad = 5;
  static constexpr int kNewGame = 6;
  // Track of the music container that plays on the title.
  static constexpr int kTitleTrack = 17;

  explicit TTitle(ScreenHost& host);
  ~TTitle() override;

  void Start() override;
  bool MouseMove(void* sender, platform::ShiftState shift, int x, int y) override;
  bool MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift, int x,
                 int y) override;
  // The title menu's click handler.
  void MenuClick(TMenuMan* sender, int item);

  // The title menu; null before the first Start or when the game lacks its bank.
  TMenuMan* Menu() const { return menu_.get(); }

 private:
  ScreenHost& host_;
  Owned<TMenuMan> menu_;
};
