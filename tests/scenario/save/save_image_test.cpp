// Save files: a rich play state written and read back, a file built at its offsets loaded
// field by field, damaged files refused with the running game untouched, and saves that a
// killed process leaves whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "graphics/anim/soanm.h"
#include "graphics/menu/menuman.h"
#include "graphics/text/txtlayout.h"
#include "platform/file_io.h"
#include "scenario/save/save_image.h"
#include "tests/scenario/buttons/buttons_fixture.h"
#include "tests/support/mbf_writer.h"
#include "tests/support/save_image_writer.h"

namespace {

using testkit::ReadSaveImageFile;
using testkit::SaveImageFile;
using testkit::SaveImageLayout;
using testkit::ScnAssembler;
using testkit::SolidPicture;
using texttest::kA;
using texttest::kI;
using texttest::kU;
using texttest::Sjis;

// The three channels differ, so a pixel read with red and blue swapped does not match. The "BG"
// picture in this colour is 800 x 600, so places without text or buttons show whether the
// background was drawn.
constexpr uint32_t kBgColour = 0x336699;

// One page record as the windows store it: a length byte that counts the whole record, a type
// byte, the text and a closing zero. One double-byte character gives 1 + 1 + 2 + 1 = 5 bytes, two
// give 7.
std::string TextRecord(const std::string& text) {
  return testkit::PageTextRecord(text);
}

// Tests start the game at its choice with StartGame, then save, load or damage files in the test's
// own directory. Pictures go into the archive writers before StartGame, because the archives are
// written to disk and opened there.
class SaveImageTest : public buttontest::ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    AddSelectLayout("SELECT1", 100, 100);
    AddSelectLayout("SELECT2", 100, 200);
    cgs_.Add("BG", testkit::WriteBmp(SolidPicture(800, 600, 24, 0, 0, kBgColour)));
  }

  // The scenario: a chapter title, a background, a call into a page of text and a choice.
  ScnAssembler Script() {
    // The choice is reached inside the call to "page", so a save made there has two frames: the
    // current position and the place to return to in the main part.
    ScnAssembler code;
    code.Chapter("Chapter 1")
        .CG(0, 0, 0, "BG")
        .Call("page")
        .End()
        .Label("page")
        .TextId(1)
        .Text(Sjis({kA, kI}))
        .Text(Sjis({kU}))
        .Select("Yes", "yes")
        .Select("No", "no")
        .System(5)
        .Label("yes")
        .End()
        .Label("no")
        .End();
    return code;
  }

  // Writes the archive from what cgs_ holds at this moment and gives a reader of it to the player.
  // A picture added later is not in the file until this runs again.
  void OpenCgs() {
    auto reader = std::make_unique<TArcLoad>();
    ASSERT_TRUE(reader->OpenArchive(dir_.Write("VX3.BMX", cgs_.Build()).string()));
    P().cgArchive = std::move(reader);
  }

  // The game running at its choice.
  void StartGame() {
    // Scripts are added before the scenario archive is opened, and all three archives are open
    // before the script starts, since its first records already ask for the picture "BG".
    P().SetTextSpeed(0);
    AddScript("main", Script());
    OpenScenarios();
    OpenGraphics();
    OpenCgs();
    P().ResetAndStart("main");
    RunToChoice();
    ASSERT_EQ(P().playState, psChoiceWait);
  }

  // A new player over the same engine and data: everything it knows comes from the file.
  void FreshPlayer() {
    // The old player is destroyed before the new one is built. A plain assignment would build the
    // second while the first still exists over the same box_.
    player_.reset();
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    P().InitScreen();
    OpenScenarios();
    OpenGraphics();
    OpenCgs();
  }

  // Save paths by number, so that a test can write a second file and compare it with the first.
  std::string Slot(int n) const { return (dir_ / ("VX3_" + std::to_string(n) + ".Sav")).string(); }
  // A file that cannot be read gives an empty string, so a missing save shows up as a failed
  // comparison.
  static std::string ReadFile(const std::string& path) {
    return platform::ReadWholeFile(path).value_or(std::string());
  }

  // A valid file of the running game's scenario, built at the file's offsets.
  static SaveImageFile GoldenFile() { return testkit::GoldenSaveImageFile(); }

  // Kept for the whole test because each new player needs the archive written and opened again.
  testkit::ArcgWriter cgs_;
};

