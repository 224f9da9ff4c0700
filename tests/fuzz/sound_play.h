// A sound source played through one channel of the sound library on a manual device, the
// ways the engine uses a channel: loaded whole as a static sound (plain PCM), and streamed
// through a buffer for a little over half a second of output.
#pragma once

#include <string>

namespace fuzz {

void PlaySource(const std::string& path);

}  // namespace fuzz
