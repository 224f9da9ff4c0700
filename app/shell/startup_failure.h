// Why the game cannot start, told to the player with the file that was looked for: in a
// message box and on standard error, before the program ends with kExitCannotStart.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace shell {

// A second instance ends with 1; a game that cannot start with this.
inline constexpr int kExitCannotStart = 2;
// An error that ended the running game.
inline constexpr int kExitFault = 3;

struct StartupFailure {
  enum class Kind {
    kNotConfigured,    // no install folder in the settings; looked_for is the settings file
    kDataFileMissing,  // a data file is missing, or the disc prompt was cancelled
  };
  Kind kind = Kind::kDataFileMissing;
  std::filesystem::path looked_for;
};

// The message in Shift-JIS: the game's text for the kind, a line feed, the file looked for.
std::string StartupFailureText(const StartupFailure& failure);

// Shows the message through the message sink and writes it in UTF-8 to err.
void ReportStartupFailure(const StartupFailure& failure, std::ostream& err);

}  // namespace shell
