// An overlay that remembers what the movie player showed on it. The test movies' pictures are
// flat greys, one level a picture, so the grey at the centre tells which picture was shown.
#pragma once

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/video_overlay.h"

namespace movie_test {

// tests/data/movie/opening.mpg: picture n has luma 16 + 7n, that is grey 7n x 255 / 219.
inline int PictureNumber(int grey) {
  return static_cast<int>(std::lround(grey * 219.0 / 255.0 / 7.0));
}
inline constexpr int kOpeningPictures = 30;

class RecordingOverlay final : public platform::VideoOverlay {
 public:
  struct Shown {
    int width, height, stride;
    int blue, green, red;  // at the centre
  };

  void ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) override {
    Note();
    const uint8_t* centre =
        bgrx + static_cast<long>(height / 2) * stride + static_cast<long>(width / 2) * 4;
    shown_.push_back({width, height, stride, centre[0], centre[1], centre[2]});
  }
  void HideOverlay() override {
    Note();
    ++hides_;
  }

  const std::vector<Shown>& shown() const { return shown_; }
  // The picture numbers shown, in order.
  std::vector<int> pictures() const {
    std::vector<int> numbers;
    for (const Shown& s : shown_) numbers.push_back(PictureNumber(s.green));
    return numbers;
  }
  int hides() const { return hides_; }
  // Every call came from the thread that made the overlay.
  bool OnOneThread() const { return on_one_thread_; }

 private:
  void Note() {
    if (std::this_thread::get_id() != owner_) on_one_thread_ = false;
  }

  std::thread::id owner_ = std::this_thread::get_id();
  bool on_one_thread_ = true;
  std::vector<Shown> shown_;
  int hides_ = 0;
};

}  // namespace movie_test
