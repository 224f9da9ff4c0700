/*
 * Checks who holds a lock file, using several InstanceLock objects in one process. A lock lasts as
 * long as its object, so the inner scopes decide when it is given up. With a list of files, the
 * tests also check which one was settled on and which errors were collected on the way.
 */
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
    EXPECT_TRUE(second.HeldElsewhere());
  }
  platform::InstanceLock again(path);
  EXPECT_TRUE(again.Held());
}

// A file that cannot be made passes to the next; one held by another instance decides.
TEST(InstanceLock, AFileThatCannotBeMadeFallsBackToTheNext) {
  testkit::TempDir dir;
  // The parent folder is not created, so making the lock file fails.
  const auto missing = dir / "missing" / "lock";
  const auto fallback = dir / "lock";
  {
    platform::InstanceLock lock({missing, fallback});
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(lock.file(), fallback);
    EXPECT_EQ(lock.failures(), missing.string() + ": No such file or directory\n");

    // The first file is held by lock, so the search stops there although the other file is free.
    platform::InstanceLock second({fallback, dir / "other"});
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(second.file(), fallback);
  }
  platform::InstanceLock none({missing, dir / "gone" / "lock"});
  EXPECT_FALSE(none.Held());
  EXPECT_FALSE(none.HeldElsewhere());
  EXPECT_TRUE(none.file().empty());
  EXPECT_EQ(none.failures(), missing.string() + ": No such file or directory\n" +
                                 (dir / "gone" / "lock").string() +
                                 ": No such file or directory\n");
}

}  // namespace
