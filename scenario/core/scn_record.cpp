/*
 * Reads script records by copying each into a zero-filled buffer, from which the string and
 * payload accessors then serve. Next and PeekOp both rely on Measure to find a whole record.
 */
#include "scenario/core/scn_record.h"

#include <cstring>

std::string_view TScnRecord::String(std::size_t at) const {
  return std::string_view(CString(at));
}

const char* TScnRecord::CString(std::size_t at) const {
  // The last byte of the copy is always 0 (a record holds at most 255 bytes).
  if (at + 2 >= Bytes.size()) return reinterpret_cast<const char*>(&Bytes[Bytes.size() - 1]);
  return reinterpret_cast<const char*>(&Bytes[at + 2]);
}

std::span<const uint8_t> TScnRecord::Payload() const {
  // Without the test a length below 2 would wrap around.
  std::size_t n = Length() >= 2 ? Length() - 2u : 0u;
  return std::span<const uint8_t>(Bytes).subspan(2, n);
}

uint8_t TScnRecordReader::Measure(uint32_t& pos) const {
  while (pos < data_.size() && data_[pos] == 1) ++pos;
  if (pos >= data_.size()) return 0;
  uint8_t length = data_[pos];
  // Comparing with the bytes left avoids a sum that could overflow.
  if (length > data_.size() - pos) return 0;
  return length;
}

bool TScnRecordReader::Next(uint32_t& pos, TScnRecord& out) const {
  uint8_t length = Measure(pos);
  if (length == 0) return false;
  out.Bytes.fill(0);
  std::memcpy(out.Bytes.data(), data_.data() + pos, length);
  pos += length;
  return true;
}

uint8_t TScnRecordReader::PeekOp(uint32_t pos) const {
  // Measure returns only lengths of 2 or more here, so the op byte exists.
  return Measure(pos) == 0 ? 0 : data_[pos + 1];
}
