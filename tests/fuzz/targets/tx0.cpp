// The TX0 stream alone, into a block sized as a compressed picture's: the rows its head
// names (at most 256 KiB) and the slack after them.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>

#include "graphics/image/dibunit.h"
#include "platform/le_bytes.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/tx04_encoder.h"

namespace {

constexpr std::size_t kMaxRowsBytes = std::size_t{1} << 18;

void Run(fuzz::Input data) {
  std::size_t rows_bytes = 0;
  if (data.size() >= 8) {
    const int64_t w = LeI16(&data[4]);
    const int64_t h = LeI16(&data[6]);
    rows_bytes = static_cast<std::size_t>(std::clamp<int64_t>(w * h, 0, kMaxRowsBytes));
  }
  // One block for the process: a fresh one per input costs a mapping and its page faults.
  // The block ends where the destination ends and the bytes before it are poisoned, so that
  // a step over either edge is still reported; it starts zeroed, as a new block does.
  static std::vector<uint8_t> block(kMaxRowsBytes + TDIBUnit::kReadSlack);
  const std::size_t size = rows_bytes + TDIBUnit::kReadSlack;
  const std::span<uint8_t> out(block.data() + block.size() - size, size);
  ASAN_UNPOISON_MEMORY_REGION(block.data(), block.size());
  ASAN_POISON_MEMORY_REGION(block.data(), block.size() - size);
  std::memset(out.data(), 0, out.size());
  const int r = DecodeTx04(data, out);
  fuzz::Check(r >= kTx04Damaged, "a known answer");
}
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (auto [row_bytes, rows] : {std::pair{16, 4}, {3, 2}, {90, 5}}) {
    std::vector<uint8_t> data(static_cast<std::size_t>(row_bytes * rows));
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<uint8_t>((i % 7) * 3 + (i / static_cast<std::size_t>(row_bytes)) % 3);
    seeds.push_back(testkit::EncodeTx04(data, row_bytes, rows));
  }
  return seeds;
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