TEST_F(SaveImageTest, ARichStateWrittenAndReadBackWritesTheSameFile) {
  StartGame();
  // Values the script does not set itself, so finding them in the file shows that they were taken
  // from the running player.
  P().sysData.registers[5] = 1234;
  P().sysData.flagBytes[7] = 1;
  P().bgmTrack = 9;
  P().menuValue = 3;
  ASSERT_TRUE(P().SaveToFile(Slot(1)));
  const std::string first = ReadFile(Slot(1));

  // Read at the file's own offsets.
  const SaveImageFile f = ReadSaveImageFile(first);
  // The 115116 bytes already include one frame. The pending call adds a second one of 132 bytes:
  // 128 for the file name and 4 for the position.
  EXPECT_EQ(first.size(), 115116u + 132u);
  EXPECT_EQ(f.magic, "VX30");
  EXPECT_EQ(f.date, P().scenarioArchive->ArchiveDate);
  EXPECT_EQ(f.title, "Chapter 1");
  EXPECT_EQ(f.registers.at(5), 1234);
  EXPECT_EQ(f.registers.at(1023), 9);  // the music playing
  EXPECT_EQ(f.flags.at(7), 1);
  EXPECT_EQ(f.play_state, psChoiceWait);
  EXPECT_EQ(f.menu_value, 3);
  EXPECT_EQ(f.call_depth, 2);
  ASSERT_EQ(f.frames.size(), 2u);
  EXPECT_EQ(f.frames[0].file, "main");
  // Frames go from the inside out: frame 0 is where the script stands now, and frame 1 is the
  // return position of the pending call.
  EXPECT_EQ(f.frames[0].position, P().pc);
  EXPECT_EQ(f.frames[1].position, P().callStack[0].returnPc);
  EXPECT_EQ(f.layers.at(0).name, "BG");
  ASSERT_EQ(f.window_count, 1);
  EXPECT_EQ(f.windows[0].text_count, 2);
  EXPECT_EQ(f.windows[0].write_pos, 7u + 5u);  // an offset from the start of the text
  ASSERT_EQ(f.button_count, 2);
  EXPECT_EQ(f.buttons[1].name, "SELECT2");
  EXPECT_EQ(f.buttons[1].caption, "No");
  // Choices leave the summary to the lines of the page.
  EXPECT_EQ(f.summary.substr(0, 14), "\x02\x07\x09" + Sjis({kA, kI}) + std::string(1, '\0') +
                                         "\x05\x09" + Sjis({kU}) + std::string(2, '\0'));

  // With the old player gone, a value that the file did not carry would be missing in the checks
  // below.
  FreshPlayer();
  ASSERT_TRUE(P().LoadFromFile(Slot(1)));
  EXPECT_TRUE(P().running);
  EXPECT_FALSE(P().paused);
  EXPECT_TRUE(P().ignoreNextClick);
  EXPECT_EQ(P().playState, psChoiceWait);
  EXPECT_EQ(P().chapterTitle, "Chapter 1");
  EXPECT_EQ(P().bgmTrack, 9);
  EXPECT_EQ(P().buttonList.size(), 2u);
  EXPECT_EQ(P().callStack.size(), 1u);
  ASSERT_NE(P().layerUnits[0], nullptr);
  // Reads the screen itself: the layer must be drawn again by the load, not just listed in
  // layerUnits.
  EXPECT_EQ(ScreenPixel(5, 5), buttontest::Bgr(kBgColour));

  // Everything but the thumbnail (the last captured screen), the summary (restored choices
  // list their captions, as text buttons do) and the date comes out the same.
  ASSERT_TRUE(P().SaveToFile(Slot(2)));
  const std::string second = ReadFile(Slot(2));
  ASSERT_EQ(second.size(), first.size());
  // Three ranges are compared: bytes 8 to 71, 328 to 391 and everything from 57992 on. The gaps
  // between them cover the fields that may differ.
  EXPECT_EQ(second.substr(8, 64), first.substr(8, 64));  // the date is the rewritten archive's
  EXPECT_EQ(second.substr(328, 64), first.substr(328, 64));
  // Compared inside EXPECT_TRUE, so a mismatch does not print two binary blocks of over 57,000
  // bytes.
  EXPECT_TRUE(second.substr(57992) == first.substr(57992));
}

