// Voices, sound effects and static sounds. Voice and effect requests are scaled by their
// category volume once, when they start; static sounds play at the volume asked.
#include <cstring>
#include <string_view>

#include "sound/engine/sound_engine.h"
#include "sound/result_codes.h"

namespace {

// The product is taken in 64 bits so a large request cannot overflow, and the division drops the
// fraction: 75 at category volume 50 is 3750 / 100, giving 37. Nothing is clamped here, so the
// result may lie outside 0..100.
int32_t Scaled(int32_t volume, int32_t category) {
  return static_cast<int32_t>(int64_t{volume} * category / 100);
}

// The two ranges that open a double-byte Shift-JIS character; the gap 0xA0..0xDF between them
// holds single-byte codes, half-width katakana among them.
bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

unsigned char FoldAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Effect names compare with ASCII letters folded; the trail byte of a Shift-JIS character
// compares exactly, since it may fall in the range of letters.
bool EqualsFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Bytes 83 41 and 83 61 are different characters although 41 and 61 are 'A' and 'a', so the
    // pair is matched whole. A lead byte that ends the name has no partner and is compared as a
    // single byte below.
    if (IsLeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(ca) != FoldAscii(cb)) return false;
  }
  return true;
}

// Loading and lookup both cut names here, so two names that agree in their first 15 bytes mean the
// same sound. The name must not be null, and the view is valid only as long as the caller's
// string.
std::string_view StaticName(const char* name) {
  return std::string_view(name).substr(0, TSoundEngine::kStaticNameLength);
}

}  // namespace

int32_t TSoundEngine::PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume) {
  if (size == 0) return rk::kOk;  // the current voice goes on
  if (!path) return rk::kOpenFailed;
  const int32_t scaled = Scaled(volume, voice_volume_);
  // The old voice stops before the new source is opened, so a failed open leaves silence.
  voice_->Stop();
  if (const int32_t r = voice_->Open(path, offset, size); r != rk::kOk) return r;
  voice_->CreateBufferSeconds(nullptr, kStreamSeconds);
  voice_->SetVolume(scaled);
  voice_->Play(1);
  return rk::kOk;
}

int32_t TSoundEngine::StopVoice() {
  voice_->Stop();
  return rk::kOk;
}

int32_t TSoundEngine::IsVoicePlaying() const {
  return voice_->IsPlaying() ? 1 : 0;
}

// Takes the first channel that is not playing; a playing effect is never cut off to make room.
// With every channel busy the answer is kEffectsBusy, even for a null path.
int32_t TSoundEngine::PlayWav(const char* path, const char* name, int32_t offset, int32_t size,
                              int32_t volume, int32_t loops) {
  const int32_t scaled = Scaled(volume, effect_volume_);
  TSoundChannel* channel = nullptr;
  for (const auto& effect : effects_) {
    if (!effect->IsPlaying()) {
      channel = effect.get();
      break;
    }
  }
  if (!channel) return rk::kEffectsBusy;
  if (!path) return rk::kOpenFailed;
  if (const int32_t r = channel->Open(path, offset, size); r != rk::kOk) return r;
  channel->CreateBufferSeconds(nullptr, kStreamSeconds);
  channel->SetVolume(scaled);  // refused outside 0..100: the buffer keeps full volume
  channel->Play(loops);
  // Set only once the open has succeeded. A channel that has finished keeps its old name, which
  // does no harm because FadeOutWav looks at playing channels only.
  channel->effect_name = std::string(name ? name : path).substr(0, kEffectNameLength);
  return rk::kOk;
}

// Acts on the first playing match only: of two effects playing under one name, the one in the
// lower channel fades and the other goes on.
int32_t TSoundEngine::FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step) {
  if (!name) return rk::kNoSuchEffect;
  for (const auto& effect : effects_) {
    if (effect->IsPlaying() && EqualsFolded(effect->effect_name, name)) {
      if (step == 0) {
        effect->Stop();
      } else {
        effect->StartFade(from, to, step);
      }
      return rk::kOk;
    }
  }
  return rk::kNoSuchEffect;
}

int32_t TSoundEngine::StopWavAll() {
  for (const auto& effect : effects_) {
    if (effect->IsPlaying()) effect->Stop();
  }
  return rk::kOk;
}

// Loading does not look for duplicates, so one name can fill several slots. The lowest one answers
// here, and unloading it brings the next to light.
int TSoundEngine::StaticSlot(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < kStaticSlotCount; ++i) {
    const auto& slot = statics_[static_cast<std::size_t>(i)];
    if (slot && slot->static_name == StaticName(name)) return i;
  }
  return -1;
}

// The engine keeps ownership; the pointer dies when the sound is unloaded.
TSoundChannel* TSoundEngine::StaticChannel(const char* name) const {
  const int slot = StaticSlot(name);
  return slot < 0 ? nullptr : statics_[static_cast<std::size_t>(slot)].get();
}

int32_t TSoundEngine::LoadStaticWav(const char* path, int32_t offset, int32_t size,
                                    const char* name) {
  std::unique_ptr<TSoundChannel>* slot = nullptr;
  for (auto& s : statics_) {
    if (!s) {
      slot = &s;
      break;
    }
  }
  if (!slot) return rk::kNoStaticSlot;
  if (!name) return rk::kNoSuchStatic;
  if (!path) return rk::kOpenFailed;
  // The channel is built outside the table and moved in last, so each early return destroys it and
  // leaves the slot empty.
  std::unique_ptr<TSoundChannel> channel = NewChannel();
  if (const int32_t r = channel->Open(path, offset, size); r != rk::kOk) return r;
  if (channel->Kind() != TSoundChannel::SourceKind::kPcm) return rk::kBadFormat;
  channel->static_name = std::string(StaticName(name));
  const audio::PcmFormat format = channel->BufferFormat();
  // A sound whose buffer cannot be had leaves its slot free.
  if (const int32_t r =
          channel->CreateBuffer(&format, static_cast<uint32_t>(channel->StaticPcmLength()));
      r != rk::kOk)
    return r;
  channel->FillStatic();
  *slot = std::move(channel);
  return rk::kOk;
}

int32_t TSoundEngine::PlayStaticWav(const char* name, int32_t volume) {
  const int slot = StaticSlot(name);
  if (slot < 0) return rk::kNoSuchStatic;
  TSoundChannel& channel = *statics_[static_cast<std::size_t>(slot)];
  channel.SetVolume(volume);
  return channel.Replay();
}

int32_t TSoundEngine::UnloadStaticWav(const char* name) {
  const int slot = StaticSlot(name);
  if (slot < 0) return rk::kNoSuchStatic;
  statics_[static_cast<std::size_t>(slot)].reset();
  return rk::kOk;
}
