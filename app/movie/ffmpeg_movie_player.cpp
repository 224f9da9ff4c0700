#include "app/movie/ffmpeg_movie_player.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/movie/movie_audio_output.h"
#include "app/movie/movie_clock.h"
#include "app/movie/movie_decoder.h"
#include "app/movie/movie_frame_queue.h"
#include "app/movie/movie_source.h"

namespace movie {
namespace {

// Decoded pictures held at most, in bytes and in number.
constexpr std::size_t kQueueBytes = 48u << 20;
constexpr std::size_t kQueuePictures = 12;

// One movie from its start to its stop. Members end in reverse order: the decoding thread is
// joined first, then the audio device closes (ending SDL's audio thread), then the file.
struct Playback {
  std::unique_ptr<MovieSource> source;
  std::unique_ptr<MovieAudioOutput> audio;  // null: the movie plays without sound
  SystemMovieClock system_clock;
  std::unique_ptr<MovieFrameQueue> frames;
  std::unique_ptr<MovieDecoder> decoder;

  MovieClock& clock() { return audio ? static_cast<MovieClock&>(*audio) : system_clock; }
};

class FfmpegMoviePlayer final : public MoviePlayer {
 public:
  explicit FfmpegMoviePlayer(platform::VideoOverlay& overlay) : overlay_(overlay) {}
  ~FfmpegMoviePlayer() override { StopMovie(); }

  bool PlayMovie(const std::filesystem::path& path) override;
  bool PollMovie() override;
  void StopMovie() override;

 private:
  bool Ended(Playback& playback, int64_t now_us) const;

  platform::VideoOverlay& overlay_;
  std::unique_ptr<Playback> playback_;
  bool playing_ = false;  // from a start until the poll that notices the end, or a stop
  bool shown_ = false;    // the overlay shows a picture
};

bool FfmpegMoviePlayer::PlayMovie(const std::filesystem::path& path) {
  if (playing_) return false;
  StopMovie();
  auto playback = std::make_unique<Playback>();
  playback->source = MovieSource::Open(path);
  if (!playback->source) return false;
  MovieSource& source = *playback->source;
  if (source.audio)
    playback->audio = MovieAudioOutput::Open(source.audio->sample_rate,
                                             std::min(source.audio->ch_layout.nb_channels, 2));
  playback->frames = std::make_unique<MovieFrameQueue>(kQueuePictures, kQueueBytes);
  playback->decoder =
      std::make_unique<MovieDecoder>(source, *playback->frames, playback->audio.get());
  if (!playback->decoder->Start()) return false;
  playback_ = std::move(playback);
  playing_ = true;
  return true;
}

bool FfmpegMoviePlayer::PollMovie() {
  if (!playing_) return false;
  Playback& playback = *playback_;
  if (playback.decoder->Failed() || (playback.audio && playback.audio->Lost())) {
    playing_ = false;
    return false;
  }
  MovieClock& clock = playback.clock();
  if (!clock.Started()) {
    // Start once the first picture and some sound are ready; or when the decoder waits for
    // room in either buffer, which only the running clock makes.
    const bool picture_ready = !playback.frames->Empty() || playback.frames->Drained();
    const bool sound_ready = !playback.audio || playback.audio->Ready();
    if ((picture_ready && sound_ready) || playback.frames->Full() ||
        (playback.audio && playback.audio->Full()))
      clock.Start();
    else
      return true;
  }
  const int64_t now_us = clock.PositionUs();
  if (std::optional<MovieFrame> due = playback.frames->TakeDue(now_us)) {
    overlay_.ShowOverlayFrame(due->pixels.data(), due->width, due->height, due->stride);
    shown_ = true;
    playback.frames->Recycle(std::move(due->pixels));
  }
  if (Ended(playback, now_us)) playing_ = false;
  return playing_;
}

// Every picture shown for its time and every sample played.
bool FfmpegMoviePlayer::Ended(Playback& playback, int64_t now_us) const {
  return playback.frames->Drained() && now_us >= playback.frames->EndUs() &&
         (!playback.audio || playback.audio->Drained());
}

void FfmpegMoviePlayer::StopMovie() {
  playing_ = false;
  playback_.reset();
  if (shown_) {
    overlay_.HideOverlay();
    shown_ = false;
  }
}

}  // namespace

std::unique_ptr<MoviePlayer> MakeFfmpegMoviePlayer(platform::VideoOverlay& overlay) {
  return std::make_unique<FfmpegMoviePlayer>(overlay);
}

}  // namespace movie
