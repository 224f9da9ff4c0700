#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
  testkit::TempDir dir;
  auto path = dir / "lock";
  {
    platform::InstanceLock first(path);
    ASSERT_TRUE(first.Held());
    platform::InstanceLock second(path);
    EXPECT_FALSE(second.Held());
  }
  platform::InstanceLock again(path);
  EXPECT_TRUE(again.Held());
}

}  // namespace
