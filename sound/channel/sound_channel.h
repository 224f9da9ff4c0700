// One voice of the sound library: it opens a sound source (a section of a file holding a
// RIFF WAVE file, plain PCM or compressed, or an Ogg Vorbis stream), owns one sound buffer,
// and plays the source either whole from that buffer or streamed through it half by half.
// It counts loops, continues with the next part of a music track, fades its level on a
// thread of its own and ends itself when the data runs out.
//
// Threads: the caller's, one notification thread per Play (it refills the halves and ends
// the play), and one fade thread per fade. A per-channel mutex serialises open, buffer
// creation, play, stop, replay, pause, fades and destruction; a fade's final stop takes it
// too and acts only on the play the fade belongs to. Both threads are joined before the
// channel takes a new source or buffer, and before it is destroyed.
//
// Sources are split by concern: sound_channel_open.cpp (format detection, RIFF, Ogg),
// sound_channel_fill.cpp (filling the buffer from each kind of source),
// sound_channel_play.cpp (buffer, play, stop, notification thread), sound_channel_fade.cpp.
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "sound/channel/compressed_wave_decoder.h"
#include "sound/channel/wsm_container.h"
#include "sound/device/audio_device.h"

class TSoundChannel {
 public:
  enum class SourceKind : int32_t { kNone = 0, kPcm = 1, kCompressed = 2, kOgg = 3 };

  // A loop count of 99 or more plays endlessly.
  static constexpr int32_t kEndlessLoops = 99;
  static constexpr auto kFadeTick = std::chrono::milliseconds(100);

  TSoundChannel();
  // Stops the channel, ends its threads and releases its source and buffer.
  ~TSoundChannel();
  TSoundChannel(const TSoundChannel&) = delete;
  TSoundChannel& operator=(const TSoundChannel&) = delete;

  // The shared device the channel's buffers come from (not owned).
  void AttachDevice(audio::AudioDevice* device);

  // Opens the source at offset of the file at path; size 0 means up to the end of the file.
  // Whatever the channel held before is stopped and released. 0, or kOpenFailed,
  // kReadFailed, kBadStructure, kBadFormat, or a negative code of the Ogg decoder.
  int32_t Open(const std::string& path, int32_t offset, int32_t size);

  // A new buffer of bytes in format (its tag forced to PCM), or in the channel's buffer
  // format when format is null; cleared to silence. 0, kNoDevice, kBufferCreate or
  // kLockFailed.
  int32_t CreateBuffer(const audio::PcmFormat* format, uint32_t bytes);
  // As CreateBuffer with seconds of the format's byte rate.
  int32_t CreateBufferSeconds(const audio::PcmFormat* format, uint32_t seconds);

  // Playing from Play until the notification thread ends, and busy until a stop on it has
  // completed.
  bool IsPlaying() const;

  // Stores the volume (0..100) and sets the buffer to its attenuation; kBadVolume outside
  // 0..100 and nothing changes. Returns the value applied.
  int32_t SetVolume(int32_t volume);
  // As SetVolume without storing (fades).
  int32_t ApplyVolume(int32_t volume);
  int32_t GetVolume() const { return volume_.load(); }

  // Starts playback: loops above 99 are 99 (endless), below 0 are 1, 0 plays silence.
  // 0, or kNoDevice, kNoEngine (no source), kNoBuffer, kNotifyFailed, kOggReopen or a fill
  // error.
  int32_t Play(int32_t loops);
  // Plays a whole, filled buffer once more from its position (static sounds); no
  // notification thread runs and the channel does not count as playing.
  int32_t Replay();
  // Stops playback, ends the threads and releases the source. Nothing when not playing.
  void Stop();
  // Pauses a playing channel, or resumes a paused one.
  void TogglePause();
  bool IsPaused() const { return paused_.load(); }

  // Fades from `from` to `to` percent of the volume, by step percent every 100 ms, the first
  // change at once; a fade that reaches 0 stops the channel. A running fade ends first.
  int32_t StartFade(int32_t from, int32_t to, int32_t step);
  // Ends a running fade where it stands, without stopping anything.
  void EndFade();

  // Writes a whole plain-PCM source into the buffer and closes the file (static sounds).
  int32_t FillStatic();
  // Starts the buffer looping as it is (the keep-alive silence).
  int32_t PlayBufferLooping();

  // The music track whose parts follow each other; the channel keeps its own copy. None for
  // everything but music.
  void SetTrack(const tagWSMTRACK* track);

  SourceKind Kind() const { return kind_; }
  // PCM bytes of the source; for a plain PCM source also its static length.
  int32_t PcmLength() const { return pcm_length_; }
  int32_t StaticPcmLength() const { return static_pcm_length_; }
  const audio::PcmFormat& BufferFormat() const { return buffer_format_; }
  // The buffer, for tests that look into it; null before CreateBuffer.
  audio::SoundBuffer* Buffer() const { return buffer_.get(); }

