// The clock that paces a movie's pictures: microseconds of the movie played so far, on the
// movie's own timeline (0 at its earliest picture or sound). It stands at 0 until started, so
// that the first pictures and sound can be decoded before the movie begins.
#pragma once

#include <cstdint>

namespace movie {

class MovieClock {
 public:
  virtual ~MovieClock() = default;
  // Starts the clock from 0; later calls do nothing. Main thread.
  virtual void Start() = 0;
  virtual bool Started() const = 0;
  // Microseconds played since Start; 0 before it. Main thread.
  virtual int64_t PositionUs() = 0;
};

// Runs on the platform's millisecond clock (a fake one in tests): used when the movie has no
// sound, or when no audio device could be opened.
class SystemMovieClock final : public MovieClock {
 public:
  void Start() override;
  bool Started() const override { return started_; }
  int64_t PositionUs() override;

 private:
  bool started_ = false;
  uint32_t start_ms_ = 0;
};

}  // namespace movie
