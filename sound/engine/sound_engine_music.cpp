// The music container and the music state: play, fade in, fade out, stop and pause of
// tracks by number, with a pause of 110 ms between the old track's stop and the new start.
#include "sound/engine/sound_engine.h"
#include "sound/result_codes.h"

int32_t TSoundEngine::LoadWSM(const char* path) {
  if (!path) return rk::kOpenFailed;
  return container_.Load(path);
}

int32_t TSoundEngine::GetWSMLabel(int32_t track, char* out) const {
  const tagWSMTRACK* record = container_.Track(track);
  if (!record || !out) return rk::kBadTrack;
  CopyFieldText(record->Label, out);
  return rk::kOk;
}

int32_t TSoundEngine::GetWSMName(int32_t track, char* out) const {
  const tagWSMTRACK* record = container_.Track(track);
  if (!record || !out) return rk::kBadTrack;
  CopyFieldText(record->Name, out);
  return rk::kOk;
}

int32_t TSoundEngine::PlayWSM(int32_t track) {
  if (track < 0 || track > container_.TrackCount()) return rk::kBadTrack;
  if (track == current_number_) return rk::kOk;  // the playing track is not restarted
  return SwitchTrack(track, 0);
}

int32_t TSoundEngine::FadeInWSM(int32_t track, int32_t step) {
  if (track < 0 || track > container_.TrackCount()) return rk::kBadTrack;
  if (track == current_number_ || step <= 0) return rk::kOk;
  return SwitchTrack(track, step);
}

// Number and record stay current even when the track cannot be opened or music is off;
// a record that was not read counts as a track that cannot be opened.
int32_t TSoundEngine::SwitchTrack(int32_t track, int32_t fade_step) {
  if (current_record_) {
    StopWSM();
    sleep_(kTrackSwitchPause);
  }
  current_number_ = track;
  if (track == 0) return rk::kOk;
  const tagWSMTRACK* record = container_.Track(track);
  if (!record) return rk::kOpenFailed;
  current_record_ = *record;
  if (!music_enabled_) return rk::kOk;
  return StartMusic(fade_step);
}

int32_t TSoundEngine::StartMusic(int32_t fade_step) {
  const tagWSMTRACK& record = *current_record_;
  const std::optional<WsmStream> stream = container_.FirstPartStream(record);
  if (!stream) return rk::kOpenFailed;
  music_->SetTrack(&record);
  if (const int32_t r = music_->Open(container_.Path(), stream->offset, stream->size); r != rk::kOk)
    return r;
  music_->CreateBufferSeconds(nullptr, kStreamSeconds);
  if (fade_step > 0) {
    music_->ApplyVolume(0);  // the stored volume stays the music volume
  } else {
    music_->SetVolume(music_volume_);
  }
  music_->Play(record.Parts[0].LoopCount);
  if (fade_step > 0) music_->StartFade(0, 100, fade_step);
  return rk::kOk;
}

int32_t TSoundEngine::FadeWSM(int32_t from, int32_t to, int32_t step) {
  if (!music_enabled_ || !current_record_) return rk::kMusicOff;
  if (from == to || (from < to && step <= 0) || (from > to && step >= 0) || from < 0 || to > 100)
    return rk::kBadFadeArgs;
  music_->StartFade(from, to, step);
  // The record stays until the next stop, so the same track may be requested again.
  current_number_ = 0;
  return rk::kOk;
}

int32_t TSoundEngine::StopWSM() {
  if (current_record_ && music_) {
    music_->EndFade();
    music_->Stop();
  }
  current_record_.reset();
  current_number_ = 0;
  return rk::kOk;
}

int32_t TSoundEngine::PauseWSM() {
  if (current_record_ && music_->IsPlaying()) music_->TogglePause();
  return rk::kOk;
}
