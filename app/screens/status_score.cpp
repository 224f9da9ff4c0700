/*
 * Gives TStatus and TScore bodies that draw nothing: Init only marks the panel as shown, and
 * completion comes out as 0 whatever route or registers are asked about.
 */
#include "app/screens/score.h"
#include "app/screens/status.h"
#include "graphics/bank/mbf.h"
#include "scenario/core/scnplay.h"

TStatus::TStatus(TScnPlay& player) : player_(player) {}
TStatus::~TStatus() = default;
void TStatus::Init() {
  shown_ = 1;
}
void TStatus::Draw() {}

TScore::TScore(TScnPlay& player) : player_(player) {}
TScore::~TScore() = default;
void TScore::Show(bool) {}
void TScore::GetCompletion(std::array<int32_t, 4>& out) {
  out.fill(0);
}
int32_t TScore::ComputeCompletion(const std::string&, int, int) {
  return 0;
}
