// The score screen: completion by read marks, the digit rows, the route pictures and points,
// the love ranking and the portraits, on banks whose layers show where they were drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/screens/score.h"
#include "platform/game_strings.h"
#include "tests/app/screens/layer_canvas.h"
#include "tests/app/shell/main_form_fixture.h"
#include "tests/support/bmp_writer.h"

namespace screentest {
namespace {

using platform::texts::Sjis;
using Names = std::vector<std::string>;

// Rows of the anchors: the right bank's completion rows, the left bank's point rows.
constexpr int kTarveshRow = 200, kMenaroRow = 210, kVelistoRow = 220, kTovikRow = 230;
// Each row takes its y from one anchor layer in a bank. Rows lie 10 apart and the squares are 2
// high, so reading one row cannot pick up a square of the next.
constexpr int kPrisonVirelRow = 100, kPrisonVostaneRow = 110, kEscapeVirelRow = 120,
              kEscapeVostaneRow = 130, kCityVirelRow = 140, kCityVostaneRow = 150;
// Pictures drawn at their own position lie in this row; digits have y 0 of their own.
constexpr int kPictureRow = 500;
// Portrait slots: x of slot 1 and 2, and the row of each route.
constexpr int kSlot1 = 100, kSlot2 = 120;
// A portrait belongs at its slot's x and its route's y, not at its layer's own position: Tarvesh's
// layer sits at (100, 420), yet as prison leader it is expected at (100, 400).
constexpr int kPrisonPortraits = 400, kEscapePortraits = 420, kCityPortraits = 440;

// The prefix has to match the one StartWith passes to Bank, since At answers with prefix, colon
// and layer name.
std::string Left(const std::string& name) {
  return "left:" + name;
}
std::string Right(const std::string& name) {
  return "right:" + name;
}

// A test calls StartWith first, then Set and MarkRead for the state it wants, then Show, and last
// reads the back buffer through Row and At. Set and MarkRead work on the running game, so they
// have no place before StartWith.
class ScoreScreenTest : public shelltest::MainFormTest {
 protected:
  // The game with both banks, the picture, the scenarios of three characters and the
  // registers; layers and registers named in missing are left out (a layer keeps its place).
  void StartWith(const std::set<std::string>& missing = {}) {
    // Renaming instead of erasing makes a lookup by name fail while the indices of later layers
    // hold. The square stays in the bank, so drawing it by index would still show up, for example
    // as "left:gone12".
    auto keep = [&missing](std::vector<PlacedLayer> layers) {
      for (std::size_t i = 0; i < layers.size(); ++i)
        if (missing.count(layers[i].name)) layers[i].name = "gone" + std::to_string(i);
      return layers;
    };
    // Order matters for whatever is addressed by index: pad is layer 21, units_low 22, units_high
    // 23, and the tens follow from 24 to 33. A layer inserted earlier shifts them all.
    std::vector<PlacedLayer> left = {
        {"MASK1", 10, kPictureRow},
        {"MASK2", 14, kPictureRow},
        {"MASK3", 18, kPictureRow},
        {Sjis("画像・監獄編"), 22, kPictureRow},
        {Sjis("画像・逃亡編"), 26, kPictureRow},
        {Sjis("画像・コルヴァス"), 30, kPictureRow},
        {Sjis("clear・監獄編"), 34, kPictureRow},
        {Sjis("clear・逃亡編"), 38, kPictureRow},
        {Sjis("clear・コルヴァス"), 42, kPictureRow},
        {"0", 0, kPrisonVirelRow},
        {"0_Prison_Vostane", 0, kPrisonVostaneRow},
        {"0_Escape_Virel", 0, kEscapeVirelRow},
        {"0_Escape_Vostane", 0, kEscapeVostaneRow},
        {"0_Korvas_Virel", 0, kCityVirelRow},
        {"0_Korvas_Vostane", 0, kCityVostaneRow},
        {"===Virel", 50, 0},
        {"100", 54, 0},
        {"Tovik", kSlot1, kPrisonPortraits},
        {"Tarvesh", kSlot1, kEscapePortraits},
        {"Menaro", kSlot1, kCityPortraits},
        {"Velisto", kSlot2, kPrisonPortraits},
        {"pad", 300, 590},
        {"units_low", 60, 0},
        {"units_high", 64, 0},
    };
    for (int tens = 0; tens < 10; ++tens)
      left.push_back({"tens" + std::to_string(tens), 70 + 4 * tens, 0});
    // The three anchors are layers 0 to 2, the units 3 to 12, the tens 13 to 22, then "0" is 23
    // and "100" is 24. Here "0" anchors Tovik's row, while in the left bank it anchors the first
    // point row.
    std::vector<PlacedLayer> right = {{"0_Tarvesh", 400, kTarveshRow},
                                      {"0_Menaro", 400, kMenaroRow},
                                      {"0_Velisto", 400, kVelistoRow}};
    for (int units = 0; units < 10; ++units)
      right.push_back({"units" + std::to_string(units), 450 + 4 * units, 0});
    for (int tens = 0; tens < 10; ++tens)
      right.push_back({"tens" + std::to_string(tens), 500 + 4 * tens, 0});
    right.push_back({"0", 400, kTovikRow});
    right.push_back({"100", 440, 0});
    // Exactly 25 layers precede these, so the size is 25 for the first name and the x positions
    // run 560, 564, 568, 572. Adding a layer above moves them unless the 25 changes too.
    for (const char* name :
         {"perfect_Tarvesh", "perfect_Menaro", "perfect_Velisto", "perfect_Tovik"})
      right.push_back({name, 560 + 4 * static_cast<int>(right.size() - 25), kPictureRow});

    // Both banks come from one canvas, so the colours stay distinct across them, and the prefix
    // separates names both use, such as "0", "100" and "tens0".
    data_.graphics.push_back({"DATA", Sjis("スコア左.mbf"), canvas_.Bank("left", keep(left))});
    data_.graphics.push_back({"DATA", Sjis("スコア右.mbf"), canvas_.Bank("right", keep(right))});
    data_.pictures.push_back(
        {"SYS", Sjis("スコア"), testkit::WriteBmp(testkit::SolidPicture(8, 8, 24, 0, 0, 0))});
    // Velisto gets no scenarios at all, which gives the tests a character whose completion must
    // come out as 0.
    for (const auto& [name, last] :
         {std::pair{"Tarvesh", 67}, std::pair{"Menaro", 56}, std::pair{"Tovik", 40}})
      for (int k = 1; k <= last; ++k) data_.scenarios.push_back({"", Scenario(name, k), "x"});
    int index = 20;
    for (const char* name :
         {"$.DaysPrison", "$.DaysEscape", "$.DaysCity", "$.ResultPrison1", "$.ResultPrison2",
          "$.ResultEscape1", "$.ResultEscape2", "$.ResultCity1", "$.ResultCity2",
          "$.ResultPrisonVirelPoint", "$.ResultPrisonVostanePoint", "$.ResultEscapeVirelPoint",
          "$.ResultEscapeVostanePoint", "$.ResultCityVirelPoint", "$.ResultCityVostanePoint",
          "$.LoveTarvesh", "$.LoveMenaro", "$.LoveVelisto", "$.LoveTovik"}) {
      if (!missing.count(name)) data_.registers.push_back({name, index});
      // The index advances for a left-out register too, so the remaining ones keep their numbers.
      ++index;
    }
    // The results are set to -1 because 0 already counts as cleared: a later test puts 0 in
    // $.ResultEscape1 and expects that route's clear picture.
    Start();
    // No route has been played or cleared.
    for (const char* name : {"$.ResultPrison1", "$.ResultEscape1", "$.ResultCity1"}) Set(name, -1);
  }

