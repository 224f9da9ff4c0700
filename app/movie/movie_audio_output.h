// The movie's sound on an SDL audio device of its own (the sound library opens another): a ring
// of 16-bit samples that the decoding thread fills and SDL's audio thread plays. The samples
// played, silence included, are the movie's clock, so the pictures follow the sound.
#pragma once

#include <SDL_audio.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <vector>

#include "app/movie/movie_clock.h"

namespace movie {

class MovieAudioOutput final : public MovieClock {
 public:
  // Opens the default output for interleaved signed 16-bit samples at rate, with 1 or 2
  // channels (SDL converts to what the device wants). Null when SDL has no audio device to give
  // (no driver, no sound card). The device plays silence until Start.
  static std::unique_ptr<MovieAudioOutput> Open(int rate, int channels);
  // Closes the device, which ends SDL's audio thread. The decoding thread must have ended.
  ~MovieAudioOutput() override;
  MovieAudioOutput(const MovieAudioOutput&) = delete;
  MovieAudioOutput& operator=(const MovieAudioOutput&) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }

  // Decoding thread. Queues interleaved samples (a whole number of frames). The first samples
  // ever queued are placed at at_frame on the movie's timeline, counted in sample frames, and
  // silence plays before them; later samples follow on without a gap. Waits while the ring is
  // full; false when stop was requested meanwhile.
  bool Push(std::span<const int16_t> samples, int64_t at_frame, std::stop_token stop);
  // Decoding thread: no more samples will come.
  void Finish();

  void Start() override;
  bool Started() const override;
  // Where the sound is: the start of the block SDL took last, plus the time since it took it.
  int64_t PositionUs() override;

  // Enough is queued to start: a quarter of a second, or everything there will be.
  bool Ready() const;
  // The ring cannot take more: the decoding thread waits for it to be played.
  bool Full() const;
  // Finished and every sample played.
  bool Drained() const;
  // The device stopped playing by itself (unplugged, the sound server gone).
  bool Lost() const;

 private:
  MovieAudioOutput() = default;
  static void SDLCALL Fill(void* self, Uint8* stream, int len);
  void Render(int16_t* out, int64_t frames);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int rate_ = 0;
  int channels_ = 0;

  mutable std::mutex lock_;
  std::condition_variable_any space_;  // the audio thread made room in the ring
  std::vector<int16_t> ring_;          // capacity_frames_ frames of channels_ samples
  int64_t capacity_frames_ = 0;
  int64_t read_frame_ = 0;  // ring index of the oldest queued frame
  int64_t queued_ = 0;      // frames queued
  int64_t head_frame_ = 0;  // timeline position of the oldest queued frame
  bool placed_ = false;     // the first samples have come and set head_frame_
  bool finished_ = false;
  bool started_ = false;
  int64_t played_ = 0;      // frames handed to SDL since Start, silence included
  int64_t last_block_ = 0;  // frames of the block SDL took last
  std::chrono::steady_clock::time_point last_block_time_;  // when it took it
};

}  // namespace movie
