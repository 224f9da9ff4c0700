// The menu banks of the shell's screens. Item numbers are the order of the layers, and the
// screens dispatch on them or on the item names, so both follow the program's tables.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/support/mbf_writer.h"
#include "tests/support/menu_bank.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

using testkit::MenuLayer;

constexpr uint32_t kFace = 0xDCE4F0;
constexpr uint32_t kCaption = 0x182030;
constexpr uint32_t kPanelFace = 0x1E2A44;
constexpr uint32_t kPanelCaption = 0xF0F0F0;

std::string Number(const char* format, int n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// A panel picture with a title line, used as a menu's base picture.
testkit::BmpPicture Panel(Rect rect, std::string_view title) {
  Canvas panel(rect.w, rect.h, kPanelFace);
  panel.Frame(0, 0, rect.w, rect.h, 3, kNormalBorder);
  panel.CentredText(0, 14, rect.w, 22, title, kPanelCaption);
  return panel.Picture(rect.x, rect.y);
}

std::string WindowMenu() {
  static const char* captions[kWinMenuItems] = {"早送", "状態", "色",   "履歴", "声", "AUTO",
                                                "SKIP", "MENU", "得点", "QS",   "QL"};
  std::vector<MenuLayer> layers;
  for (int i = 0; i < kWinMenuItems; ++i)
    // The window menu is blended over the player's picture, which takes pictures with
    // coverage only.
    AddButton(layers, Number("win%02d", i), captions[i], WinMenuItem(i), 32);
  return Bank(layers);
}

std::string SystemMenu() {
  static const char* captions[] = {"ゲーム終了", "タイトルへ", "セーブ",
                                   "ロード",     "設定",       "閉じる"};
  std::vector<MenuLayer> layers;
  for (int i = 0; i < 6; ++i) AddButton(layers, Number("sys%02d", i), captions[i], SysMenuItem(i));
  return Bank(layers, Panel(SysMenuPanel(), "メニュー"));
}

std::string Dialog(std::string_view question) {
  std::vector<MenuLayer> layers;
  AddButton(layers, "yes", "はい", DialogItem(0));
  AddButton(layers, "no", "いいえ", DialogItem(1));
  return Bank(layers, Panel(DialogPanel(), question));
}

std::string TitleMenu() {
  static const char* captions[] = {"終了",   "スコア", "おまけ",    "設定",
                                   "つづき", "ロード", "はじめから"};
  std::vector<MenuLayer> layers;
  for (int i = 0; i < 7; ++i) AddButton(layers, Number("title%d", i), captions[i], TitleItem(i));
  return Bank(layers);
}

std::string ConfigMenu() {
  std::vector<MenuLayer> layers;
  auto row = [&](int y, std::initializer_list<std::pair<const char*, const char*>> items,
                 int width = 100) {
    int x = kConfigRowX;
    for (const auto& [name, caption] : items) {
      AddButton(layers, name, caption, {x, y, width, 30});
      x += width + 10;
    }
  };
  auto numbered = [&](int y, const char* format) {
    for (int n = 1; n <= 10; ++n)
      AddButton(layers, Number(format, n), Number("%d", n),
                {kConfigRowX + (n - 1) * 44, y, 40, 28});
  };
  row(64, {{"skip_01", "既読のみ"}, {"skip_02", "すべて"}});
  row(ConfigSpeed(1).y,
      {{"speed_01", "遅い"}, {"speed_02", "普通"}, {"speed_03", "速い"}, {"speed_04", "瞬間"}});
  numbered(136, "wait_%02d");
  row(172, {{"sound_on", "音楽ON"}, {"sound_off", "音楽OFF"}});
  numbered(206, "sound_%02d");
  row(240, {{"effect1_on", "効果音ON"}, {"effect1_off", "効果音OFF"}});
  numbered(274, "effect1_%02d");
  row(308, {{"effect2_on", "音声ON"}, {"effect2_off", "音声OFF"}});
  numbered(342, "effect2_%02d");
  // The font sample of the layout "設定" is written at (92, 380) by the program itself.
  AddButton(layers, "font_up", "▲", ConfigFontUp());
  AddButton(layers, "font_dw", "▼", ConfigFontDown());
  row(450, {{"effect3_02", "普通"}, {"effect3_01", "速い"}});
  row(490, {{"CUR_N", "標準"}, {"CUR_S", "ゲーム"}});
  row(530, {{"screen_01", "ウィンドウ"}, {"screen_02", "全画面"}});
  AddButton(layers, "select_01", "閉じる", {440, 490, 100, 30});
  AddButton(layers, "select_02", "セーブ", {440, 530, 100, 30});
  AddButton(layers, "select_03", "ロード", {550, 530, 100, 30});
  AddButton(layers, "Title", "タイトルへ", {560, 450, 110, 30});
  AddButton(layers, "Back", "戻る", ConfigBack());
  // The screen's picture is the base: every draw of the menu puts it back under the font
  // sample before the program writes the face's name again.
  return Bank(layers, ConfigScreen().Picture());
}

std::string SaveLoadMenu() {
  std::vector<MenuLayer> layers;
  for (int page = 0; page < 10; ++page) {
    const std::string name = Number("P%02d", page + 1);
    AddButton(layers, name, name, SavePageItem(page));
  }
  AddButton(layers, "EXEC", "実行", SaveExecItem());
  AddButton(layers, "BACK", "戻る", SaveBackItem());
  AddButton(layers, "SAVE", "セーブ", {20, 12, 110, 36});
  AddButton(layers, "LOAD", "ロード", {140, 12, 110, 36});
  // The mode's label, drawn over the menu.
  for (const auto& [name, caption] : {std::pair{"P_SAVE", "セーブする場所を選んでください"},
                                      std::pair{"P_LOAD", "ロードするデータを選んでください"}}) {
    Canvas label(420, 36, kPanelFace);
    label.Text(8, 7, 22, caption, kPanelCaption);
    layers.push_back({name, label.Picture(270, 12)});
  }
  return Bank(layers);
}

// The four slot buttons of a page; the panel writes the save's date, title, summary and
// thumbnail into the pictures.
std::string SavePage(int page) {
  std::vector<MenuLayer> layers;
  for (int position = 0; position < 4; ++position) {
    const Rect r = SaveSlot(position);
    const std::string name = Number("slot%d", position + 1);
    const std::string number = Number("No.%02d", page * 4 + position + 1);
    for (const auto& [prefix, border] :
         {std::pair{"N_", kNormalBorder}, std::pair{"F_", kFocusBorder},
          std::pair{"S_", kOnBorder}}) {
      Canvas slot(r.w, r.h, kFace);
      slot.Frame(0, 0, r.w, r.h, 3, border);
      slot.Fill(75, 13, 160, 120, 0xB8C0D0);  // where the thumbnail goes
      slot.Text(12, 12, 16, number, kCaption);
      layers.push_back({prefix + name, slot.Picture(r.x, r.y)});
    }
  }
  return Bank(layers);
}

std::string ExtrasMenu() {
  static const char* captions[] = {"タイトルへ", "音楽", "CG", "イベント", "ムービー"};
  std::vector<MenuLayer> layers;
  for (int i = 0; i < 5; ++i)
    AddButton(layers, kExtrasItems[static_cast<std::size_t>(i)], captions[i], ExtrasItem(i));
  return Bank(layers);
}

std::string CgTabs() {
  std::vector<MenuLayer> layers;
  // Part 0 covers the gallery items that have nothing seen.
  Canvas cover(ExtrasContent(0).w, ExtrasContent(0).h, kGalleryCover);
  cover.CentredText(0, 52, cover.Width(), 20, "？？？", 0x808090);
  layers.push_back({"P_cover", cover.Picture()});
  for (int page = 1; page <= 6; ++page)
    AddButton(layers, Number("Page%02d", page), Number("%d", page), ExtrasTab(page - 1));
  return Bank(layers);
}

// Gallery items are named after the pictures; a last letter 'a' stands for the variants.
// They have no disabled picture: the screen covers a locked item with the tab bank's cover,
// which a disabled picture drawn over it would hide.
std::string CgPage(int page) {
  std::vector<MenuLayer> layers;
  auto item = [&](std::string_view name, std::string_view caption, Rect rect) {
    AddButton(layers, name, caption, rect, 24, {"N_", "F_", "S_"});
  };
  if (page == 1) {
    item("ev01a", "夕暮れ", ExtrasContent(0));
    item("ev02", "星空", ExtrasContent(1));
  }
  item(Number("ev%02d", 10 + page), Number("CG %d", 10 + page), ExtrasContent(page == 1 ? 2 : 0));
  return Bank(layers);
}

}  // namespace

