/*
 * Turns a path into a demuxer with an open decoder for each stream that is played, or into null.
 * Open fills one MovieSource as it goes, so an early return releases whatever was opened up to
 * that point. It chooses the streams first, then checks and opens their decoders, and last sets
 * the origin that callers hand to TimelineUs.
 */
#include "app/movie/movie_source.h"

#include <algorithm>
#include <string>

namespace movie {
namespace {

constexpr int64_t kTimelineLimitUs = 1'000'000'000'000;  // about 11.6 days
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 64;

// Keeps later arithmetic in range: two clamped values differ by at most 2,000,000,000,000, far
// inside int64_t.
int64_t ClampTimeline(int64_t us) {
  return std::clamp(us, -kTimelineLimitUs, kTimelineLimitUs);
}

std::unique_ptr<AVCodecContext, CodecFreer> OpenDecoder(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return nullptr;
  std::unique_ptr<AVCodecContext, CodecFreer> context(avcodec_alloc_context3(codec));
  if (!context) return nullptr;
  if (avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
  // Codec parameters carry no time base, so the decoder has to be told the unit of its packets'
  // timestamps before it is opened.
  context->pkt_timebase = stream.time_base;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

// Cover art is reported as a video stream. Without the disposition test a song with a cover would
// pass for a movie with a picture.
bool Playable(const AVStream& stream) {
  const AVMediaType type = stream.codecpar->codec_type;
  return (type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) &&
         !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

}  // namespace

int64_t TimelineUs(int64_t timestamp, AVRational time_base, int64_t origin_us) {
  // av_rescale_q answers INT64_MIN when the result does not fit.
  const int64_t us = ClampTimeline(av_rescale_q(timestamp, time_base, AVRational{1, 1000000}));
  // Example: timestamp 90000 in units of 1/90000 s is 1000000; with an origin of 400000 the result
  // is 600000.
  return us - ClampTimeline(origin_us);
}

std::unique_ptr<MovieSource> MovieSource::Open(const std::filesystem::path& path) {
  auto source = std::make_unique<MovieSource>();
  // Always a local file, whatever the name looks like, and nothing the file names is fetched
  // from elsewhere.
  const std::string url = "file:" + path.string();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* format = nullptr;
  const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
  // The open call leaves the options it did not use in the dictionary, so it is freed on success
  // and failure alike.
  av_dict_free(&options);
  if (opened < 0) return nullptr;
  source->format.reset(format);
  if (avformat_find_stream_info(format, nullptr) < 0) return nullptr;

  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream& stream = *format->streams[i];
    if (!Playable(stream)) {
      stream.discard = AVDISCARD_ALL;
      continue;
    }
    // Every picture and sound stream must have a decoder, the ones not played too.
    if (!avcodec_find_decoder(stream.codecpar->codec_id)) return nullptr;
    const bool video = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    int& chosen = video ? source->video_stream : source->audio_stream;
    // The first stream of each kind wins; the demuxer drops the packets of later ones.
    if (chosen < 0)
      chosen = static_cast<int>(i);
    else
      stream.discard = AVDISCARD_ALL;
  }
  if (source->video_stream < 0) return nullptr;

  const AVStream& video = *format->streams[source->video_stream];
  const AVCodecParameters& picture = *video.codecpar;
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide)
    return nullptr;
  source->video = OpenDecoder(video);
  if (!source->video) return nullptr;
  const AVRational rate =
      av_guess_frame_rate(format, format->streams[source->video_stream], nullptr);
  // A rate of 25/1 gives 40000 and 30000/1001 gives 33367. An unknown rate keeps the default, and
  // the clamp holds a picture between a millisecond and a second.
  if (rate.num > 0 && rate.den > 0)
    source->frame_us = std::clamp<int64_t>(av_rescale(1000000, rate.den, rate.num), 1000, 1000000);

  if (source->audio_stream >= 0) {
    const AVStream& audio = *format->streams[source->audio_stream];
    const AVCodecParameters& sound = *audio.codecpar;
    // Bad sound parameters refuse the whole movie instead of playing it silent.
    if (sound.sample_rate <= 0 || sound.sample_rate > kMaxSampleRate ||
        sound.ch_layout.nb_channels <= 0 || sound.ch_layout.nb_channels > kMaxChannels)
      return nullptr;
    source->audio = OpenDecoder(audio);
    if (!source->audio) return nullptr;
  }

  // The timeline starts with the earlier of the two streams.
  int64_t origin = AV_NOPTS_VALUE;
  for (int index : {source->video_stream, source->audio_stream}) {
    if (index < 0) continue;
    const AVStream& stream = *format->streams[index];
    // A stream without a start time has no say in the origin. Example: picture from 500000 and
    // sound from 480000 give origin 480000, so the first picture is due at 20000.
    if (stream.start_time == AV_NOPTS_VALUE) continue;
    const int64_t start = TimelineUs(stream.start_time, stream.time_base, 0);
    origin = origin == AV_NOPTS_VALUE ? start : std::min(origin, start);
  }
  source->origin_us = origin == AV_NOPTS_VALUE ? 0 : origin;
  return source;
}

// Only the demuxer changes: audio_stream and the sound decoder stay set, so they do not tell
// whether sound is still read.
void MovieSource::DiscardAudio() {
  if (audio_stream >= 0) format->streams[audio_stream]->discard = AVDISCARD_ALL;
}

}  // namespace movie
