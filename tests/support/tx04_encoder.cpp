#include "tests/support/tx04_encoder.h"

#include <algorithm>
#include <vector>

namespace testkit {
namespace {

struct Candidate {
  Tx04Op short_op;
  int distance;
  int field;  // d - 1 for the near and far forms, the offset o for the row forms
};

}  // namespace

std::string EncodeTx04(std::span<const uint8_t> data, int row_bytes, int rows, Tx04Stats* stats) {
  std::string out = "TX04";
  out += static_cast<char>(row_bytes & 0xFF);
  out += static_cast<char>((row_bytes >> 8) & 0xFF);
  out += static_cast<char>(rows & 0xFF);
  out += static_cast<char>((rows >> 8) & 0xFF);
  out += static_cast<char>(data[0]);
  out += static_cast<char>(data[1]);
  Tx04Stats local;
  Tx04Stats& s = stats ? *stats : local;
  auto count = [&](Tx04Op op) { ++s.uses[static_cast<std::size_t>(op)]; };

  std::vector<Candidate> candidates;
  for (int d = 1; d <= 8; ++d) candidates.push_back({Tx04Op::Near, d, d - 1});
  for (int o = 0; o < 16; ++o) candidates.push_back({Tx04Op::RowUp, row_bytes + 8 - o, o});
  for (int o = 0; o < 16; ++o) candidates.push_back({Tx04Op::TwoRowsUp, 2 * row_bytes + 8 - o, o});
  for (int d = 9; d <= 32; ++d) candidates.push_back({Tx04Op::FarCopy, d, d - 1});

  std::string raw;
  auto flush_raw = [&] {
    if (raw.empty()) return;
    out += static_cast<char>(0xE0 | (raw.size() - 1));
    out += raw;
    raw.clear();
    count(Tx04Op::Raw);
  };

  const std::size_t total = data.size();
  std::size_t pos = 2;
  while (pos < total) {
    const Candidate* best = nullptr;
    std::size_t best_len = 0;
    const std::size_t limit = std::min<std::size_t>(255, total - pos);
    for (const Candidate& c : candidates) {
      if (c.distance <= 0 || static_cast<std::size_t>(c.distance) > pos) continue;
      std::size_t len = 0;
      while (len < limit && data[pos + len] == data[pos + len - c.distance]) ++len;
      if (len > best_len) {
        best_len = len;
        best = &c;
      }
    }
    if (!best || best_len < 2) {
      raw += static_cast<char>(data[pos++]);
      if (raw.size() == 32) flush_raw();
      continue;
    }
    flush_raw();
    const auto len = static_cast<uint8_t>(best_len);
    switch (best->short_op) {
      case Tx04Op::Near:
        if (len <= 8) {
          out += static_cast<char>(best->field << 3 | (len - 2));
          count(Tx04Op::Near);
        } else {
          out += static_cast<char>(best->field << 3 | 7);
          out += static_cast<char>(len);
          count(Tx04Op::NearCounted);
        }
        break;
      case Tx04Op::RowUp:
      case Tx04Op::TwoRowsUp: {
        const int base = best->short_op == Tx04Op::RowUp ? 0x40 : 0x80;
        const bool up1 = best->short_op == Tx04Op::RowUp;
        if (len <= 4) {
          out += static_cast<char>(base | best->field << 2 | (len - 2));
          count(up1 ? Tx04Op::RowUp : Tx04Op::TwoRowsUp);
        } else {
          out += static_cast<char>(base | best->field << 2 | 3);
          out += static_cast<char>(len);
          count(up1 ? Tx04Op::RowUpCounted : Tx04Op::TwoRowsUpCounted);
        }
        break;
      }
      default:
        out += static_cast<char>(0xC0 | best->field);
        out += static_cast<char>(0x7F);  // the skipped byte
        out += static_cast<char>(len);
        count(Tx04Op::FarCopy);
        break;
    }
    pos += best_len;
  }
  flush_raw();
  return out;
}

}  // namespace testkit
