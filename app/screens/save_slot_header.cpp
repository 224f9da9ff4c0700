// The header of a save file is outside input: every text is copied out of its own field, and
// the walk over the summary records never leaves the summary field, whatever the counts and
// lengths say.
#include <algorithm>
#include <string_view>

#include "app/screens/save_slot.h"
#include "scenario/save/save_image.h"
#include "scenario/text/text_markup.h"

namespace save_slot {
namespace {

// Header bytes [at, at + size) as far as the header holds them.
std::string_view Field(std::span<const uint8_t> header, std::size_t at, std::size_t size) {
  if (at >= header.size()) return {};
  return {reinterpret_cast<const char*>(header.data()) + at, std::min(size, header.size() - at)};
}

// The text up to its NUL, without a lead byte that lost its trail.
std::string WholeText(std::string_view field) {
  const std::string_view text = field.substr(0, field.find('\0'));
  return std::string(text.substr(0, scn_text::WholeCharsPrefix(text, text.size())));
}

// A record's text starts after its length and op bytes.
constexpr std::size_t kRecordTextAt = 2;
constexpr std::size_t kMinRecordLength = 3;

}  // namespace

THeaderText ReadHeaderText(std::span<const uint8_t> header) {
  using scn_save::kSummaryAt;
  using scn_save::kSummaryBytes;
  THeaderText out;
  out.title = WholeText(Field(header, scn_save::kTitleAt, scn_save::kTitleBytes - 1));

  const std::string_view summary = Field(header, kSummaryAt, kSummaryBytes);
  if (summary.empty()) return out;
  const int count = std::min(static_cast<int>(static_cast<int8_t>(summary[0])), kMaxLines);
  std::size_t pos = 1;
  for (int i = 0; i < count && pos < summary.size(); ++i) {
    const auto length = static_cast<std::size_t>(static_cast<uint8_t>(summary[pos]));
    // The length byte is signed: 0x80 and above are negative, so below 3 as well.
    if (length < kMinRecordLength || length > 0x7F || length > summary.size() - pos) break;
    out.lines.push_back(WholeText(summary.substr(pos + kRecordTextAt, length - kRecordTextAt)));
    pos += length;
  }
  return out;
}

}  // namespace save_slot
