/*
 * Writes small containers to a temporary folder, loads them and compares what the reader gives
 * back with what went in. The builder supplies both the bytes and the offsets the checks expect,
 * so the layout is not worked out a second time here. Loading goes from the header to the track
 * table and then the entry table, and a failure part way leaves the stages already read visible;
 * the damage tests pin down how much that is. Streams are found afterwards from a loaded track:
 * part 0 goes through the entry table, later parts through offsets held in the track itself.
 */
#include "sound/channel/wsm_container.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/result_codes.h"
#include "tests/support/le_write.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"

namespace {

using testkit::PutLe32;
using testkit::WsmWriter;

// One stereo frame whose two samples are both value. Streams made from different values have the
// same size but different bytes, so a test can tell which one it was led to.
std::string Wave(int16_t value) {
  const int16_t samples[] = {value, value};
  return testkit::WaveWriter(2, 44100, 16).Samples16(samples).Build();
}

class WsmContainerTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes, const char* name = "VX3.wsm") {
    return dir_.Write(name, bytes).string();
  }

  // Three tracks over three streams: an intro with an endless body, a plain track, and one
  // whose part 0 names an entry that does not exist.
  WsmWriter Sample() {
    WsmWriter w;
    const int intro = w.AddStream(Wave(1));
    const int body = w.AddStream(Wave(2));
    // The second argument sets the size stored in the entry, here 0 in place of the real length.
    const int plain = w.AddStream("OggS and the rest", 0);
    w.AddTrack({"BGM01", "\x83\x5E\x83\x43\x83\x67\x83\x8B", {{1, intro}, {99, body}}, {}});
    w.AddTrack({"BGM02", "Second", {{3, plain}}, {}});
    // Entries count from 0 and this container has three, so 7 lies outside the table. The file
    // still loads; only looking up the stream fails.
    w.AddTrack({"BGM03", "Broken", {{1, 7}}, {}});
    return w;
  }

  testkit::TempDir dir_;
  WsmContainer container_;
};

TEST_F(WsmContainerTest, ReadsTracksAndEntriesAsWritten) {
  WsmWriter w = Sample();
  const std::string bytes = w.Build();
  const std::string path = Write(bytes);
  ASSERT_EQ(container_.Load(path), rk::kOk);
  EXPECT_EQ(container_.Path(), path);
  EXPECT_EQ(container_.TrackCount(), 3);
  EXPECT_EQ(container_.Header().EntryCount, 3);
  EXPECT_EQ(container_.Header().Unused0[0], 0x5A) << "unread bytes are kept as read";

  const tagWSMTRACK* first = container_.Track(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FieldText(first->Label), "BGM01");
  EXPECT_EQ(FieldText(first->Name), "\x83\x5E\x83\x43\x83\x67\x83\x8B");
  EXPECT_EQ(UsedPartCount(*first), 2);
  EXPECT_EQ(first->Parts[0].LoopCount, 1);
  EXPECT_EQ(first->Parts[1].LoopCount, 99);

  // Part 0 through its entry, part 1 through its own offset; both land on a RIFF stream.
  const std::optional<WsmStream> intro = container_.FirstPartStream(*first);
  ASSERT_TRUE(intro.has_value());
  EXPECT_EQ(static_cast<uint32_t>(intro->offset), w.StreamOffset(0));
  EXPECT_EQ(intro->size, static_cast<int32_t>(Wave(1).size()));
  EXPECT_EQ(bytes.substr(static_cast<std::size_t>(intro->offset), 4), "RIFF");
  // Called on the class, without a container: the track record alone holds what a later part
  // needs, so the entry table plays no role.
  const WsmStream body = WsmContainer::LaterPartStream(*first, 1);
  EXPECT_EQ(
      bytes.substr(static_cast<std::size_t>(body.offset), static_cast<std::size_t>(body.size)),
      Wave(2));

  const tagWSMTRACK* second = container_.Track(2);
  ASSERT_NE(second, nullptr);
  const std::optional<WsmStream> plain = container_.FirstPartStream(*second);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->size, 0) << "entry size 0: to the end of the file";
  EXPECT_EQ(bytes.substr(static_cast<std::size_t>(plain->offset), 4), "OggS");

  EXPECT_FALSE(container_.FirstPartStream(*container_.Track(3)).has_value())
      << "an entry index outside the table fails to open";
  // Tracks are numbered from 1 and entries from 0. With three of each, 1 to 3 and 0 to 2 are
  // valid, and these four lookups fall just outside both ends.
  EXPECT_EQ(container_.Track(0), nullptr);
  EXPECT_EQ(container_.Track(4), nullptr);
  EXPECT_EQ(container_.Entry(-1), nullptr);
  EXPECT_EQ(container_.Entry(3), nullptr);
}

TEST_F(WsmContainerTest, EmptyContainerHasNoTracks) {
  ASSERT_EQ(container_.Load(Write(WsmWriter().Build())), rk::kOk);
  EXPECT_EQ(container_.TrackCount(), 0);
  EXPECT_EQ(container_.Track(1), nullptr);
}

