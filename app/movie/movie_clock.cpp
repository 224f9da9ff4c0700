#include "app/movie/movie_clock.h"

#include "platform/clock.h"

namespace movie {

void SystemMovieClock::Start() {
  if (started_) return;
  started_ = true;
  start_ms_ = platform::NowMs();
}

int64_t SystemMovieClock::PositionUs() {
  if (!started_) return 0;
  // Unsigned difference: the 32-bit tick count may wrap during the movie.
  const uint32_t elapsed = platform::NowMs() - start_ms_;
  return static_cast<int64_t>(elapsed) * 1000;
}

}  // namespace movie
