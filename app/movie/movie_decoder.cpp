/*
 * Pulls packets from the source on one thread and pushes the decoded results into two bounded
 * buffers, whose waiting keeps decoding from running far ahead of playback. Run sends each packet
 * to Decode, which passes what comes out to QueuePicture or QueueSound. A false result from these
 * steps means an error or a requested stop, and Run tells the two apart at its end. Start must
 * succeed before there is output, and the codec contexts belong to the thread until Stop has
 * joined it.
 */
#include "app/movie/movie_decoder.h"

extern "C" {
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <span>
#include <utility>

namespace movie {
namespace {

// Rows padded to 64 bytes, with 64 more at the end, for the converter's wide stores.
constexpr int kRowAlign = 64;

}  // namespace

MovieDecoder::MovieDecoder(MovieSource& source, MovieFrameQueue& frames, MovieAudioOutput* audio)
    : source_(source), frames_(frames), audio_(audio) {}

MovieDecoder::~MovieDecoder() {
  // The thread uses everything freed below, so it must be joined first. The free calls accept
  // members that were never allocated.
  Stop();
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  sws_freeContext(scaler_);
  swr_free(&resampler_);
  av_channel_layout_uninit(&resampler_layout_);
}

bool MovieDecoder::Start() {
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!packet_ || !frame_) return false;
  // This changes the source, so it comes before the thread that reads from it.
  if (!audio_) source_.DiscardAudio();
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  return true;
}

void MovieDecoder::Stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

void MovieDecoder::Run(std::stop_token stop) {
  AVCodecContext* video = source_.video.get();
  AVCodecContext* sound = audio_ ? source_.audio.get() : nullptr;
  bool ok = true;
  while (ok && !stop.stop_requested()) {
    const int read = av_read_frame(source_.format.get(), packet_);
    if (read == AVERROR_EOF) break;
    if (read < 0) {
      ok = false;
      break;
    }
    if (packet_->stream_index == source_.video_stream)
      ok = Decode(video, packet_, stop);
    else if (sound && packet_->stream_index == source_.audio_stream)
      ok = Decode(sound, packet_, stop);
    av_packet_unref(packet_);
  }
  // Decoders hold back frames, so a null packet draws out the last ones at the end of the file.
  // The sound decoder is emptied before the resampler, which may still receive samples from it.
  if (ok && !stop.stop_requested()) {
    ok = Decode(video, nullptr, stop);
    if (ok && sound) ok = Decode(sound, nullptr, stop) && QueueSound(nullptr, stop);
  }
  // A stop makes a waiting Push return false, which is no failure. The flag is set before the
  // Finish calls, so whoever sees the buffers finished after an error can also see the failure.
  if (!ok && !stop.stop_requested()) failed_.store(true);
  frames_.Finish();
  if (audio_) audio_->Finish();
}

// Takes frames until the codec asks for more input (EAGAIN) or has ended. Since it is emptied on
// each successful call, the next packet is not turned away for want of room.
bool MovieDecoder::Decode(AVCodecContext* codec, const AVPacket* packet, std::stop_token stop) {
  const int sent = avcodec_send_packet(codec, packet);
  if (sent < 0 && sent != AVERROR_EOF) return false;
  for (;;) {
    const int received = avcodec_receive_frame(codec, frame_);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return false;
    const bool ok =
        codec == source_.video.get() ? QueuePicture(*frame_, stop) : QueueSound(frame_, stop);
    av_frame_unref(frame_);
    if (!ok) return false;
  }
}

bool MovieDecoder::QueuePicture(const AVFrame& frame, std::stop_token stop) {
  const int width = frame.width;
  const int height = frame.height;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      frame.format < 0)
    return false;
  // Keeps the same converter while size and pixel format stay the same, and replaces it when the
  // stream changes them. Source and target sizes are equal, so only the pixel format is converted.
  scaler_ =
      sws_getCachedContext(scaler_, width, height, static_cast<AVPixelFormat>(frame.format), width,
                           height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  MovieFrame picture;
  picture.width = width;
  picture.height = height;
  // Rounds the row up to a multiple of 64: a width of 650 needs 2600 bytes and gets 2624.
  picture.stride = (width * 4 + kRowAlign - 1) / kRowAlign * kRowAlign;
  picture.pixels = frames_.TakeStorage();
  picture.pixels.resize(static_cast<std::size_t>(picture.stride) * height + kRowAlign);
  uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {picture.stride, 0, 0, 0};
  if (sws_scale(scaler_, frame.data, frame.linesize, 0, height, planes, strides) != height)
    return false;

  const int64_t timestamp = frame.best_effort_timestamp;
  // A picture without a timestamp starts where the one before it ended. With a frame_us of 40000,
  // one starting at 80000 ends at 120000, and an untimed successor starts there.
  picture.start_us =
      timestamp == AV_NOPTS_VALUE
          ? next_picture_us_
          : TimelineUs(timestamp, source_.time_base(source_.video_stream), source_.origin_us);
  picture.end_us = picture.start_us + source_.frame_us;
  next_picture_us_ = picture.end_us;
  return frames_.Push(std::move(picture), stop);
}

bool MovieDecoder::PrepareResampler(const AVFrame& frame) {
  if (resampler_ && frame.format == resampler_format_ && frame.sample_rate == resampler_rate_ &&
      av_channel_layout_compare(&frame.ch_layout, &resampler_layout_) == 0)
    return true;
  if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0 || frame.format < 0) return false;
  // Some streams name only their channel count: take the usual layout for it.
  AVChannelLayout in{};
  if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&in, frame.ch_layout.nb_channels);
  else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
    return false;
  AVChannelLayout out{};
  av_channel_layout_default(&out, audio_->channels());
  swr_free(&resampler_);
  const int made =
      swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, audio_->rate(), &in,
                          static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  av_channel_layout_uninit(&out);
  if (made < 0 || swr_init(resampler_) < 0) {
    swr_free(&resampler_);
    return false;
  }
  av_channel_layout_uninit(&resampler_layout_);
  // Keeps the frame's own layout, not the default one chosen for it. Otherwise a stream that names
  // only a channel count would never match above, and the resampler would be rebuilt for every
  // frame.
  if (av_channel_layout_copy(&resampler_layout_, &frame.ch_layout) < 0) return false;
  resampler_rate_ = frame.sample_rate;
  resampler_format_ = frame.format;
  return true;
}