TEST_F(SaveImageTest, AFileBuiltAtItsOffsetsLoadsFieldByField) {
  // A game is already running, so the load has to replace live values, and the "main" entry named
  // by the file's frames exists.
  StartGame();
  const std::string bytes = GoldenFile().Build();
  ASSERT_TRUE(P().LoadFromFile(dir_.Write("golden.Sav", bytes)));

  EXPECT_EQ(P().chapterTitle, "Golden");
  EXPECT_EQ(P().sysData.registers[5], -77);
  EXPECT_EQ(P().sysData.flagBytes[3], 1);
  EXPECT_EQ(P().sysData.flagBytes[1000], 1);
  EXPECT_EQ(P().backlogHead, 300);
  // 256 is the largest count known to load here; the damaged files below show 257 being refused.
  EXPECT_EQ(P().backlogCount, 256);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(P().backlog.data())), "first line");
  EXPECT_EQ(box_.Palette[3].Blue, 0x11);
  EXPECT_EQ(P().menuValue, 4);
  EXPECT_EQ(P().currentFile, "main");
  EXPECT_EQ(P().pc, 0u);
  ASSERT_EQ(P().callStack.size(), 1u);
  EXPECT_EQ(P().callStack[0].returnPc, 3u);
  EXPECT_EQ(P().playState, psPageWait);
  EXPECT_TRUE(P().running);
  // The page keeps its records; the next one goes after them, whatever the stored address.
  const tagWINDOWREC& w = P().scnState.windows[0];
  // The current window must point into the player's own state array, because the file can only
  // carry its index.
  EXPECT_EQ(P().currentWindow, &w);
  EXPECT_EQ(w.textCount, 2);
  EXPECT_EQ(w.writePos, 5u + 7u);
  EXPECT_EQ(P().currentLayout->Line, 2);
  // Both kept records were drawn again.
  const std::vector<uint16_t> codes = RenderedCodes();
  // Looks for each character anywhere among the drawn codes, so neither their order nor repeated
  // drawing matters.
  for (uint16_t c : {kA, kI, kU}) EXPECT_NE(std::find(codes.begin(), codes.end(), c), codes.end());
  ASSERT_EQ(P().buttonList.size(), 1u);
  EXPECT_EQ(P().buttonList[0]->caption, "Yes");
  EXPECT_EQ(P().buttonList[0]->right, 300);
  // The restored choice lists its caption here, which is why a save after a load has another
  // summary than the first.
  EXPECT_EQ(P().lastLines, std::vector<std::string>{"Yes"});
  ASSERT_NE(P().layerUnits[0], nullptr);
  EXPECT_EQ(P().layerUnits[0]->Tag, "BG");
}

// A stored state is no reason to refuse a file. Those listed here, 42 and -1 included, load and
// become psRunScript, while psPageWait and psChoiceWait come back as stored in the tests above.
TEST_F(SaveImageTest, TransientPlayStatesComeBackRunningTheScript) {
  StartGame();
  for (int32_t state : {3, 4, 14, 16, 17, 5, 42, -1}) {
    SaveImageFile f = GoldenFile();
    f.play_state = state;
    ASSERT_TRUE(P().LoadFromFile(dir_.Write("state.Sav", f.Build()))) << state;
    EXPECT_EQ(P().playState, psRunScript) << state;
  }
}

