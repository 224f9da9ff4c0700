// The runtime's random numbers: one 64-bit state, 1 at start and never seeded, shared by two
// generators. Transitions draw from the 15-bit one, part animations and the frame loop from
// the 31-bit one, so the sequence each sees depends on how many values the other drew.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint64_t kRandomStartState = 1;

uint64_t RandomState();
// Tests put the state where they need it.
void SetRandomState(uint64_t state);

// Low 32 bits := low x 22695477 + 1 (the high 32 bits stay); gives (low >> 16) & 0x7FFF.
int Random15();
// State := state x (346 x 2^32 + 20021) + 1; gives the high 32 bits with the top bit clear.
int Random31();

}  // namespace platform
