/*
 * Paints the score screen in one pass over the player's picture: completion rows from the right
 * bank first, then the story routes from the left one. Rows are placed by anchor layers, whose y
 * is looked up before anything is drawn in them. A blank screen ends after the masked routes;
 * otherwise each route's state is read from the registers, and the portraits follow.
 */
#include "app/screens/score.h"

#include <optional>

#include "app/screens/score_layers.h"
#include "graphics/bank/mbf.h"
#include "scenario/core/scnplay.h"

namespace {

// A register's value by its pointer; none when the register table lacks the name.
std::optional<int> Value(TScnPlay& player, const std::string& name) {
  // The pointer tells a missing register from one that holds 0.
  const int16_t* reg = player.FindRegister(name);
  if (!reg) return std::nullopt;
  return *reg;
}

}  // namespace

TScore::TScore(TScnPlay& player) : player_(player) {}
TScore::~TScore() = default;

void TScore::Show(bool blank) {
  player_.ShowCG(score::Picture());
  // The banks stay in the members, so a later Show loads only one that is still null.
  if (!left_) left_ = player_.LoadMbf(score::LeftBank());
  if (!right_) right_ = player_.LoadMbf(score::RightBank());

  for (int c = 0; c < score::kCharacterCount; ++c) {
    const score::Character& character = score::kCharacters[static_cast<std::size_t>(c)];
    const std::optional<int> row =
        score::AnchorY(right_.get(), score::kCompletionAnchors[static_cast<std::size_t>(c)]);
    if (!row) continue;  // no anchor, no row
    const std::string name(character.name);
    DrawPercent(*row, ComputeCompletion(name, 1, character.last), "perfect_" + name);
  }

  if (blank) {
    for (const ScoreRoute& route : score::Routes()) {
      score::DrawOwn(player_.box, left_.get(), route.mask);
      // Masked routes still get their two point rows, with -1 drawn as "no value".
      for (const std::string* anchor : {&route.virel_anchor, &route.vostane_anchor})
        if (const std::optional<int> row = score::AnchorY(left_.get(), *anchor))
          DrawPoints(*row, -1);
    }
    return;
  }

  std::array<bool, 3> in_play{};
  // Every route is drawn before the first portrait, so no route picture can cover a portrait.
  for (std::size_t r = 0; r < in_play.size(); ++r) in_play[r] = DrawRoute(score::Routes()[r]);
  std::array<int, 4> love{};
  for (std::size_t c = 0; c < love.size(); ++c)
    love[c] = player_.GetRegister(score::kLoveRegisters[c]);
  for (std::size_t r = 0; r < in_play.size(); ++r)
    DrawPortraits(score::Routes()[r], in_play[r], love);
}

bool TScore::DrawRoute(const ScoreRoute& route) {
  // A missing days register counts as a route not being played; missing point registers of
  // a cleared route draw no points.
  const bool in_play = Value(player_, route.days).value_or(0) != 0;
  const std::string* picture = &route.cleared;
  // Here -1 and none differ: -1 draws the "no value" mark, while none, from a missing register,
  // skips the row. Both stay -1 unless the route is cleared.
  std::optional<int> virel = -1;
  std::optional<int> vostane = -1;
  if (in_play) {
    picture = &route.playing;
  } else if (player_.GetRegister(route.result1) == -1) {
    // The days register is tested first, so a route in play shows its playing picture whatever
    // result1 holds.
    picture = &route.mask;
  } else {
    virel = Value(player_, route.virel_points);
    vostane = Value(player_, route.vostane_points);
  }
  score::DrawOwn(player_.box, left_.get(), *picture);
  if (const std::optional<int> row = score::AnchorY(left_.get(), route.virel_anchor); row && virel)
    DrawPoints(*row, *virel);
  if (const std::optional<int> row = score::AnchorY(left_.get(), route.vostane_anchor);
      row && vostane)
    DrawPoints(*row, *vostane);
  return in_play;
}
