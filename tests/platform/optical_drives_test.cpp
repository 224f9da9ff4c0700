/*
 * Feeds a mount table as text to ParseOpticalMounts and compares the disc folders found, so no
 * real drive is needed.
 */
#include "platform/optical_drives.h"

#include <gtest/gtest.h>

namespace {

using platform::ParseOpticalMounts;
using Paths = std::vector<std::filesystem::path>;

TEST(OpticalDrives, TakesIso9660AndUdfMountPointsSortedAndUnescaped) {
  const char* table =
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw,nosuid 0 0\n"
      "/dev/sr1 /media/user/ZANTE\\040DISC udf ro,nosuid 0 0\n"
      "/dev/sr0 /media/cdrom iso9660 ro,nosuid,nodev 0 0\n"
      "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"  // mounted twice: searched once
      "/dev/sdb1 /media/user/stick vfat rw 0 0\n"
      "/dev/loop3 /mnt/back\\134slash\\011tab iso9660 ro 0 0\n"
      "broken-line-without-fields\n"
      "/dev/sr2 /mnt/udfish udf2 ro 0 0";  // last line without a newline; not a disc type
  // The cdrom line comes later in the table but sorts first. Escapes are octal: 040 is 32, a
  // space; 134 is 92, a backslash; 011 is 9, a tab.
  EXPECT_EQ(ParseOpticalMounts(table),
            (Paths{"/media/cdrom", "/media/user/ZANTE DISC", "/mnt/back\\slash\ttab"}));
  EXPECT_EQ(ParseOpticalMounts(""), Paths{});
}

}  // namespace
