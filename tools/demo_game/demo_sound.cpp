// Sound of the demo, synthesised here: short melodies as Ogg Vorbis (libvorbisenc) for the
// music container, plain WAVE blips for the menus and the scenario's effect, and one voice.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/voice_pack_writer.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

// Turns note lists into mono float samples at one shared rate, then into files. Render plays the
// notes; EncodeOgg compresses the result for music, while Wave makes 16-bit PCM for effects and
// the voice. MusicContainer encodes four melodies and spreads them over the tracks, MakeVoices
// returns a pack with the record that locates the voice in it, and AddSounds stores the effects in
// the graphics archive.
constexpr int kRate = 22050;

// A note: MIDI number (0 for a rest) and length in eighths.
struct Note {
  int key;
  int eighths;
};

double Frequency(int key) {
  // Key 69 is 440 Hz and twelve keys double the pitch, so 81 gives 880 Hz. The 12.0 keeps the
  // division from truncating.
  return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// Soft bell-like tones: a sine with its octave, decaying.
std::vector<float> Render(const std::vector<Note>& notes, double eighth_seconds) {
  std::vector<float> out;
  for (const Note& note : notes) {
    // Two eighths of 0.25 seconds make 11025 samples. Time restarts with each note, and so does
    // its decay.
    const int length = static_cast<int>(note.eighths * eighth_seconds * kRate);
    for (int i = 0; i < length; ++i) {
      if (note.key == 0) {
        // A rest still emits its samples, so the notes after it keep their time.
        out.push_back(0);
        continue;
      }
      const double t = static_cast<double>(i) / kRate;
      const double f = Frequency(note.key);
      // Besides the decay, the level rises over the first 5 ms and falls over the last 200
      // samples. Without these ramps, notes would click where they meet.
      const double envelope = std::exp(-3.0 * t) * std::min(1.0, t * 200) *
                              std::min(1.0, static_cast<double>(length - i) / 200);
      out.push_back(static_cast<float>(
          0.3 * envelope *
          (std::sin(2 * std::numbers::pi * f * t) + 0.3 * std::sin(4 * std::numbers::pi * f * t))));
    }
  }
  return out;
}

std::string EncodeOgg(const std::vector<float>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  // One channel at variable bit rate, quality 0.2. The encoder must accept this before the
  // analysis state can be built on info.
  if (vorbis_encode_init_vbr(&info, 1, kRate, 0.2f) != 0)
    throw std::runtime_error("the Vorbis encoder refused its settings");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "vx3 demo game");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_page page;
  // The page points into memory owned by the stream, so its bytes are copied out before the next
  // libogg call.
  auto write_page = [&] {
    out.append(reinterpret_cast<const char*>(page.header),
               static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  };
  ogg_packet header, header_comment, header_code;
  // A Vorbis stream opens with these three packets in this order. The flush after them forces out
  // a part-filled page, so that audio starts on a fresh one.
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  while (ogg_stream_flush(&stream, &page) != 0) write_page();

  auto drain = [&] {
    ogg_packet packet;
    // Encodes whatever full blocks the analysis has ready. Packets pass through the bitrate
    // manager, hence the null packet in vorbis_analysis. Pages are written only once full; the
    // remainder waits for a later call or the last flush.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write_page();
      }
    }
  };
  constexpr std::size_t kChunk = 4096;
  for (std::size_t at = 0; at < samples.size(); at += kChunk) {
    // The last chunk may be short: 10000 samples go in as 4096, 4096 and 1808. The count reported
    // to vorbis_analysis_wrote must match what was copied.
    const std::size_t n = std::min(kChunk, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Without this call the encoder would hold back the last samples and never mark the final
  // packet, so it must precede the last drain and flush.
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) write_page();

  // Torn down in reverse: the block depends on dsp, and dsp on info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string Wave(const std::vector<float>& samples) {
  std::vector<int16_t> pcm;
  pcm.reserve(samples.size());
  // Clamping first keeps the cast within 16 bits; full scale becomes 32000. Render peaks below
  // 0.39, but Voice sums harmonics and has no such bound.
  for (float s : samples) pcm.push_back(static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000));
  return testkit::WaveWriter(1, kRate, 16).Samples16(pcm).Build();
}

