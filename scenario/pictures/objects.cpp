// Picture objects of op 'P': a group of a part set drawn once ('O'), a running part
// animation ('A') and a picture of a script image bank ('M'). Each drawn object is also
// written as an object record, so that a load can draw it again.
#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "platform/text_encoding.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

namespace {

// A name field keeps at most this many bytes before its terminator.
constexpr std::size_t kObjectNameBytes = sizeof(tagOBJECTREC::name) - 1;

void PutName(char (&field)[64], std::string_view text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), kObjectNameBytes));
}

// A name field as stored; a loaded record may lack its terminator.
std::string_view FieldText(const char (&field)[64]) {
  return {field, strnlen(field, sizeof field)};
}

// The text before the first '.' and the text after it; false without a '.'.
bool SplitAtDot(std::string_view name, std::string_view& head, std::string_view& tail) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  head = name.substr(0, dot);
  tail = name.substr(dot + 1);
  return true;
}

// The counts of a loaded state block are outside input.
int ObjectsInUse(const tagSCNSTATE& state) {
  return std::clamp(state.objectCount, 0, tagSCNSTATE::kObjects);
}

// Appends a record while the array has room; objects beyond it are drawn but not kept.
void AppendObject(tagSCNSTATE& state, std::string_view name, std::string_view part, int kind) {
  const int n = ObjectsInUse(state);
  if (n >= tagSCNSTATE::kObjects) return;
  tagOBJECTREC& record = state.objects[n];
  PutName(record.name, name);
  PutName(record.part, part);
  record.x = 0;
  record.y = 0;
  record.kind = static_cast<int16_t>(kind);
  state.objectCount = n + 1;
}

bool SameObject(const tagOBJECTREC& record, std::string_view name, std::string_view part) {
  return FieldText(record.name) == name.substr(0, kObjectNameBytes) &&
         FieldText(record.part) == part.substr(0, kObjectNameBytes);
}

}  // namespace

TScnFlow TScnPlay::OpObject(const TScnRecord& record) {
  ExecObject(record);
  return playState == psAnimationWait ? TScnFlow::EndFrame : TScnFlow::Continue;
}

void TScnPlay::ExecObject(const TScnRecord& record) {
  if (record.Length() <= 3) return;
  const uint8_t mode = record.U8(1);
  std::string_view name = record.String(2);
  const bool remove = !name.empty() && name.front() == '-';
  if (remove) name.remove_prefix(1);
  switch (record.U8(0)) {
    case 'O':
      ExecObjectGroup(name, remove);
      break;
    case 'A':
      ExecObjectAnim(name, mode, remove);
      break;
    case 'M':
      ExecObjectImage(name, mode, remove);
      break;
    default:
      break;
  }
}

void TScnPlay::ExecObjectGroup(std::string_view name, bool remove) {
  std::string_view set_name, group;
  if (!SplitAtDot(name, set_name, group)) return;
  TBal* set = box.FindBAL(set_name);
  if (!set) return;
  if (remove) {
    box.RestoreGroupByName(nullptr, bgSurface, set, group, 0, 0);
  } else {
    AppendObject(scnState, set_name, group, 0);
    box.DrawGroupByName(nullptr, set, group, 0, 0);
  }
  dirty = true;
}

void TScnPlay::ExecObjectAnim(std::string_view name, uint8_t mode, bool remove) {
  std::string_view set_name, anim_name;
  if (!SplitAtDot(name, set_name, anim_name)) return;
  const std::string_view instance_name = name.substr(platform::AfterLastDelimiter(name, "\\:"));

  TBal* set = box.FindBAL(set_name);
  TBalRef read_here;  // a set read for this command; instances hold their own references
  if (!set) {
    auto it =
        std::find_if(animations.begin(), animations.end(),
                     [&](const std::unique_ptr<SOANM>& a) { return a->Name == instance_name; });
    if (it != animations.end()) {
      SOANM* anim = it->get();
      if (mode == 's') {
        anim->FrameIndex = -1;  // its picture stays
        return;
      }
      box.ResetAnim(anim);
      if (mode == 'w') {
        awaitedAnim = anim;
        playState = psAnimationWait;
      }
      SetSkip(false);
      skipMode = false;
      return;
    }
    if (!graphicsArchive) return;
    TArcLoad& archive = *graphicsArchive;
    if (archive.IndexOf("PAnm\\" + std::string(set_name) + ".bal") < 0) return;
    read_here.reset(new TBal());
    if (!read_here->Load(archive.Handle, scn::ReadableEntryBytes(archive))) {
      archive.Close();  // a wrong magic leaves the handle open
      return;
    }
    archive.Detach();  // the set closed the handle
    set = read_here.get();
  }

  const int index = set->AnimIndex(anim_name);
  if (index == -1 || remove) return;
  auto anim = std::make_unique<SOANM>();
  anim->SetBal(set);
  anim->SetName(instance_name);
  anim->Anim = index;
  anim->Wait = -1;
  SOANM* started = anim.get();
  animations.push_back(std::move(anim));
  AppendObject(scnState, started->Prefix, started->Suffix, 2);
  if (mode == 'w') {
    awaitedAnim = started;
    playState = psAnimationWait;
  }
  SetSkip(false);
  skipMode = false;
}

void TScnPlay::ExecObjectImage(std::string_view name, uint8_t mode, bool remove) {
  // Restores the clean picture through the image's shape.
  auto uncover = [this](TDIBUnit* image) {
    box.CopyMasked(box.BackBuffer.get(), bgSurface, image, image->HotX, image->HotY);
  };
  if (name.empty()) {
    const int n = ObjectsInUse(scnState);
    if (n == 0 || scnState.objects[n - 1].kind != 1) return;
    const tagOBJECTREC& last = scnState.objects[n - 1];
    scnState.objectCount = n - 1;
    if (TMBF* bank = box.FindMBF(FieldText(last.name)))
      if (auto image = bank->FindUnitTwin(FieldText(last.part))) uncover(image.get());
    return;
  }

  std::string_view bank_name, image_name;
  if (!SplitAtDot(name, bank_name, image_name)) return;
  TMBF* bank = box.FindMBF(bank_name);
  if (!bank) return;
  std::shared_ptr<TDIBUnit> image = bank->FindUnitTwin(image_name);
  if (!image) return;

  if (remove) {
    uncover(image.get());
    const int n = ObjectsInUse(scnState);
    tagOBJECTREC* begin = scnState.objects;
    tagOBJECTREC* found = std::find_if(begin, begin + n, [&](const tagOBJECTREC& r) {
      return r.kind == 1 && SameObject(r, bank_name, image_name);
    });
    if (found != begin + n) {
      std::copy(found + 1, begin + n, found);
      scnState.objectCount = n - 1;
    }
    return;
  }
  if (mode == 0) {
    AppendObject(scnState, bank_name, image_name, 1);
    box.Blit(nullptr, image.get(), image->HotX, image->HotY);
  } else if (mode == 'H') {
    stripeUnit = std::move(image);
    wipePos = 0;
    stripeDirection = 'H';
    savedState = playState;
    playState = psStripeScroll;
  }
}
