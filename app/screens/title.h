// TTitle: the title screen. Its picture, a menu of seven items (quit, score, extras,
// configuration, continue, load, new game) and the title music.
#pragma once

#include "app/screens/task.h"
#include "graphics/engine/owned.h"

class TMainForm;
class TMenuMan;

class TTitle final : public TTask {
 public:
  explicit TTitle(TMainForm& form);
  ~TTitle() override;

  void Start() override;
  bool MouseMove(void* sender, platform::ShiftState shift, int x, int y) override;
  bool MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift, int x,
                 int y) override;
  // The title menu's click handler.
  void MenuClick(TMenuMan* sender, int item);

 private:
  TMainForm& form_;
  Owned<TMenuMan> menu_;
};
