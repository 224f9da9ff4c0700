// Records of the scenario byte code: [length][op][payload], length 1..255, a length byte 0
// ending the data. Every walker over the script (the dispatcher, label search, if/else
// scans, fast-forward, look-ahead) reads through TScnRecordReader, which never reads past
// the loaded data: a record that would reach past it counts as the end of the data, and a
// record of length 1 (no op) is stepped over.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/le_bytes.h"

// The ops of the byte code.
enum TScnOpcode : uint8_t {
  opNop = 0x00,
  opNotify = 0x01,
  opTextId = 0x07,
  opText = 0x09,
  opEndMessage = 0x0A,
  opJump = '!',
  opVoice = '#',
  opButton = '$',
  opSpeaker = '%',
  opChapter = '&',
  opScreenEffect = '*',
  opSystem = '.',
  opLabel = ':',
  opHostCommand = '>',
  opSelect = '?',
  opEnd = '@',
  opBalButton = 'B',
  opWait = 'C',
  opFlag = 'F',
  opCG = 'G',
  opLayout = 'L',
  opBgm = 'M',
  opObject = 'P',
  opRegister = 'R',
  opSe = 'W',
  opUpdate = '~',
  opEndAlt = 0xFF,
};

// A copy of one record. Bytes after the record are zero, so that missing fields read 0
// and every string ends inside the copy.
struct TScnRecord {
  std::array<uint8_t, 256> Bytes{};

  uint8_t Length() const { return Bytes[0]; }
  uint8_t Op() const { return Bytes[1]; }
  // Payload offsets count from the first payload byte (record offset 2).
  uint8_t U8(std::size_t at) const { return at + 2 < Bytes.size() ? Bytes[at + 2] : 0; }
  int16_t I16(std::size_t at) const {
    return at + 3 < Bytes.size() ? LeI16(&Bytes[at + 2]) : int16_t{0};
  }
  uint32_t U32(std::size_t at) const { return at + 5 < Bytes.size() ? LeU32(&Bytes[at + 2]) : 0; }
  // The NUL-terminated string at payload offset at (empty past the copy).
  std::string_view String(std::size_t at) const;
  const char* CString(std::size_t at) const;
  // The payload as the record gives it: length - 2 bytes.
  std::span<const uint8_t> Payload() const;
};

class TScnRecordReader {
 public:
  // data: the loaded entry.
  explicit TScnRecordReader(std::span<const uint8_t> data) : data_(data) {}

  // Copies the record at pos into out and moves pos past it. False at the end of the data
  // (pos then rests on the end record, after any length-1 records).
  bool Next(uint32_t& pos, TScnRecord& out) const;
  // The op of the record at pos, 0 at the end of the data; pos is not moved.
  uint8_t PeekOp(uint32_t pos) const;

 private:
  // Steps over length-1 records; the length of the record then at pos, 0 at the end.
  uint8_t Measure(uint32_t& pos) const;

  std::span<const uint8_t> data_;
};
