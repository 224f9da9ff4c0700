/*
 * Steps one file-wide 64-bit state with two multiply-and-add generators that give non-negative
 * ints.
 */
#include "platform/random.h"

namespace platform {
namespace {

uint64_t state = kRandomStartState;

}  // namespace

uint64_t RandomState() {
  return state;
}

void SetRandomState(uint64_t value) {
  state = value;
}

int Random15() {
  const uint32_t low = static_cast<uint32_t>(state) * 22695477u + 1u;
  state = (state & 0xFFFFFFFF00000000ull) | low;
  // From state 1, low becomes 22695478 and the result is 346.
  return static_cast<int>((low >> 16) & 0x7FFF);
}

int Random31() {
  state = state * ((uint64_t{346} << 32) + 20021u) + 1u;
  return static_cast<int>((state >> 32) & 0x7FFFFFFF);
}

}  // namespace platform
