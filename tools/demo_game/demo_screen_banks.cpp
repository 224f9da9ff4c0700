// Image banks of the status panel and the score screen. Both draw layers by number and by
// name at the layers' own positions, so the order and the places below are the data.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/menu_bank.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

using testkit::MenuLayer;

// Builds three banks of small labelled plates and stores them as data files. A layer's number is
// simply its place in the vector, so inserting, dropping or moving a push_back renumbers the
// layers after it. Label makes the plates with their screen position attached, Digit narrows that
// to one figure, and Bank packs the finished list.
constexpr uint32_t kInk = 0xF4F0E0;
constexpr uint32_t kPlate = 0x2A2A3A;

testkit::BmpPicture Label(int x, int y, int w, int h, std::string_view text,
                          uint32_t face = kPlate) {
  Canvas label(w, h, face);
  // Text is 20 high, or less on a low plate, and centred vertically: a plate 30 high puts it at y
  // 5, one 110 high at y 45.
  label.CentredText(0, (h - std::min(20, h - 6)) / 2, w, std::min(20, h - 6), text, kInk);
  return label.Picture(x, y);
}

testkit::BmpPicture Digit(int x, int y, int digit) {
  return Label(x, y, 22, 30, std::to_string(digit));
}

std::string StatusPanel() {
  std::vector<MenuLayer> layers;
  for (int layer = 0; layer < 10; ++layer) {  // full Vostane icons, icon i uses 9 - i
    Canvas icon(20, 20, kPlate);
    icon.Disc(10, 10, 8, 0x60C0F0);
    // Numbers run from right to left: layer 0 stands at x 210, layer 9 at x 12.
    layers.push_back({"vostane", icon.Picture(12 + (9 - layer) * 22, 84)});
  }
  for (int layer = 10; layer < 20; ++layer) {  // the last, partial icon
    Canvas icon(20, 20, kPlate);
    icon.Disc(10, 10, 4, 0x60C0F0);
    // The same ten places as the full icons, so layer 19 lies where layer 9 does, with a smaller
    // disc.
    layers.push_back({"vostane_part", icon.Picture(12 + (19 - layer) * 22, 84)});
  }
  // These are layers 20 and 21; tens digit t follows as layer 21 + t, and the two hundred layers
  // are 31 and 32.
  layers.push_back({"units5", Digit(60, 48, 5)});
  layers.push_back({"units0", Digit(60, 48, 0)});
  for (int tens = 1; tens <= 9; ++tens) layers.push_back({"tens", Digit(36, 48, tens)});
  layers.push_back({"hundred_mid", Digit(36, 48, 0)});
  layers.push_back({"hundred_first", Digit(12, 48, 1)});
  // The loop variable only computes the day; the real number comes from the 33 layers pushed
  // before. Layer 33 reads day 10, layer 42 day 1.
  for (int layer = 33; layer <= 42; ++layer)  // day d uses 43 - d
    layers.push_back({"day", Label(140, 12, 90, 30, std::to_string(43 - layer) + "日目")});
  // Layers 43 to 45 share one place on the panel.
  layers.push_back({"city", Label(12, 12, 120, 30, "都市編")});
  layers.push_back({"escape", Label(12, 12, 120, 30, "逃亡編")});
  layers.push_back({"prison", Label(12, 12, 120, 30, "監獄編")});
  return Bank(layers);
}

// Routes lie in rows at these heights on the score screen.
constexpr int kRouteY[3] = {64, 184, 304};

