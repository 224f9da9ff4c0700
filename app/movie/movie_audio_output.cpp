/*
 * Moves 16-bit samples through a ring from the decoding thread to SDL's audio thread, and derives
 * the movie's time from the blocks handed over. Push appends at the tail and waits on space_ while
 * the ring is full; Fill, called by SDL, has Render take from the head and then wakes Push. The
 * ring, its counters and the clock's state are shared under lock_. Samples queue up before Start,
 * but none leave the ring until then.
 */
#include "app/movie/movie_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace movie {
namespace {

// About 23 ms at 44100 Hz: how often SDL asks for samples, and so the clock's step.
constexpr Uint16 kBlockFrames = 1024;
// Ring of one second: decoding runs that far ahead of what is heard.
constexpr int64_t kRingSeconds = 1;

}  // namespace

std::unique_ptr<MovieAudioOutput> MovieAudioOutput::Open(int rate, int channels) {
  if (rate <= 0 || channels < 1 || channels > 2) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<MovieAudioOutput> out(new MovieAudioOutput());
  out->subsystem_ = true;
  // The format and the ring are complete before the device opens, because the callback reads them
  // from SDL's thread as soon as the device runs.
  out->rate_ = rate;
  out->channels_ = channels;
  out->capacity_frames_ = rate * kRingSeconds;
  out->ring_.assign(static_cast<std::size_t>(out->capacity_frames_ * channels), 0);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = kBlockFrames;
  want.callback = &MovieAudioOutput::Fill;
  want.userdata = out.get();
  // No changes allowed: SDL converts our format to whatever the device wants.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  // The destructor of out gives the audio subsystem back here, as subsystem_ is already set.
  if (out->device_ == 0) return nullptr;
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

MovieAudioOutput::~MovieAudioOutput() {
  // Closing the device comes first: it waits for a running callback, which still uses the ring and
  // lock_.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MovieAudioOutput::Push(std::span<const int16_t> samples, int64_t at_frame,
                            std::stop_token stop) {
  const int64_t frames = static_cast<int64_t>(samples.size()) / channels_;
  std::unique_lock guard(lock_);
  if (!placed_) {
    head_frame_ = std::max<int64_t>(at_frame, 0);
    placed_ = true;
  }
  int64_t done = 0;
  while (done < frames) {
    if (!space_.wait(guard, stop, [&] { return queued_ < capacity_frames_; })) return false;
    const int64_t write_frame = (read_frame_ + queued_) % capacity_frames_;
    // A copy stops at the ring's physical end and the next pass goes on at index 0. With a
    // capacity of 44100, 43000 frames queued and write_frame 44000, 1024 new frames go in as 100
    // and then 924.
    const int64_t n =
        std::min({frames - done, capacity_frames_ - queued_, capacity_frames_ - write_frame});
    std::memcpy(ring_.data() + write_frame * channels_, samples.data() + done * channels_,
                static_cast<std::size_t>(n * channels_) * sizeof(int16_t));
    queued_ += n;
    done += n;
  }
  return true;
}

void MovieAudioOutput::Finish() {
  std::lock_guard guard(lock_);
  finished_ = true;
}

void MovieAudioOutput::Start() {
  std::lock_guard guard(lock_);
  started_ = true;
}

bool MovieAudioOutput::Started() const {
  std::lock_guard guard(lock_);
  return started_;
}

int64_t MovieAudioOutput::PositionUs() {
  std::lock_guard guard(lock_);
  if (!started_ || last_block_ == 0) return 0;
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - last_block_time_)
                           .count();
  // Capped at the block's length, so a late callback holds the clock at the block's end. The next
  // block starts exactly there, so the time never runs backwards.
  const int64_t into_block = std::min<int64_t>(elapsed * rate_ / 1000000, last_block_);
  // At 44100 Hz with played_ 2048, a last block of 1024 and 10000 us elapsed, into_block is 441,
  // and frame 1465 gives 33219 us.
  return (played_ - last_block_ + into_block) * 1000000 / rate_;
}

bool MovieAudioOutput::Ready() const {
  std::lock_guard guard(lock_);
  return finished_ || queued_ >= rate_ / 4 || queued_ >= capacity_frames_;
}

bool MovieAudioOutput::Full() const {
  std::lock_guard guard(lock_);
  return queued_ >= capacity_frames_;
}

bool MovieAudioOutput::Drained() const {
  std::lock_guard guard(lock_);
  return finished_ && queued_ == 0;
}

bool MovieAudioOutput::Lost() const {
  return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SDLCALL MovieAudioOutput::Fill(void* self, Uint8* stream, int len) {
  auto* out = static_cast<MovieAudioOutput*>(self);
  const int64_t frames = len / static_cast<int>(sizeof(int16_t)) / out->channels_;
  // Render writes only where samples are due, so the silence must be in place before it runs.
  std::memset(stream, 0, static_cast<std::size_t>(len));
  out->Render(reinterpret_cast<int16_t*>(stream), frames);
  out->space_.notify_all();
}

// Plays the queued samples at their place on the timeline: silence before samples that are
// not due yet, and samples that are already late (after the decoding fell behind) are skipped,
// so the sound stays in step with the clock. `out` is silence on entry.
void MovieAudioOutput::Render(int16_t* out, int64_t frames) {
  std::lock_guard guard(lock_);
  // Blocks taken before Start leave played_ at 0, so that silence does not move the clock.
  if (!started_) return;
  // Moves all three counters together, which keeps head_frame_ the timeline position of the frame
  // at read_frame_.
  auto pop = [&](int64_t n) {
    read_frame_ = (read_frame_ + n) % capacity_frames_;
    queued_ -= n;
    head_frame_ += n;
  };
  int64_t i = 0;
  while (i < frames && queued_ > 0) {
    const int64_t now = played_ + i;
    if (head_frame_ > now) {
      i += std::min(frames - i, head_frame_ - now);
    } else if (head_frame_ < now) {
      // With now at 5000 and the head at 3000, 2000 frames are dropped, or the whole queue if it
      // is shorter. The output index i stays, so the next pass fills the same place.
      pop(std::min(queued_, now - head_frame_));
    } else {
      const int64_t n = std::min({frames - i, queued_, capacity_frames_ - read_frame_});
      std::memcpy(out + i * channels_, ring_.data() + read_frame_ * channels_,
                  static_cast<std::size_t>(n * channels_) * sizeof(int16_t));
      pop(n);
      i += n;
    }
  }
  // The whole block counts even if the queue ran dry, so the clock runs on and samples arriving
  // later are found late.
  played_ += frames;
  last_block_ = frames;
  last_block_time_ = std::chrono::steady_clock::now();
}

}  // namespace movie
