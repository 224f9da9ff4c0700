// The reader's jump ahead to the skip label over text already read, with the music and the
// pictures that the records on the way would have left.
#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"

namespace {

// Picture slots that exist: 0 is the background, 1-7 lie over it.
constexpr int kLastPictureSlot = 7;

}  // namespace

void TScnPlay::FreeGpicList(std::vector<GPIC>& list) {
  list.clear();
}

bool TScnPlay::FastForward(bool query) {
  if (!query && playState != psTyping && playState != psClickWait && playState != psPageWait &&
      playState != psCornerCursorWait)
    return false;
  std::vector<GPIC> pictures;
  int32_t bgm = -1;  // none met
  const TScnRecordReader script = Script();
  TScnRecord record;
  uint32_t pos = pc;
  for (uint32_t at = pos; script.Next(pos, record); at = pos) {
    switch (record.Op()) {
      case opTextId: {
        const uint32_t id = record.U32(0);
        if (id < 0x10000 && !(sysData.readText[id / 8] & (1u << (id % 8)))) {
          FreeGpicList(pictures);
          return false;
        }
        break;
      }
      case opLabel: {
        if (query) {
          FreeGpicList(pictures);
          return true;
        }
        if (record.String(0) != platform::texts::Skip()) break;
        pc = at;
        if (bgm >= 0) PlayBgm(static_cast<int16_t>(bgm));
        ClearScreen();
        for (const GPIC& picture : pictures) {
          TDIBUnit* unit = LoadLayerCG(picture.name, picture.x, picture.slot, picture.y);
          if (unit && bgSurface)
            box.Blit(bgSurface, unit, picture.x + unit->HotX, picture.y + unit->HotY);
        }
        box.Blit(nullptr, bgSurface, 0, 0);
        FreeGpicList(pictures);
        return true;
      }
      case opEnd:
      case opEndAlt:
        FreeGpicList(pictures);
        return false;
      case opCG: {
        const int16_t slot = record.I16(0);
        const std::string_view name = record.String(6);
        if (name.empty() || slot == 0) FreeGpicList(pictures);
        if (!name.empty() && slot >= 0 && slot <= kLastPictureSlot)
          pictures.push_back({std::string(name), record.I16(2), record.I16(4), slot});
        break;
      }
      case opBgm: {
        const uint8_t mode = record.U8(0);
        const int16_t track = record.I16(1);
        bgm = track != 0 && mode != '>' ? track : 0;
        break;
      }
      default:
        break;
    }
  }
  FreeGpicList(pictures);
  return false;
}
