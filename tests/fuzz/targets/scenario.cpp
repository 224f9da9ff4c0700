// A scenario entry run by the player's interpreter, and the name tables looked up. The input
// is [flag table length][register table length][the "FlgTbl" bytes][the "RegTbl" bytes]
// [the "NewGame" entry]; the archive holding the three is started as a new game and run a
// bounded number of frames with a click every few, the player's names looked up before and
// after. Endless jump loops and runs that keep spending whole frames' budgets are cut short.
#include <algorithm>
#include <array>

#include "graphics/archive/arcload.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/scenario_stage.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/name_table_writer.h"
#include "tests/support/scenario_assembler.h"

namespace {

constexpr int kSteps = 200;
constexpr int kClickEvery = 7;
constexpr const char* kNames[] = {"Love", "Route", "Count", "", "LoveLoveLoveLoveLove"};
// Where the clicks land: the message window, the choice panels, a corner.
constexpr std::array<std::array<int, 2>, 4> kClicks = {
    {{400, 500}, {200, 120}, {200, 220}, {0, 0}}};

// A script that loops without waiting spends a frame's whole record budget every frame, which
// would make one input cost seconds. After this many jumps the frame's budget is spent and
// the run ends with that frame: moving the position past the end would not do, a return puts
// it back.
constexpr int kMaxJumps = 500;
// A loop through calls and returns, with no jump the guard sees, can end each frame early and
// still read its entry hundreds of times a frame; the run ends once its frames have spent
// this much in all.
constexpr uint32_t kMaxRecordsARun = 2 * TScnPlay::kRecordsPerFrame;

struct JumpGuard {
  TScnPlay* player = nullptr;
  int jumps = 0;
  bool Tripped() const { return jumps > kMaxJumps; }
  int Jumped(const std::string&) {
    if (++jumps > kMaxJumps) player->recordBudget = 0;
    return 0;
  }
};

void LookUpNames(TScnPlay& player) {
  for (const char* name : kNames) {
    if (int16_t* reg = player.FindRegister(name)) *reg = 1;
    if (uint8_t* flag = player.FindFlag(name)) *flag = 1;
  }
}

void Run(fuzz::Input data) {
  if (data.size() < 2) return;
  std::size_t pos = 2;
  auto take = [&](std::size_t n) {
    n = std::min(n, data.size() - pos);
    std::string out(reinterpret_cast<const char*>(data.data() + pos), n);
    pos += n;
    return out;
  };
  const std::string flags = take(data[0]);
  const std::string registers = take(data[1]);
  testkit::ArcgWriter archive;
  archive.Add("FlgTbl", flags);
  archive.Add("RegTbl", registers);
  archive.Add("NewGame", take(data.size()));
  const std::vector<char> bytes = [&] {
    const std::string built = archive.Build();
    return std::vector<char>(built.begin(), built.end());
  }();

  const auto stage = fuzz::NewStagePlayer();
  TScnPlay& player = *stage->player;
  const fuzz::Input archive_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!fuzz::OpenArchiveInto(player.scenarioArchive, fuzz::InputFile(archive_bytes))) return;
  JumpGuard guard{&player};
  player.OnScenarioLoaded = TScnHook<int(const std::string&)>::Bind<&JumpGuard::Jumped>(&guard);
  player.OnLabelJump = TScnHook<int(const std::string&)>::Bind<&JumpGuard::Jumped>(&guard);
  player.LoadNameTables();
  LookUpNames(player);
  player.ResetAndStart("NewGame");
  uint32_t records = 0;
  for (int i = 0; i < kSteps; ++i) {
    if (i % kClickEvery == kClickEvery - 1) {
      const auto& at = kClicks[static_cast<std::size_t>(i / kClickEvery) % kClicks.size()];
      player.MouseMove(0, at[0], at[1]);
      player.MouseDown(0, 0, at[0], at[1]);
      player.MouseUp(0, 0, at[0], at[1]);
    }
    player.Step(true);
    records += TScnPlay::kRecordsPerFrame - player.recordBudget;
    if (guard.Tripped() || records > kMaxRecordsARun) break;
  }
  LookUpNames(player);
}

