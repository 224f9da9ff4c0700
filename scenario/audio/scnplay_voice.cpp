// Voice records, replay and the voice pack.
#include <algorithm>
#include <cstring>

#include "platform/file_io.h"
#include "platform/game_path.h"
#include "platform/le_bytes.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

// Fields of a voice record (tagVOICEREC, 20 bytes; the path form runs on from byte 16).
constexpr std::size_t kCharacter = 8;
constexpr std::size_t kForm = 10;
constexpr std::size_t kSize = 12;
constexpr std::size_t kOffset = 16;
constexpr std::size_t kPath = 16;
constexpr uint8_t kPathForm = 0xFF;
constexpr uint32_t kSecondPack = 0x80000000u;

// The pack-form request of a voice record: bit 31 of the size picks the second pack.
void PlayFromPack(TSoundLibrary& sound, const std::array<uint8_t, TScnPlay::kVoiceBytes>& voice,
                  const std::string& pack1, const std::string& pack2) {
  // A size of 0x80001000 picks the second pack and asks for 0x1000 bytes; the bit must be masked
  // off before the size goes to the library.
  const uint32_t size = LeU32(&voice[kSize]);
  const std::string& pack = (size & kSecondPack) ? pack2 : pack1;
  sound.PlayVoice(pack.c_str(), static_cast<int32_t>(LeU32(&voice[kOffset])),
                  static_cast<int32_t>(size & ~kSecondPack), 100);
}

}  // namespace

TScnFlow TScnPlay::OpVoice(const TScnRecord& record) {
  PlayVoice(record);
  return TScnFlow::RunAgain;
}

// A zero offset stands for no voice, which is why ForgetVoice clears just those four bytes and
// leaves the rest of the record.
bool TScnPlay::HasCurrentVoice() const {
  return LeU32(&currentVoice[kOffset]) != 0;
}

void TScnPlay::ForgetVoice() {
  std::fill_n(currentVoice.begin() + kOffset, 4, uint8_t{0});
}

void TScnPlay::PlayVoice(const TScnRecord& record) {
  const auto payload = record.Payload();
  // Zeroed first so that a shorter record leaves no bytes of the previous voice behind it.
  currentVoice.fill(0);
  std::copy(payload.begin(), payload.end(), currentVoice.begin());
  // The record is already stored by now, so a pack voice passed over while skipping can still be
  // replayed later.
  if (skipThisFrame || sound->GetVoiceEnabled() == 0) return;

  if (currentVoice[kForm] == kPathForm) {
    // The path comes from the script: it must name a file inside the install folder.
    const char* path = reinterpret_cast<const char*>(&currentVoice[kPath]);
    // The path may fill the record without a closing zero, so its length is bounded by the bytes
    // left after kPath.
    const std::string game_path(path, strnlen(path, kVoiceBytes - kPath));
    const auto host_path = platform::ResolveGamePath(installFolder, game_path);
    if (!host_path) return;
    platform::File file = platform::File::OpenRead(*host_path);
    if (!file) return;
    const int64_t size = platform::FileSize(file.get());
    file.Reset();
    // The whole file is played from offset 0, its size held within 0 and INT32_MAX to fit the
    // library's argument.
    sound->PlayVoice(host_path->string().c_str(), 0,
                     static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX)), 100);
    return;
  }

  if (voicePack.empty() || LeU32(&currentVoice[kSize]) == 0 ||
      IsCharacterVoiceOff(currentVoice[kCharacter]))
    return;
  PlayFromPack(*sound, currentVoice, voicePack, voicePack2);
}

// Plays the stored record again without looking at the skip state or the character's switch, which
// only PlayVoice checks.
bool TScnPlay::ReplayVoice() {
  if (voicePack.empty() || !HasCurrentVoice()) return false;
  PlayFromPack(*sound, currentVoice, voicePack, voicePack2);
  return true;
}

// A missing file leaves the name empty, which turns off both pack playback and replay.
void TScnPlay::SetVoicePack(const std::string& path) {
  voicePack = platform::FileExists(path) ? path : std::string();
}

void TScnPlay::StopVoice() {
  if (sound->GetVoiceEnabled() != 0) sound->StopVoice();
}

bool TScnPlay::IsVoicePlaying() {
  if (sound->GetVoiceEnabled() != 0) return sound->IsVoicePlaying() != 0;
  // With voices off the query also clears the speaker's name, so calling it changes state.
  speakerName.clear();
  return false;
}

bool TScnPlay::IsCharacterVoiceOff(int32_t id) const {
  if (id < 0 || id > 255) return false;
  // One bit per character: id 10 is bit 2 of byte 1. Ids outside 0 to 255 count as switched on.
  return (sysData.voiceOff[id / 8] & (1u << (id % 8))) != 0;
}
