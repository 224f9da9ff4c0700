/*
 * Hands pictures over in the order pushed, bounded by count and bytes, and passes their pixel
 * buffers back through spare_. One lock guards all changing state; Push sleeps on space_ until
 * TakeDue removes something.
 */
#include "app/movie/movie_frame_queue.h"

#include <algorithm>
#include <utility>

namespace movie {

MovieFrameQueue::MovieFrameQueue(std::size_t max_pictures, std::size_t max_bytes)
    : max_pictures_(std::max<std::size_t>(max_pictures, 1)), max_bytes_(max_bytes) {}

bool MovieFrameQueue::HasRoomFor(std::size_t bytes) const {
  // An empty queue takes a picture of any size, or Push would wait forever for one larger than
  // max_bytes_.
  return frames_.empty() || (frames_.size() < max_pictures_ && bytes_ + bytes <= max_bytes_);
}

std::vector<uint8_t> MovieFrameQueue::TakeStorage() {
  std::lock_guard guard(lock_);
  if (spare_.empty()) return {};
  std::vector<uint8_t> storage = std::move(spare_.back());
  spare_.pop_back();
  return storage;
}

bool MovieFrameQueue::Push(MovieFrame frame, std::stop_token stop) {
  const std::size_t bytes = frame.pixels.size();
  std::unique_lock guard(lock_);
  // Set under the lock before the wait releases it, so Full is true just while Push lacks room.
  waiting_ = !HasRoomFor(bytes);
  const bool room = space_.wait(guard, stop, [&] { return HasRoomFor(bytes); });
  waiting_ = false;
  if (!room) return false;
  end_us_ = std::max(end_us_, frame.end_us);
  bytes_ += bytes;
  frames_.push_back(std::move(frame));
  return true;
}

void MovieFrameQueue::Finish() {
  std::lock_guard guard(lock_);
  finished_ = true;
}

std::optional<MovieFrame> MovieFrameQueue::TakeDue(int64_t now_us) {
  std::optional<MovieFrame> due;
  {
    std::lock_guard guard(lock_);
    // With starts at 0, 40000 and 80000 and now_us 50000, the first goes to spare_, the second is
    // returned and the third stays.
    while (!frames_.empty() && frames_.front().start_us <= now_us) {
      if (due) spare_.push_back(std::move(due->pixels));
      due = std::move(frames_.front());
      frames_.pop_front();
      bytes_ -= due->pixels.size();
    }
  }
  // Notifies after the lock is released, so the woken thread can take it at once.
  if (due) space_.notify_all();
  return due;
}

void MovieFrameQueue::Recycle(std::vector<uint8_t> storage) {
  std::lock_guard guard(lock_);
  spare_.push_back(std::move(storage));
}

bool MovieFrameQueue::Empty() const {
  std::lock_guard guard(lock_);
  return frames_.empty();
}

bool MovieFrameQueue::Full() const {
  std::lock_guard guard(lock_);
  return waiting_;
}

bool MovieFrameQueue::Drained() const {
  std::lock_guard guard(lock_);
  return finished_ && frames_.empty();
}

int64_t MovieFrameQueue::EndUs() const {
  std::lock_guard guard(lock_);
  return end_us_;
}

}  // namespace movie