  // The names the engine looks sounds up by.
  std::string static_name;
  std::string effect_name;

  // Tests: reads of the source fail once `bytes` more bytes have been read, as a disk that
  // fails in the middle of a stream would; a negative count lifts the limit.
  void FailSourceReadsAfter(int64_t bytes) { read_budget_ = bytes; }

  // Waits, at most `bound`, until the notification thread has served every event raised so
  // far and sleeps again, or has ended. Tests use it to step a manual device.
  bool WaitIdle(std::chrono::milliseconds bound) const;

 private:
  // --- open (sound_channel_open.cpp)
  void ReleaseSource();
  int32_t DetectFormat();
  int32_t ParseWave();
  int32_t OpenOgg();
  bool ReopenFile();
  static size_t SectionRead(void* dst, size_t size, size_t count, void* self);
  static int SectionSeek(void* self, ogg_int64_t offset, int origin);
  static int SectionClose(void* self);
  static long SectionTell(void* self);

  // --- fill (sound_channel_fill.cpp)
  int32_t Prepare();
  int32_t RefillHalf();
  int32_t Fill(uint32_t offset, uint32_t length);
  int32_t ReadPcm(std::span<uint8_t> dst);
  int32_t ReadOgg(std::span<uint8_t> dst);
  int32_t ReadConverted(std::span<uint8_t> dst);
  // The end of one pass over the data. True when more data follows (another pass or the
  // next part); false when the stream has ended and the rest of dst from pos is silence.
  bool EndOfPass(std::span<uint8_t> dst, std::size_t pos);
  // Reads the source file at its position: the count read, 0 at its end, -1 on a failure.
  long ReadSource(void* dst, std::size_t count);
  bool NextPart();
  int32_t ClearBuffer();
  void Silence(std::span<uint8_t> bytes) const;

  // --- play (sound_channel_play.cpp)
  void StopLocked(bool from_fade);
  void JoinThreadsLocked(bool from_fade);
  void NotifyThreadProc();
  void SetIdle(bool waiting);

  // --- fade (sound_channel_fade.cpp)
  void EndFadeLocked(bool from_fade);
  void FadeThreadProc(uint64_t fade_id);
  void StopFromFade(uint64_t fade_id);

  // Source, owned by the caller's thread while stopped and by the notification thread while
  // it runs.
  std::string path_;
  int64_t start_offset_ = 0;
  SourceKind kind_ = SourceKind::kNone;
  bool ready_ = false;
  std::vector<uint8_t> format_chunk_;
  audio::PcmFormat buffer_format_;  // PCM, 2 channels, 44100 Hz, 16 bits on a new channel
  int64_t data_offset_ = 0;
  int32_t pcm_length_ = 0;
  int32_t static_pcm_length_ = 0;
  platform::File file_;
  int64_t section_base_ = 0;
  int64_t section_size_ = 0;
  int64_t section_pos_ = 0;
  OggVorbis_File ogg_{};
  bool ogg_open_ = false;
  rk::CompressedWaveDecoder decoder_;
  std::vector<uint8_t> read_buffer_;
  std::vector<uint8_t> pending_;          // converted bytes not yet written
  std::atomic<int64_t> read_budget_{-1};  // see FailSourceReadsAfter
  std::size_t pending_pos_ = 0;

  // Stream position.
  int32_t loops_left_ = 1;
  int64_t bytes_left_ = 0;
  int64_t pass_bytes_ = 0;  // bytes the current pass delivered
  int half_index_ = 0;
  bool streaming_ = false;
  std::optional<tagWSMTRACK> track_;
  int part_index_ = 0;

  // Buffer.
  audio::AudioDevice* device_ = nullptr;
  std::unique_ptr<audio::SoundBuffer> buffer_;
  uint32_t buffer_size_ = 0;
  // 0: the buffer stopped; 1: offset 0 (streams) or the end of the data; 2: the middle.
  std::shared_ptr<audio::AutoResetEvent> events_[3];
  bool play_looping_ = false;

  // Threads and the flags they share.
  mutable std::mutex op_mutex_;
  std::thread notify_thread_;
  std::atomic<bool> stop_request_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> pausing_{false};
  std::atomic<int32_t> volume_{100};

  std::thread fade_thread_;
  std::mutex fade_mutex_;
  std::condition_variable fade_cv_;
  std::atomic<uint64_t> fade_id_{0};
  std::atomic<int32_t> fade_level_{0};
  std::atomic<int32_t> fade_target_{0};
  std::atomic<int32_t> fade_step_{0};

  mutable std::mutex idle_mutex_;
  mutable std::condition_variable idle_cv_;
  std::atomic<bool> thread_waiting_{false};  // changed under idle_mutex_ or the events' lock
  bool thread_ended_ = true;                 // guarded by idle_mutex_
};
