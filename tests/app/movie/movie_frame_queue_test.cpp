// The hand-over of decoded pictures from the decoding thread to the main thread.
#include "app/movie/movie_frame_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using movie::MovieFrame;
using movie::MovieFrameQueue;

MovieFrame Picture(int64_t start_us, std::size_t bytes = 16) {
  MovieFrame frame;
  frame.pixels.assign(bytes, static_cast<uint8_t>(start_us / 40));
  frame.start_us = start_us;
  frame.end_us = start_us + 40;
  return frame;
}

// Waits (a few seconds at most) until the condition holds.
template <class Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 2000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(MovieFrameQueueTest, GivesTheLatestDuePictureAndDropsTheLateOnes) {
  MovieFrameQueue queue(8, 1 << 20);
  for (int64_t start : {0, 40, 80, 120}) ASSERT_TRUE(queue.Push(Picture(start), {}));
  EXPECT_FALSE(queue.TakeDue(-1));

  std::optional<MovieFrame> due = queue.TakeDue(85);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->start_us, 80);
  EXPECT_FALSE(queue.TakeDue(85));
  // The two late pictures' storage is there for reuse, then the shown one's.
  EXPECT_EQ(queue.TakeStorage().size(), 16u);
  EXPECT_EQ(queue.TakeStorage().size(), 16u);
  EXPECT_TRUE(queue.TakeStorage().empty());
  queue.Recycle(std::move(due->pixels));
  EXPECT_EQ(queue.TakeStorage().size(), 16u);

  EXPECT_FALSE(queue.Drained());
  queue.Finish();
  EXPECT_FALSE(queue.Drained());
  due = queue.TakeDue(1000);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->start_us, 120);
  EXPECT_TRUE(queue.Drained());
  EXPECT_EQ(queue.EndUs(), 160);
}

TEST(MovieFrameQueueTest, APushWaitsForRoomByCountOrBytesAndAStopReleasesIt) {
  // Two pictures or 1000 bytes; a single larger picture still fits an empty queue.
  MovieFrameQueue queue(2, 1000);
  ASSERT_TRUE(queue.Push(Picture(0, 1500), {}));
  EXPECT_FALSE(queue.Full());

  std::atomic<int> pushed = 0;
  std::atomic<bool> stopped = false;
  std::jthread decoder([&](std::stop_token stop) {
    for (int64_t start : {40, 80, 120}) {
      if (!queue.Push(Picture(start, 400), stop)) {
        stopped = true;
        return;
      }
      ++pushed;
    }
  });
  // Over the bytes: the decoder waits, and the queue says so.
  ASSERT_TRUE(Eventually([&] { return queue.Full(); }));
  EXPECT_EQ(pushed, 0);
  ASSERT_TRUE(queue.TakeDue(0));
  // Two of 400 bytes fit; the third is over the count.
  ASSERT_TRUE(Eventually([&] { return pushed == 2 && queue.Full(); }));
  decoder.request_stop();
  decoder.join();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(queue.Full());
}

}  // namespace
