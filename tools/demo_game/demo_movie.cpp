// The opening movie: three seconds of a night sky with the demo's name rising, and a chord,
// encoded through libavcodec (MPEG-1 video, MP2 sound) into an MPEG program stream.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kFps = 25;
constexpr int kFrames = 3 * kFps;
constexpr int kSampleRate = 44100;

void Check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("movie: ") + what + " failed");
}

struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FormatFree {
  // Freeing the context does not close the file opened for it, so the file is closed first. This
  // also runs when an exception ends the movie early.
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;

// Everything moves with index alone. The 40 stars sink one pixel a picture and wrap at the bottom;
// the title starts just below the picture at y = 300 and has risen to y = 300 - 74 * 3 = 78 in the
// last one.
Canvas MovieFrame(int index) {
  Canvas frame(kWidth, kHeight);
  frame.VerticalGradient(0, 0, kWidth, kHeight, 0x060A20,
                         Mix(0x283060, 0x603070, index * 255 / kFrames));
  for (int i = 0; i < 40; ++i)
    frame.Disc((i * 97) % kWidth, (i * 61 + index) % kHeight, 1, 0xF8F4D8);
  const int y = kHeight - index * 3;
  frame.CentredText(0, y, kWidth, 28, "星降る丘のデモ", 0xFFFFFF);
  return frame;
}

// One encoder and its output stream. The settings go into context between construction and Open;
// Send may follow only once the file's header is written. The stream belongs to the format
// context, which must outlive this object.
class Encoder {
 public:
  Encoder(AVFormatContext* format, AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) throw std::runtime_error("movie: no encoder");
    context.reset(avcodec_alloc_context3(codec));
    stream = avformat_new_stream(format, nullptr);
    if (!context || !stream) throw std::runtime_error("movie: out of memory");
    codec_ = codec;
  }
  void Open(AVFormatContext* format) {
    // Must be set before the encoder opens, as that is when it decides where its headers go.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(context.get(), codec_, nullptr), "opening an encoder");
    // Copied after opening, so that the stream also gets what the encoder filled in itself.
    Check(avcodec_parameters_from_context(stream->codecpar, context.get()), "stream parameters");
    stream->time_base = context->time_base;
  }
  // Sends frame (null: the end) and writes what comes out.
  void Send(AVFormatContext* format, const AVFrame* frame) {
    Check(avcodec_send_frame(context.get(), frame), "encoding");
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
      // The muxer may replace the stream's time base when the header is written, so times are
      // converted here. With a 90 kHz clock, picture 1 at 1/25 s becomes 3600.
      av_packet_rescale_ts(packet.get(), context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank, ready for the next round.
      // Packets of both streams are held back as needed to come out in time order.
      Check(av_interleaved_write_frame(format, packet.get()), "writing a packet");
    }
  }

  CodecContext context;
  AVStream* stream = nullptr;

 private:
  const AVCodec* codec_ = nullptr;
};

}  // namespace

