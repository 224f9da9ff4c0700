/*
 * Pins the exact numbers drawn by the 31-bit and 15-bit generators, which work on one shared
 * 64-bit state. Each test sets that state before drawing, since every expected value depends on
 * it.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The state outlives a test, so it is saved before and put back after, leaving other tests' draws
// unaffected.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = platform::RandomState(); }
  void TearDown() override { platform::SetRandomState(saved_); }
  uint64_t saved_ = 0;
};

TEST_F(RandomTest, ThirtyOneBitSequenceFromTheStartState) {
  platform::SetRandomState(platform::kRandomStartState);
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(platform::Random31());
  EXPECT_EQ(got, (std::vector<int>{346, 13854878, 1621890440, 816282396}));
  EXPECT_EQ(platform::RandomState(), 0xB0A77B1C63BEC2EDull);
}

TEST_F(RandomTest, FifteenBitGeneratorMovesOnlyTheLowHalf) {
  platform::SetRandomState(platform::kRandomStartState);
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(platform::Random15());
  EXPECT_EQ(got, (std::vector<int>{346, 130, 10982, 1090}));

  // The high half 12345678 must survive. The low half becomes 015A4E36, whose upper 16 bits, 015A,
  // are the 346 returned.
  platform::SetRandomState(0x1234567800000001ull);
  EXPECT_EQ(platform::Random15(), 346);
  EXPECT_EQ(platform::RandomState(), 0x12345678015A4E36ull);
}

TEST_F(RandomTest, BothGeneratorsShareOneState) {
  platform::SetRandomState(platform::kRandomStartState);
  platform::Random31();
  EXPECT_EQ(platform::Random15(), 19680);  // not 346: the 31-bit draw moved the low half too
}

}  // namespace
