// Save files: the image decoded as a load checks it, written back and decoded again, and a
// file that decodes loaded into a fresh player over a small scenario, which then runs a few
// frames from the restored state.

#include "scenario/save/save_image.h"
#include "graphics/archive/arcload.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/scenario_stage.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/menu_bank.h"
#include "tests/support/save_image_writer.h"
#include "tests/support/scenario_assembler.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSteps = 8;

// The scenario and pictures a save of the seeds points into, written once per process.
struct GameFiles {
  testkit::TempDir dir;
  std::string scenarios;
  std::string cgs;
  GameFiles() {
    testkit::ScnAssembler code;
    code.Chapter("Chapter 1")
        .CG(0, 0, 0, "BG")
        .Call("page")
        .End()
        .Label("page")
        .TextId(1)
        .Text("\x82\xA0")
        .Select("Yes", "yes")
        .Select("No", "no")
        .System(5)
        .Label("yes")
        .End()
        .Label("no")
        .End();
    testkit::ArcgWriter scripts;
    scripts.Add("main", code.Code());
    scenarios = dir.Write("VX3.SCB", scripts.Build()).string();
    testkit::ArcgWriter pictures;
    // Small: every load reads it, and its size is no part of what a save holds.
    pictures.Add("BG", testkit::WriteBmp(testkit::SolidPicture(80, 60, 24, 0, 0, 0x336699)));
    cgs = dir.Write("VX3.BMX", pictures.Build()).string();
  }
};

void Run(fuzz::Input data) {
  const auto image = scn_save::DecodeSaveImage(data);
  if (!image) return;
  const std::vector<uint8_t> written = scn_save::EncodeSaveImage(*image);
  const auto again = scn_save::DecodeSaveImage(written);
  fuzz::Check(again.has_value(), "a written image decodes");
  fuzz::Check(scn_save::EncodeSaveImage(*again) == written, "a written image decodes the same");

  static const GameFiles files;
  const auto stage = fuzz::NewStagePlayer();
  TScnPlay& player = *stage->player;
  if (!fuzz::OpenArchiveInto(player.scenarioArchive, files.scenarios)) return;
  if (!fuzz::OpenArchiveInto(player.cgArchive, files.cgs)) return;
  if (!player.LoadFromFile(fuzz::InputFile(data))) return;
  for (int i = 0; i < kSteps; ++i) {
    if (i == kSteps / 2) player.MouseDown(0, 0, 200, 120);
    player.Step(true);
  }
}

std::vector<std::string> Seeds() {
  const testkit::SaveImageFile f = testkit::GoldenSaveImageFile();

  testkit::SaveImageFile choice = f;
  choice.play_state = 10;  // waiting at a choice
  choice.button_count = 2;
  choice.buttons.push_back({"SELECT2", "No", "no", 100, 200, 100, 200, 300, 240, 0});
  choice.menu_name = "MENU";
  choice.menu_visible = 1;

  testkit::SaveImageFile plain;  // a fresh state at the start of the scenario
  plain.frames = {{"main", 0}};

  testkit::SaveImageFile missing = plain;  // a scenario the archive does not hold
  missing.frames = {{"gone", 7}};
  return {f.Build(), choice.Build(), plain.Build(), missing.Build()};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
