// Image banks as the scenario loads them (read whole, or lazily when the size field says the
// bank is large), then every picture fetched twice, by number and by name, so that a lazy
// bank reads, caches and evicts.
#include <algorithm>

#include "graphics/bank/mbf.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/unit_checks.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/mbf_writer.h"

namespace {

constexpr int kMaxFetched = 16;
// A picture may name up to 64 MiB of pixels from a few bytes (missing rows stay black), and a
// lazy bank makes it again on every fetch that misses its cache: fetching stops once this
// much has been made, as much as the largest picture.
constexpr std::size_t kMaxMadeBytes = TDIBUnit::kMaxPixelBytes;

void Run(fuzz::Input data) {
  const std::string& path = fuzz::InputFile(data);
  TMBF bank;
  bank.Load(path, platform::FileOpenRead(path));
  if (bank.Base) fuzz::CheckUnit(*bank.Base);
  const int count = std::min(bank.Count(), kMaxFetched);
  std::size_t made = 0;
  auto check = [&made](const auto& unit) {
    if (!unit) return;
    fuzz::CheckUnit(*unit);
    made += unit->Memory.size();
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count && made < kMaxMadeBytes; ++i) {
      check(bank.GetUnit(i));
      const std::string name = bank.Entries[static_cast<std::size_t>(i)].Name;
      check(bank.FindUnit(name));
    }
  }
  bank.GetUnit(-1);
  bank.GetUnit(bank.Count());
}

testkit::MbfBank Bank(int images, std::optional<uint32_t> total_size) {
  static const int kBits[] = {24, 8, 32, 24, 16};
  testkit::MbfBank bank;
  for (int i = 0; i < images; ++i) {
    const testkit::BmpPicture p = testkit::PatternPicture(3 + i, 2 + i, kBits[i % 5]);
    bank.images.push_back({"img" + std::to_string(i),
                           i % 2 == 0 ? testkit::WriteBmp(p) : testkit::WriteBc(p), std::nullopt});
  }
  bank.total_size = total_size;
  return bank;
}

std::vector<std::string> Seeds() {
  testkit::MbfBank with_base = Bank(2, std::nullopt);
  with_base.base = testkit::WriteBmp(testkit::PatternPicture(8, 6, 24));
  return {testkit::WriteMbf(Bank(3, std::nullopt)),
          testkit::WriteMbf(Bank(6, TMBF::kLazyThreshold)), testkit::WriteMbf(with_base),
          testkit::WriteMbf(Bank(0, std::nullopt))};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
