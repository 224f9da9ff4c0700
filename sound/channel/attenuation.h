// Volume as the interface gives it, an integer percentage 0..100, to buffer attenuation in
// hundredths of a decibel: 2000 x ln(v / 100), truncated toward zero, and the device's
// minimum for 0. The logarithm is the natural one (the game's volumes were tuned to it).
#pragma once

#include <array>
#include <cstdint>

namespace rk {

using AttenuationTable = std::array<int32_t, 101>;

const AttenuationTable& Attenuations();
// Attenuation of a volume; values outside 0..100 are held to it.
int32_t Attenuation(int32_t volume);

}  // namespace rk