// Builds the image in memory only. An empty call stack gives 115116 bytes, and each entry adds
// 132, so two give 115116 + 264 = 115380.
TEST_F(SaveImageTest, TheSizeFollowsTheCallStack) {
  StartGame();
  P().ClearCallStack();
  P().BuildSaveImage(nullptr);
  EXPECT_EQ(P().saveImage.size(), 115116u);
  P().callStack = {{"main", 1}, {"main", 2}};
  P().BuildSaveImage(nullptr);
  EXPECT_EQ(P().saveImage.size(), 115380u);
}

TEST_F(SaveImageTest, TheLoadRebuildsMenuObjectsAndButtonsFromTheirNames) {
  // Two clearly different colours, so one pixel tells which image of the bank the button shows.
  constexpr uint32_t kOn = 0xC00000, kOff = 0x00C000;
  testkit::MbfBank bank;
  bank.images = {{"on", testkit::WriteBmp(SolidPicture(20, 10, 24, 5, 5, kOn)), {}},
                 {"off", testkit::WriteBmp(SolidPicture(20, 10, 24, 5, 5, kOff)), {}}};
  // The button record names this bank by its full entry path, whereas the menu and object records
  // carry only "Menu.mbf" and "Fx". The load has to find the folder for those two.
  graphics_.Add("Data\\Btn.mbf", testkit::WriteMbf(bank));
  graphics_.Add("Data\\Menu.mbf",
                testkit::WriteMenuBank({{"N_go", SolidPicture(10, 10, 24, 0, 0, 0x101010)}}));
  testkit::AnmTables tables;
  tables.anims = {{"run", {{1, 0, 1, {}}, {4, 0, 0, {}}}}};
  testkit::DblLibrary library;
  library.images = {{0, 0, 1, 0, SolidPicture(4, 4, 32, 0, 0, 0xFFFFFF), 0}};
  graphics_.Add("Panm\\Fx.bal",
                testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(library)));
  StartGame();

  SaveImageFile f = GoldenFile();
  f.menu_name = "Menu.mbf";
  f.menu_visible = 1;
  f.menu_x = 3;
  f.menu_y = 4;
  f.object_count = 2;
  // The first object is an animation (kind 2) found in the archive, the second a bank picture
  // (kind 1) whose bank does not exist. The missing one must not make the load fail.
  f.objects = {{"Fx", "run", 2}, {"NoBank", "img", 1}};
  f.button_count = 3;
  // The last number is the button's kind. The picture button can be rebuilt from its bank in the
  // archive; the other two name a part set that is nowhere loaded.
  f.buttons = {{"Data\\Btn.mbf", "pic", "p", 100, 200, 0, 0, 0, 0, 4},
               {"NotLoaded", "anim", "a", 0, 0, 0, 0, 0, 0, 2},
               {"NotLoaded", "set", "s", 0, 0, 0, 0, 0, 0, 1}};
  // No such picture is in the CG archive: the layer stays empty and the file still loads.
  f.layers[1] = {"MISSING", 1, 0, 0};
  ASSERT_TRUE(P().LoadFromFile(dir_.Write("rich.Sav", f.Build())));

  ASSERT_TRUE(P().scriptMenu);
  EXPECT_EQ(P().scriptMenu->Source, "Menu.mbf");
  EXPECT_EQ(P().scriptMenu->HoverX, 3);
  // A file cannot hold a callback, so the load has to attach the click handler to the rebuilt menu
  // itself.
  EXPECT_TRUE(P().scriptMenu->OnClick);
  ASSERT_EQ(P().animations.size(), 1u);
  EXPECT_EQ(P().animations[0]->Name, "Fx.run");
  // The picture button shows image 0 of its bank; buttons whose part set is not loaded
  // are dropped, and the records follow the buttons that came back.
  ASSERT_EQ(P().buttonList.size(), 1u);
  // The stored position 100 plus the image's hot spot 5 gives 105. The 20 x 10 picture then covers
  // x 105 to 124 and y 205 to 214, so the pixel (110, 207) lies inside it.
  EXPECT_EQ(P().buttonList[0]->left, 105);
  EXPECT_EQ(ScreenPixel(110, 207), buttontest::Bgr(kOn));
  // Three records came in and one button survived. The count must follow the list, or the next
  // save would write records without a button.
  EXPECT_EQ(P().scnState.buttonCount, 1);
  EXPECT_EQ(P().layerUnits[1], nullptr);

  // Saving again shows that the rebuilt menu and button still know the names they came from,
  // without which a loaded game could not be saved and loaded once more.
  ASSERT_TRUE(P().SaveToFile(Slot(4)));
  const SaveImageFile again = ReadSaveImageFile(ReadFile(Slot(4)));
  EXPECT_EQ(again.menu_name, "Menu.mbf");
  EXPECT_EQ(again.menu_visible, 1);
  EXPECT_EQ(again.menu_x, 3u);
  ASSERT_EQ(again.buttons.size(), 1u);
  EXPECT_EQ(again.buttons[0].caption, "pic");
}

