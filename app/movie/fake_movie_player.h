// A movie player for tests of the game modes: it shows nothing and plays until the test ends
// the movie, and it records what it was asked.
#pragma once

#include <filesystem>
#include <vector>

#include "app/movie/movie_player.h"

namespace movie {

class FakeMoviePlayer final : public MoviePlayer {
 public:
  // Records the path; refused (false) while a movie plays or while refusing is set.
  bool PlayMovie(const std::filesystem::path& path) override;
  bool PollMovie() override;
  void StopMovie() override;

  // Makes later starts fail as a missing or unplayable file does.
  void set_refusing(bool refusing) { refusing_ = refusing; }
  // Ends the playing movie as its last frame would: the next poll answers false.
  void EndMovie() { ended_ = true; }

  bool playing() const { return playing_; }
  // Every path asked for, started or not, in order.
  const std::vector<std::filesystem::path>& requests() const { return requests_; }
  int starts() const { return starts_; }
  int polls() const { return polls_; }
  int stops() const { return stops_; }

 private:
  bool refusing_ = false;
  bool playing_ = false;  // from a start until the poll that notices the end, or a stop
  bool ended_ = false;
  std::vector<std::filesystem::path> requests_;
  int starts_ = 0;
  int polls_ = 0;
  int stops_ = 0;
};

}  // namespace movie
