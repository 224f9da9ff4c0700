#include "sound/device/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/le_bytes.h"

namespace audio {
namespace {

constexpr uint64_t kFractionMask = (uint64_t{1} << kCursorFractionBits) - 1;

struct Frame {
  int32_t left = 0;
  int32_t right = 0;
};

// 8-bit samples are unsigned around 0x80 and widen as (x - 128) * 256; mono feeds both sides
// at full level.
Frame ReadFrame(const MixerVoice& v, uint64_t frame) {
  const uint8_t* p = v.data.data() + frame * v.format.block_align;
  Frame f;
  if (v.format.bits_per_sample == 8) {
    f.left = (static_cast<int32_t>(p[0]) - 128) * 256;
    f.right = v.format.channels == 2 ? (static_cast<int32_t>(p[1]) - 128) * 256 : f.left;
  } else {
    f.left = LeI16(p);
    f.right = v.format.channels == 2 ? LeI16(p + 2) : f.left;
  }
  return f;
}

int32_t Lerp(int32_t a, int32_t b, uint64_t fraction) {
  return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * static_cast<int64_t>(fraction)) >>
                                  kCursorFractionBits);
}

// Rounds to the nearest unit, so a scaled sample is off by less than one.
int32_t Scale(int32_t sample, int32_t gain_q16) {
  return static_cast<int32_t>((static_cast<int64_t>(sample) * gain_q16 + 0x8000) >> 16);
}

void RaiseMarks(const MixerVoice& v, uint64_t first_frame, uint64_t last_frame) {
  for (const MixerVoice::Mark& m : v.marks) {
    if (m.frame >= first_frame && m.frame <= last_frame) m.event->Set();
  }
}

// A voice that is not looping stops when it reaches its end: back to the start, and its
// stop event raised.
void StopAtEnd(MixerVoice& v) {
  v.playing = false;
  v.cursor = 0;
  v.cursor_marks_raised = false;
  if (v.stop_event) v.stop_event->Set();
}

// Scale in 32 bits: |sample| <= 32768 and gain <= 1 << 16, so the product and its rounding
// term fit (at most 2^31 - 32768 in size), and the arithmetic shift rounds as Scale does.
int32_t Scale32(int32_t sample, int32_t gain_q16) {
  return (sample * gain_q16 + 0x8000) >> 16;
}

// count frames of a voice at the output rate from frame first on, added to acc: no
// interpolation, one sample read and one 32-bit product a channel.
template <class Sample>
void AddFrames(const MixerVoice& v, uint64_t first, std::size_t count, int32_t gain, int32_t* acc) {
  const uint8_t* p = v.data.data() + first * v.format.block_align;
  const bool stereo = v.format.channels == 2;
  const bool full = gain == 1 << 16;
  for (std::size_t n = 0; n < count; ++n, p += v.format.block_align) {
    const int32_t left = Sample::Read(p);
    const int32_t right = stereo ? Sample::Read(p + sizeof(typename Sample::Raw)) : left;
    acc[2 * n] += full ? left : Scale32(left, gain);
    acc[2 * n + 1] += full ? right : Scale32(right, gain);
  }
}

struct Unsigned8 {
  using Raw = uint8_t;
  static int32_t Read(const uint8_t* p) { return (static_cast<int32_t>(p[0]) - 128) * 256; }
};
struct Signed16 {
  using Raw = int16_t;
  static int32_t Read(const uint8_t* p) { return LeI16(p); }
};

}  // namespace

int32_t GainQ16(int32_t hundredths_db) {
  if (hundredths_db >= kVolumeMax) return 1 << 16;
  if (hundredths_db <= kVolumeMin) return 0;
  return static_cast<int32_t>(std::lround(std::pow(10.0, hundredths_db / 2000.0) * 65536.0));
}

std::shared_ptr<MixerVoice> Mixer::AddVoice(const PcmFormat& format, uint32_t size) {
  auto voice = std::make_shared<MixerVoice>();
  voice->format = format;
  voice->size = size;
  voice->frames = size / format.block_align;
  voice->data.assign(size, SilenceByte(format));
  voice->step = (uint64_t{format.samples_per_sec} << kCursorFractionBits) / kOutputRate;
  std::lock_guard guard(lock_);
  voices_.push_back(voice);
  return voice;
}

