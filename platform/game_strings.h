// The system's own Japanese texts, as the Shift-JIS bytes the game compares and shows.
// Every such literal lives here, written once in UTF-8 and converted once.
#pragma once

#include <string>

namespace platform::texts {

// Converts a UTF-8 literal of this file to Shift-JIS once and keeps it.
const std::string& Sjis(const char* utf8);

// One text a line, as a table: the formatter would spread each over three.
// clang-format off

inline const std::string& FileNotFound() {
  return Sjis("ファイルが見つかりません:");
}
inline const std::string& FileCannotOpen() {
  return Sjis("ファイルが開けません:");
}
inline const std::string& Skip() {
  return Sjis("スキップ");
}
inline const std::string& MissingCg() {
  return Sjis("存在しないＣＧ:");
}

// Face names of the fonts the game asks for.
inline const std::string& FaceGothic() { return Sjis("ＭＳ ゴシック"); }
inline const std::string& FacePGothic() { return Sjis("ＭＳ Ｐゴシック"); }
inline const std::string& FaceMincho() { return Sjis("ＭＳ 明朝"); }
inline const std::string& FacePMincho() { return Sjis("ＭＳ Ｐ明朝"); }

// Text layouts made at start-up (looked up by name), and their frame images.
inline const std::string& LayoutEvent() { return Sjis("イベント"); }
inline const std::string& LayoutEventBlue() { return Sjis("イベント青"); }
inline const std::string& LayoutEventGreen() { return Sjis("イベント緑"); }
inline const std::string& LayoutEventName() { return Sjis("イベント名前"); }
inline const std::string& LayoutEventBlueName() { return Sjis("イベント青名前"); }
inline const std::string& LayoutEventGreenName() { return Sjis("イベント緑名前"); }
inline const std::string& LayoutChoice() { return Sjis("選択パネル"); }
inline const std::string& LayoutChoiceFocused() { return Sjis("選択パネルF"); }
inline const std::string& LayoutSettings() { return Sjis("設定"); }
inline const std::string& FrameMainWinRed() { return Sjis("MainWin赤.bmp"); }
inline const std::string& FrameMainWinBlue() { return Sjis("MainWin青.bmp"); }
inline const std::string& FrameMainWinGreen() { return Sjis("MainWin緑.bmp"); }

// The scenario player's text windows: the sub-window layout, the name layouts' suffix, the
// empty name plate, the speaker brackets and the cursor animations.
inline const std::string& LayoutSub() { return Sjis("サブ"); }
inline const std::string& NameLayoutSuffix() { return Sjis("名前"); }
inline const std::string& NamePlateClear() { return Sjis("クリア"); }
inline const std::string& SpeakerOpen() { return Sjis("【"); }
inline const std::string& SpeakerClose() { return Sjis("】"); }
inline const std::string& ClickCursorAnim() { return Sjis("クリック"); }
inline const std::string& PageCursorAnim() { return Sjis("ページ"); }
inline const std::string& PageCursorName() { return Sjis("ページ送り"); }

// Start-up: the game's caption, and what it says when it cannot start.
inline const std::string& GameCaption() { return Sjis("『ザンテリオ』 Ver1.10"); }
inline const std::string& NotInstalled() {
  return Sjis("『ザンテリオ』 Ver1.10は正しくインストールされていません。\n"
              "製品ディスクからインストールしてからプレイしてください");
}
inline const std::string& DataFilesMissing() {
  return Sjis("ゲームの実行に必要なファイルが不足しています。\n"
              "『ザンテリオ』 Ver1.10のインストールをやりなおしてください。");
}
// The application's own title: the caption of its plain message boxes.
inline const std::string& ApplicationTitle() { return Sjis("ザンテリオ Ver1.10"); }
inline const std::string& DesktopTooSmall() {
  return Sjis("画面モードが800x600ドット以上でないと起動できません「画面のプロパティ」で"
              "画面モードを変更してください。");
}
inline const std::string& QuitQuestion() { return Sjis("ゲームを終了します。"); }
inline const std::string& InsertDiscForPictures() {
  return Sjis("画像データがありません。『ザンテリオ』 Ver1.10のDVD-ROMを挿入してください");
}
inline const std::string& InsertDiscForVoices() {
  return Sjis("音声データがありません。『ザンテリオ』 Ver1.10のDVD-ROMを挿入してください");
}

// Names the main window looks up in the game's data.
inline const std::string& ClickCursorSet() { return Sjis("data\\クリック.bal"); }
inline const std::string& RecollectionFlag() { return Sjis("SYS.回想モード"); }

// The system data file could not be written (at exit): the settings of this run are lost.
inline const std::string& SystemDataNotSaved() {
  return Sjis("システムデータを保存できませんでした。");
}

// clang-format on

}  // namespace platform::texts
