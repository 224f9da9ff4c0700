/*
 * Builds a frame-animation entry in one string: a header of fixed size is filled first, then each
 * frame is flipped, compressed and appended while its table entry is patched in place.
 */
#include "tests/support/tx0_anim_writer.h"

#include "tests/support/le_write.h"
#include "tests/support/tx04_encoder.h"

namespace testkit {

std::string WriteTx0Animation(const Tx0Animation& a) {
  std::string out(kTx0HeaderBytes, '\0');
  // The pattern goes in first because the count and size fields below overwrite parts of it.
  for (std::size_t i = 0; i < 108; ++i) out[i] = static_cast<char>(0xA5 ^ i);
  PutLe32(out, kTx0FrameCountAt, a.frame_count.value_or(static_cast<uint32_t>(a.frames.size())));
  PutLe32(out, kTx0WidthAt, static_cast<uint32_t>(a.width));
  PutLe32(out, kTx0HeightAt, static_cast<uint32_t>(a.height));
  for (std::size_t i = 0; i < 256; ++i) {
    const uint32_t rgb = i < a.palette.size() ? a.palette[i] : 0;
    PutLe32(out, 108 + i * 4, (rgb & 0xFFFFFF) | 0x5A000000u);  // the fourth byte is not read
  }
  // Rows are padded to a multiple of 4 bytes: width 5 gives a stride of 8.
  const int stride = (a.width + 3) & ~3;
  // The table has room for 256 entries: 1132 + 256 * 16 = 5228, where the streams begin.
  for (std::size_t k = 0; k < a.frames.size() && k < 256; ++k) {
    const Tx0Frame& f = a.frames[k];
    std::vector<uint8_t> rows(static_cast<std::size_t>(stride) * a.height, 0);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        rows[static_cast<std::size_t>(a.height - 1 - y) * stride + x] =
            f.indexes[static_cast<std::size_t>(y) * a.width + x];
    const std::string stream = EncodeTx04(rows, stride, a.height);
    const std::size_t entry = kTx0TableAt + k * kTx0EntryBytes;
    // Must be read before the stream is appended, while the size of out is still the stream's
    // start.
    PutLe32(out, entry, static_cast<uint32_t>(out.size()));
    PutLe32(out, entry + 4, static_cast<uint32_t>(stream.size()));
    PutLe32(out, entry + 8, f.delay);
    PutLe32(out, entry + 12, 0xDEADBEEF);
    out += stream;
  }
  return out;
}

}  // namespace testkit