// The event room's characters, in the program's table order.
const std::vector<std::string>& EventCharacters() {
  static const std::vector<std::string> names = {"ペル", "トヴィク", "タルヴェシュ", "ヴェリスト",
                                                 "メナロ"};
  return names;
}

namespace {

std::string EventTabs() {
  std::vector<MenuLayer> layers;
  for (std::size_t i = 0; i < EventCharacters().size(); ++i)
    AddButton(layers, EventCharacters()[i], EventCharacters()[i],
              {16 + static_cast<int>(i) * 150, 104, 140, 30});
  return Bank(layers);
}

// A character's scenes; the first character's first scene is the demo's recollection.
std::string EventPage(std::size_t character) {
  std::vector<MenuLayer> layers;
  if (character == 0) AddButton(layers, kRecollection, "思い出", ExtrasContent(0));
  AddButton(layers, Number("Scene%d", static_cast<int>(character) + 1), "未読の場面",
            ExtrasContent(character == 0 ? 1 : 0));
  return Bank(layers);
}

std::string MusicRoom() {
  std::vector<MenuLayer> layers;
  const int tracks[] = {17, 1, 2, 3};
  const char* captions[] = {"タイトル", "日常", "夜", "思い出"};
  for (int i = 0; i < 4; ++i)
    AddButton(layers, std::to_string(tracks[i]), captions[i], ExtrasContent(i));
  AddButton(layers, "Stop", "停止", ExtrasContent(4));
  return Bank(layers);
}

std::string MovieRoom() {
  std::vector<MenuLayer> layers;
  AddButton(layers, "Opening", "オープニング", ExtrasContent(0));
  return Bank(layers);
}

// The History screen's scroll bar on the right, in the item order the player dispatches on:
// the next line (the arrow at the bottom, item 0), the previous line (the arrow at the top,
// item 1), the vertical slider (item 2), whose knob pictures stand at the two ends of its
// travel, and the close item (item 3). The base picture is the bar's track: the menu puts it
// back where the knob was before it draws the knob again.
std::string BacklogScroller() {
  const Rect bar = BacklogBar();
  // With coverage: the menu blends its base picture over the darkened page.
  Canvas track(bar.w, bar.h, 0x283040, 32);
  track.Fill(bar.w / 2 - 4, 34, 8, bar.h - 68, 0x404858);
  std::vector<MenuLayer> layers;
  AddButton(layers, "dw", "▼", BacklogNextLine());
  AddButton(layers, "up", "▲", BacklogPreviousLine());
  Canvas knob(kBacklogKnobWidth, kBacklogKnobHeight, 0xA0A8C0);
  knob.Frame(0, 0, kBacklogKnobWidth, kBacklogKnobHeight, 2, kNormalBorder);
  layers.push_back({"SV_BAR", knob.Picture(kBacklogKnobX, kBacklogKnobTop)});
  layers.push_back({"NV_BAR", knob.Picture(kBacklogKnobX, kBacklogKnobBottom)});
  AddButton(layers, "close", "閉じる", BacklogClose());
  return Bank(layers, track.Picture(bar.x, bar.y));
}

}  // namespace

