// Pictures as the engine reads them from an archive entry: "BM" bitmaps of every depth, "BC"
// records over their TX0 stream, and JPEG, all through the one reading entry with the entry's
// byte count.
#include "graphics/image/dibunit.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/unit_checks.h"
#include "tests/support/bmp_writer.h"

namespace {

void Run(fuzz::Input data) {
  const platform::FileHandle handle = platform::FileOpenRead(fuzz::InputFile(data));
  TDIBUnit unit;
  unit.LoadAndClose(handle);
  fuzz::CheckUnit(unit);
  // A second read into the same unit replaces the first, as a reused surface does.
  const platform::FileHandle again = platform::FileOpenRead(fuzz::InputFile(data));
  unit.LoadSized(again, static_cast<uint32_t>(data.size()));
  platform::FileClose(again);
  fuzz::CheckUnit(unit);
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (int bits : {8, 16, 24, 32}) {
    seeds.push_back(testkit::WriteBmp(testkit::PatternPicture(5, 3, bits)));
    seeds.push_back(testkit::WriteBc(testkit::PatternPicture(7, 4, bits)));
  }
  seeds.push_back(testkit::WriteBc(testkit::PatternPicture(40, 6, 24)));
  seeds.push_back(fuzz::DataFile("quadrants.jpg"));
  return seeds;
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
