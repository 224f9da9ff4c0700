// TScore: the score screen. The completion of each of the four characters (how many of their
// scenarios were read) and, per story route, its state, its points and the portraits of the
// characters its result names or that lead the love ranking. Drawn only from image banks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TScnPlay;

class TScore {
 public:
  explicit TScore(TScnPlay& player);
  ~TScore();
  TScore(const TScore&) = delete;
  TScore& operator=(const TScore&) = delete;

  void Reset() { flag_ = 0; }
  // Draws the whole screen; blank (from the title) masks every route.
  void Show(bool blank);
  // Completion percentages of Tarvesh, Menaro, Velisto and Tovik.
  void GetCompletion(std::array<int32_t, 4>& out);
  int32_t ComputeCompletion(const std::string& name, int first, int last);

 private:
  TScnPlay& player_;
  uint8_t flag_ = 0;
};
