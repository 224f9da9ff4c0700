// Reads a movie and decodes it on a thread of its own: pictures become B, G, R, X frames at the
// movie's own size in the frame queue; the sound, when there is an output for it, is resampled
// to the output's format and queued there. The thread ends at the end of the file, at the first
// error, or when stopped.
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <atomic>
#include <cstdint>
#include <stop_token>
#include <thread>
#include <vector>

#include "app/movie/movie_audio_output.h"
#include "app/movie/movie_frame_queue.h"
#include "app/movie/movie_source.h"

struct SwsContext;
struct SwrContext;

namespace movie {

class MovieDecoder {
 public:
  // audio may be null: the sound is then not decoded. All three must outlive the decoder.
  MovieDecoder(MovieSource& source, MovieFrameQueue& frames, MovieAudioOutput* audio);
  // Stops the thread and joins it.
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // Starts the thread; false when its packet and frame cannot be allocated.
  bool Start();
  // Asks the thread to end and joins it. The source is the caller's again afterwards.
  void Stop();
  // Reading, decoding or converting failed: the thread ended without playing the rest.
  bool Failed() const { return failed_.load(); }

 private:
  void Run(std::stop_token stop);
  // Sends a packet to a decoder (null: the end of the stream) and handles what comes out.
  bool Decode(AVCodecContext* codec, const AVPacket* packet, std::stop_token stop);
  bool QueuePicture(const AVFrame& frame, std::stop_token stop);
  // frame null: the resampler's last samples.
  bool QueueSound(const AVFrame* frame, std::stop_token stop);
  bool PrepareResampler(const AVFrame& frame);

  MovieSource& source_;
  MovieFrameQueue& frames_;
  MovieAudioOutput* audio_;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVChannelLayout resampler_layout_{};  // what the resampler was made for
  int resampler_rate_ = 0;
  int resampler_format_ = -1;
  std::vector<int16_t> samples_;
  int64_t next_picture_us_ = 0;  // for a picture without a timestamp
  bool sound_placed_ = false;
  int64_t sound_at_frame_ = 0;
  std::atomic<bool> failed_{false};
  std::jthread thread_;
};

}  // namespace movie
