// Sound-effect records: effects are read by the library straight from the graphics
// archive's file, at the entry's offset.
#include <algorithm>

#include "graphics/archive/arcload.h"
#include "platform/text_encoding.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

TScnFlow TScnPlay::OpSe(const TScnRecord& record) {
  const int16_t volume = record.I16(0);
  const auto loops = static_cast<int8_t>(record.U8(2));
  if (volume == 0)
    StopAllSe();
  else
    PlaySe(std::string(record.String(3)), volume, loops);
  return TScnFlow::EndFrame;
}

void TScnPlay::StopAllSe() {
  sound->StopWavAll();
}

void TScnPlay::PlaySe(const std::string& name, int32_t volume, int32_t loops) {
  if (sound->GetWavEnabled() == 0) return;
  if (volume < 0) {
    sound->FadeOutWav(name.c_str(), 100, 0, volume);
    return;
  }
  if (volume == 0) {
    sound->FadeOutWav(name.c_str(), 0, 0, 0);
    return;
  }
  if (skipThisFrame || !graphicsArchive) return;
  volume = std::min(volume, 100);
  TArcLoad& archive = *graphicsArchive;
  std::string entry = name;
  if (archive.ArchiveMode) {
    // The extension goes: the part after the last '.' that follows the last folder mark.
    const std::size_t file_at = platform::AfterLastDelimiter(entry, "\\");
    const std::size_t dot = entry.rfind('.');
    if (dot != std::string::npos && dot >= file_at) entry.resize(dot);
  }
  if (archive.IndexOf("SE\\" + entry) < 0) return;
  archive.Close();
  // A loose file is played whole; an archive entry is a section of the archive file.
  const int32_t offset = archive.ArchiveMode ? static_cast<int32_t>(archive.EntryOffset) : 0;
  const int32_t size = archive.ArchiveMode ? static_cast<int32_t>(archive.EntrySize) : 0;
  sound->PlayWav(archive.Path.c_str(), name.c_str(), offset, size, volume, loops);
}