void Mixer::RemoveVoice(const MixerVoice* voice) {
  std::lock_guard guard(lock_);
  std::erase_if(voices_, [voice](const auto& v) { return v.get() == voice; });
}

void Mixer::RaiseMarksAtCursor(MixerVoice& voice) {
  if (voice.cursor_marks_raised) return;
  voice.cursor_marks_raised = true;
  const uint64_t frame = voice.cursor >> kCursorFractionBits;
  RaiseMarks(voice, frame, frame);
}

void Mixer::Render(std::span<int16_t> out) {
  std::lock_guard guard(lock_);
  acc_.assign(out.size() - out.size() % 2, 0);
  for (const auto& voice : voices_) {
    if (voice->playing) MixVoice(*voice, acc_);
  }
  for (std::size_t i = 0; i < acc_.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp(acc_[i], -32768, 32767));
  if (out.size() % 2 != 0) out.back() = 0;
}

// Walks the voice's cursor over the output frames. Between two frames the sample is
// interpolated linearly; the frame after the last is the first again for a looping voice and
// the last itself for a one-shot. Events fire for every frame the cursor reaches, so a voice
// much shorter than a mixing period still loops, raises its marks and ends on time.
void Mixer::MixVoice(MixerVoice& v, std::span<int32_t> acc) {
  const int32_t gain = GainQ16(v.volume.load(std::memory_order_relaxed));
  const uint64_t end = v.frames << kCursorFractionBits;
  const std::size_t count = acc.size() / 2;
  if (v.step == uint64_t{1} << kCursorFractionBits && (v.cursor & kFractionMask) == 0)
    return MixAtOutputRate(v, acc, gain);
  for (std::size_t n = 0; n < count; ++n) {
    const uint64_t frame = v.cursor >> kCursorFractionBits;
    const uint64_t fraction = v.cursor & kFractionMask;
    Frame s = ReadFrame(v, frame);
    if (fraction != 0) {
      const uint64_t following = frame + 1 < v.frames ? frame + 1 : (v.looping ? 0 : frame);
      const Frame t = ReadFrame(v, following);
      s.left = Lerp(s.left, t.left, fraction);
      s.right = Lerp(s.right, t.right, fraction);
    }
    if (gain != 0) {
      acc[2 * n] += Scale(s.left, gain);
      acc[2 * n + 1] += Scale(s.right, gain);
    }

    uint64_t next = v.cursor + v.step;
    const uint64_t next_frame = next >> kCursorFractionBits;
    if (next_frame > frame) RaiseMarks(v, frame + 1, std::min(next_frame, v.frames));
    if (next >= end) {
      if (!v.looping) {
        StopAtEnd(v);
        return;
      }
      const uint64_t laps = next / end;
      next %= end;
      RaiseMarks(v, 0, laps > 1 ? v.frames : next >> kCursorFractionBits);
    }
    v.cursor = next;
    // Every frame the cursor enters has its marks raised on the way in.
    v.cursor_marks_raised = true;
  }
}

}  // namespace audio

namespace audio {

// A voice at the output rate on a frame boundary: every output frame is the next whole frame,
// so the frames up to the buffer's end (or the period's) go through in one run, and their
// marks are raised together, as the frame-by-frame walk above raises them.
void Mixer::MixAtOutputRate(MixerVoice& v, std::span<int32_t> acc, int32_t gain) {
  const std::size_t count = acc.size() / 2;
  std::size_t n = 0;
  while (n < count) {
    const uint64_t frame = v.cursor >> kCursorFractionBits;
    const std::size_t run =
        static_cast<std::size_t>(std::min<uint64_t>(count - n, v.frames - frame));
    if (gain != 0) {
      if (v.format.bits_per_sample == 8)
        AddFrames<Unsigned8>(v, frame, run, gain, acc.data() + 2 * n);
      else
        AddFrames<Signed16>(v, frame, run, gain, acc.data() + 2 * n);
    }
    n += run;
    const uint64_t reached = frame + run;
    RaiseMarks(v, frame + 1, reached);
    if (reached == v.frames) {
      if (!v.looping) {
        StopAtEnd(v);
        return;
      }
      RaiseMarks(v, 0, 0);
      v.cursor = 0;
    } else {
      v.cursor = reached << kCursorFractionBits;
    }
    v.cursor_marks_raised = true;
  }
}

}  // namespace audio