// A menu that was hidden comes back hidden and out of the clean picture; a shown one puts
// its base picture there.
TEST_F(SaveImageTest, OnlyAShownScriptMenuPutsItsBaseIntoTheCleanPicture) {
  constexpr uint32_t kBase = 0x4080C0;
  // The base picture covers the whole screen, while the part "N_go" is only 10 x 10 at the corner,
  // so the middle pixel checked below belongs to the base or to the background.
  graphics_.Add("Data\\Menu.mbf",
                testkit::WriteMenuBank({{"N_go", SolidPicture(10, 10, 24, 0, 0, 0x101010)}},
                                       SolidPicture(800, 600, 24, 0, 0, kBase)));
  StartGame();
  for (uint8_t visible : {0, 1}) {
    SCOPED_TRACE(int{visible});
    SaveImageFile f = GoldenFile();
    f.menu_name = "Menu.mbf";
    f.menu_visible = visible;
    ASSERT_TRUE(P().LoadFromFile(dir_.Write("menu.Sav", f.Build())));
    ASSERT_TRUE(P().scriptMenu);
    EXPECT_EQ(P().scriptMenu->Visible, visible);
    // Reads the clean picture, not the screen. Its bytes lie in the order blue, green, red and are
    // put together as 0xRRGGBB.
    const uint8_t* p = box_.PixelAt(P().bgSurface, 400, 300);
    EXPECT_EQ(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0], visible ? kBase : kBgColour);
  }
}

// The second load starts from the first one's screen and objects. Text, buttons or layers left
// over from it would change the picture.
TEST_F(SaveImageTest, LoadingTheSameFileTwiceGivesTheSameScreen) {
  StartGame();
  const auto path = dir_.Write("twice.Sav", GoldenFile().Build());
  ASSERT_TRUE(P().LoadFromFile(path));
  // A copy, because the second load draws into the same memory.
  const std::vector<uint8_t> first = box_.BackBuffer->Memory;
  ASSERT_TRUE(P().LoadFromFile(path));
  EXPECT_TRUE(box_.BackBuffer->Memory == first);
}

TEST_F(SaveImageTest, AWindowlessPageComesBackWithItsSpeakerLine) {
  // The layout belongs to the engine, not to the player, and the window record refers to it by its
  // index.
  tagTXTLAYOUT* plain = box_.NewTextLayout();
  plain->Name = "Plain";
  plain->Font.Name = "face";
  plain->Font.Height = -20;
  plain->Columns = 20;
  plain->Lines = 4;
  box_.UpdateLayoutRect(plain);
  box_.AttachFontCache(plain, 64);
  StartGame();

  SaveImageFile f = GoldenFile();
  f.windows[0].layout_id = plain->Index;
  // A speaker record: length 0x0B, the mark '%', "Ann" and "face" each with a closing zero, so 1 +
  // 1 + 4 + 5 = 11 bytes. The explicit 11 is needed because a plain literal would end at the first
  // zero.
  f.windows[0].text = std::string("\x0B%Ann\0face\0", 11) + TextRecord(Sjis({kU}));
  f.windows[0].text_count = 2;
  ASSERT_TRUE(P().LoadFromFile(dir_.Write("plain.Sav", f.Build())));
  EXPECT_TRUE(P().noWindowMode);
  EXPECT_EQ(P().currentLayout, plain);
  EXPECT_EQ(plain->Line, 2);
  EXPECT_EQ(P().scnState.windows[0].writePos, 11u + 5u);
  const std::vector<uint16_t> codes = RenderedCodes();
  // The record holds only the name; the brackets around it are added when the speaker line is
  // drawn, so finding them proves that this line was drawn again.
  for (uint16_t c : {uint16_t{0x8179}, uint16_t{0x817A}, kU})  // 【 】 う
    EXPECT_NE(std::find(codes.begin(), codes.end(), c), codes.end()) << c;
}