void AddMenus(DemoArchive& graphics) {
  graphics.Add("data", "SysMenu.mbf", SystemMenu());
  graphics.Add("data", "WinMenu.mbf", WindowMenu());
  graphics.Add("data", "終了ダイアログ.mbf", Dialog("ゲームを終了しますか？"));
  graphics.Add("data", "タイトルダイアログ.mbf", Dialog("タイトルに戻りますか？"));
  graphics.Add("data", "タイトル.mbf", TitleMenu());
  graphics.Add("data", "コンフィグ.mbf", ConfigMenu());
  graphics.Add("data", "セーブ・ロード.mbf", SaveLoadMenu());
  static const char* pages[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A"};
  for (int page = 0; page < 10; ++page)
    graphics.Add("data", std::string("ファイルP") + pages[page] + ".mbf", SavePage(page));
  graphics.Add("data", "おまけメニュー.mbf", ExtrasMenu());
  graphics.Add("data", "CG_page.mbf", CgTabs());
  for (int page = 1; page <= 6; ++page)
    graphics.Add("data", Number("CG_p%d.mbf", page), CgPage(page));
  graphics.Add("data", "イベント・ページ.mbf", EventTabs());
  for (std::size_t i = 0; i < EventCharacters().size(); ++i)
    graphics.Add("data", "イベント・" + EventCharacters()[i] + ".mbf", EventPage(i));
  graphics.Add("data", "BGM.mbf", MusicRoom());
  graphics.Add("data", "ムービー.mbf", MovieRoom());
  graphics.Add("data", "VscrBar.mbf", BacklogScroller());
}

std::string Bank(std::vector<testkit::MenuLayer> layers,
                 const std::optional<testkit::BmpPicture>& base) {
  // Pictures as "BC" records: the compressed rows keep the archive small.
  testkit::MbfBank bank;
  if (base) bank.base = testkit::WriteBc(*base);
  for (const testkit::MenuLayer& layer : layers)
    bank.images.push_back(
        {platform::Utf8ToSjis(layer.name), testkit::WriteBc(layer.picture), std::nullopt});
  return testkit::WriteMbf(bank);
}

void AddButton(std::vector<testkit::MenuLayer>& layers, std::string_view name,
               std::string_view caption, Rect rect, int bits,
               std::initializer_list<std::string_view> states) {
  for (const auto& [prefix, border] :
       {std::pair{"N_", kNormalBorder}, std::pair{"F_", kFocusBorder}, std::pair{"S_", kOnBorder},
        std::pair{"D_", kDisabledBorder}}) {
    if (std::find(states.begin(), states.end(), prefix) == states.end()) continue;
    layers.push_back(
        {prefix + std::string(name),
         ButtonPicture(rect.w, rect.h, caption, border, bits).Picture(rect.x, rect.y)});
  }
}

Canvas ButtonPicture(int w, int h, std::string_view caption, uint32_t border, int bits) {
  const bool disabled = border == kDisabledBorder;
  Canvas button(w, h, disabled ? 0x9098A0 : kFace, bits);
  button.VerticalGradient(3, 3, w - 6, h - 6, disabled ? 0xA0A4A8 : 0xF4F6FA,
                          disabled ? 0x80868C : 0xC4CEE0);
  button.Frame(0, 0, w, h, 3, border);
  const int size = std::min(20, h - 10);
  button.CentredText(0, (h - size) / 2, w, size, caption, disabled ? 0x505458 : kCaption);
  return button;
}

}  // namespace demo
