/*
 * Names the score screen's banks and picture, describes its routes and places its layers. A layer
 * goes either to its own hot spot or, for rows, to its own x and a y that AnchorY took from
 * another layer. Missing banks and layers pass through as null or none, so callers need no checks
 * before drawing.
 */
#include "app/screens/score_layers.h"

#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "platform/game_strings.h"

namespace score {

using platform::texts::Sjis;

const std::string& LeftBank() {
  return Sjis("DATA\\スコア左.mbf");
}
const std::string& RightBank() {
  return Sjis("DATA\\スコア右.mbf");
}
const std::string& Picture() {
  return Sjis("SYS\\スコア");
}

const std::array<ScoreRoute, 3>& Routes() {
  // The fields are all strings in the order of ScoreRoute, so two swapped entries would still
  // compile and show the wrong layer or register.
  static const std::array<ScoreRoute, 3> routes = {{
      {"$.DaysPrison", "$.ResultPrison1", "$.ResultPrison2", "$.ResultPrisonVirelPoint",
       "$.ResultPrisonVostanePoint", Sjis("画像・監獄編"), "MASK1", Sjis("clear・監獄編"), "0",
       "0_Prison_Vostane", "Tovik"},
      {"$.DaysEscape", "$.ResultEscape1", "$.ResultEscape2", "$.ResultEscapeVirelPoint",
       "$.ResultEscapeVostanePoint", Sjis("画像・逃亡編"), "MASK2", Sjis("clear・逃亡編"),
       "0_Escape_Virel", "0_Escape_Vostane", "Tarvesh"},
      {"$.DaysCity", "$.ResultCity1", "$.ResultCity2", "$.ResultCityVirelPoint",
       "$.ResultCityVostanePoint", Sjis("画像・コルヴァス"), "MASK3", Sjis("clear・コルヴァス"),
       "0_Korvas_Virel", "0_Korvas_Vostane", "Menaro"},
  }};
  return routes;
}

void DrawOwn(TDIBBox& box, const std::shared_ptr<TDIBUnit>& layer) {
  if (layer) box.Blit(nullptr, layer.get(), layer->HotX, layer->HotY);
}

void DrawOwn(TDIBBox& box, TMBF* bank, std::string_view name) {
  if (bank) DrawOwn(box, bank->FindUnit(name));
}

// Taking y from the caller lets one layer serve several rows.
void DrawInRow(TDIBBox& box, const std::shared_ptr<TDIBUnit>& layer, int y) {
  if (layer) box.Blit(nullptr, layer.get(), layer->HotX, y);
}

// The anchor is only measured, not drawn. None is kept apart from 0, which is a valid row at the
// top.
std::optional<int> AnchorY(TMBF* bank, std::string_view name) {
  if (!bank) return std::nullopt;
  const std::shared_ptr<TDIBUnit> anchor = bank->FindUnit(name);
  if (!anchor) return std::nullopt;
  return anchor->HotY;
}

}  // namespace score
