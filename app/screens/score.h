// TScore: the score screen. The completion of each of the four characters (how many of their
// scenarios were read) and, per story route, its state, its points and the portraits of the
// characters its result names or that lead the love ranking. Drawn only from image banks.
//
// The split: score.cpp (life and the whole screen), score_completion.cpp (read marks to
// percentages), score_rows.cpp (the digit rows), score_portraits.cpp (the route portraits).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TMBF;
class TScnPlay;
struct ScoreRoute;

// The characters that lead the love ranking, as character numbers 1..4: first the lowest
// number whose value no other beats, then the lowest other number that only first may beat.
struct LoveLeaders {
  int first = 1;
  int second = 2;
};
LoveLeaders RankLove(const std::array<int, 4>& love);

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
  // Of the scenarios "<name>_<nn>" numbered first..last, the share read, in percent (rounded
  // down); 0 for an empty range.
  int32_t ComputeCompletion(const std::string& name, int first, int last);
  // Points in the row y of the left bank: -1 as "no value", 100 and more as 100, else in
  // steps of 5. Values below -1 draw nothing.
  void DrawPoints(int y, int value);
  // A percentage in the row y of the right bank; 100 with the layer named perfect.
  void DrawPercent(int y, int value, const std::string& perfect);

 private:
  // The route's picture and points; true when the route is being played.
  bool DrawRoute(const ScoreRoute& route);
  void DrawPortraits(const ScoreRoute& route, bool in_play, const std::array<int, 4>& love);

  TScnPlay& player_;
  uint8_t flag_ = 0;
  std::unique_ptr<TMBF> left_;
  std::unique_ptr<TMBF> right_;
};
