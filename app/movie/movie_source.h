// A movie file opened through FFmpeg and found playable whole: its demuxer, the decoder of its
// picture stream and, when it has sound, the decoder of its sound stream. Streams of other kinds
// (subtitles, data, cover pictures) are skipped.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <filesystem>
#include <memory>

namespace movie {

struct FormatCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};

// Pictures larger than this on either side are refused: a hostile file must not make the
// queue of decoded pictures take gigabytes.
inline constexpr int kMaxPictureSide = 4096;

struct MovieSource {
  // Opens the file and its decoders. Null when it cannot be opened as a movie, has no picture
  // stream, or has a picture or sound stream that no decoder plays, or whose decoder does not
  // open: such a file would play only in part.
  static std::unique_ptr<MovieSource> Open(const std::filesystem::path& path);

  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecFreer> video;
  std::unique_ptr<AVCodecContext, CodecFreer> audio;  // null for a movie without sound
  int video_stream = -1;
  int audio_stream = -1;
  int64_t origin_us = 0;     // the earliest start of the two streams: 0 on the timeline
  int64_t frame_us = 40000;  // a picture's duration, for pictures without a timestamp

  AVRational time_base(int stream) const { return format->streams[stream]->time_base; }
  // Stops reading the sound: it is not played when no audio output could be opened.
  void DiscardAudio();
};

// A stream timestamp as microseconds on the movie's timeline. Held within about eleven days
// either way, so that hostile timestamps cannot overflow what is computed from them.
int64_t TimelineUs(int64_t timestamp, AVRational time_base, int64_t origin_us);

}  // namespace movie
