/*
 * Runs the guard on a callable that throws and on one that returns, and compares what comes back.
 */
#include "sound/exports/call_guard.h"

#include <gtest/gtest.h>

#include <new>

#include "sound/result_codes.h"

namespace {

TEST(CallGuardTest, AnExceptionBecomesTheCodeGivenForItAndAResultPassesThrough) {
  EXPECT_EQ(rk::Guarded(rk::kBadFormat, []() -> int32_t { throw std::bad_alloc(); }),
            rk::kBadFormat);
  EXPECT_EQ(rk::Guarded(rk::kBadFormat, [] { return int32_t{7}; }), 7);
}

}  // namespace
