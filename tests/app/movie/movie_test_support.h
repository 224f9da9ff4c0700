// Shared helpers of the movie player tests.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/movie/movie_player.h"

namespace movie_test {

inline std::filesystem::path TestMovie(const std::string& name) {
  return std::filesystem::path(VX3_TEST_DATA_DIR) / "movie" / name;
}

// Threads of this process now. Call WarmUpThreads before taking a count to compare with.
inline int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// ThreadSanitizer starts a thread of its own when the process makes its first thread: let that
// happen before threads are counted.
inline void WarmUpThreads() {
  std::thread([] {}).join();
}

// SDL reads the driver's name when its audio starts, that is at each movie with sound.
inline void UseAudioDriver(const char* name) {
  ::setenv("SDL_AUDIODRIVER", name, 1);
}

// Polls as a frame loop would, a few milliseconds apart, until the movie ends or the time is
// up (generous: sanitizers make decoding slow). True when it ended.
inline bool PollToTheEnd(movie::MoviePlayer& player,
                         std::chrono::milliseconds limit = std::chrono::seconds(20),
                         const std::function<void()>& each_poll = {}) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!player.PollMovie()) return true;
    if (each_poll) each_poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  return false;
}

// Polls until done() holds; false when the time is up or the movie ended first.
inline bool PollUntil(movie::MoviePlayer& player, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const bool playing = player.PollMovie();
    if (done()) return true;
    if (!playing) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace movie_test
