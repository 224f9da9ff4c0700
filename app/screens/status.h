// TStatus: the status panel drawn over the game whenever the scenario player asks for its
// overlay: the route being played and its day, the Virel gauge and the Vostane icons, all
// taken from the script's registers and drawn from one image bank.
#pragma once

#include <cstdint>

#include "graphics/engine/owned.h"

class TMBF;
class TScnPlay;

class TStatus {
 public:
  explicit TStatus(TScnPlay& player);
  ~TStatus();
  TStatus(const TStatus&) = delete;
  TStatus& operator=(const TStatus&) = delete;

  // Loads the bank, finds the registers and binds Draw to the player's overlay hook.
  void Init();
  void Draw();
  // The window menu's status item switches the panel off and on.
  void Toggle() { shown_ = shown_ ? 0 : 1; }
  bool Shown() const { return shown_ != 0; }

 private:
  TScnPlay& player_;
  uint8_t shown_ = 0;
};
