// The whole-screen pictures: the shell's screens (each with its coloured top band), the
// scenes of the scenario, its event pictures and the rule image of the wipe.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/bmp_writer.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {

// Paints 800 x 600 pictures and files them in an archive. Shell screens start from ScreenPicture,
// which lays a gradient, then the band over its top rows and a two-pixel line below it. Scenes
// paint the sky first, then its lights, then the hills, so later shapes cover earlier ones.
// AddPictures encodes the results and stores them under a folder and a name; the scenario asks for
// the BG and EV ones by that pair, as in BG\day.
Canvas ScreenPicture(uint32_t band, std::string_view title, uint32_t top, uint32_t bottom) {
  Canvas screen(800, 600);
  screen.VerticalGradient(0, 0, 800, 600, top, bottom);
  screen.Fill(0, 0, 800, kBandHeight, band);
  screen.Fill(0, kBandHeight, 800, 2, Mix(band, 0xFFFFFF, 120));
  screen.Text(160, 12, 24, title, 0xFFFFFF);
  return screen;
}

Canvas ConfigScreen() {
  Canvas screen = ScreenPicture(kConfigBand, "設定", 0x1C2C24, 0x0C1410);
  const std::pair<int, const char*> rows[] = {
      {64, "スキップ"},    {100, "文字の速さ"}, {136, "オート待ち"},   {172, "音楽"},
      {206, "音楽の音量"}, {240, "効果音"},     {274, "効果音の音量"}, {308, "音声"},
      {342, "音声の音量"}, {450, "画面効果"},   {490, "カーソル"},     {530, "表示"}};
  // Labels sit five pixels below the row's listed height, so the row at 64 has its text at 69. The
  // steps between rows are uneven, so each height is listed.
  for (const auto& [y, label] : rows) screen.Text(40, y + 5, 20, label, 0xE0F0E8);
  // The program writes the face's name from (92, 380), between the two buttons.
  screen.Text(300, 382, 18, "文字の書体", 0xE0F0E8);
  return screen;
}

namespace {

std::string Compressed(const Canvas& picture) {
  return testkit::WriteBc(picture.Picture());
}

// Stars scattered over the rows top .. top + height - 1.
void Stars(Canvas& sky, int count, int seed, int top, int height) {
  // The state is unsigned because the multiplication is meant to wrap. The same seed gives the
  // same sky on each run.
  uint32_t state = static_cast<uint32_t>(seed);
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    // Dropping the low eight bits removes the least random part of the generator and leaves 24
    // bits, so the cast cannot turn negative and x stays within 0 to 799. The same holds for y,
    // which needs a height above zero.
    const int x = static_cast<int>(state >> 8) % 800;
    state = state * 1103515245u + 12345u;
    const int y = top + static_cast<int>(state >> 8) % height;
    sky.Disc(x, y, i % 5 == 0 ? 2 : 1, 0xF8F4D8);
  }
}

// Rolling hills along the bottom.
void Hills(Canvas& scene, uint32_t near, uint32_t far) {
  for (int x = 0; x < 800; ++x) {
    // The far crest stays within 290 to 370 and the near one within 370 to 430, so the near hills,
    // painted second, never hide the far crest.
    const int h1 = 330 + static_cast<int>(40 * std::sin(x / 90.0));
    const int h2 = 400 + static_cast<int>(30 * std::sin(x / 60.0 + 1.5));
    scene.Fill(x, h1, 1, 600 - h1, far);
    scene.Fill(x, h2, 1, 600 - h2, near);
  }
}

Canvas Title() {
  Canvas screen = ScreenPicture(kTitleBand, "VX3 デモ", 0x10183A, 0x4A3070);
  // A star of radius 2 in the first allowed row reaches up to kBandHeight + 2, just clear of the
  // line under the band.
  Stars(screen, 120, 7, kBandHeight + 4, 500);  // none on the band
  screen.Disc(180, 300, 90, 0xF0E6B0);
  screen.Disc(215, 280, 80, Mix(0x10183A, 0x4A3070, 128));  // a crescent
  screen.Text(80, 470, 48, "星降る丘のデモ", 0xFFFFFF);
  screen.Text(84, 530, 18, "このゲームは vx3 の動作確認のためのデモです", 0xC8C8E0);
  return screen;
}

