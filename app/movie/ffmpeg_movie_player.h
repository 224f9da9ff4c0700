// The movie player over FFmpeg (libavformat, libavcodec, libswscale, libswresample).
//
// PlayMovie opens the file and its decoders on the main thread and refuses it there, before
// anything shows. A decoding thread then fills a short queue of pictures and, when the movie has
// sound and an audio device opens, the sound output's ring. The movie's clock starts once the
// first picture and a quarter of a second of sound are ready: it is the sound output's position,
// or the platform clock when there is no sound to play (the movie has none, or no audio device
// opens; SDL's dummy driver counts as a device, since it takes samples in real time). Each
// PollMovie shows, on the main thread, the latest picture that the clock has reached; pictures
// passed over meanwhile are dropped. Pictures go to the overlay at the movie's own size; the
// overlay scales them.
#pragma once

#include <memory>

#include "app/movie/movie_player.h"
#include "platform/video_overlay.h"

namespace movie {

// The player shows its pictures through overlay, which must outlive it.
std::unique_ptr<MoviePlayer> MakeFfmpegMoviePlayer(platform::VideoOverlay& overlay);

}  // namespace movie
