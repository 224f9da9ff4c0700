// The "TX04" stream of compressed pictures and frame animations: after the 10-byte head,
// each operation either copies raw bytes or repeats earlier output from a short distance,
// one row up or two rows up. Streams come from game data, so every read is bounded by the
// source and every write and back-reference by the destination.
#include <algorithm>
#include <cstring>

#include "graphics/image/dibunit.h"

namespace {

constexpr std::size_t kHeadSize = 10;

class Tx04Reader {
 public:
  Tx04Reader(std::span<const uint8_t> src, std::span<uint8_t> dst, int row_bytes)
      : src_(src), dst_(dst), row_bytes_(row_bytes) {}

  // Runs operations until out reaches total; false on damaged data.
  bool Run(std::size_t total) {
    dst_[0] = src_[8];
    dst_[1] = src_[9];
    in_ = kHeadSize;
    out_ = 2;
    while (out_ < total) {
      uint8_t op = 0;
      if (!Next(op)) return false;
      bool ok = false;
      switch (op >> 6) {
        case 3:
          ok = (op & 0x20) ? Raw((op & 0x1F) + 1u) : FarCopy(op);
          break;
        case 0:
          ok = Repeat(op, (op & 0x38) >> 3, 7, [](int d, int) { return d + 1; });
          break;
        case 1:
          ok = Repeat(op, (op & 0x3C) >> 2, 3, [](int o, int w) { return w + 8 - o; });
          break;
        case 2:
          ok = Repeat(op, (op & 0x3C) >> 2, 3, [](int o, int w) { return 2 * w + 8 - o; });
          break;
      }
      if (!ok) return false;
    }
    return true;
  }

 private:
  bool Next(uint8_t& b) {
    if (in_ >= src_.size()) return false;
    b = src_[in_++];
    return true;
  }

  bool Raw(std::size_t n) {
    if (src_.size() - in_ < n || dst_.size() - out_ < n) return false;
    std::memcpy(&dst_[out_], &src_[in_], n);
    in_ += n;
    out_ += n;
    return true;
  }

  // 110ddddd x c: c bytes from distance d + 1; x is skipped.
  bool FarCopy(uint8_t op) {
    uint8_t skipped = 0, count = 0;
    if (!Next(skipped) || !Next(count)) return false;
    return Copy(static_cast<int64_t>(op & 0x1F) + 1, count);
  }

  // Short form: the count sits in the low bits (count + 2) unless they are all set, in
  // which case a count byte follows.
  template <class Distance>
  bool Repeat(uint8_t op, int field, uint8_t count_mask, Distance distance) {
    std::size_t count = op & count_mask;
    if (count == count_mask) {
      uint8_t c = 0;
      if (!Next(c)) return false;
      count = c;
    } else {
      count += 2;
    }
    return Copy(distance(field, row_bytes_), count);
  }

  // Forward byte copy, so that a copy may repeat its own output.
  bool Copy(int64_t distance, std::size_t count) {
    if (distance <= 0 || distance > static_cast<int64_t>(out_)) return false;
    if (dst_.size() - out_ < count) return false;
    std::size_t from = out_ - static_cast<std::size_t>(distance);
    for (std::size_t i = 0; i < count; ++i) dst_[out_ + i] = dst_[from + i];
    out_ += count;
    return true;
  }

  std::span<const uint8_t> src_;
  std::span<uint8_t> dst_;
  int row_bytes_;
  std::size_t in_ = 0;
  std::size_t out_ = 0;
};

}  // namespace

int DecodeTx04(std::span<const uint8_t> source, std::span<uint8_t> destination) {
  if (source.size() < 3 || std::memcmp(source.data(), "TX0", 3) != 0) return -1;
  if (source.size() < 4) return kTx04Damaged;
  if (source[3] != '4') return 0;
  if (source.size() < kHeadSize) return kTx04Damaged;
  const int w = static_cast<int16_t>(source[4] | source[5] << 8);
  const int h = static_cast<int16_t>(source[6] | source[7] << 8);
  if (w <= 0 || h <= 0) return kTx04Damaged;
  const auto total = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // The two head bytes are written even for a one-byte picture.
  if (destination.size() < std::max<std::size_t>(total, 2)) return kTx04Damaged;
  Tx04Reader reader(source, destination, w);
  return reader.Run(total) ? static_cast<int>(total) : kTx04Damaged;
}