std::string ScoreLeft() {
  std::vector<MenuLayer> layers;
  const char* routes[3] = {"監獄編", "逃亡編", "コルヴァス"};
  // Mask, running and cleared plates of a route share one rectangle; they are layers r, 3 + r and
  // 6 + r.
  for (int r = 0; r < 3; ++r)
    layers.push_back(
        {"MASK" + std::to_string(r + 1), Label(20, kRouteY[r], 360, 110, "？？？", 0x202020)});
  for (int r = 0; r < 3; ++r)
    layers.push_back(
        {std::string("画像・") + routes[r],
         Label(20, kRouteY[r], 360, 110, std::string(routes[r]) + " 進行中", 0x284060)});
  for (int r = 0; r < 3; ++r)
    layers.push_back(
        {std::string("clear・") + routes[r],
         Label(20, kRouteY[r], 360, 110, std::string(routes[r]) + " クリア", 0x406028)});
  const char* anchors[6] = {"0",
                            "0_Prison_Vostane",
                            "0_Escape_Virel",
                            "0_Escape_Vostane",
                            "0_Korvas_Virel",
                            "0_Korvas_Vostane"};
  // Two anchors per route, the second 44 lower. Anchor 3 belongs to route 1 and lands at 184 + 14
  // + 44 = 242.
  for (int a = 0; a < 6; ++a)
    layers.push_back({anchors[a], Label(392, kRouteY[a / 2] + 14 + (a % 2) * 44, 70, 30,
                                        a % 2 ? "ヴォス" : "ヴィレ")});
  // From here the figures carry their column in x (470, 516, 540), but y is 0, which is no row of
  // this screen.
  layers.push_back({"===Virel", Label(470, 0, 70, 30, "---")});
  layers.push_back({"100", Digit(470, 0, 1)});
  const char* people[4] = {"Tarvesh", "Menaro", "Velisto", "Tovik"};
  // Velisto and Tovik share the first route's row, side by side at x 690 and 580.
  const int portrait_y[4] = {kRouteY[1], kRouteY[2], kRouteY[0], kRouteY[0]};
  const int portrait_x[4] = {580, 580, 690, 580};
  for (int p = 0; p < 4; ++p)
    layers.push_back(
        {people[p], Label(portrait_x[p], portrait_y[p], 100, 110, people[p], 0x503040)});
  // Takes number 21, which keeps the units at 22 and 23 and the tens digit t at 24 + t.
  layers.push_back({"spare", Label(0, 0, 4, 4, "")});
  layers.push_back({"units0", Digit(540, 0, 0)});  // 22
  layers.push_back({"units5", Digit(540, 0, 5)});  // 23
  for (int tens = 0; tens <= 9; ++tens) layers.push_back({"tens", Digit(516, 0, tens)});
  return Bank(layers);
}

constexpr int kPercentY[4] = {436, 476, 516, 556};

std::string ScoreRight() {
  std::vector<MenuLayer> layers;
  layers.push_back({"0_Tarvesh", Label(40, kPercentY[0], 4, 4, "")});
  layers.push_back({"0_Menaro", Label(40, kPercentY[1], 4, 4, "")});
  layers.push_back({"0_Velisto", Label(40, kPercentY[2], 4, 4, "")});
  // Units digit d is layer 3 + d and tens digit d is layer 13 + d.
  for (int units = 0; units <= 9; ++units) layers.push_back({"units", Digit(354, 0, units)});
  for (int tens = 0; tens <= 9; ++tens) layers.push_back({"tens", Digit(330, 0, tens)});
  // The fourth row's anchor is layer 23, apart from the other three at 0 to 2.
  layers.push_back({"0", Label(40, kPercentY[3], 4, 4, "")});
  layers.push_back({"100", Digit(306, 0, 1)});
  const char* people[4] = {"Tarvesh", "Menaro", "Velisto", "Tovik"};
  for (int p = 0; p < 4; ++p)
    layers.push_back({std::string("perfect_") + people[p],
                      Label(400, kPercentY[p], 110, 30, "PERFECT", 0x806010)});
  return Bank(layers);
}

}  // namespace

void AddScreenBanks(DemoArchive& graphics) {
  graphics.Add("data", "パネル.mbf", StatusPanel());
  graphics.Add("data", "スコア左.mbf", ScoreLeft());
  graphics.Add("data", "スコア右.mbf", ScoreRight());
}

}  // namespace demo
