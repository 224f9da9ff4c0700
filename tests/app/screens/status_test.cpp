// The status panel: which layers of its bank it draws for the route, the day and the points
// in the script's registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens/status.h"
#include "platform/game_strings.h"
#include "tests/app/screens/layer_canvas.h"
#include "tests/app/shell/main_form_fixture.h"

namespace screentest {
namespace {

constexpr int kRow = 10;  // every layer of the panel bank lies in this row

// StartWith must run first in a test, since Set, Draw and Drawn work on the form it starts; layer
// numbers in the expectations are indices into its bank.
class StatusPanelTest : public shelltest::MainFormTest {
 protected:
  // The panel bank (layer i at x = 4 i) and the registers; names left out are missing from
  // the register table.
  void StartWith(const std::vector<std::string>& missing = {}) {
    std::vector<PlacedLayer> layers;
    // The layer's name is its own index, so Drawn can turn what it finds on screen back into
    // numbers.
    for (int i = 0; i < 46; ++i) layers.push_back({std::to_string(i), 4 * i, kRow});
    data_.graphics.push_back(
        {"DATA", platform::texts::Sjis("パネル.mbf"), canvas_.Bank("panel", layers)});
    int index = 20;
    for (const char* name :
         {"$.DaysPrison", "$.DaysEscape", "$.DaysCity", "$.VirelPoint", "$.VostanePoint"}) {
      if (std::find(missing.begin(), missing.end(), name) == missing.end())
        data_.registers.push_back({name, index});
      // The number advances for a missing name too, so the remaining registers keep theirs:
      // $.VostanePoint is 24 in every test.
      ++index;
    }
    Start();
    ASSERT_NE(F().Status, nullptr);
  }

  // A name absent from the register table is skipped silently.
  void Set(const char* name, int16_t value) {
    if (int16_t* reg = P().FindRegister(name)) *reg = value;
  }

  // The panel's layers on screen, by index.
  std::vector<int> Drawn() {
    std::vector<int> layers;
    for (const std::string& name : canvas_.Row(Box(), kRow))
      layers.push_back(std::stoi(name.substr(name.find(':') + 1)));
    return layers;
  }
  std::vector<int> Draw() {
    // Without this, layers left by an earlier draw would be counted again.
    LayerCanvas::Clear(Box());
    F().Status->Draw();
    return Drawn();
  }

  LayerCanvas canvas_;
};

TEST_F(StatusPanelTest, DrawsTheRouteTheDayAndThePoints) {
  struct Case {
    const char* name;
    int16_t prison, escape, city, virel, vostane;
    std::vector<int> layers;
  };
  // The day's layer is 43 minus the day (day 3 gives 40), beside 45 for prison, 44 for escape or
  // 43 for the city. Virel 47 gives 25 for its tens and 20 for its units, and -1 draws nothing.
  // Vostane 35 gives 9, 8 and 7 for three full tens and 16 for the half; 120 stops at ten layers.
  const Case cases[] = {
      {"prison day 3", 3, 0, 0, -1, 0, {40, 45}},
      {"the city route before the others", 3, 4, 2, -1, 0, {41, 43}},
      {"escape on its last day", 0, 10, 0, -1, 0, {33, 44}},
      {"no route in play draws no gauge either", 11, -1, 0, 50, 30, {}},
      {"Virel 47", 1, 0, 0, 47, 0, {20, 25, 42, 45}},
      {"Virel 40", 1, 0, 0, 40, 0, {21, 25, 42, 45}},
      {"Virel past 100", 1, 0, 0, 130, 0, {21, 31, 32, 42, 45}},
      {"Virel 5", 1, 0, 0, 5, 0, {20, 42, 45}},
      {"Virel 0", 1, 0, 0, 0, 0, {21, 42, 45}},
      {"Vostane 35", 1, 0, 0, -1, 35, {7, 8, 9, 16, 42, 45}},
      {"Vostane 120", 1, 0, 0, -1, 120, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42, 45}},
  };
  StartWith();
  // Registers keep their values between cases, so each case sets all five.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("$.DaysPrison", c.prison);
    Set("$.DaysEscape", c.escape);
    Set("$.DaysCity", c.city);
    Set("$.VirelPoint", c.virel);
    Set("$.VostanePoint", c.vostane);
    EXPECT_EQ(Draw(), c.layers);
  }
}

TEST_F(StatusPanelTest, DrawsForThePlayersOverlayUntilSwitchedOff) {
  StartWith();
  Set("$.DaysPrison", 3);
  Set("$.VirelPoint", -1);
  LayerCanvas::Clear(Box());
  P().redrawNotify = true;
  P().Present();
  // Drawn rather than Draw, so the layers can only come from Present.
  EXPECT_EQ(Drawn(), (std::vector<int>{40, 45}));

  F().Status->Toggle();
  EXPECT_TRUE(Draw().empty());
  F().Status->Toggle();
  EXPECT_EQ(Draw(), (std::vector<int>{40, 45}));
}

// A $.VirelPoint register holding 0 would still draw layer 21; a missing one draws none.
TEST_F(StatusPanelTest, AMissingRegisterCountsAsNoDayAndDrawsNoPoints) {
  StartWith({"$.DaysCity", "$.VirelPoint"});
  Set("$.DaysPrison", 2);
  Set("$.VostanePoint", 10);
  EXPECT_EQ(Draw(), (std::vector<int>{9, 41, 45}));
}

}  // namespace
}  // namespace screentest
