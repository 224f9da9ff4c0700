// Writer of "MBF0" image banks: the 32-byte header, the name table (records of a chosen
// length when a test asks), an optional base picture and the picture records ("BM" or "BC",
// made with WriteBmp / WriteBc) back to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

struct MbfImage {
  std::string name;
  std::string record;  // a whole "BM" or "BC" record
  // The record's length byte; by default the record's size (2 + name + NUL). A record is
  // padded with zeros up to a larger length; a smaller or negative one is written as given
  // (the bytes of the record stay), for damaged tables.
  std::optional<int> name_length;
};

struct MbfBank {
  std::optional<std::string> base;  // the base picture's record (flag bit 0)
  std::string base_name = "base";
  std::vector<MbfImage> images;
  std::optional<int32_t> count;        // default: the number of images
  std::optional<uint32_t> total_size;  // default: the bank's real size
};

// Header fields, for tests that damage a bank.
inline constexpr std::size_t kMbfCountAt = 4;
inline constexpr std::size_t kMbfRecordsAt = 8;
inline constexpr std::size_t kMbfFlagsAt = 12;
inline constexpr std::size_t kMbfTotalSizeAt = 16;
inline constexpr std::size_t kMbfNameTableAt = 32;

std::string WriteMbf(const MbfBank& bank);

}  // namespace testkit
