#include "tests/fuzz/scenario_stage.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "graphics/archive/arcload.h"
#include "graphics/text/startup_layouts.h"
#include "platform/fake_fonts.h"
#include "platform/font_service.h"
#include "platform/message_sink.h"
#include "tests/fuzz/fuzz_target.h"

namespace fuzz {
namespace {

// Messages a damaged input raises are dropped: a recording sink would grow with every run.
class QuietSink final : public platform::MessageSink {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskOkCancel(std::string_view, std::string_view) override { return true; }
};

// The player's screen-sized work surfaces, as its screen set-up makes them.
struct SurfaceSlot {
  TDIBUnit* TScnPlay::*member;
  const char* name;
  bool dc;
};
constexpr std::array<SurfaceSlot, 4> kSurfaces = {{{&TScnPlay::bgSurface, "Bg", true},
                                                   {&TScnPlay::msgSurface, "Msg", false},
                                                   {&TScnPlay::workSurface, "Work", false},
                                                   {&TScnPlay::fadeSurface, "Fade", false}}};

struct Stage {
  platform::FakeFontService fonts;
  QuietSink messages;
  TDIBBox box;
  // Pixel blocks of the last player's surfaces. A fresh block per player costs a mapping
  // and its page faults under the sanitizer, most of a short run; a kept one is zeroed
  // again in place when the next surface is made.
  std::array<std::vector<uint8_t>, kSurfaces.size()> blocks;

  Stage() {
    platform::SetFontService(&fonts);
    platform::SetMessageSink(&messages);
    box.CreateScreen(800, 600);
    box.GlyphMode = 1;
    box.Shadow = 0;
    SetUpBoxFont(box, "face");
    TDIBUnit* frame = box.NewSurface(800, 181, "FRAME");
    MakeStartupLayouts(box, "face", [frame](std::string_view) { return frame; });
  }

  // Sets up the player's screen as its own set-up does, on kept blocks.
  void InitScreen(TScnPlay& player) {
    player.screenWidth = box.ScreenWidth;
    player.screenHeight = box.ScreenHeight;
    player.thumbWidth = 160;
    player.thumbHeight = 120;
    player.thumbBytes = player.thumbWidth * player.thumbHeight * 3;
    for (std::size_t i = 0; i < kSurfaces.size(); ++i) {
      auto unit = std::make_unique<TDIBUnit>();
      unit->SetUseDC(kSurfaces[i].dc);
      unit->Memory = std::move(blocks[i]);
      unit->Create(player.screenWidth, player.screenHeight, 24);
      unit->Name = kSurfaces[i].name;
      player.*kSurfaces[i].member = unit.get();
      box.Surfaces.push_back(std::move(unit));
    }
    player.FreeLayers();
    box.EraseSource = player.bgSurface;
    player.currentLayout = box.DefaultLayout.get();
  }

  // The first player is set up by the player itself; the stage's way must give the same.
  void CheckSameScreen(TScnPlay& own) {
    TScnPlay mine(box);
    InitScreen(mine);
    Check(mine.screenWidth == own.screenWidth && mine.screenHeight == own.screenHeight &&
              mine.thumbBytes == own.thumbBytes && mine.currentLayout == own.currentLayout,
          "the stage sets the player's screen up as the player does");
    for (const SurfaceSlot& slot : kSurfaces) {
      const TDIBUnit& a = *(mine.*slot.member);
      const TDIBUnit& b = *(own.*slot.member);
      Check(a.Name == b.Name && a.DC == b.DC && a.Width == b.Width && a.Height == b.Height &&
                a.Stride == b.Stride && a.BytesPerPixel == b.BytesPerPixel && a.Memory == b.Memory,
            "the stage makes the player's surfaces as the player does");
    }
    box.EraseSource = own.bgSurface;
  }

  // Takes the player's screen surfaces off the engine's list before the player goes, so that
  // its teardown finds none to delete (they stay whole until it is over), and keeps their
  // blocks once it is gone.
  std::vector<std::unique_ptr<TDIBUnit>> Detach(TScnPlay& player) {
    std::vector<std::unique_ptr<TDIBUnit>> units;
    for (const SurfaceSlot& slot : kSurfaces) {
      TDIBUnit* unit = player.*slot.member;
      auto it = std::find_if(box.Surfaces.begin(), box.Surfaces.end(),
                             [unit](const auto& s) { return s.get() == unit; });
      if (it == box.Surfaces.end()) {
        units.emplace_back();
        continue;
      }
      units.push_back(std::move(*it));
      box.Surfaces.erase(it);
    }
    return units;
  }

  void Keep(std::vector<std::unique_ptr<TDIBUnit>> units) {
    for (std::size_t i = 0; i < kSurfaces.size(); ++i) {
      if (units[i] && units[i]->Width == box.ScreenWidth && units[i]->Height == box.ScreenHeight)
        blocks[i] = std::move(units[i]->Memory);
    }
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

}  // namespace

StagePlayer::~StagePlayer() {
  // The glyph log of the fake fonts would grow with every run.
  TheStage().fonts.ClearLog();
  if (!player) return;
  auto units = TheStage().Detach(*player);
  player.reset();
  TheStage().Keep(std::move(units));
}

std::unique_ptr<StagePlayer> NewStagePlayer() {
  Stage& stage = TheStage();
  auto out = std::make_unique<StagePlayer>();
  out->player = std::make_unique<TScnPlay>(stage.box, &out->sound);
  static bool first = true;
  if (first) {
    first = false;
    out->player->InitScreen();
    stage.CheckSameScreen(*out->player);
  } else {
    stage.InitScreen(*out->player);
  }
  return out;
}

bool OpenArchiveInto(std::unique_ptr<TArcLoad>& slot, const std::string& path) {
  auto archive = std::make_unique<TArcLoad>();
  if (!archive->OpenArchive(path)) return false;
  slot = std::move(archive);
  return true;
}

}  // namespace fuzz