// The input of a scenario and its name tables.
std::string Input(const testkit::ScnAssembler& code, const std::string& flags = {},
                  const std::string& registers = {}) {
  return std::string(1, static_cast<char>(flags.size())) + static_cast<char>(registers.size()) +
         flags + registers + code.Code();
}

std::vector<std::string> Seeds() {
  using testkit::Cstr;
  using testkit::ScnAssembler;
  const std::string flags =
      testkit::NameTableWriter::Flags().Add("Love", 3).Add("Route", 100).Build();
  const std::string registers =
      testkit::NameTableWriter::Registers().Add("Count", 5).Add("Love", 1023).Build();
  const std::string damaged =
      testkit::NameTableWriter::Flags().Add("Love", 3).AddRaw(-1, "Route").Build(false);

  ScnAssembler text;
  text.Chapter("Chapter 1")
      .Speaker("Speaker", "face")
      .TextId(1)
      .Text("\x82\xA0\x82\xA2")
      .EndMessage()
      .Text("\x82\xA4")
      .Wait(3)
      .Text("\x82\xD3")
      .System(5)
      .End();

  ScnAssembler flow;
  flow.Flag('+', 3)
      .Register('=', 5, 'V', 2)
      .Label("loop")
      .Register('-', 5, 'V', 1)
      .IfRegister(1, 'V', '>', '\0', 5, 0)
      .Jump("loop")
      .System(4)  // end of the if
      .IfFlag(1, '+', 3)
      .Call("sub")
      .System(3)  // else
      .Flag('+', 4)
      .System(4)
      .Jump("@NewGame:tail")
      .Label("sub")
      .Text("\x82\xA0")
      .End()
      .Label("tail")
      .IfRead(2, "NewGame")
      .Flag('-', 3)
      .End();

  ScnAssembler choice;
  choice.Text("\x82\xA0")
      .Select("Yes", "yes")
      .Select("No", "no")
      .System(5)
      .Label("yes")
      .Register('+', 7, 'V', 1)
      .End()
      .Label("no")
      .Flag('+', 9)
      .End();

  ScnAssembler buttons;
  buttons.ButtonArea(100, 100, 0, 40)
      .Button(100, 100, "One", "one", "SELECT")
      .Button(100, 140, "Two", "two", "MData\\Cards.mbf")
      .Button(100, 180, "Three", "three", "AData\\Parts.bal")
      .RemoveButton("Two")
      .BalButton(5, "Set.Group", "one")
      .System(5)
      .Label("one")
      .ClearButtons()
      .Label("two")
      .Label("three")
      .End();

  ScnAssembler pictures;
  pictures.CG(0, 0, 0, "BG")
      .CG(1, 10, 20, "CHARA")
      .Update(1)
      .Object('O', 1, "Anim")
      .Object('A', 0, "-Anim")
      .ScreenEffect(2)
      .CG(1, 0, 0, "")
      .Update(0)
      .Bgm('P', 3)
      .Se(50, 1, "CLICK")
      .Layout("SELECT")
      .End();

  ScnAssembler commands;
  commands.System(16)
      .System(17, std::string("\x10\x00", 2))
      .System(18, Cstr("Data\\Cards.mbf"))
      .System(20, Cstr("Plain.mbf"))
      .System(21)
      .System(23)
      .System(27, Cstr("EV2"))
      .System(29, std::string("\x05\x00", 2))
      .System(30, "\x01")
      .System(31, Cstr("A"))
      .System(33, Cstr("SYS"))
      .System(36)
      .System(44)
      .HostCommand("command")
      .Notify(4)
      .End();

  return {Input(text),          Input(flow, flags, registers),
          Input(choice, flags), Input(buttons, {}, registers),
          Input(pictures),      Input(commands, damaged, registers)};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
