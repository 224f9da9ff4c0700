/*
 * Builds the volume table once, on first use, and answers lookups from it after clamping the
 * volume, so an index cannot leave the table.
 */
#include "sound/channel/attenuation.h"

#include <algorithm>
#include <cmath>

#include "sound/device/audio_format.h"

namespace rk {

const AttenuationTable& Attenuations() {
  static const AttenuationTable table = [] {
    AttenuationTable t{};
    // Zero is set apart because its logarithm is not finite.
    t[0] = audio::kVolumeMin;
    // Volume 50 gives ln(0.5) * 2000 = -1386.29, stored as -1386; volume 100 gives 0.
    for (int v = 1; v <= 100; ++v)
      t[static_cast<std::size_t>(v)] = static_cast<int32_t>(std::log(v * 0.01) * 20 * 100);
    return t;
  }();
  return table;
}

int32_t Attenuation(int32_t volume) {
  return Attenuations()[static_cast<std::size_t>(std::clamp(volume, 0, 100))];
}

}  // namespace rk
