// The program vx3: one instance at a time; the main window starts the game, runs it until the
// window closes, and ends everything in order.
//
// Exit codes: 0 after a normal run, 1 when another instance runs (nothing is shown),
// shell::kExitCannotStart when the game cannot start (the reason was shown and printed, also
// when no lock against a second instance could be made), and shell::kExitFault when an
// error ended the running game.
#include <exception>
#include <iostream>

#include "app/movie/ffmpeg_movie_player.h"
#include "app/shell/game_folders.h"
#include "app/shell/main_form.h"
#include "app/shell/ruskel_sound.h"
#include "app/shell/startup_failure.h"
#include "platform/game_strings.h"
#include "platform/instance_lock.h"
#include "platform/message_sink.h"
#include "platform/optical_drives.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "platform/window/quit_signals.h"
#include "platform/window/sdl_message_box.h"
#include "platform/window/sdl_window.h"

#include <SDL.h>

namespace {

int Run() {
  std::unique_ptr<platform::SdlWindow> window =
      platform::SdlWindow::Create(platform::SjisToUtf8(platform::texts::GameCaption()));
  if (!window) {
    // Without a display the player still learns when no game is configured.
    const std::filesystem::path settings_file = platform::SettingsFolder() / "Install.ini";
    auto folders = shell::GameFoldersFromSettings(platform::ReadInstallSettings(), settings_file);
    if (auto* failure = std::get_if<shell::StartupFailure>(&folders))
      shell::ReportStartupFailure(*failure, std::cerr);
    std::cerr << "vx3: the window cannot be opened: " << SDL_GetError() << std::endl;
    return shell::kExitCannotStart;
  }
  platform::SetMessageSink(&window->MessageBox());
  int code = 0;
  {
    TRuskelSound sound;
    std::unique_ptr<movie::MoviePlayer> movie = movie::MakeFfmpegMoviePlayer(*window);
    platform::SystemOpticalDrives drives;
    TMainForm form({*window, sound, *movie, drives});
    try {
      if (form.Initialize()) {
        form.Show();
        window->Run();
      }
      code = form.ExitCode();
    } catch (const std::exception& error) {
      std::cerr << "vx3: " << error.what() << std::endl;
      platform::ShowMessage(platform::Utf8ToSjis(error.what()));
      code = shell::kExitFault;
    }
    movie->StopMovie();
  }
  platform::SetMessageSink(nullptr);
  return code;
}

// No file could be made for the lock that keeps a second copy from starting: the player is
// told which files were tried and why they failed.
void ReportNoInstanceLock(const platform::InstanceLock& lock) {
  const std::string text =
      "The game cannot start: no file could be made for the lock that keeps a second copy "
      "from starting.\n" +
      lock.failures();
  std::cerr << "vx3: " << text << std::flush;
  // The video system tells the box how wide the desktop is.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  platform::SdlMessageSink box;
  box.SetTitle(platform::SjisToUtf8(platform::texts::ApplicationTitle()));
  platform::SetQuitSignalAction([&box] { box.TakeDown(); });
  box.ShowMessage(platform::Utf8ToSjis(text.substr(0, text.find_last_not_of('\n') + 1)));
  platform::SetQuitSignalAction(nullptr);
}

}  // namespace

int main() {
  // Before any thread starts: they all leave SIGTERM and SIGINT to the thread that ends the
  // game in order.
  platform::CatchQuitSignals();
  platform::InstanceLock lock;
  if (lock.HeldElsewhere()) return 1;  // a second start ends silently
  if (!lock.Held()) {
    ReportNoInstanceLock(lock);
    SDL_Quit();
    return shell::kExitCannotStart;
  }
  const int code = Run();
  SDL_Quit();
  return code;
}
