// The channel's buffer, playback, stop and pause, and the notification thread that refills
// a stream's halves and ends the play.
#include <algorithm>
#include <system_error>

#include "sound/channel/attenuation.h"
#include "sound/channel/sound_channel.h"
#include "sound/result_codes.h"

namespace {

constexpr int32_t kReadPiece = 32000;

}  // namespace

TSoundChannel::TSoundChannel() = default;

TSoundChannel::~TSoundChannel() {
  std::lock_guard lock(op_mutex_);
  JoinThreadsLocked(false);
  ReleaseSource();
}

void TSoundChannel::AttachDevice(audio::AudioDevice* device) {
  std::lock_guard lock(op_mutex_);
  device_ = device;
}

void TSoundChannel::SetTrack(const tagWSMTRACK* track) {
  std::lock_guard lock(op_mutex_);
  JoinThreadsLocked(false);
  if (track) {
    track_ = *track;
  } else {
    track_.reset();
  }
  part_index_ = 0;
}

int32_t TSoundChannel::CreateBuffer(const audio::PcmFormat* format, uint32_t bytes) {
  std::lock_guard lock(op_mutex_);
  if (!device_) return rk::kNoDevice;
  if (format) {
    buffer_format_ = *format;
    buffer_format_.format_tag = audio::kFormatPcm;
  }
  JoinThreadsLocked(false);
  buffer_.reset();
  buffer_size_ = 0;
  if (device_->CreateBuffer(buffer_format_, bytes, buffer_) != audio::AudioResult::kOk)
    return rk::kBufferCreate;
  buffer_size_ = bytes;
  return ClearBuffer();
}

int32_t TSoundChannel::CreateBufferSeconds(const audio::PcmFormat* format, uint32_t seconds) {
  {
    std::lock_guard lock(op_mutex_);
    if (!device_) return rk::kNoDevice;
    if (format) buffer_format_ = *format;
  }
  const uint64_t bytes = uint64_t{buffer_format_.avg_bytes_per_sec} * seconds;
  return CreateBuffer(nullptr, static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX)));
}

bool TSoundChannel::IsPlaying() const {
  return playing_.load() || stopping_.load();
}

int32_t TSoundChannel::SetVolume(int32_t volume) {
  if (volume < 0 || volume > 100) return rk::kBadVolume;
  volume_ = volume;
  return ApplyVolume(volume);
}

// The fade thread applies levels while the caller's thread may set the volume; the buffer
// itself is only replaced after the fade thread has been joined.
int32_t TSoundChannel::ApplyVolume(int32_t volume) {
  if (volume < 0 || volume > 100) return rk::kBadVolume;
  if (buffer_) buffer_->SetVolume(rk::Attenuation(volume));
  return volume;
}

int32_t TSoundChannel::Play(int32_t loops) {
  std::lock_guard lock(op_mutex_);
  if (!device_) return rk::kNoDevice;
  if (!ready_) return rk::kNoEngine;
  if (!buffer_) return rk::kNoBuffer;
  JoinThreadsLocked(false);

  if (static_cast<int64_t>(read_buffer_.size()) < pcm_length_) {
    const std::size_t want = static_cast<std::size_t>(std::min(pcm_length_, kReadPiece));
    if (read_buffer_.size() < want) read_buffer_.resize(want);
  }
  loops_left_ = loops > kEndlessLoops ? kEndlessLoops : loops < 0 ? 1 : loops;
  bytes_left_ = pcm_length_;
  if (const int32_t r = Prepare(); r < 0) return r;

  for (auto& event : events_) event = std::make_shared<audio::AutoResetEvent>();
  std::vector<audio::PositionNotification> marks;
  if (streaming_) {
    marks = {{0, events_[1]}, {buffer_size_ / 2, events_[2]}};
  } else {
    marks = {{static_cast<uint32_t>(pcm_length_), events_[1]}};
  }
  if (buffer_->SetNotifications(marks, events_[0]) != audio::AudioResult::kOk)
    return rk::kNotifyFailed;

  stop_request_ = false;
  paused_ = false;
  pausing_ = false;
  playing_ = true;
  {
    std::lock_guard idle(idle_mutex_);
    thread_ended_ = false;
  }
  thread_waiting_ = false;
  try {
    notify_thread_ = std::thread(&TSoundChannel::NotifyThreadProc, this);
  } catch (const std::system_error&) {
    playing_ = false;
    std::lock_guard idle(idle_mutex_);
    thread_ended_ = true;
    return rk::kNotifyFailed;
  }
  play_looping_ = streaming_;
  buffer_->Play(play_looping_);
  return rk::kOk;
}