std::string Blip(int key, double seconds) {
  // The note is one eighth long, so the length of an eighth is the length of the whole blip.
  return Wave(Render({{key, 1}}, seconds));
}

}  // namespace

std::string MusicContainer() {
  // C major, a gentle waltz-like line for the title; a brighter one for the day; a low
  // one for the night; a slow one for the memory.
  const std::vector<Note> title = {{72, 2}, {76, 2}, {79, 2}, {84, 4}, {79, 2}, {77, 2}, {76, 2},
                                   {74, 4}, {72, 2}, {74, 2}, {76, 2}, {79, 2}, {77, 2}, {72, 6}};
  // The closing rest leaves 0.44 seconds of silence at the end of the melody.
  const std::vector<Note> day = {{67, 1}, {69, 1}, {72, 2}, {72, 1}, {74, 1}, {76, 2},
                                 {74, 1}, {72, 1}, {69, 2}, {67, 4}, {0, 2}};
  const std::vector<Note> night = {{57, 3}, {60, 3}, {64, 2}, {62, 3}, {59, 3}, {55, 4}, {0, 2}};
  const std::vector<Note> memory = {{64, 4}, {67, 4}, {71, 4}, {72, 8}, {0, 4}};
  testkit::WsmWriter music;
  const int title_stream = music.AddStream(EncodeOgg(Render(title, 0.28)));
  const int day_stream = music.AddStream(EncodeOgg(Render(day, 0.22)));
  const int night_stream = music.AddStream(EncodeOgg(Render(night, 0.3)));
  const int memory_stream = music.AddStream(EncodeOgg(Render(memory, 0.3)));
  constexpr int kEndless = 99;
  for (int track = 1; track <= 17; ++track) {
    // Tracks 1 to 3 match the scenario's Bgm numbers: day, night and memory. Track 17 is the
    // title, and 4 to 16 reuse the day stream, which is encoded only once.
    const int stream = track == 17  ? title_stream
                       : track == 2 ? night_stream
                       : track == 3 ? memory_stream
                                    : day_stream;
    music.AddTrack({"BGM" + std::to_string(track),
                    "demo " + std::to_string(track),
                    {{kEndless, stream}},
                    std::nullopt});
  }
  return music.Build();
}

namespace {

// A short sung "a-i" on two notes: a voice without words, for the voice channel.
std::vector<float> Voice() {
  std::vector<float> out;
  for (const auto& [key, seconds] : {std::pair{64, 0.35}, std::pair{67, 0.5}}) {
    const int length = static_cast<int>(seconds * kRate);
    for (int i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f = Frequency(key);
      double s = 0;
      // Harmonic h has strength 1/h, weighted by its distance from 700 and 1200 Hz. For key 64,
      // about 330 Hz, the second harmonic at 659 Hz passes almost whole. The highest, about 3136
      // Hz for key 67, stays far below half the sample rate.
      for (int h = 1; h <= 8; ++h)  // a buzz shaped by two formants
        s += std::sin(2 * std::numbers::pi * f * h * t) / h *
             (std::exp(-std::pow((f * h - 700) / 300, 2)) +
              std::exp(-std::pow((f * h - 1200) / 400, 2)));
      const double envelope = std::min(1.0, t * 30) * std::min(1.0, (length - i) / 400.0);
      out.push_back(static_cast<float>(0.5 * envelope * s));
    }
  }
  return out;
}

}  // namespace

Voices MakeVoices() {
  testkit::VoicePackWriter pack;
  pack.Add(Wave(Render({{60, 1}}, 0.05)));  // something before it: the offset is not 0
  // The span belongs to this pack and this order of additions, so the bytes and the record
  // returned below must be used together.
  const testkit::VoiceSpan span = pack.Add(Wave(Voice()));
  return {pack.Bytes(), testkit::PackVoiceRecord(1, span)};
}

void AddSounds(DemoArchive& graphics) {
  graphics.Add("SE", "A1_19288", Blip(84, 0.08));  // click
  graphics.Add("SE", "A1_19290", Blip(91, 0.04));  // focus
  // The scenario plays this effect by the name chime.
  graphics.Add("SE", "chime", Wave(Render({{79, 1}, {84, 2}}, 0.25)));
}

}  // namespace demo