bool MovieDecoder::QueueSound(const AVFrame* frame, std::stop_token stop) {
  if (frame) {
    if (!PrepareResampler(*frame)) return false;
    // Only the first frame sets the sound's place, as Push lets later samples follow on. At 44100
    // Hz a start of 500000 us becomes frame 22050; without a timestamp the place stays 0.
    if (!sound_placed_) {
      const int64_t timestamp = frame->best_effort_timestamp;
      if (timestamp != AV_NOPTS_VALUE)
        sound_at_frame_ =
            TimelineUs(timestamp, source_.time_base(source_.audio_stream), source_.origin_us) *
            audio_->rate() / 1000000;
      sound_placed_ = true;
    }
  }
  // Reached without a resampler only at the final flush, when no sound frame ever came.
  if (!resampler_) return true;
  const int in_samples = frame ? frame->nb_samples : 0;
  // An upper bound that includes samples the resampler still holds; the count actually made, often
  // smaller, decides what is queued.
  const int room = swr_get_out_samples(resampler_, in_samples);
  if (room < 0) return false;
  if (room == 0) return true;
  samples_.resize(static_cast<std::size_t>(room) * audio_->channels());
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples_.data())};
  const int made =
      swr_convert(resampler_, out, room,
                  frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in_samples);
  if (made < 0) return false;
  if (made == 0) return true;
  const std::span<const int16_t> queued(samples_.data(),
                                        static_cast<std::size_t>(made) * audio_->channels());
  return audio_->Push(queued, sound_at_frame_, stop);
}

}  // namespace movie
