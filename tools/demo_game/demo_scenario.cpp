// The demo's scenario: typed pages with a voice and an effect, three pages of talk, a
// cross-fade and a rule wipe, an automatic save, a choice on the choice panels whose
// branches meet again, and a remembered scene that the extras screen can replay.
#include <string>

#include "platform/text_encoding.h"
#include "tests/support/name_table_writer.h"
#include "tests/support/scenario_assembler.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

using testkit::ScnAssembler;

// Register numbers of the scenario's name table.
constexpr int16_t kWindowColour = 1;
constexpr int16_t kDaysEscape = 11;
constexpr int16_t kVirelPoints = 13;
constexpr int16_t kVostanePoints = 14;
constexpr int16_t kRecollectionFlag = 3;

constexpr uint8_t kChoiceWait = 5;
constexpr int16_t kCrossFade = 26;
constexpr int16_t kSlowCrossFade = 25;
constexpr int16_t kRuleWipe = 60;
constexpr int16_t kRuleSlot = 10;

std::string S(std::string_view utf8) {
  return platform::Utf8ToSjis(utf8);
}

// The remembered scene: called from the game (which marks it read) and replayed whole from
// the extras screen.
std::string Memory() {
  ScnAssembler a;
  a.Bgm('P', 3)
      .CG(0, 0, 0, "EV\\ev02")
      .Update(kSlowCrossFade)
      .Layout(S("イベント"))
      .Speaker(S("ルカ"))
      .Text(S("――あの夜、二人で見上げた星空を、/c"))
      .Text(S("今でもはっきりと覚えている。"))
      .EndMessage()
      .End();
  return a.Code();
}

std::string NewGame(const std::string& voice_record) {
  ScnAssembler a;
  a.Chapter(S("第一話 星降る丘"))
      .Register('=', kDaysEscape, 'V', 2)
      .Register('=', kVirelPoints, 'V', 35)
      .Register('=', kVostanePoints, 'V', 25)
      .Bgm('P', 1)
      .CG(0, 0, 0, "BG\\day")
      .Update(kCrossFade)
      .Layout(S("イベント"))
      // Page 1: a voice, two lines with a click wait between them.
      .Speaker(S("ルカ"))
      .Voice(voice_record)
      .Text(S("こんにちは。ここは星降る丘のふもと。/c"))
      .Text(S("選択肢やセーブを試してみてね。"))
      .EndMessage()
      // Page 2: a sound effect.
      .Speaker("")
      .Se(100, 1, "chime")
      .Text(S("遠くで鐘の音が聞こえてきた。"))
      .Text(S("日が暮れるまで、もう少し歩こう。"))
      .EndMessage()
      // Three pages of talk on the way up: more than a page of the History screen by the
      // choice, so that it scrolls back.
      .Speaker(S("ミオ"))
      .Text(S("ねえ、ルカ。丘の上には何があるの？"))
      .Text(S("星がよく見えるって聞いたけど。"))
      .Text(S("今夜は晴れるといいね。"))
      .EndMessage()
      .Speaker(S("ルカ"))
      .Text(S("頂上には古い見晴らし台があるんだ。"))
      .Text(S("子どものころ、よく二人で登ったよね。"))
      .Text(S("この先の分かれ道を覚えてる？"))
      .EndMessage()
      .Speaker(S("ミオ"))
      .Text(S("覚えてるよ。右へ行けば川のほとり。"))
      .Text(S("左へ行けば丘の上。"))
      .Text(S("どちらも、きっときれいだね。"))
      .EndMessage()
      .Speaker("")
      // Night falls through the rule wipe; the game saves itself.
      .CG(kRuleSlot, 0, 0, "BG\\rule")
      .CG(0, 0, 0, "BG\\night")
      .Bgm('P', 2)
      .Update(kRuleWipe)
      .HostCommand("AutoSave")
      // Page 3 and the choice.
      .Text(S("夜になった。どちらへ行こうか。"))
      .ButtonArea(static_cast<int16_t>(ChoicePanel(0).x), static_cast<int16_t>(ChoicePanel(0).y), 0,
                  static_cast<int16_t>(ChoicePanel(1).y - ChoicePanel(0).y))
      .Button(0, 0, S("丘の上へ"), "hill", S("選択パネル"))
      .Button(0, 0, S("川のほとりへ"), "river", S("選択パネル"))
      .System(kChoiceWait)
      .Label("hill")
      .CG(0, 0, 0, "EV\\ev01a")
      .Update(kCrossFade)
      .Layout(S("イベント"))
      .Text(S("丘の上から、沈む夕日が見えた。"))
      .EndMessage()
      .Jump("join")
      .Label("river")
      .CG(0, 0, 0, "EV\\ev01b")
      .Update(kCrossFade)
      .Layout(S("イベント"))
      .Text(S("川のほとりで、灯りがひとつ揺れていた。"))
      .EndMessage()
      .Label("join")
      .Call("@__" + std::string(kRecollection))
      .Bgm('P', 1)
      .CG(0, 0, 0, "BG\\day")
      .Update(kCrossFade)
      .Layout(S("イベント"))
      .Speaker("")
      .Text(S("今の場面は、おまけの「イベント」から/c"))
      .Text(S("いつでも見返せます。"))
      .EndMessage()
      .Text(S("デモはここまで。ありがとう！"))
      .EndMessage()
      .End();
  return a.Code();
}

}  // namespace

void AddScenarios(DemoArchive& scenarios, const std::string& voice_record) {
  scenarios.Add("", "NewGame", NewGame(voice_record));
  scenarios.Add("", "__" + std::string(kRecollection), Memory());
  scenarios.Add("", std::string(kRecollection), Memory());
  scenarios.Add(
      "", "FlgTbl",
      testkit::NameTableWriter::Flags().Add(S("SYS.回想モード"), kRecollectionFlag).Build());
  scenarios.Add("", "RegTbl",
                testkit::NameTableWriter::Registers()
                    .Add("SYS.WINCOLOR", kWindowColour)
                    .Add("$.DaysPrison", 10)
                    .Add("$.DaysEscape", kDaysEscape)
                    .Add("$.DaysCity", 12)
                    .Add("$.VirelPoint", kVirelPoints)
                    .Add("$.VostanePoint", kVostanePoints)
                    .Build());
}

}  // namespace demo
