// The scenario player as the scenario tests set it up: an 800x600 engine with the fake glyph
// source and the start-up layouts. The engine is made once per process; a player is made
// per input, as a load into a fresh player does, so that no input's state reaches the next.
#pragma once

#include <memory>
#include <string>

#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"
#include "tests/support/recording_sound.h"

namespace fuzz {

struct StagePlayer {
  testkit::RecordingSound sound;
  std::unique_ptr<TScnPlay> player;
  // Keeps the pixel blocks of the player's screen surfaces for the next player.
  ~StagePlayer();
};

// A new player on the process's engine, its screen set up, no archive open.
std::unique_ptr<StagePlayer> NewStagePlayer();

// Hands the player a reader of the archive at path; false when it does not open.
bool OpenArchiveInto(std::unique_ptr<TArcLoad>& slot, const std::string& path);

}  // namespace fuzz
