// The audio device of the sound library: one output of 44100 Hz, 16-bit stereo, and any
// number of sound buffers that a mixer sums into it. A channel writes PCM into its buffer
// (Lock/Unlock), plays it once or looping, learns through events when the play cursor
// reaches given positions or the buffer stops, and sets its volume in hundredths of a
// decibel.
//
// Backends: SDL2 audio (the real one; it falls back to the null device when the audio
// device is lost), a null real-time device that renders on its own clock into nothing
// (used when no audio device opens, so positions, events and "playing" still advance), and
// a manual device that a test renders frame by frame.
//
// Every method is safe from any thread; the mixer runs on the backend's thread. Nothing
// depends on window focus: buffers keep sounding while another window is active.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/unset_bytes.h"
#include "sound/device/audio_event.h"
#include "sound/device/audio_format.h"

namespace audio {

class Mixer;
struct MixerVoice;

enum class AudioResult {
  kOk,
  kBadFormat,     // the format is not one IsPlayableFormat accepts
  kInvalidParam,  // a size, range, offset or volume outside its limits
  kOutOfMemory,   // the buffer's memory could not be had
  kInvalidCall,   // not allowed in the buffer's present state (notifications while playing)
};

// An event to raise when the play cursor reaches a byte offset of the buffer. An offset equal
// to the buffer's size stands for its end.
struct PositionNotification {
  uint32_t offset = 0;
  std::shared_ptr<AutoResetEvent> event;
};

// A locked byte range of a buffer: write the bytes, then Unlock (or let it go out of scope)
// to hand them to the mixer. The range starts out holding the buffer's present contents.
// Locks of different ranges may be held at once, from different threads.
class BufferLock {
 public:
  BufferLock() = default;
  BufferLock(BufferLock&&) noexcept;
  BufferLock& operator=(BufferLock&&) noexcept;
  ~BufferLock();

  // False for a refused lock.
  explicit operator bool() const { return voice_ != nullptr; }
  std::span<uint8_t> bytes() { return staging_; }
  // Writes the range back into the buffer. Further calls do nothing.
  void Unlock();

 private:
  friend class SoundBuffer;
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<MixerVoice> voice_;
  uint32_t offset_ = 0;
  platform::UnsetBytes staging_;  // filled from the buffer as soon as it is made
};

// A secondary buffer. Created stopped, at position 0, full volume, filled with silence.
class SoundBuffer {
 public:
  SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<MixerVoice> voice);
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;
  // Leaves the mixer at once; raises no event.
  ~SoundBuffer();

  const PcmFormat& Format() const;
  // Size in bytes, as created.
  uint32_t Size() const;

  // Locks [offset, offset + bytes) for writing. Refused (an empty lock) when bytes is 0,
  // the range runs past the end (ranges never wrap around), memory runs out, or a test
  // made the device fail it.
  BufferLock Lock(uint32_t offset, uint32_t bytes);

  // Starts playing from the current position, looping at the end or once. A one-shot that
  // reaches its end stops by itself and returns to position 0. Notifications whose offset
  // equals the current position are raised at once (offset 0 when play starts at 0),
  // unless the cursor reached that position in this pass already: a resume where a stop
  // left the cursor raises nothing a second time. On a playing buffer only the looping
  // choice changes.
  void Play(bool looping);
  // Stops and keeps the position. On a playing buffer the stop event is raised before
  // Stop returns; on a stopped one nothing happens.
  void Stop();
  bool IsPlaying() const;
  // Looping as asked by the last Play.
  bool IsLooping() const;
  // Byte offset of the play cursor (the next whole frame the mixer takes).
  uint32_t Position() const;

  // Sets the volume (kVolumeMin..kVolumeMax, else kInvalidParam and nothing changes). The
  // mixer takes it up within one mixing period, whichever thread sets it.
  AudioResult SetVolume(int32_t hundredths_db);
  int32_t Volume() const;

  // Replaces the position events and the stop event (either may be empty or null). Only
  // while stopped (else kInvalidCall); an offset above Size() or a null event in positions
  // gives kInvalidParam. An event is raised when the play cursor reaches or crosses its
  // offset; the stop event when Stop stops the buffer and when a one-shot ends.
  AudioResult SetNotifications(std::span<const PositionNotification> positions,
                               std::shared_ptr<AutoResetEvent> stop_event);

 private:
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<MixerVoice> voice_;
};

// The output device and its mixer. Backends derive from it.
class AudioDevice {
 public:
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Creates a buffer of bytes in format (see IsPlayableFormat; size kMinBufferBytes..
  // kMaxBufferBytes). On success buffer holds it; a refusal leaves buffer empty.
  AudioResult CreateBuffer(const PcmFormat& format, uint32_t bytes,
                           std::unique_ptr<SoundBuffer>& buffer);

  // The backend that renders now: "sdl", "null" or "manual".
  virtual std::string_view Name() const = 0;

 protected:
  AudioDevice();
  Mixer& mixer() { return *mixer_; }
  const std::shared_ptr<Mixer>& shared_mixer() const { return mixer_; }

 private:
  // Shared with the buffers, so that a buffer that outlives its device stays harmless.
  std::shared_ptr<Mixer> mixer_;
};

// A device a test drives: nothing plays until Render is called.
class ManualAudioDevice final : public AudioDevice {
 public:
  ManualAudioDevice() = default;
  // Mixes the next frames and returns them interleaved, left then right.
  std::vector<int16_t> Render(std::size_t frames);
  std::string_view Name() const override { return "manual"; }
  // Refuses the next count locks of this device's buffers, as a buffer that is lost and
  // cannot be restored would, from whichever thread they come.
  void FailLocks(int count);
};

// The SDL2 audio device, or null when SDL's audio cannot be opened.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();
// A device that renders in real time into nothing.
std::unique_ptr<AudioDevice> OpenNullAudioDevice();

// The device the engine uses: what an installed factory gives, else SDL, else the null
// device. Never null.
std::unique_ptr<AudioDevice> OpenAudioDevice();
// Installs a factory for OpenAudioDevice (tests hand the engine a manual device); an empty
// function restores the default.
void SetAudioDeviceFactory(std::function<std::unique_ptr<AudioDevice>()> factory);

}  // namespace audio