  // Numbers below 10 get a leading zero: 7 gives "Tarvesh_07", 67 gives "Tarvesh_67".
  static std::string Scenario(const std::string& name, int k) {
    return name + (k < 10 ? "_0" : "_") + std::to_string(k);
  }
  void MarkRead(const std::string& name, int first, int last) {
    for (int k = first; k <= last; ++k)
      P().MarkScenarioRead(Scenario(name, k), P().FindScenarioIndex(Scenario(name, k)));
  }
  // An unknown register is skipped silently, which lets tests leave registers out; a misspelt name
  // therefore goes unnoticed here.
  void Set(const char* name, int16_t value) {
    if (int16_t* reg = P().FindRegister(name)) *reg = value;
  }
  // Clearing first keeps squares of an earlier Show from being read as part of this one, which
  // matters where a test shows the screen twice.
  void Show(bool blank) {
    LayerCanvas::Clear(Box());
    F().ScoreScreen().Show(blank);
  }
  Names Row(int y) { return canvas_.Row(Box(), y); }
  std::string At(int x, int y) { return canvas_.At(Box(), x, y); }

  LayerCanvas canvas_;
};

TEST_F(ScoreScreenTest, CompletionCountsTheReadScenariosOfEachCharacter) {
  StartWith();
  MarkRead("Tarvesh", 1, 33);
  MarkRead("Menaro", 1, 4);
  MarkRead("Tovik", 1, 40);
  TScore& score = F().ScoreScreen();
  EXPECT_EQ(score.ComputeCompletion("Tarvesh", 1, 67), 49);  // 33 x 100 / 67 = 49.25
  EXPECT_EQ(score.ComputeCompletion("Tarvesh", 34, 67), 0);
  EXPECT_EQ(score.ComputeCompletion("Tarvesh", 5, 4), 0);  // an empty range
  std::array<int32_t, 4> completion{};
  // The order is Tarvesh, Menaro, Velisto, Tovik. Menaro has 4 of 56 read, and 400 / 56 = 7.14 is
  // cut to 7.
  score.GetCompletion(completion);
  EXPECT_EQ(completion, (std::array<int32_t, 4>{49, 7, 0, 100}));
}

TEST_F(ScoreScreenTest, FromTheTitleEveryRouteIsMaskedUnderTheFourPercentages) {
  StartWith();
  MarkRead("Tarvesh", 1, 33);
  MarkRead("Menaro", 1, 4);
  MarkRead("Tovik", 1, 40);
  Set("$.DaysPrison", 3);  // not shown on the blank screen
  Show(true);
  // Digits keep their own x and take only the anchor's y. The units lie left of the tens in the
  // bank, so 49 reads back as units9, then tens4.
  EXPECT_EQ(Row(kTarveshRow), (Names{Right("units9"), Right("tens4")}));
  // A single-digit percentage draws no tens layer, whereas 100 below uses the "100" layer together
  // with both zeros.
  EXPECT_EQ(Row(kMenaroRow), (Names{Right("units7")}));
  EXPECT_EQ(Row(kVelistoRow), (Names{Right("units0")}));
  EXPECT_EQ(Row(kTovikRow), (Names{Right("100"), Right("units0"), Right("tens0")}));
  EXPECT_EQ(Row(kPictureRow),
            (Names{Left("MASK1"), Left("MASK2"), Left("MASK3"), Right("perfect_Tovik")}));
  // A masked route shows the ===Virel layer in both of its point rows instead of digits.
  for (int row : {kPrisonVirelRow, kPrisonVostaneRow, kEscapeVirelRow, kEscapeVostaneRow,
                  kCityVirelRow, kCityVostaneRow})
    EXPECT_EQ(Row(row), Names{Left("===Virel")}) << row;
  for (int row : {kPrisonPortraits, kEscapePortraits, kCityPortraits})
    EXPECT_TRUE(Row(row).empty());
}

TEST_F(ScoreScreenTest, RoutesShowTheirStatePointsAndPortraits) {
  StartWith();
  Set("$.DaysPrison", 3);  // being played
  // The two results are character numbers counted from 1 in the order Tarvesh, Menaro, Velisto,
  // Tovik, so 2 and 4 put Menaro and Tovik in the slots.
  Set("$.ResultEscape1", 2);
  Set("$.ResultEscape2", 4);
  Set("$.ResultEscapeVirelPoint", 37);
  Set("$.ResultEscapeVostanePoint", 100);
  Set("$.LoveTarvesh", 5);
  Set("$.LoveMenaro", 5);
  Set("$.LoveVelisto", 3);
  Set("$.LoveTovik", 1);
  Show(false);

  EXPECT_EQ(Row(kPictureRow),
            (Names{Left("MASK3"), Left(Sjis("画像・監獄編")), Left(Sjis("clear・逃亡編"))}));
  // The prison route is only in play, so its point rows still hold ===Virel; digits appear once a
  // route is cleared.
  EXPECT_EQ(Row(kPrisonVirelRow), Names{Left("===Virel")});
  EXPECT_EQ(Row(kPrisonVostaneRow), Names{Left("===Virel")});
  EXPECT_EQ(Row(kEscapeVirelRow), (Names{Left("units_high"), Left("tens3")}));  // 37 as 35
  EXPECT_EQ(Row(kEscapeVostaneRow), (Names{Left("100"), Left("units_low"), Left("tens0")}));
  EXPECT_EQ(Row(kCityVirelRow), Names{Left("===Virel")});
  EXPECT_EQ(Row(kCityVostaneRow), Names{Left("===Virel")});

  // In play: the love leaders; cleared: the result; neither: nobody.
  EXPECT_EQ(At(kSlot1, kPrisonPortraits), Left("Tarvesh"));
  EXPECT_EQ(At(kSlot2, kPrisonPortraits), Left("Menaro"));
  EXPECT_EQ(At(kSlot1, kEscapePortraits), Left("Menaro"));
  EXPECT_EQ(At(kSlot2, kEscapePortraits), Left("Tovik"));
  EXPECT_TRUE(Row(kCityPortraits).empty());

  // A leader who is not fond enough gets no portrait.
  Set("$.LoveTarvesh", 2);
  // Menaro now leads with 3 and Tarvesh is second with 2. The 3 earns a portrait in slot 1, and
  // the 2 leaves slot 2 empty.
  Set("$.LoveMenaro", 3);
  Set("$.LoveVelisto", 0);
  Show(false);
  EXPECT_EQ(At(kSlot1, kPrisonPortraits), Left("Menaro"));
  EXPECT_EQ(At(kSlot2, kPrisonPortraits), "");
}

TEST_F(ScoreScreenTest, MissingLayersRegistersAndCharactersDrawNothingInTheirPlace) {
  // Each omission hits a different lookup: a point row's anchor, the layer that gives slot 2 its
  // x, a completion row's anchor, and two registers.
  StartWith({"0_Escape_Vostane", "Velisto", "0_Menaro", "$.DaysCity", "$.ResultCityVirelPoint"});
  Set("$.ResultEscape1", 0);  // numbers that name no character
  Set("$.ResultEscape2", 5);
  Set("$.ResultEscapeVostanePoint", 40);
  Set("$.ResultPrison1", 1);
  Set("$.ResultPrison2", 2);
  Set("$.ResultCity1", 1);
  Set("$.ResultCityVostanePoint", 20);
  Show(false);

  EXPECT_EQ(Row(kPictureRow), (Names{Left(Sjis("clear・監獄編")), Left(Sjis("clear・逃亡編")),
                                     Left(Sjis("clear・コルヴァス"))}));
  // This row is empty because its anchor is gone although the points are 40; the next is empty
  // because its register is gone although the anchor exists.
  EXPECT_TRUE(Row(kEscapeVostaneRow).empty());
  EXPECT_TRUE(Row(kCityVirelRow).empty());
  EXPECT_EQ(Row(kCityVostaneRow), (Names{Left("units_low"), Left("tens2")}));
  EXPECT_TRUE(Row(kMenaroRow).empty());
  EXPECT_TRUE(Row(0).empty());  // nothing lands at the digits' own positions
  EXPECT_TRUE(Row(kEscapePortraits).empty());
  // No layer gives slot 2 its x.
  EXPECT_EQ(Row(kPrisonPortraits), Names{Left("Tarvesh")});
}

// RankLove ranks only and applies no minimum: four zeros still give 1 and 2, and the fondness
// check shows up only in the portraits.
TEST(LoveRankingTest, LeadersAreTheHighestValuesWithTiesToTheLowerNumber) {
  struct Case {
    std::array<int, 4> love;
    int first, second;
  };
  // In {1, 1, 1, 9} the tie is for second place and goes to 1. With {-1, -1, -1, 0} a second
  // leader must be found even though all the others are negative.
  const Case cases[] = {
      {{5, 5, 3, 1}, 1, 2}, {{1, 2, 2, 0}, 2, 3},    {{0, 0, 0, 0}, 1, 2},
      {{1, 1, 1, 9}, 4, 1}, {{-1, -1, -1, 0}, 4, 1}, {{3, 9, 9, 9}, 2, 3},
  };
  for (const Case& c : cases) {
    const LoveLeaders leaders = RankLove(c.love);
    EXPECT_EQ(leaders.first, c.first) << c.love[0] << c.love[1] << c.love[2] << c.love[3];
    EXPECT_EQ(leaders.second, c.second) << c.love[0] << c.love[1] << c.love[2] << c.love[3];
  }
}

}  // namespace
}  // namespace screentest