void WriteOpeningMovie(const std::filesystem::path& file) {
  av_log_set_level(AV_LOG_ERROR);  // the muxer's notes on buffer sizes are of no use here
  AVFormatContext* raw = nullptr;
  Check(avformat_alloc_output_context2(&raw, nullptr, "mpeg", file.c_str()), "the muxer");
  std::unique_ptr<AVFormatContext, FormatFree> format(raw);

  Encoder video(format.get(), AV_CODEC_ID_MPEG1VIDEO);
  video.context->width = kWidth;
  video.context->height = kHeight;
  // One tick per picture, so a picture's index serves as its timestamp; the sound likewise counts
  // in samples.
  video.context->time_base = {1, kFps};
  video.context->framerate = {kFps, 1};
  video.context->pix_fmt = AV_PIX_FMT_YUV420P;
  video.context->bit_rate = 800000;
  video.context->gop_size = 12;
  video.Open(format.get());

  Encoder audio(format.get(), AV_CODEC_ID_MP2);
  audio.context->sample_fmt = AV_SAMPLE_FMT_S16;
  audio.context->sample_rate = kSampleRate;
  av_channel_layout_default(&audio.context->ch_layout, 2);
  audio.context->bit_rate = 128000;
  audio.context->time_base = {1, kSampleRate};
  audio.Open(format.get());

  Check(avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE), "opening the file");
  // Both streams have to exist, with their parameters set, before this call.
  Check(avformat_write_header(format.get(), nullptr), "the header");

  Frame picture(av_frame_alloc());
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = kWidth;
  picture->height = kHeight;
  Check(av_frame_get_buffer(picture.get(), 0), "a picture buffer");
  SwsContext* scale = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGR24, kWidth, kHeight,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scale) throw std::runtime_error("movie: no scaler");

  Frame sound(av_frame_alloc());
  sound->format = AV_SAMPLE_FMT_S16;
  sound->sample_rate = kSampleRate;
  // The frame size is known only once the encoder is open, and each sound frame sent has this
  // length.
  sound->nb_samples = audio.context->frame_size;
  av_channel_layout_copy(&sound->ch_layout, &audio.context->ch_layout);
  Check(av_frame_get_buffer(sound.get(), 0), "a sound buffer");

  int64_t samples_done = 0;
  const int64_t samples_total = static_cast<int64_t>(kFrames) * kSampleRate / kFps;
  for (int index = 0; index < kFrames; ++index) {
    // The encoder may still hold the buffer of the last picture; this gives the frame a fresh one
    // in that case instead of drawing over it.
    Check(av_frame_make_writable(picture.get()), "a writable picture");
    const testkit::BmpPicture bgr = MovieFrame(index).Picture();
    const uint8_t* source[1] = {bgr.pixels.data()};
    // Rows are passed as packed 24-bit BGR, 400 * 3 = 1200 bytes each.
    const int source_stride[1] = {kWidth * 3};
    sws_scale(scale, source, source_stride, 0, kHeight, picture->data, picture->linesize);
    picture->pts = index;
    video.Send(format.get(), picture.get());

    // Sound up to the end of this picture: a soft C major chord that swells and fades.
    const int64_t until = static_cast<int64_t>(index + 1) * kSampleRate / kFps;
    // Only whole sound frames are sent, and the rest waits for the next picture. With frames of
    // 1152 samples, picture 0 ends at sample 1764 and gets one; picture 1 ends at 3528 and gets
    // two, up to 3456.
    while (samples_done + sound->nb_samples <= until && samples_done < samples_total) {
      Check(av_frame_make_writable(sound.get()), "a writable sound frame");
      auto* out = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int i = 0; i < sound->nb_samples; ++i) {
        const double t = static_cast<double>(samples_done + i) / kSampleRate;
        // Half a sine wave over the movie's three seconds: silent at both ends, loudest at 1.5 s.
        // The 3.0 has to follow the length set by kFrames.
        const double envelope = std::sin(std::numbers::pi * t / 3.0);
        double s = 0;
        for (double f : {261.63, 329.63, 392.0}) s += std::sin(2 * std::numbers::pi * f * t);
        // Three sines add up to 3 at most, so the peak of 18000 stays within 16 bits.
        const auto v = static_cast<int16_t>(6000 * envelope * s);
        const std::ptrdiff_t at = 2 * static_cast<std::ptrdiff_t>(i);  // left, right
        out[at] = v;
        out[at + 1] = v;
      }
      sound->pts = samples_done;
      samples_done += sound->nb_samples;
      audio.Send(format.get(), sound.get());
    }
  }
  sws_freeContext(scale);
  // A null frame makes each encoder give out what it still holds, which must reach the muxer
  // before the trailer.
  video.Send(format.get(), nullptr);
  audio.Send(format.get(), nullptr);
  Check(av_write_trailer(format.get()), "the trailer");
}

}  // namespace demo
