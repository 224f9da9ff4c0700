// The portraits of a route: the two characters its result names, or, while it is being
// played, the leaders of the love ranking once they are fond enough.
#include "app/screens/score.h"
#include "app/screens/score_layers.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

namespace {

// A leader of the ranking gets a portrait in a route in play only above this.
constexpr int kFondEnough = 2;

bool IsCharacter(int number) {
  return number >= 1 && number <= score::kCharacterCount;
}

}  // namespace

LoveLeaders RankLove(const std::array<int, 4>& love) {
  LoveLeaders leaders;
  leaders.first = 1;
  for (int c = 2; c <= 4; ++c)
    if (love[static_cast<std::size_t>(c - 1)] > love[static_cast<std::size_t>(leaders.first - 1)])
      leaders.first = c;
  leaders.second = 0;
  for (int c = 1; c <= 4; ++c) {
    if (c == leaders.first) continue;
    if (leaders.second == 0 ||
        love[static_cast<std::size_t>(c - 1)] > love[static_cast<std::size_t>(leaders.second - 1)])
      leaders.second = c;
  }
  return leaders;
}

void TScore::DrawPortraits(const ScoreRoute& route, bool in_play, const std::array<int, 4>& love) {
  if (!left_) return;
  int slot1 = 0;
  int slot2 = 0;
  if (const int result1 = player_.GetRegister(route.result1); result1 != -1) {
    slot1 = result1;
    slot2 = player_.GetRegister(route.result2);
  } else if (in_play) {
    const LoveLeaders leaders = RankLove(love);
    if (love[static_cast<std::size_t>(leaders.first - 1)] > kFondEnough) slot1 = leaders.first;
    if (love[static_cast<std::size_t>(leaders.second - 1)] > kFondEnough) slot2 = leaders.second;
  } else {
    return;
  }

  // Slot 1 lies at the anchor portrait's own position, slot 2 at the x of the second slot's
  // layer in the same row. Numbers that name no character draw nothing.
  const std::shared_ptr<TDIBUnit> anchor = left_->FindUnit(route.portrait_anchor);
  if (!anchor) return;
  auto draw = [&](int character, int x) {
    if (!IsCharacter(character)) return;
    const std::shared_ptr<TDIBUnit> portrait =
        left_->FindUnit(score::kCharacters[static_cast<std::size_t>(character - 1)].name);
    if (portrait) player_.box.Blit(nullptr, portrait.get(), x, anchor->HotY);
  };
  draw(slot1, anchor->HotX);
  if (const std::shared_ptr<TDIBUnit> second = left_->FindUnit(score::kSecondSlot))
    draw(slot2, second->HotX);
}
