// The demo game: a small installed game made from nothing but code, so that the program can
// be played (and tried end to end) without the real game's data.
#pragma once

#include <filesystem>

namespace demo {

// Writes every data file of the demo game into install (created when missing), and the
// default system data file into save (created too). Throws on a failed write.
void WriteDemoGame(const std::filesystem::path& install, const std::filesystem::path& save);

}  // namespace demo
