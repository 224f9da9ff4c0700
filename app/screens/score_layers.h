// What the score screen draws from: its banks and picture, the character table, the three
// story routes with their registers and layers, and drawing a layer by its own position or in
// the row of an anchor layer. A missing bank or layer draws nothing.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/score.h"

class TDIBBox;
class TDIBUnit;

namespace score {

const std::string& LeftBank();   // "DATA\スコア左.mbf"
const std::string& RightBank();  // "DATA\スコア右.mbf"
const std::string& Picture();    // "SYS\スコア"

// By character number 1..4: the scenario name stem, the portrait layer and part of the right
// bank's layer names; and the number of the character's last scenario.
struct Character {
  std::string_view name;
  int last;
};
inline constexpr std::array<Character, 4> kCharacters = {
    {{"Tarvesh", 67}, {"Menaro", 56}, {"Velisto", 48}, {"Tovik", 40}}};
inline constexpr int kCharacterCount = static_cast<int>(kCharacters.size());

// The right bank's row anchors of the completion rows, in the order of kCharacters.
inline constexpr std::array<std::string_view, 4> kCompletionAnchors = {"0_Tarvesh", "0_Menaro",
                                                                       "0_Velisto", "0"};
// The love registers, in the order of kCharacters.
inline constexpr std::array<std::string_view, 4> kLoveRegisters = {"$.LoveTarvesh", "$.LoveMenaro",
                                                                   "$.LoveVelisto", "$.LoveTovik"};
inline constexpr std::string_view kHundred = "100";
inline constexpr std::string_view kNoPoints = "===Virel";
// Portrait slot 2 of every route takes the x of this layer.
inline constexpr std::string_view kSecondSlot = "Velisto";

// The layer's own position.
void DrawOwn(TDIBBox& box, const std::shared_ptr<TDIBUnit>& layer);
void DrawOwn(TDIBBox& box, TMBF* bank, std::string_view name);
// The layer's own x, the row's y.
void DrawInRow(TDIBBox& box, const std::shared_ptr<TDIBUnit>& layer, int y);
// The y of the named layer; none when the bank or the layer is missing.
std::optional<int> AnchorY(TMBF* bank, std::string_view name);

}  // namespace score

// A story route: its registers and the left bank's layers that show it.
struct ScoreRoute {
  std::string days;              // non-zero while the route is played
  std::string result1, result2;  // character numbers, -1 while not cleared
  std::string virel_points, vostane_points;
  std::string playing, mask, cleared;  // pictures
  std::string virel_anchor, vostane_anchor;
  std::string portrait_anchor;  // portrait slot 1 lies at this layer's own position
};

namespace score {
// Prison, escape and city, in drawing order.
const std::array<ScoreRoute, 3>& Routes();
}  // namespace score
