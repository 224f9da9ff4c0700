// The RK_ functions are called from C: no C++ exception may cross into the caller. A call
// that fails inside in a way its own result codes do not name (memory running out, say)
// answers the code given for it instead.
#pragma once

#include <cstdint>

namespace rk {

template <typename Call>
int32_t Guarded(int32_t failed, Call&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return failed;
  }
}

}  // namespace rk
