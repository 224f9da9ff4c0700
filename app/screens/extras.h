// TExtra: the extras screen. Four rooms chosen from its menu: the picture gallery, the event
// room (replays scenes already read), the music room and the movie room. Which room and page
// it shows is remembered for the rest of the run.
#pragma once

#include <string>
#include <vector>

#include "app/screens/task.h"
#include "graphics/engine/owned.h"

class TMainForm;
class TMenuMan;

class TExtra final : public TTask {
 public:
  explicit TExtra(TMainForm& form);
  ~TExtra() override;

  void Start() override;
  void Paint() override;
  bool MouseMove(void* sender, platform::ShiftState shift, int x, int y) override;
  bool MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift, int x,
                 int y) override;

 private:
  TMainForm& form_;
};
