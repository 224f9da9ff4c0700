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

void Count(Tx04Stats& s, Tx04Op op) {
  ++s.uses[static_cast<std::size_t>(op)];
}

// The distances the copy operations can express, nearest forms first: among repeats of the
// same length the first one found is kept.
std::vector<Candidate> Candidates(int row_bytes) {
  std::vector<Candidate> candidates;
  for (int d = 1; d <= 8; ++d) candidates.push_back({Tx04Op::Near, d, d - 1});
  for (int o = 0; o < 16; ++o) candidates.push_back({Tx04Op::RowUp, row_bytes + 8 - o, o});
  for (int o = 0; o < 16; ++o) candidates.push_back({Tx04Op::TwoRowsUp, 2 * row_bytes + 8 - o, o});
  for (int d = 9; d <= 32; ++d) candidates.push_back({Tx04Op::FarCopy, d, d - 1});
  return candidates;
}

// The candidate whose repeat at pos runs longest (up to 255 bytes), and that length; none
// when no candidate repeats even one byte.
const Candidate* LongestRepeat(std::span<const uint8_t> data, std::size_t pos,
                               const std::vector<Candidate>& candidates, std::size_t& best_len) {
  const Candidate* best = nullptr;
  best_len = 0;
  const std::size_t limit = std::min<std::size_t>(255, data.size() - pos);
  for (const Candidate& c : candidates) {
    if (c.distance <= 0 || static_cast<std::size_t>(c.distance) > pos) continue;
    std::size_t len = 0;
    while (len < limit && data[pos + len] == data[pos + len - c.distance]) ++len;
    if (len > best_len) {
      best_len = len;
      best = &c;
    }
  }
  return best;
}

// A copy of len bytes by the candidate's operation, in its short form where len fits.
void PutCopy(std::string& out, const Candidate& best, uint8_t len, Tx04Stats& s) {
  switch (best.short_op) {
    case Tx04Op::Near:
      if (len <= 8) {
        out += static_cast<char>(best.field << 3 | (len - 2));
        Count(s, Tx04Op::Near);
      } else {
        out += static_cast<char>(best.field << 3 | 7);
        out += static_cast<char>(len);
        Count(s, Tx04Op::NearCounted);
      }
      break;
    case Tx04Op::RowUp:
    case Tx04Op::TwoRowsUp: {
      const int base = best.short_op == Tx04Op::RowUp ? 0x40 : 0x80;
      const bool up1 = best.short_op == Tx04Op::RowUp;
      if (len <= 4) {
        out += static_cast<char>(base | best.field << 2 | (len - 2));
        Count(s, up1 ? Tx04Op::RowUp : Tx04Op::TwoRowsUp);
      } else {
        out += static_cast<char>(base | best.field << 2 | 3);
        out += static_cast<char>(len);
        Count(s, up1 ? Tx04Op::RowUpCounted : Tx04Op::TwoRowsUpCounted);
      }
      break;
    }
    default:
      out += static_cast<char>(0xC0 | best.field);
      out += static_cast<char>(0x7F);  // the skipped byte
      out += static_cast<char>(len);
      Count(s, Tx04Op::FarCopy);
      break;
  }
}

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
  const std::vector<Candidate> candidates = Candidates(row_bytes);

  std::string raw;
  auto flush_raw = [&] {
    if (raw.empty()) return;
    out += static_cast<char>(0xE0 | (raw.size() - 1));
    out += raw;
    raw.clear();
    Count(s, Tx04Op::Raw);
  };

  const std::size_t total = data.size();
  std::size_t pos = 2;
  while (pos < total) {
    std::size_t best_len = 0;
    const Candidate* best = LongestRepeat(data, pos, candidates, best_len);
    if (!best || best_len < 2) {
      raw += static_cast<char>(data[pos++]);
      if (raw.size() == 32) flush_raw();
      continue;
    }
    flush_raw();
    PutCopy(out, *best, static_cast<uint8_t>(best_len), s);
    pos += best_len;
  }
  flush_raw();
  return out;
}

}  // namespace testkit
