// Decoded pictures on their way from the decoding thread to the main thread, which alone may
// show them. Picture storage goes back to the decoder for reuse.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace movie {

struct MovieFrame {
  std::vector<uint8_t> pixels;  // top-down rows stride bytes apart, B, G, R, X
  int width = 0;
  int height = 0;
  int stride = 0;
  int64_t start_us = 0;  // when it is due on the movie's timeline
  int64_t end_us = 0;    // when the next one is due
};

class MovieFrameQueue {
 public:
  // Holds at most max_pictures pictures, and pictures of at most max_bytes together unless a
  // single picture is larger (at least one picture always fits).
  MovieFrameQueue(std::size_t max_pictures, std::size_t max_bytes);

  // Decoding thread: storage for the next picture, reused when there is some.
  std::vector<uint8_t> TakeStorage();
  // Decoding thread: appends a picture, waiting while the queue is full. False when stop was
  // requested meanwhile.
  bool Push(MovieFrame frame, std::stop_token stop);
  // Decoding thread: no more pictures will come.
  void Finish();

  // Main thread: the latest picture that is due at now_us. The due pictures before it are
  // dropped unseen: they are late. Nothing when no picture is due.
  std::optional<MovieFrame> TakeDue(int64_t now_us);
  // Main thread: gives a shown picture's storage back.
  void Recycle(std::vector<uint8_t> storage);

  bool Empty() const;
  // The decoding thread waits for room: pictures must be taken before it goes on.
  bool Full() const;
  // Finished and empty: every picture has been taken.
  bool Drained() const;
  // The end of the latest picture pushed: when the last one has been shown long enough.
  int64_t EndUs() const;

 private:
  bool HasRoomFor(std::size_t bytes) const;

  const std::size_t max_pictures_;
  const std::size_t max_bytes_;
  mutable std::mutex lock_;
  std::condition_variable_any space_;
  std::deque<MovieFrame> frames_;
  std::vector<std::vector<uint8_t>> spare_;
  std::size_t bytes_ = 0;  // pixel bytes of the queued pictures
  bool waiting_ = false;   // the decoding thread waits in Push
  bool finished_ = false;
  int64_t end_us_ = 0;
};

}  // namespace movie