Canvas Extras(std::string_view title) {
  Canvas screen = ScreenPicture(kExtrasBand, title, 0x2A1026, 0x100810);
  screen.Frame(20, 140, 760, 440, 2, 0x603058);
  return screen;
}

Canvas Score() {
  Canvas screen = ScreenPicture(kScoreBand, "スコア", 0x201A0C, 0x0C0A06);
  const char* people[] = {"タルヴェシュ", "メナロ", "ヴェリスト", "トヴィク"};
  // The names stand at 440, 480, 520 and 560, four pixels below the matching kPercentY rows of the
  // score banks; move both together.
  for (int i = 0; i < 4; ++i) screen.Text(60, 440 + i * 40, 20, people[i], 0xF0E0C0);
  return screen;
}

Canvas Day() {
  Canvas scene(800, 600);
  scene.VerticalGradient(0, 0, 800, 600, kDaySky.top, kDaySky.bottom);
  scene.Disc(620, 120, 50, 0xFFF2A0);
  Hills(scene, 0x3C8A3C, 0x6AAE5A);
  return scene;
}

Canvas Night() {
  Canvas scene(800, 600);
  scene.VerticalGradient(0, 0, 800, 600, kNightSky.top, kNightSky.bottom);
  Stars(scene, 150, 3, 0, 380);
  scene.Disc(160, 110, 36, 0xF4F0D0);
  Hills(scene, 0x10201A, 0x1A3028);
  return scene;
}

// The event picture: dusk over the hills, and a variant with a lantern.
Canvas Dusk(bool lantern) {
  Canvas scene(800, 600);
  scene.VerticalGradient(0, 0, 800, 600, kDuskSky.top, kDuskSky.bottom);
  scene.Disc(400, 380, 70, 0xFFC070);
  Hills(scene, 0x302030, 0x503040);
  // The two variants differ in nothing but the lantern. Its disc comes after the post and covers
  // the post's top.
  if (lantern) {
    scene.Fill(560, 420, 6, 90, 0x202020);
    scene.Disc(563, 410, 16, 0xFFE080);
  }
  return scene;
}

Canvas Stars() {
  Canvas scene(800, 600);
  scene.VerticalGradient(0, 0, 800, 600, kMemorySky.top, kMemorySky.bottom);
  Stars(scene, 400, 11, 0, 600);
  return scene;
}

// The rule of the wipe: the new picture comes in from the top left corner in a wave.
Canvas Rule() {
  Canvas rule(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; x += 4) {
      // 1400 is width plus height, so the value climbs from the top left to the bottom right, and
      // the sine bends the front. At x 400, y 200: 0.4286 - 0.0163 = 0.4123, which gives 105.
      const double d = (x + y) / 1400.0 + 0.03 * std::sin(y / 20.0);
      // The clamp keeps the value in one byte, so the shift below cannot spill past bits 16 to 23.
      const int v = std::clamp(static_cast<int>(d * 255), 0, 255);
      rule.Fill(x, y, 4, 1, static_cast<uint32_t>(v) << 16);
    }
  return rule;
}

}  // namespace

void AddPictures(DemoArchive& pictures) {
  pictures.Add("SYS", "タイトル", Compressed(Title()));
  pictures.Add("SYS", "コンフィグ", Compressed(ConfigScreen()));
  pictures.Add("SYS", "CGMODE", Compressed(Extras("CG モード")));
  pictures.Add("SYS", "BGM", Compressed(Extras("音楽")));
  pictures.Add("SYS", "ムービー", Compressed(Extras("ムービー")));
  for (const std::string& name : EventCharacters())
    pictures.Add("SYS", "イベント・" + name, Compressed(Extras("イベント・" + name)));
  pictures.Add("SYS", "スコア", Compressed(Score()));
  pictures.Add("BG", "day", Compressed(Day()));
  pictures.Add("BG", "night", Compressed(Night()));
  // The rule alone is stored as a grey bitmap instead of going through Compressed.
  pictures.Add("BG", "rule", testkit::WriteBmp(Rule().GreyPicture()));
  // The hill branch of the scenario shows ev01a, the river branch ev01b.
  pictures.Add("EV", "ev01a", Compressed(Dusk(false)));
  pictures.Add("EV", "ev01b", Compressed(Dusk(true)));
  pictures.Add("EV", "ev02", Compressed(Stars()));
}

}  // namespace demo
