/*
 * Checks the platform's file calls against real files in a temporary folder: handles, reading and
 * seeking, failed opens, DOS time stamps and atomic replacement. Every test makes its own folder,
 * so none depends on another's files. Handles opened with FileOpenRead are closed by hand, while a
 * File object lends its handle through get().
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "tests/support/temp_dir.h"

namespace {

using namespace platform;

TEST(FileIo, HandlesAreNeverReusedAndDoubleCloseIsHarmless) {
  testkit::TempDir dir;
  auto a_path = dir.Write("a.bin", "AAAA");
  auto b_path = dir.Write("b.bin", "BBBB");

  FileHandle a = FileOpenRead(a_path);
  ASSERT_NE(a, kNoFile);
  FileClose(a);
  FileClose(a);  // harmless
  FileClose(kNoFile);

  // Opened after a was closed, the moment at which a freed number could be handed out again.
  FileHandle b = FileOpenRead(b_path);
  ASSERT_NE(b, kNoFile);
  EXPECT_NE(a, b) << "a closed handle's number came back for another file";
  char c = 0;
  EXPECT_EQ(FileRead(a, &c, 1), -1) << "a stale handle must not reach the new file";
  EXPECT_EQ(FileRead(b, &c, 1), 1);
  EXPECT_EQ(c, 'B');
  FileClose(b);
}

TEST(FileIo, ReadSeekTellAndSizeOnAnOpenFile) {
  testkit::TempDir dir;
  File f = File::OpenRead(dir.Write("x", "0123456789"));
  ASSERT_TRUE(f);
  EXPECT_EQ(FileSize(f.get()), 10);
  EXPECT_EQ(FileSeek(f.get(), 4), 4);
  // Zeroed and larger than the six bytes left, so the text read is terminated for the string
  // comparison.
  char buf[16] = {};
  EXPECT_EQ(FileRead(f.get(), buf, sizeof buf), 6) << "short read at the end of the file";
  EXPECT_STREQ(buf, "456789");
  EXPECT_EQ(FileTell(f.get()), 10);
  EXPECT_EQ(FileRead(f.get(), buf, 1), 0);
}

TEST(FileIo, OpeningMissingFilesAndFoldersFails) {
  testkit::TempDir dir;
  EXPECT_EQ(FileOpenRead(dir / "missing"), kNoFile);
  EXPECT_EQ(FileOpenRead(dir.path()), kNoFile) << "a folder is not a file";
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_FALSE(FileExists(dir.path()));
  EXPECT_TRUE(FileExists(dir.Write("here", "")));
}

TEST(FileIo, DosStampPacksLocalLastWriteTime) {
  // Years count from 1980 and seconds are stored halved: 2004 gives 24 and 31 gives 15. Dates
  // before 1980 are raised to its first day.
  EXPECT_EQ(PackDosStamp(2004, 7, 15, 13, 45, 31),
            static_cast<uint32_t>((24 << 9 | 7 << 5 | 15) << 16 | (13 << 11 | 45 << 5 | 15)));
  EXPECT_EQ(PackDosStamp(1970, 1, 1, 0, 0, 0), PackDosStamp(1980, 1, 1, 0, 0, 0));

  testkit::TempDir dir;
  auto p = dir.Write("stamp", "x");
  std::tm local{};
  local.tm_year = 2003 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 24;
  local.tm_hour = 22;
  local.tm_min = 10;
  local.tm_sec = 58;
  // Lets mktime work out daylight saving time for the local zone. The even 58 seconds survive the
  // two-second steps of the stamp.
  local.tm_isdst = -1;
  utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime(p.c_str(), &times), 0);
  File f = File::OpenRead(p);
  EXPECT_EQ(FileDosStamp(f.get()), PackDosStamp(2003, 12, 24, 22, 10, 58));
}

TEST(FileIo, AtomicWriteReplacesWholeFileAndReportsFailure) {
  testkit::TempDir dir;
  auto p = dir / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(p, std::string_view("first version, longer")));
  // Shorter than the first version, so leftover bytes of the old content would show.
  ASSERT_TRUE(WriteFileAtomic(p, std::string_view("second")));
  EXPECT_EQ(ReadWholeFile(p).value(), "second");
  EXPECT_FALSE(std::filesystem::exists(dir / "save.dat.tmp"));
  EXPECT_FALSE(WriteFileAtomic(dir / "no-such-folder" / "f", std::string_view("x")));
}

}  // namespace
