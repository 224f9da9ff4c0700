#include "tests/fuzz/scenario_stage.h"

#include "graphics/archive/arcload.h"
#include "graphics/text/startup_layouts.h"
#include "platform/fake_fonts.h"
#include "platform/font_service.h"
#include "platform/message_sink.h"

namespace fuzz {
namespace {

// Messages a damaged input raises are dropped: a recording sink would grow with every run.
class QuietSink final : public platform::MessageSink {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskOkCancel(std::string_view, std::string_view) override { return true; }
};

struct Stage {
  platform::FakeFontService fonts;
  QuietSink messages;
  TDIBBox box;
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
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

}  // namespace

std::unique_ptr<StagePlayer> NewStagePlayer() {
  auto out = std::make_unique<StagePlayer>();
  out->player = std::make_unique<TScnPlay>(TheStage().box, &out->sound);
  out->player->InitScreen();
  return out;
}

bool OpenArchiveInto(std::unique_ptr<TArcLoad>& slot, const std::string& path) {
  auto archive = std::make_unique<TArcLoad>();
  if (!archive->OpenArchive(path)) return false;
  slot = std::move(archive);
  return true;
}

}  // namespace fuzz