TEST_F(WsmContainerTest, TextFieldsGiveAtMost63BytesAndTerminate) {
  WsmWriter w;
  w.AddStream(Wave(0));
  w.AddTrack({std::string(64, 'L'), std::string(70, 'N'), {{1, 0}}, {}});
  ASSERT_EQ(container_.Load(Write(w.Build())), rk::kOk);
  const tagWSMTRACK* track = container_.Track(1);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(FieldText(track->Label), std::string(63, 'L'));
  char out[80];
  // The filler shows a missing terminator: without a zero after the 63rd byte, the string built
  // from out would run on into '#'.
  std::memset(out, '#', sizeof out);
  CopyFieldText(track->Name, out);
  EXPECT_EQ(std::string(out), std::string(63, 'N'));
}

TEST_F(WsmContainerTest, PartCountIsHeldToOneThroughEight) {
  const std::pair<int32_t, int> cases[] = {{-5, 1}, {0, 1}, {1, 1},         {3, 3},
                                           {8, 8},  {9, 8}, {0x7FFFFFFF, 8}};
  for (const auto& [count, used] : cases) {
    tagWSMTRACK track;
    track.PartCount = count;
    EXPECT_EQ(UsedPartCount(track), used) << "part count " << count;
  }
}

// Damaged containers: each fails with the reader's code and never reads or allocates past
// the file (the sanitizers watch).
TEST_F(WsmContainerTest, DamagedContainersFailCleanly) {
  WsmWriter writer = Sample();
  const std::string good = writer.Build();
  // Copies the good bytes and changes one 32-bit field, so each case differs from a loadable file
  // in a single value.
  auto with_u32 = [&good](std::size_t at, uint32_t v) {
    std::string b = good;
    PutLe32(b, at, v);
    return b;
  };
  const std::size_t tracks_end = writer.EntryOffset(0);
  // Three entries have indexes 0 to 2, so the offset of entry 3 is the end of the table.
  const std::size_t entries_end = writer.EntryOffset(3);
  struct Case {
    const char* what;
    std::string bytes;
    int32_t result;
    int32_t track_count;
    bool track_one;
  };
  // Byte 12 of the header holds the track count and byte 20 the entry count. A negative track
  // count is reported as 0, but a huge one as it stands. Damage in the entry stage leaves the
  // three tracks readable. The last row loads although its streams are gone, since Load does not
  // check that they are there.
  const Case cases[] = {
      {"empty file", "", rk::kReadFailed, 0, false},
      {"short header", good.substr(0, 63), rk::kReadFailed, 0, false},
      {"negative track count", with_u32(12, 0xFFFFFFFF), rk::kReadFailed, 0, false},
      {"huge track count", with_u32(12, 0x7FFFFFFF), rk::kReadFailed, 0x7FFFFFFF, false},
      {"track table cut", good.substr(0, tracks_end - 1), rk::kReadFailed, 3, false},
      {"negative entry count", with_u32(20, 0x80000000), rk::kReadFailed, 3, true},
      {"huge entry count", with_u32(20, 0x7FFFFFFF), rk::kReadFailed, 3, true},
      {"entry table cut", good.substr(0, entries_end - 1), rk::kReadFailed, 3, true},
      {"only the tables", good.substr(0, entries_end), rk::kOk, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new container for each case, so no count or table can remain from the one before.
    WsmContainer container;
    EXPECT_EQ(container.Load(Write(c.bytes, "damaged.wsm")), c.result);
    EXPECT_EQ(container.TrackCount(), c.track_count);
    EXPECT_EQ(container.Track(1) != nullptr, c.track_one);
    if (c.result != rk::kOk) {
      EXPECT_EQ(container.Path(), "") << "the path is kept only on success";
      if (container.Track(1)) {
        EXPECT_FALSE(container.FirstPartStream(*container.Track(1)).has_value())
            << "entries not read: nothing opens";
      }
    }
  }
  WsmContainer container;
  EXPECT_EQ(container.Load((dir_ / "missing.wsm").string()), rk::kOpenFailed);

  // Records that load but point nowhere: a negative entry index, a part count out of range.
  std::string odd = with_u32(WsmWriter::TrackOffset(2) + 200 + 8, 0xFFFFFFFF);
  // In a track record the part count is at byte 196 and the parts start at 200, with the entry
  // index 8 bytes into a part. Load accepts both odd values; the index is refused at lookup and
  // the count is cut to 8 when used.
  PutLe32(odd, WsmWriter::TrackOffset(2) + 196, 0x7FFFFFFF);
  ASSERT_EQ(container.Load(Write(odd, "odd.wsm")), rk::kOk);
  ASSERT_NE(container.Track(2), nullptr);
  EXPECT_FALSE(container.FirstPartStream(*container.Track(2)).has_value());
  EXPECT_EQ(UsedPartCount(*container.Track(2)), 8);
}

// After the failed load the count comes from the new header, 5, while neither the old tracks and
// entries nor the one track present can be reached. A positive TrackCount() therefore does not
// promise that Track(1) is non-null.
TEST_F(WsmContainerTest, FailedLoadAfterTheHeaderReplacesHeaderAndCount) {
  ASSERT_EQ(container_.Load(Write(Sample().Build())), rk::kOk);
  WsmWriter one;
  one.AddStream(Wave(0));
  one.AddTrack({"ONE", "One", {{1, 0}}, {}});
  std::string cut = one.Build();
  PutLe32(cut, 12, 5);  // five tracks claimed, one present
  EXPECT_EQ(container_.Load(Write(cut, "cut.wsm")), rk::kReadFailed);
  EXPECT_EQ(container_.TrackCount(), 5);
  EXPECT_EQ(container_.Track(1), nullptr);
  EXPECT_EQ(container_.Entry(0), nullptr);
}

}  // namespace