int32_t TSoundChannel::Replay() {
  std::lock_guard lock(op_mutex_);
  if (!device_) return rk::kNoDevice;
  if (!ready_) return rk::kNoEngine;
  if (!buffer_) return rk::kNoBuffer;
  StopLocked(false);
  play_looping_ = false;
  buffer_->Play(false);
  return rk::kOk;
}

int32_t TSoundChannel::PlayBufferLooping() {
  std::lock_guard lock(op_mutex_);
  if (!buffer_) return rk::kNoBuffer;
  play_looping_ = true;
  buffer_->Play(true);
  return rk::kOk;
}

void TSoundChannel::Stop() {
  std::lock_guard lock(op_mutex_);
  StopLocked(false);
}

// A play is over once its notification thread is joined; a thread that ended by itself is
// joined here too, and the source it leaves open is released.
void TSoundChannel::StopLocked(bool from_fade) {
  if (!notify_thread_.joinable()) return;
  stopping_ = true;
  pausing_ = false;
  if (paused_) {
    buffer_->Play(play_looping_);
    paused_ = false;
  }
  stop_request_ = true;
  buffer_->Stop();
  events_[0]->Set();  // wakes the thread even when the buffer had stopped already
  EndFadeLocked(from_fade);
  notify_thread_.join();
  ReleaseSource();
  stopping_ = false;
}

void TSoundChannel::JoinThreadsLocked(bool from_fade) {
  StopLocked(from_fade);
  EndFadeLocked(from_fade);
}

void TSoundChannel::TogglePause() {
  std::lock_guard lock(op_mutex_);
  if (!playing_ || !buffer_) return;
  if (!paused_) {
    paused_ = true;
    pausing_ = true;  // the stop event that follows is a pause, not an end
    buffer_->Stop();
  } else {
    pausing_ = false;
    buffer_->Play(play_looping_);
    paused_ = false;
  }
}

void TSoundChannel::SetIdle(bool waiting) {
  {
    std::lock_guard idle(idle_mutex_);
    thread_waiting_ = waiting;
  }
  idle_cv_.notify_all();
}

void TSoundChannel::NotifyThreadProc() {
  audio::AutoResetEvent* const events[3] = {events_[0].get(), events_[1].get(),
                                            streaming_ ? events_[2].get() : nullptr};
  while (!stop_request_) {
    SetIdle(true);
    // Busy from the moment an event is taken, so WaitIdle never sees it taken but unserved.
    const int which = audio::WaitForAny(events, [this](int) { thread_waiting_ = false; });
    if (stop_request_ || which < 0) break;
    if (which == 0) {
      // The buffer stopped: a pause keeps the thread, anything else ends the play.
      if (pausing_ || buffer_->IsPlaying()) continue;
      break;
    }
    if (!streaming_ || RefillHalf() < 0) {
      buffer_->Stop();
      break;
    }
  }
  playing_ = false;
  {
    std::lock_guard idle(idle_mutex_);
    thread_ended_ = true;
  }
  idle_cv_.notify_all();
}

bool TSoundChannel::WaitIdle(std::chrono::milliseconds bound) const {
  std::unique_lock idle(idle_mutex_);
  return idle_cv_.wait_for(idle, bound, [this] {
    if (thread_ended_) return true;
    // Raised events first: the thread clears its flag while it takes one.
    const bool raised = std::any_of(std::begin(events_), std::end(events_),
                                    [](const auto& e) { return e && e->IsRaised(); });
    return !raised && thread_waiting_.load();
  });
}
