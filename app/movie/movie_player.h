// The opening movie player: one movie at a time, shown as a picture layer over the window
// (platform::VideoOverlay) with its sound on an audio output of its own, beside the sound
// library's. The main window starts a movie, polls it once a frame while it plays, and stops it
// when the poll says it has ended or when the player asks to skip it (Esc, a right click): the
// caller handles those inputs and calls StopMovie. Every method runs on the main thread; a
// player plays on threads of its own, and StopMovie joins them.
//
// Life of a movie:
//   idle --PlayMovie (true)--> playing --PollMovie (false: the end, or an error)--> ended
//   playing or ended --StopMovie--> idle (the layer is removed, the game's picture shows again)
// A failed PlayMovie leaves the player idle and shows nothing.
//
// Backends: MakeFfmpegMoviePlayer (app/movie/ffmpeg_movie_player.h) plays files through
// FFmpeg; FakeMoviePlayer (app/movie/fake_movie_player.h) plays nothing and lets tests of the
// game modes start, end and refuse movies as they need.
#pragma once

#include <filesystem>

namespace movie {

class MoviePlayer {
 public:
  virtual ~MoviePlayer() = default;

  // Starts the movie in the file at path (a host path; game paths are resolved by the caller).
  // False, with nothing shown and nothing left running, when a movie plays already (that one
  // goes on) or when the file cannot be played whole: it cannot be opened, it has no video, or
  // one of its picture or sound streams has no decoder. An ended movie that was not stopped
  // yet is stopped first. The first picture appears at a later PollMovie.
  virtual bool PlayMovie(const std::filesystem::path& path) = 0;

  // Once a frame while the movie mode lasts: shows the picture that is due and tells whether the
  // movie still plays. False from the poll that notices the end (last picture shown and sound
  // played out), an error while decoding, or the loss of the audio output, and after that until
  // the next PlayMovie; false when no movie was started. Never waits for the movie.
  virtual bool PollMovie() = 0;

  // Stops the movie, joins its threads, releases the file and the audio output, and removes the
  // picture layer so that the window shows the game's whole picture again. Harmless when idle;
  // may be called any number of times.
  virtual void StopMovie() = 0;
};

}  // namespace movie