// Clearing resets the records and tells the host once that the window is gone, but leaves the
// pixels alone: the old picture stays on the screen until something draws over it.
TEST_F(SaveImageTest, ClearingTheDisplayForgetsWhatIsShownAndDrawsNothing) {
  StartGame();
  Counter<bool> shown;
  P().OnWindowShown = TScnHook<void(bool)>::Bind<&Counter<bool>::Hit>(&shown);
  const std::vector<uint8_t> screen = box_.BackBuffer->Memory;
  P().ClearDisplay();
  EXPECT_FALSE(P().windowShown);
  EXPECT_EQ(shown.count, 1);
  EXPECT_FALSE(shown.last);
  EXPECT_EQ(P().scnState.buttonCount, 0);
  EXPECT_EQ(P().scnState.windows[0].flags & 1u, 0u);
  EXPECT_EQ(P().layerUnits[0], nullptr);
  EXPECT_EQ(P().scnState.layers[0].kind, 0);
  EXPECT_TRUE(box_.BackBuffer->Memory == screen);
}

// What a refused load must leave as it was.
struct GameSnapshot {
  // The play state as the bytes a save would hold. The members after it cover values kept outside
  // scnState; another such value is only compared once it is added here.
  std::vector<uint8_t> state;
  uint32_t pc;
  std::string file, title;
  std::size_t calls, buttons;
  int32_t play;
  bool running, paused;
  int16_t reg5;
  int32_t backlog;

  explicit GameSnapshot(TScnPlay& p)
      : state(tagSCNSTATE::kBytes),
        pc(p.pc),
        file(p.currentFile),
        title(p.chapterTitle),
        calls(p.callStack.size()),
        buttons(p.buttonList.size()),
        play(p.playState),
        running(p.running),
        paused(p.paused),
        reg5(p.sysData.registers[5]),
        backlog(p.backlogHead) {
    // Fills the buffer, which the initialiser has already given its full size of kBytes.
    scn::WriteState(p.scnState, std::span<uint8_t, tagSCNSTATE::kBytes>(state));
  }
  // Compares the members one by one, so a single changed value makes two snapshots differ.
  bool operator==(const GameSnapshot&) const = default;
};

