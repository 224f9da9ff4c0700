/*
 * Controls one mixer voice: its sample data, playback state, volume and notification marks.
 * SoundBuffer and the mixer work on the same MixerVoice, so data, cursor, flags and marks are
 * accessed under the mixer's lock, while the volume is atomic and needs none. Lock hands out a
 * copy of a byte range, and Unlock, called directly or by the destructor, writes it back. A
 * BufferLock shares ownership of the voice and mixer, so both outlive the SoundBuffer while a
 * range is still held.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "sound/device/audio_device.h"
#include "sound/device/audio_mixer.h"

namespace audio {

// Moving the pointers out leaves the source with a null voice_, so its destructor writes nothing
// and the range goes back just once.
BufferLock::BufferLock(BufferLock&& other) noexcept
    : mixer_(std::move(other.mixer_)),
      voice_(std::move(other.voice_)),
      offset_(other.offset_),
      staging_(std::move(other.staging_)) {}

BufferLock& BufferLock::operator=(BufferLock&& other) noexcept {
  if (this != &other) {
    // The range already held is written back before its staging copy is replaced; otherwise that
    // data would be lost.
    Unlock();
    mixer_ = std::move(other.mixer_);
    voice_ = std::move(other.voice_);
    offset_ = other.offset_;
    staging_ = std::move(other.staging_);
  }
  return *this;
}

BufferLock::~BufferLock() {
  Unlock();
}

// The range is written through a private copy, so the mixer never reads bytes while they
// are being written, and never waits for a slow fill.
void BufferLock::Unlock() {
  // Null after a refused Lock, a move or an earlier Unlock, so repeated calls do nothing.
  if (!voice_) return;
  {
    std::lock_guard guard(mixer_->lock());
    std::memcpy(voice_->data.data() + offset_, staging_.data(), staging_.size());
  }
  // Released only after the guard's scope has ended, because this may be the last reference to the
  // mixer whose mutex the guard holds.
  voice_.reset();
  mixer_.reset();
  staging_.clear();
}

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<MixerVoice> voice)
    : mixer_(std::move(mixer)), voice_(std::move(voice)) {}

SoundBuffer::~SoundBuffer() {
  mixer_->RemoveVoice(voice_.get());
}

const PcmFormat& SoundBuffer::Format() const {
  return voice_->format;
}

uint32_t SoundBuffer::Size() const {
  return voice_->size;
}

BufferLock SoundBuffer::Lock(uint32_t offset, uint32_t bytes) {
  BufferLock lock;
  // The offset is tested first so the subtraction cannot wrap. With size 1000 and offset 900, a
  // request for 200 bytes exceeds the remaining 100 and gives an empty lock.
  if (bytes == 0 || offset > voice_->size || bytes > voice_->size - offset) return lock;
  if (mixer_->TakeLockFailure()) return lock;
  try {
    lock.staging_.resize(bytes);
  } catch (const std::bad_alloc&) {
    return lock;
  }
  {
    std::lock_guard guard(mixer_->lock());
    // The copy starts with the present contents, so bytes the caller leaves alone go back as they
    // were. Of two overlapping locks, the one unlocked last wins.
    std::memcpy(lock.staging_.data(), voice_->data.data() + offset, bytes);
  }
  lock.mixer_ = mixer_;
  lock.voice_ = voice_;
  lock.offset_ = offset;
  return lock;
}

void SoundBuffer::Play(bool looping) {
  std::lock_guard guard(mixer_->lock());
  // Set even on a playing voice, so calling Play again switches looping without raising the marks
  // at the cursor a second time.
  voice_->looping = looping;
  if (voice_->playing) return;
  voice_->playing = true;
  Mixer::RaiseMarksAtCursor(*voice_);
}

void SoundBuffer::Stop() {
  std::lock_guard guard(mixer_->lock());
  // A voice already stopped raises no second stop event. The cursor is not reset here.
  if (!voice_->playing) return;
  voice_->playing = false;
  if (voice_->stop_event) voice_->stop_event->Set();
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard guard(mixer_->lock());
  return voice_->playing;
}

bool SoundBuffer::IsLooping() const {
  std::lock_guard guard(mixer_->lock());
  return voice_->looping;
}

uint32_t SoundBuffer::Position() const {
  std::lock_guard guard(mixer_->lock());
  // The shift drops the fraction of a frame: whole frame 100 with 4-byte frames gives byte 400.
  return static_cast<uint32_t>((voice_->cursor >> kCursorFractionBits) *
                               voice_->format.block_align);
}

AudioResult SoundBuffer::SetVolume(int32_t hundredths_db) {
  if (hundredths_db < kVolumeMin || hundredths_db > kVolumeMax) return AudioResult::kInvalidParam;
  voice_->volume.store(hundredths_db, std::memory_order_relaxed);
  return AudioResult::kOk;
}

int32_t SoundBuffer::Volume() const {
  return voice_->volume.load(std::memory_order_relaxed);
}

AudioResult SoundBuffer::SetNotifications(std::span<const PositionNotification> positions,
                                          std::shared_ptr<AutoResetEvent> stop_event) {
  // Built in full before the voice is touched, so one bad offset or missing event leaves the old
  // marks in force.
  std::vector<MixerVoice::Mark> marks;
  marks.reserve(positions.size());
  const uint32_t align = voice_->format.block_align;
  for (const PositionNotification& p : positions) {
    if (p.offset > voice_->size || !p.event) return AudioResult::kInvalidParam;
    // An offset inside a frame is reached with the next whole frame.
    const uint64_t frame =
        std::min<uint64_t>((uint64_t{p.offset} + align - 1) / align, voice_->frames);
    // With 4-byte frames, offset 6 gives (6 + 3) / 4 = frame 2, the same frame as offset 8.
    marks.push_back({frame, p.event});
  }
  std::lock_guard guard(mixer_->lock());
  // Tested under the same lock as the replacement, so a play cannot start between the two.
  if (voice_->playing) return AudioResult::kInvalidCall;
  voice_->marks = std::move(marks);
  // New marks: a play that starts on a whole frame raises those of that frame.
  voice_->cursor_marks_raised = (voice_->cursor & ((uint64_t{1} << kCursorFractionBits) - 1)) != 0;
  voice_->stop_event = std::move(stop_event);
  return AudioResult::kOk;
}

}  // namespace audio
