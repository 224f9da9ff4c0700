// The digit rows of the score screen: each digit layer at its own x in the row of an anchor.
#include "app/screens/score.h"
#include "app/screens/score_layers.h"
#include "graphics/bank/mbf.h"
#include "scenario/core/scnplay.h"

namespace {

// Right bank: units 0..9 at 3 + units, tens 0..9 at 13 + tens.
constexpr int kPercentUnits = 3;
constexpr int kPercentTens = 13;
// Left bank: units below 5 at 22, else 23; tens 0..9 at 24 + tens.
constexpr int kPointsUnitsLow = 22;
constexpr int kPointsUnitsHigh = 23;
constexpr int kPointsTens = 24;

}  // namespace

void TScore::DrawPercent(int y, int value, const std::string& perfect) {
  if (!right_ || value < 0) return;
  TDIBBox& box = player_.box;
  bool tens = value / 10 != 0;
  if (value >= 100) {
    score::DrawInRow(box, right_->FindUnit(score::kHundred), y);
    score::DrawOwn(box, right_.get(), perfect);
    value = 0;
    tens = true;
  }
  if (tens) score::DrawInRow(box, right_->GetUnit(kPercentTens + value / 10), y);
  score::DrawInRow(box, right_->GetUnit(kPercentUnits + value % 10), y);
}

void TScore::DrawPoints(int y, int value) {
  if (!left_ || value < -1) return;
  TDIBBox& box = player_.box;
  if (value == -1) {
    score::DrawInRow(box, left_->FindUnit(score::kNoPoints), y);
    return;
  }
  bool tens = value / 10 != 0;
  if (value >= 100) {
    score::DrawInRow(box, left_->FindUnit(score::kHundred), y);
    value = 0;
    tens = true;
  }
  if (tens) score::DrawInRow(box, left_->GetUnit(kPointsTens + value / 10), y);
  score::DrawInRow(box, left_->GetUnit(value % 10 < 5 ? kPointsUnitsLow : kPointsUnitsHigh), y);
}