// Each case spoils one thing in a file that otherwise loads. A refusal must come before the
// running game is touched, which is why a snapshot from before the load is compared with one from
// after it.
TEST_F(SaveImageTest, DamagedFilesAreRefusedAndLeaveTheGameAsItWas) {
  StartGame();
  using L = SaveImageLayout;
  const std::string good = GoldenFile().Build();
  const std::size_t window = L::kWindowsAt;
  // The menu record follows the frames, so its place depends on the call depth. The golden file
  // has two frames.
  const std::size_t menu = L::kFramesAt + 2 * L::kFrameBytes;
  // Wrong call depths must not pass the size check. Depth 3 needs 132 bytes more than the file
  // has, and 0x40000001 times 132 wraps in 32 bits to 132, the size of a single frame. Names are
  // filled to their last byte, so no closing zero is left in the field.
  const std::vector<std::pair<std::string, std::function<void(std::string&)>>> cases = {
      {"empty", [](std::string& s) { s.clear(); }},
      {"truncated header", [](std::string& s) { s.resize(100); }},
      {"one byte short", [](std::string& s) { s.pop_back(); }},
      {"no frames", [](std::string& s) { s.resize(L::kFixedSize); }},
      {"wrong magic", [](std::string& s) { s[3] = '1'; }},
      {"windows 9", [&](std::string& s) { testkit::PutLe32(s, L::kWindowCountAt, 9); }},
      {"windows -1", [&](std::string& s) { testkit::PutLe32(s, L::kWindowCountAt, 0xFFFFFFFF); }},
      {"current window 8", [&](std::string& s) { testkit::PutLe32(s, L::kCurWindowAt, 8); }},
      {"current window -1",
       [&](std::string& s) { testkit::PutLe32(s, L::kCurWindowAt, 0xFFFFFFFF); }},
      {"objects 22", [&](std::string& s) { testkit::PutLe32(s, L::kObjectCountAt, 22); }},
      {"buttons 65", [&](std::string& s) { testkit::PutLe32(s, L::kButtonCountAt, 65); }},
      {"buttons huge", [&](std::string& s) { testkit::PutLe32(s, L::kButtonCountAt, 0x7FFFFFFF); }},
      {"call depth 0", [&](std::string& s) { testkit::PutLe32(s, L::kCallDepthAt, 0); }},
      {"call depth 3", [&](std::string& s) { testkit::PutLe32(s, L::kCallDepthAt, 3); }},
      {"call depth wraps",
       [&](std::string& s) { testkit::PutLe32(s, L::kCallDepthAt, 0x40000001); }},
      {"call depth huge",
       [&](std::string& s) { testkit::PutLe32(s, L::kCallDepthAt, 0x7FFFFFFF); }},
      {"call depth negative",
       [&](std::string& s) { testkit::PutLe32(s, L::kCallDepthAt, 0x80000000); }},
      {"title unterminated", [](std::string& s) { s.replace(L::kTitleAt, 64, 64, 'T'); }},
      {"frame name unterminated",
       [](std::string& s) { s.replace(L::kFramesAt + 132, 128, 128, 'F'); }},
      {"menu name unterminated", [&](std::string& s) { s.replace(menu, 64, 64, 'M'); }},
      {"face unterminated", [&](std::string& s) { s.replace(window + 4, 64, 64, 'f'); }},
      {"speaker unterminated", [&](std::string& s) { s.replace(window + 77, 64, 64, 's'); }},
      {"button caption unterminated",
       [](std::string& s) { s.replace(L::kButtonsAt + 48, 64, 64, 'c'); }},
      {"layer name unterminated", [](std::string& s) { s.replace(L::kLayersAt, 80, 80, 'g'); }},
      {"text record of length 1", [&](std::string& s) { s[window + 141] = 1; }},
      {"text count past the records", [&](std::string& s) { testkit::PutLe32(s, window + 72, 3); }},
      {"text count negative",
       [&](std::string& s) { testkit::PutLe32(s, window + 72, 0xFFFFFFFF); }},
      {"text record past the field",
       [&](std::string& s) {
         // Every byte is 0xFF, so each record claims 255 bytes. Eight of them end at 2040, inside
         // the 2051 bytes of the field; the ninth would end at 2295.
         s.replace(window + 141, 2051, 2051, '\xFF');  // the ninth record of 255 bytes passes
         testkit::PutLe32(s, window + 72, 9);
       }},
      {"backlog count 257", [](std::string& s) { testkit::PutLe32(s, L::kBacklogCountAt, 257); }},
      {"backlog head huge",
       [](std::string& s) { testkit::PutLe32(s, L::kBacklogHeadAt, 0xFFFFFFF0); }},
      {"position past the entry",
       [](std::string& s) { testkit::PutLe32(s, L::kFramesAt + 128, 1u << 20); }},
      {"return position past the entry",
       [](std::string& s) { testkit::PutLe32(s, L::kFramesAt + 132 + 128, 1u << 20); }},
      {"scenario entry missing", [](std::string& s) { s.replace(L::kFramesAt, 5, "gone\0", 5); }},
  };
  for (const auto& [name, damage] : cases) {
    // Damage is done to a fresh copy, so the cases do not add up.
    std::string bytes = good;
    damage(bytes);
    // Taken anew for each case, so a change made by one load is reported under that case's name
    // alone.
    const GameSnapshot before(P());
    EXPECT_FALSE(P().LoadFromFile(dir_.Write("damaged.Sav", bytes))) << name;
    EXPECT_TRUE(GameSnapshot(P()) == before) << name;
  }
  EXPECT_FALSE(P().LoadFromFile(dir_ / "missing.Sav"));
  // The undamaged file loads.
  EXPECT_TRUE(P().LoadFromFile(dir_.Write("good.Sav", good)));
}

