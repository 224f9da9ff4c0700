// The mixer behind every audio device: it keeps the buffers' voices and sums the playing
// ones into the 44100 Hz 16-bit stereo output, advancing their play cursors and raising
// their events as it goes. One lock guards all voices; the buffers' methods take it briefly,
// the render holds it for one mixing period's worth of arithmetic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "sound/device/audio_event.h"
#include "sound/device/audio_format.h"

namespace audio {

// The play cursor is a frame position in 32.32 fixed point, so that any rate from 100 Hz to
// 200 kHz advances by a constant step per output frame.
inline constexpr int kCursorFractionBits = 32;

// One buffer as the mixer sees it. Everything but the volume is guarded by Mixer::lock().
struct MixerVoice {
  struct Mark {
    uint64_t frame = 0;  // raised when the cursor reaches this frame (frames = the end)
    std::shared_ptr<AutoResetEvent> event;
  };

  PcmFormat format;
  uint32_t size = 0;    // bytes
  uint64_t frames = 0;  // whole frames; a partial last frame is never played
  std::vector<uint8_t> data;
  bool playing = false;
  bool looping = false;
  uint64_t cursor = 0;  // fixed point, always below frames << kCursorFractionBits
  uint64_t step = 0;    // cursor advance per output frame
  // The marks of the cursor's frame were raised in this pass (the cursor reached it while
  // playing, or a play started on it), so a resume there does not raise them again.
  bool cursor_marks_raised = false;
  std::vector<Mark> marks;
  std::shared_ptr<AutoResetEvent> stop_event;
  std::atomic<int32_t> volume{0};  // hundredths of a decibel
};

class Mixer {
 public:
  std::mutex& lock() { return lock_; }

  // Adds a voice for a buffer of format and size (the caller checked both); silent, stopped.
  // Throws std::bad_alloc when its memory cannot be had.
  std::shared_ptr<MixerVoice> AddVoice(const PcmFormat& format, uint32_t size);
  void RemoveVoice(const MixerVoice* voice);

  // Mixes the next out.size() / 2 frames of all playing voices into out (interleaved left,
  // right), saturating. Called by one backend thread at a time.
  void Render(std::span<int16_t> out);

  // Locks to refuse from now on (tests); true when this one is refused.
  void FailLocks(int count) { failing_locks_ = count; }
  bool TakeLockFailure() {
    int left = failing_locks_.load();
    while (left > 0 && !failing_locks_.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
  }

  // Under lock(): raises the voice's marks at its cursor frame (a play start), unless this
  // pass raised them already.
  static void RaiseMarksAtCursor(MixerVoice& voice);

 private:
  void MixVoice(MixerVoice& voice, std::span<int32_t> acc);
  void MixAtOutputRate(MixerVoice& voice, std::span<int32_t> acc, int32_t gain);

  std::mutex lock_;
  std::atomic<int> failing_locks_{0};
  std::vector<std::shared_ptr<MixerVoice>> voices_;
  std::vector<int32_t> acc_;
};

// Gain of a volume in hundredths of a decibel as a 16.16 fixed-point factor: 10^(v / 2000),
// and 0 at kVolumeMin (silence).
int32_t GainQ16(int32_t hundredths_db);

}  // namespace audio
