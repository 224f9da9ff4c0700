// TStatus: the status panel drawn over the game whenever the scenario player asks for its
// overlay: the route being played and its day, the Virel gauge and the Vostane icons, all
// taken from the script's registers and drawn from one image bank.
#pragma once

#include <cstdint>
#include <memory>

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
  // The route and its day, the Virel gauge (in steps of 5) and the Vostane icons, each layer
  // of the bank at its own position. Nothing while switched off, and nothing at all while no
  // route has a day in 1..10.
  void Draw();
  // The window menu's status item switches the panel off and on.
  void Toggle() { shown_ = shown_ ? 0 : 1; }
  bool Shown() const { return shown_ != 0; }

 private:
  void DrawOverlay(TScnPlay*) { Draw(); }
  void DrawLayer(int index);

  TScnPlay& player_;
  uint8_t shown_ = 0;
  std::unique_ptr<TMBF> bank_;
  // The script's registers; null when the register table lacks the name (a missing day
  // counts as 0, missing points draw nothing).
  int16_t* prison_days_ = nullptr;
  int16_t* escape_days_ = nullptr;
  int16_t* city_days_ = nullptr;
  int16_t* virel_ = nullptr;
  int16_t* vostane_ = nullptr;
};