// The field has 256 bytes: the number of entries, then entries with a length byte, a type byte,
// the text and a zero.
TEST_F(SaveImageTest, TheSummaryStaysInsideItsField) {
  const std::string long_line(300, 'x');
  // Only one of the three lines fits. Its entry fills bytes 1 to 254, which leaves 254 - 3 = 251
  // of its 300 characters.
  auto field = scn_save::SummaryOfLines({long_line, long_line, long_line});
  EXPECT_EQ(field[0], 1);
  EXPECT_EQ(field[1], 254);  // the entry ends at byte 254
  EXPECT_EQ(field[255], 0);
  field = scn_save::SummaryOfText(std::string(400, 'y'));
  EXPECT_EQ(field[253], 'y');
  EXPECT_EQ(field[254], 0);
  // A double-byte character is not split at the field's end.
  field = scn_save::SummaryOfLines({std::string("ab") + std::string(300, '\x82')});
  // There is room for 251 bytes of text, but after "ab" the rest comes in pairs: 2 + 124 * 2 =
  // 250. Byte 251 would be the first half of a character, so it is left out.
  EXPECT_EQ(field[1] - 3, 250);
}

// A child process saves two versions in turn until it is killed at a random moment. Whatever it
// was doing, the file must then hold one version complete.
TEST_F(SaveImageTest, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
  StartGame();
  // Without a captured screen there is no thumbnail to scale, so that the saving child
  // spends its time writing, where the kills should land.
  P().msgSurface = nullptr;
  const std::string path = Slot(3);
  P().chapterTitle = "A";
  // An old file has to exist before the first kill, so that there is something to keep.
  ASSERT_TRUE(P().SaveToFile(path));
  const std::string a = ReadFile(path);
  P().chapterTitle = "B";
  // The second version is built in memory only; on disk the file still holds the first one when
  // the first child starts.
  P().BuildSaveImage(nullptr);
  const std::string b(P().saveImage.begin(), P().saveImage.end());
  // If both versions were equal, the checks below could not tell them apart.
  ASSERT_NE(a, b);

  // A fixed seed gives the same delays in each run, though where a kill lands still depends on the
  // machine.
  std::mt19937 random(19);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // At least ten kills however slow the machine is; more while time allows.
  int kills = 0;
  while (kills < 10 || (kills < 60 && std::chrono::steady_clock::now() < deadline)) {
    // The child works on its own copy of the player. Only the file is shared, so the parent's
    // title and image stay as they are.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never ends by itself, so the child cannot fall through into the parent's part of the loop.
      // It starts with "B", which differs from the file first on disk.
      for (int n = 0;; ++n) {
        P().chapterTitle.assign(1, n % 2 ? 'A' : 'B');
        P().SaveToFile(path);
      }
    }
    // Waits 0 to 9999 microseconds, so kills can fall before, during and between saves.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
    // SIGKILL cannot be caught, so no handler or destructor in the child gets to finish or tidy up
    // the file.
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the file is read, or it could still be writing; this also
    // frees its process entry.
    waitpid(child, &status, 0);
    ++kills;
    const std::string now = ReadFile(path);
    // Either version is right, since the kill may come before or after the new file takes effect.
    // An empty, short or mixed file is not, and the size in the message helps to tell these apart.
    ASSERT_TRUE(now == a || now == b) << "after kill " << kills << ": " << now.size() << " bytes";
  }
}

}  // namespace
