// Encoder of the "TX04" stream that compressed pictures and frame animations use. Greedy:
// at each position it takes the longest repeat among the distances the operations can
// express (1..8, around one and two rows up, 9..32), else raw bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace testkit {

enum class Tx04Op {
  Raw,               // 111nnnnn
  FarCopy,           // 110ddddd x c
  Near,              // 00dddccc
  NearCounted,       // 00ddd111 c
  RowUp,             // 01oooocc
  RowUpCounted,      // 01oooo11 c
  TwoRowsUp,         // 10oooocc
  TwoRowsUpCounted,  // 10oooo11 c
};
inline constexpr std::size_t kTx04OpKinds = 8;

struct Tx04Stats {
  std::array<int, kTx04OpKinds> uses{};
  int operator[](Tx04Op op) const { return uses[static_cast<std::size_t>(op)]; }
};

// Encodes data (row_bytes x rows bytes, at least 2) as a complete stream with its head.
std::string EncodeTx04(std::span<const uint8_t> data, int row_bytes, int rows,
                       Tx04Stats* stats = nullptr);

}  // namespace testkit
