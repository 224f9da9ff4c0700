/*
 * Records requests, starts, polls and stops, and plays by two flags: an ended movie still counts
 * as playing until the next poll.
 */
#include "app/movie/fake_movie_player.h"

namespace movie {

bool FakeMoviePlayer::PlayMovie(const std::filesystem::path& path) {
  requests_.push_back(path);
  if (playing_ || refusing_) return false;
  playing_ = true;
  ended_ = false;
  ++starts_;
  return true;
}

bool FakeMoviePlayer::PollMovie() {
  ++polls_;
  if (playing_ && ended_) playing_ = false;
  return playing_;
}

void FakeMoviePlayer::StopMovie() {
  ++stops_;
  playing_ = false;
  ended_ = false;
}

}  // namespace movie
