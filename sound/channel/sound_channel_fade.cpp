// Fades: a thread of their own changes the channel's level every 100 ms, the first change
// at once; reaching level 0 stops the play the fade was started on.
#include <chrono>

#include "sound/channel/sound_channel.h"
#include "sound/result_codes.h"

int32_t TSoundChannel::StartFade(int32_t from, int32_t to, int32_t step) {
  std::lock_guard lock(op_mutex_);
  EndFadeLocked(false);
  fade_target_ = to;
  fade_level_ = from;
  fade_step_ = step;
  ApplyVolume(static_cast<int32_t>(int64_t{volume_.load()} * from / 100));
  const uint64_t id = ++fade_id_;
  try {
    fade_thread_ = std::thread(&TSoundChannel::FadeThreadProc, this, id);
  } catch (const std::system_error&) {
    fade_step_ = 0;
  }
  return rk::kOk;
}

void TSoundChannel::EndFade() {
  std::lock_guard lock(op_mutex_);
  EndFadeLocked(false);
}

// Step 0 tells a running fade to end where it stands. The fade thread itself only asks
// (it cannot wait for itself); the next operation on the channel joins it.
void TSoundChannel::EndFadeLocked(bool from_fade) {
  fade_step_ = 0;
  {
    std::lock_guard fade(fade_mutex_);
    ++fade_id_;
  }
  fade_cv_.notify_all();
  if (!from_fade && fade_thread_.joinable()) fade_thread_.join();
}

void TSoundChannel::FadeThreadProc(uint64_t fade_id) {
  const auto ended = [&] { return fade_id_.load() != fade_id || fade_step_.load() == 0; };
  for (;;) {
    if (ended()) {
      fade_level_ = 1;  // a fade ended this way never stops the channel
      return;
    }
    const int32_t step = fade_step_.load();
    const int32_t target = fade_target_.load();
    int32_t level = fade_level_.load() + step;
    const bool last = (step > 0 && level >= target) || (step < 0 && level <= target);
    if (last) level = target;
    fade_level_ = level;
    ApplyVolume(static_cast<int32_t>(int64_t{volume_.load()} * level / 100));
    if (last) break;
    std::unique_lock fade(fade_mutex_);
    if (fade_cv_.wait_for(fade, kFadeTick, ended)) {
      fade_level_ = 1;
      return;
    }
  }
  if (fade_level_.load() == 0) StopFromFade(fade_id);
}

// The caller's thread may hold the channel's lock while it ends this fade and waits for
// it, so the lock is only tried, between short waits that the end of the fade cuts short.
void TSoundChannel::StopFromFade(uint64_t fade_id) {
  std::unique_lock lock(op_mutex_, std::defer_lock);
  while (!lock.try_lock()) {
    std::unique_lock fade(fade_mutex_);
    if (fade_cv_.wait_for(fade, std::chrono::milliseconds(2),
                          [&] { return fade_id_.load() != fade_id; }))
      return;
  }
  if (fade_id_.load() != fade_id) return;
  StopLocked(true);
}
