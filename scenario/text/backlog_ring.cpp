// The backlog: a ring of the last 256 lines the scenario showed, 64 bytes each, saved raw
// with every game. A line is a text (at most 63 bytes and a NUL), "/" for the end of a
// message, or a speaker line: '%', "【name】", NUL, then '#' and the 20-byte voice record
// when a voice was set, else a NUL.
#include <algorithm>
#include <cstring>

#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/text_markup.h"

namespace {

constexpr std::size_t kVoiceRecordBytes = 20;
// A speaker line without the name: '%', the two brackets, NUL, and '#' or the second NUL.
constexpr std::size_t kSpeakerFrameBytes = 7;

uint8_t* NextLine(TScnPlay& p) {
  const int slot = ((p.backlogHead % TScnPlay::kBacklogLines) + TScnPlay::kBacklogLines) %
                   TScnPlay::kBacklogLines;
  uint8_t* line = p.backlog.data() + static_cast<std::size_t>(slot) * TScnPlay::kBacklogLineBytes;
  std::memset(line, 0, TScnPlay::kBacklogLineBytes);
  return line;
}

void Advance(TScnPlay& p) {
  ++p.backlogHead;
  p.backlogCount = std::clamp(p.backlogCount + 1, 0, TScnPlay::kBacklogLines);
}

}  // namespace

void TScnPlay::AddBacklogLine(const char* text) {
  if (OnCallReturn.Bound() || !text) return;
  uint8_t* line = NextLine(*this);
  const std::size_t n = strnlen(text, kBacklogLineBytes - 1);
  std::memcpy(line, text, n);
  ::Advance(*this);
}

void TScnPlay::AddBacklogSpeaker(std::string_view name) {
  if (OnCallReturn.Bound()) return;
  const bool voice = HasCurrentVoice();
  // The line must hold the whole voice record, so the name gives way; it is cut between
  // characters.
  const std::size_t room = kBacklogLineBytes - kSpeakerFrameBytes - (voice ? kVoiceRecordBytes : 0);
  const std::size_t n = scn_text::WholeCharsPrefix(name, room);
  uint8_t* line = NextLine(*this);
  std::size_t at = 0;
  auto put = [&](std::string_view bytes) {
    std::memcpy(line + at, bytes.data(), bytes.size());
    at += bytes.size();
  };
  put("%");
  put(platform::texts::SpeakerOpen());
  put(name.substr(0, n));
  put(platform::texts::SpeakerClose());
  ++at;  // NUL
  if (voice) {
    line[at++] = '#';
    std::memcpy(line + at, currentVoice.data(), kVoiceRecordBytes);
  }
  ::Advance(*this);
}

const uint8_t* TScnPlay::GetBacklogLine(int n) const {
  const int count = std::clamp(backlogCount, 0, kBacklogLines);
  if (count == 0) return nullptr;
  n = std::clamp(n, 0, count - 1);
  const int slot = (((backlogHead - count + n) % kBacklogLines) + kBacklogLines) % kBacklogLines;
  return backlog.data() + static_cast<std::size_t>(slot) * kBacklogLineBytes;
}
