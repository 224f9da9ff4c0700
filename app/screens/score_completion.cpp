// Completion: how many of a character's scenarios the reader has read, in percent.
#include <cstdio>

#include "app/screens/score.h"
#include "app/screens/score_layers.h"
#include "scenario/core/scnplay.h"

// Both ends count, and numbers are padded to two digits, as in "Tarvesh_07". Multiplying before
// the division keeps the fraction: 33 read of 1..67 gives 3300 / 67 = 49, where dividing first
// would give 0.
int32_t TScore::ComputeCompletion(const std::string& name, int first, int last) {
  if (last < first) return 0;
  int read = 0;
  for (int k = first; k <= last; ++k) {
    char number[16];
    std::snprintf(number, sizeof number, "_%02d", k);
    if (player_.IsScenarioRead(name + number)) ++read;
  }
  return read * 100 / (last - first + 1);
}

void TScore::GetCompletion(std::array<int32_t, 4>& out) {
  for (std::size_t c = 0; c < score::kCharacters.size(); ++c)
    out[c] =
        ComputeCompletion(std::string(score::kCharacters[c].name), 1, score::kCharacters[c].last);
}
