// TScnPlay: the scenario player. One object holds everything of a running scenario (the
// compiled script and its position, the variables, text windows, pictures, buttons, sound
// state and the state block a save carries) and is driven by the host once a frame. It
// reaches the host only through its hook slots.
//
// The class is declared here whole and defined by concern: core/ (life, surfaces,
// settings), script/ (loading, the interpreter and its dispatch table, jumps and calls,
// variables and their name tables), audio/ (music, effects, voices), marks/ (seen and read
// marks), step/ (the frame step, input and presentation), and one file per later concern.
// Sections below follow that split. core/ includes no other folder of the player.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/engine/owned.h"
#include "graphics/image/dibunit.h"
#include "platform/file_io.h"
#include "platform/unset_bytes.h"
#include "scenario/core/scn_hook.h"
#include "scenario/core/scn_record.h"
#include "scenario/core/scn_state.h"

class TArcLoad;
class TDIBBox;
class TDIBUnit;
class TMenuMan;
class TMBF;
class TBal;
class SOANM;
class TSoundLibrary;
struct tagTXTLAYOUT;
struct tagSBUTTON;  // a button (buttons work)
struct LINKWORDS;   // a clickable word of the message text (typing work)
namespace scn_save {
struct TSaveImage;  // a checked save image (save/save_image.h)
}

// The play state: what Step runs at each pass.
enum TScnPlayState : int32_t {
  psIdle = 0,
  psRunScript = 1,
  psTyping = 2,
  psTransition = 3,
  psLayerScroll = 4,
  psCountdown = 6,
  psAnimationWait = 7,
  psChoiceWait = 10,
  psClickWait = 11,
  psPageWait = 12,
  psTimerWait = 13,
  psStripeScroll = 14,
  psHostWait = 15,
  psFrameAnimation = 16,
  psScreenEffect = 17,
  psCornerCursorWait = 18,
  psEnded = 99,
};

// A call frame: the entry to return to and the position after the call, from that entry's
// start.
struct tagCALLDATA {
  std::string file;
  uint32_t returnPc = 0;
};

// What the dispatcher does after a record.
enum class TScnFlow {
  Continue,  // the next record, in the same pass
  EndFrame,  // RunScript answers false: this frame's script work is over
  RunAgain,  // RunScript answers true: Step runs another pass at once
};

class TScnPlay {
 public:
  // =========================================================================================
  // Fields, in their groups.
  // =========================================================================================

  // --- 1. input and display bytes ---
  bool paused = false;
  bool running = false;
  bool windowHidden = false;  // the reader hid the message window
  bool windowShown = false;
  bool skipThisFrame = false;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  uint32_t clickShift = 0;  // shift state as the platform gives it
  uint8_t clickButton = 0;  // 0 left, 1 right, 2 middle
  bool clickPending = false;
  bool hoverPending = false;
  bool quickClick = false;       // a press released before a Step took it, still to be taken
  bool clickRepeat = false;      // the pending click is a line arrow's repeat, not a press
  bool ignoreNextClick = false;  // set by a load
  bool backlogMode = false;      // the History screen is open
  bool noWindowMode = false;     // the current layout has no window image
  bool windowImageShown = false;
  bool redrawAfterTransition = false;

  // --- 2. the current voice: the payload of the last voice record (tagVOICEREC) ---
  static constexpr std::size_t kVoiceBytes = 1024;
  std::array<uint8_t, kVoiceBytes> currentVoice{};

  // --- 3. script-menu options and redraw notice ---
  bool disableUnseenItems = false;
  bool disableUnreadItems = false;
  std::vector<std::string> lastLines;  // captions of the text buttons on screen
  bool redrawNotify = false;

  // --- 4. hook slots, in slot order; all empty at construction ---
  TScnHook<void(TScnPlay*)> OnPresent;
  TScnHook<void(TScnPlay*)> OnBeforePresent;
  TScnHook<void(TScnPlay*)> OnWaitStart;
  TScnHook<void(TScnPlay*)> OnWaitEnd;
  TScnHook<void(int16_t)> OnScriptNotify;
  TScnHook<void(TScnPlay*)> OnBacklogClosed;
  TScnHook<void(TScnPlay*)> OnMainWindowChanged;
  TScnHook<void(TScnPlay*)> OnRedrawOverlay;
  TScnHook<void(TScnPlay*)> OnWindowDrawn;
  TScnHook<void(int)> OnScriptEnd;
  TScnHook<void(int)> OnCallReturn;  // one-shot
  TScnHook<int(const std::string&)> OnHostCommand;
  TScnHook<int(const std::string&)> OnHostWait;
  TScnHook<void(const std::string&)> OnLinkClick;
  TScnHook<uint8_t*(int32_t)> OnGetFlag;
  TScnHook<void(int32_t)> OnFlagSet;
  TScnHook<void(int32_t)> OnRegisterSet;
  TScnHook<int(const std::string&)> OnScenarioLoaded;
  TScnHook<int(const std::string&)> OnLabelJump;
  TScnHook<int(tagSBUTTON*)> OnButtonHover;
  TScnHook<int(tagSBUTTON*)> OnButtonClick;
  TScnHook<void(int)> OnHostOption;
  TScnHook<void(bool)> OnWindowShown;
  TScnHook<void(bool)> OnWindowMenuShow;
  TScnHook<void(int32_t)> OnMenuValue;
  TScnHook<void(int)> OnReadSkipCancel;

  // --- 5. the state block, saved whole ---
  tagSCNSTATE scnState{};

  // --- 6. focus and the frame-animation player ---
  tagSBUTTON* focusedButton = nullptr;     // the button a left click activates
  tagSBUTTON* drawnFocusButton = nullptr;  // the button drawn with its focused look
  static constexpr std::size_t kTx0HeaderBytes = 5228;
  std::string tx0Name;
  int32_t tx0Frame = 0;
  uint8_t tx0Loop = 0;
  std::array<uint8_t, kTx0HeaderBytes> tx0Header{};
  platform::FileHandle tx0Handle = platform::kNoFile;
  int64_t tx0Start = 0;  // where the entry starts in its file
  std::vector<uint8_t> tx0Packed;
  std::vector<uint8_t> tx0Pixels;
  int32_t tx0Width = 0;
  int32_t tx0Height = 0;
  int32_t tx0Stride = 0;
  uint32_t tx0LastTime = 0;

  // --- 7. timing and settings ---
  int32_t countdown = 0;
  TScnPlayState playState = psIdle;
  TScnPlayState savedState = psIdle;  // the state to return to after a scroll
  int32_t textSpeed = 3;
  int32_t autoTextSpeed = 1;
  int32_t autoWait = 0;
  int32_t spareWait = 0;
  int32_t currentSpeed = 1;  // the speed typing uses; 0 = the whole page at once
  int32_t typedChars = 0;
  bool autoMode = false;
  int32_t transitionMode = 0;  // 0 normal, 1 faster, 2 none
  bool readOnlySkip = false;
  uint8_t readSkipStyle = 0;  // the host sets 1 at start-up
  bool stepDraws = false;
  int32_t textColour = 15;
  std::string voicePack;
  std::string voicePack2;  // nothing sets it

  // --- 8. cursors and menus ---
  TBal* cursorSet = nullptr;   // the "CURSOR" part set (listed in the engine)
  TMBF* namePlates = nullptr;  // the "NAMES" image bank (listed in the engine)
  Owned<TMenuMan> backlogScroller;
  std::unique_ptr<SOANM> clickCursor;
  std::unique_ptr<SOANM> pageCursor;
  int32_t clickCursorAnim = -1;  // the animation each cursor was made from, -1 none
  int32_t pageCursorAnim = -1;
  bool clickCursorShown = false;
  bool pageCursorShown = false;
  Owned<TMenuMan> scriptMenu;
  Owned<TMenuMan> scriptMenu2;
  tagWINDOWREC* currentWindow = nullptr;  // a record of scnState.windows, or none
  std::array<int32_t, 4> scrollStep{};
  TScnRecord textRecord;  // the text record being typed

  // --- 9. lists ---
  std::vector<tagCALLDATA> callStack;  // the last element is the top
  std::string speakerName;
  tagTXTLAYOUT* currentLayout = nullptr;
  std::vector<Owned<tagSBUTTON>> buttonList;
  std::vector<std::unique_ptr<SOANM>> animations;

  // --- 10. script ---
  static constexpr int32_t kInitialScriptCapacity = 0x40000;
  std::optional<std::vector<uint8_t>> flagTable;      // "FlgTbl", none until loaded
  std::optional<std::vector<uint8_t>> registerTable;  // "RegTbl"
  // The entry, then 0xFF 0x00; nothing past them is read, so the block is not zeroed.
  platform::UnsetBytes scriptBuffer;
  int32_t scriptCapacity = kInitialScriptCapacity;
  uint32_t scriptStart = 0;  // offsets in scriptBuffer, never addresses
  uint32_t pc = 0;
  // The end of the loaded entry: records reaching past it are the end of the data, and the
  // closing 0xFF 0x00 after it are never read as a record's fields.
  uint32_t scriptEnd = 0;
  // Records a frame may still run: a script that loops with nothing that waits (a jump back
  // to its own label) would otherwise never give the frame back. Step fills it again.
  static constexpr uint32_t kRecordsPerFrame = 100000;
  // Reading an entry costs a file read, many records' worth: a loop through a call and its
  // return reads the entry again each time round, and would otherwise hold a frame for
  // tens of thousands of reads.
  static constexpr uint32_t kRecordsPerEntryLoad = 100;
  uint32_t recordBudget = kRecordsPerFrame;
  // A walk through the script that spends the same budget, a record walked a unit: the
  // search for a jump's label, or the skip past the branch an if does not take. One that
  // the budget cut short goes on where it stopped before the next record runs.
  enum class TScnWalk : uint8_t { None, Label, ToElse, ToEndIf };
  TScnWalk walk = TScnWalk::None;
  uint32_t walkPos = 0;   // the next record the walk reads
  std::string walkLabel;  // the label searched for
  bool skipMode = false;
  bool noTransition = false;
  bool hostOption = false;
  LINKWORDS* hoveredLink = nullptr;
  std::vector<Owned<LINKWORDS>> linkList;
  std::unique_ptr<TDIBUnit> linkHighlight;

  // --- 11. backlog: 256 lines of 64 bytes ---
  static constexpr int32_t kBacklogLines = 256;
  static constexpr int32_t kBacklogLineBytes = 64;
  std::vector<uint8_t> backlog;
  int32_t backlogHead = 0;  // lines ever added; the next goes to head mod 256
  int32_t backlogCount = 0;
  int32_t backlogFocus = -1;  // the voice button under the pointer on the History page

  // --- 12. archives, opened by the host and owned from then on ---
  std::unique_ptr<TArcLoad> scenarioArchive;
  std::unique_ptr<TArcLoad> graphicsArchive;
  std::unique_ptr<TArcLoad> cgArchive;
  // Voice files named by path stay inside this folder (the install folder).
  std::filesystem::path installFolder = ".";

  // --- 13. work surfaces (listed in the engine) ---
  TDIBUnit* bgSurface = nullptr;    // "Bg": the clean picture without windows
  TDIBUnit* msgSurface = nullptr;   // "Msg": the last captured screen
  TDIBUnit* winUnit = nullptr;      // "WinUnit": the screen under the window image
  TDIBUnit* workSurface = nullptr;  // "Work": the picture being composed
  TDIBUnit* fadeSurface = nullptr;  // "Fade": scratch
  std::array<TDIBUnit*, tagSCNSTATE::kPictureLayers> layerUnits{};
  TDIBUnit* effUnit = nullptr;  // the "EFF" overlay

  // --- 14. status ---
  bool dirty = false;  // the back buffer changed
  // The back buffer's dirty rectangle as the last presentation left it (the host empties
  // it when it shows it). Whatever draws into the buffer grows it again, so a rectangle
  // that differs says the picture changed even where the drawing did not set dirty.
  TDirtyRect presentedRect;
  bool textRead = false;
  int32_t bgmTrack = 0;
  int32_t menuValue = 0;
  bool callsEnabled = true;
  bool returnsEnabled = true;
  int32_t thumbWidth = 160;
  int32_t thumbHeight = 120;
  int32_t thumbBytes = 57600;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t choiceColour = 15;
  int32_t choiceFocusColour = 6;
  uint32_t timerStart = 0;
  uint32_t timerEnd = 0;
  std::string currentFile;
  std::string chapterTitle;
  std::vector<uint8_t> saveImage;  // the last built or read save image

  // --- 15. variables and marks ---
  tagSCNSYSDATA sysData{};

  // --- 16. image banks loaded by the script ---
  std::vector<std::string> mbfNames;

  // The engine the player draws with and the sound library it plays through (not owned).
  TDIBBox& box;
  TSoundLibrary* sound;

  // =========================================================================================
  // Life, surfaces, settings (core/)
  // =========================================================================================

  // The player draws with box; sound null plays nothing until the host binds the library.
  explicit TScnPlay(TDIBBox& engine, TSoundLibrary* sound_library = nullptr);
  ~TScnPlay();
  TScnPlay(const TScnPlay&) = delete;
  TScnPlay& operator=(const TScnPlay&) = delete;

  void InitScreen();
  void CreateSurfaces();

  void SetTextSpeed(int value);
  void SetAutoTextSpeed(int value);
  void SetAutoWait(int value);
  void SetSpareWait(int value);
  void SetTransitionMode(int value);
  void SetAutoMode(bool on);
  void SetSkipReadOnly(bool on);
  void SetPaused(bool on);

  void ClearBacklog();

  // =========================================================================================
  // The interpreter (script/)
  // =========================================================================================

  void ResetForNewGame();
  void StartScenario(const std::string& file);
  void ResetAndStart(const std::string& file);
  // Runs records from pc; true when Step must run another pass at once. Once the frame's
  // record budget is spent it answers false with pc on the next record, as if the frame ended.
  bool RunScript();
  void ExecJump(const TScnRecord& record);
  void Jump(std::string_view target);
  void ReturnFromCall();
  void ClearCallStack();
  void Stop();
  void ExecWait(const TScnRecord& record);
  int ExecHostCommand(const TScnRecord& record);
  void ExecFlag(const TScnRecord& record);
  void ExecRegister(const TScnRecord& record);
  void ClearVariables();
  void LoadNameTables();
  int16_t* FindRegister(std::string_view name);
  int16_t GetRegister(std::string_view name);
  uint8_t* FindFlag(std::string_view name);
  uint8_t PeekOp() const;
  int NextWindowLayoutId() const;

  // The reader over the loaded entry.
  TScnRecordReader Script() const;

  // =========================================================================================
  // Sound (audio/)
  // =========================================================================================

  void BindSound(TSoundLibrary* sound_library);  // null: silence
  void StopBgm();
  void PlayBgm(int16_t track);
  void FadeInBgm(int16_t track, int16_t step);
  void FadeOutBgm();
  void StopAllSe();
  void PlaySe(const std::string& name, int32_t volume, int32_t loops);
  void PlayVoice(const TScnRecord& record);
  bool ReplayVoice();
  void SetVoicePack(const std::string& path);
  void StopVoice();
  bool IsVoicePlaying();
  bool IsCharacterVoiceOff(int32_t id) const;
  // A voice is current while bytes 16-19 of currentVoice are not all zero.
  bool HasCurrentVoice() const;
  void ForgetVoice();

  // =========================================================================================
  // Seen and read marks (marks/)
  // =========================================================================================

  void MarkCGSeen(std::string_view name, int index);
  bool IsCGSeen(std::string_view name);
  void MarkScenarioRead(std::string_view name, int index);
  bool IsScenarioRead(std::string_view name);
  int FindScenarioIndex(std::string_view name);
  void DisableUnseenCGItems();
  void DisableUnreadItems();

  // =========================================================================================
  // Frame step and input (step/)
  // =========================================================================================

  void SetSkip(bool on);
  void NotifySkipChanged();
  // Runs one frame; draw false for the extra steps while skipping.
  bool Step(bool draw);
  // Hands the frame to the host's presentation hooks.
  void Present();
  // Presents when dirty is set or anything drew into the back buffer since the last
  // presentation.
  void PresentChanges();
  void MouseDown(int button, uint32_t shift, int x, int y);
  void MouseUp(int button, uint32_t shift, int x, int y);
  // The release passed to the History screen's scroller while it is open.
  void ReleaseScroller(int button, uint32_t shift, int x, int y);
  // Forgets the stored press, taken or not, and a line arrow's repeat.
  void DropClick();
  void MouseMove(uint32_t shift, int x, int y);
  void KeyDown(int key, uint32_t shift);
  void KeyUp(int key, uint32_t shift);
  void StartSkip();
  void StopSkip();
  void Advance();
  void ContinueAfterWait();
  void FinishTyping();
  void ProcessHover();
  void ProcessClick();
  // Events of script menu 1, passed on to the host as "MenuFocus", "MenuUnFocus" and
  // "MenuClose".
  void ForwardMenuFocus(TMenuMan* sender, int item);
  void ForwardMenuUnFocus(TMenuMan* sender, int item);
  void ForwardMenuClose(TMenuMan* sender);
  // Code 0 "click", 1 "focus"; others play nothing.
  void PlayMenuSound(int code);
  // PlayMenuSound in the form of a menu's sound event.
  void MenuSoundEvent(TMenuMan* sender, int code);

  // =========================================================================================
  // System sub-commands and conditionals (syscmd/)
  // =========================================================================================

  // Op '.'; true: the script runs on in the same pass.
  bool ExecSystemCommand(const TScnRecord& record);
  void SkipToElse();
  void SkipToEndIf();
  // Query: true when a label lies ahead before any unread text. Otherwise, in the typing
  // and text waits, jumps to the skip label ahead with the music and pictures met on the
  // way; true when it jumped.
  bool FastForward(bool query);
  // A picture met while fast-forwarding.
  struct GPIC {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t slot = 0;
  };
  static void FreeGpicList(std::vector<GPIC>& list);

  int32_t storedValue39 = 8;  // kept by sub-command 39 (1..64, else 8); nothing reads it

  // =========================================================================================
  // Button focus, link highlight, buttons and choices (buttons/)
  // =========================================================================================

  void HitTest(int x, int y);
  void FocusButton(tagSBUTTON* button);
  void UnfocusButton();
  void DrawButtonNormal(tagSBUTTON* button);
  void FocusNextButton();
  void FocusPrevButton();
  void HighlightLink();
  void UnhighlightLink();
  void ClickButton();
  void ClearButtons();
  void FreeButtons();
  // One step of each animation button, with the picture objects' animations.
  void StepButtonAnimations();
  void ResetButtons();
  void RemoveButton(std::string_view caption);
  void ScriptMenuClick(TMenuMan* sender, int item);
  void ScriptMenu2Click(TMenuMan* sender, int item);
  // Reads a picture button's bank and draws its image (0 focused, 1 normal) at the button's
  // place; false, keeping no bank, when the archive lacks it or the image is empty.
  bool ShowBankButton(tagSBUTTON& b, int image_index);
  // The records '$', '?' and 'B'.
  void ExecButton(const TScnRecord& record);
  void ExecSelect(const TScnRecord& record);
  void ExecBalButton(const TScnRecord& record);
  // Writes the records of the live '$' and '?' buttons, in list order, into the state
  // block (at most its 64) and sets buttonCount to their number; the rest are zeroed. A
  // save calls it before it copies the block, so that saved and live buttons agree.
  void StoreButtonRecords();

  // Where text buttons are placed: x, y, and the step after each button.
  std::array<int16_t, 4> buttonArea{};
  // The animation button clicked last; while set, animation buttons take no hover.
  tagSBUTTON* pressedButton = nullptr;

  // =========================================================================================
  // Text windows (text/)
  // =========================================================================================

  // Appends a zeroed record for layout (null: layout 0); null when the array is full.
  tagWINDOWREC* NewWindowRecord(tagTXTLAYOUT* layout);
  // The current window record, taking record curWindow or a new one when there is none.
  tagWINDOWREC* TakeWindowRecord();
  // The record appended to the window's page, to be laid out again by a redraw or a load.
  static void KeepInPage(tagWINDOWREC& window, const TScnRecord& record);
  // Op 'L': "-name" closes, an empty name selects layout 0, any other name that layout.
  void SelectWindow(std::string_view name);
  void OpenWindow(tagTXTLAYOUT* layout);
  void CloseWindow(tagTXTLAYOUT* layout);
  void CloseSubWindow();
  // The first text of a page: the window is drawn (or redrawn) and the page emptied.
  void ShowWindowForText(tagWINDOWREC* record);
  void OpenMessageWindow();
  void RedrawWindowImage();
  void ToggleMessageWindow();
  void RedrawMessageWindow();
  void RenderWindowText();
  // Op '%': the speaker's name plate (or "【name】") and face.
  void ExecSpeaker(const TScnRecord& record);
  void LoadFace(tagTXTLAYOUT* layout, std::string_view name);
  void ShowSpeakerName(std::string_view name);
  // The current layout's text drawn again over the animation parts just drawn.
  void RedrawTextSurface();
  std::string GetWindowLayoutName() const;
  void LoadCursors();
  // The layout of a window record, null when the record names none of the engine's layouts.
  tagTXTLAYOUT* LayoutOf(const tagWINDOWREC* record) const;
  // The "NAMES" bank while the engine still lists it, else null.
  TMBF* NamePlateBank();
  // Typing and waits.
  void TypeText();
  void DrawWindowOverlay();
  // Draws the rest of the layout's attached text at once (a page redrawn or restored).
  void LayoutTextRecord(tagTXTLAYOUT* layout, tagWINDOWREC* record);
  // Draws text at once at the layout's pen (speaker lines, re-rendered pages).
  void LayoutTextInstant(tagTXTLAYOUT* layout, const char* text);
  // A record of a loaded page: kept in the window record and laid out again.
  void RestoreTextRecord(tagWINDOWREC* record, const TScnRecord& text_record);
  void ClickWait();
  void PageWait();
  void CornerCursorWait();
  void ClearLinks();
  // Where the click cursor goes after the typed text, in screen pixels.
  void GetCursorPosition(tagTXTLAYOUT* layout, int& x, int& y) const;
  // Erases a drawn cursor and marks it hidden; nothing without the cursor.
  void HideClickCursor();
  void HidePageCursor();
  bool ClickCursorHidden() const;
  bool PageCursorHidden() const;
  // Backlog and the History screen.
  void AddBacklogLine(const char* text);
  void AddBacklogSpeaker(std::string_view name);
  // Line n from the oldest kept (n past the newest gives the newest); null when empty.
  const uint8_t* GetBacklogLine(int n) const;
  void ToggleBacklog();
  void OpenBacklog();
  void CloseBacklog();
  void DrawBacklogPage();
  bool HitTestVoiceButtons(int x, int y);
  void WheelDown();
  void WheelUp();
  void BacklogScrollerClick(TMenuMan* sender, int item);
  void LoadBacklogScroller(std::string_view name);
  void CaptureScreen();

  // Helpers of the text windows.
  // Removes record index of the array; the records after it move down one place. The
  // current record, when it is another one, stays current.
  void RemoveWindowRecord(int index);
  // Every window record in use loses its shown bit, and its face name too when forget_faces:
  // the next page shows its window again.
  void UnmarkWindowsShown(bool forget_faces);
  // The layout's backing surface "Win", made the size of its window rectangle.
  TDIBUnit* SizeWinSurface(tagTXTLAYOUT* layout);
  // A picture over "Bg" onto the screen (composited when it has coverage).
  void CompositeOverBg(TDIBUnit* picture, int x, int y);
  // The screen restored from "Bg" inside the picture's shape placed at (x, y).
  void RestoreFromBg(TDIBUnit* mask, int x, int y);
  // Frees the layout's face image, first erasing it from the screen when erase is set.
  void ReleaseFace(tagTXTLAYOUT* layout, bool erase);
  // Lays out every text record kept in the record's page again, at once.
  void LayoutKeptRecords(tagTXTLAYOUT* layout, tagWINDOWREC* record);
  // The record's name plate (or its "【name】" line) and its face, drawn on the screen now.
  void DrawPlateAndFace(tagTXTLAYOUT* layout, tagWINDOWREC* record);
  // The markup "[" d1 d2 ruby "]" word at pos (just after the '['), as the typing and the
  // instant layout read it: false when the digits are not valid (pos unmoved). Otherwise
  // the ruby, then a link word of d1 double-byte characters, each counted in drawn; ended
  // is set when the text ended inside the word.
  bool DrawLinkWord(tagTXTLAYOUT* layout, std::string_view text, std::size_t& pos, int& drawn,
                    bool& ended);
  // The markup "<" d1 d2 ruby ">" at pos (just after the '<'): false when the digits are not
  // valid (pos unmoved); else the ruby is drawn over the pen.
  bool DrawRubyMarkup(tagTXTLAYOUT* layout, std::string_view text, std::size_t& pos);

  // The link word being made ("[L" ... "]" in a relayout), its text, and the open state.
  static constexpr std::size_t kLinkWordBytes = 127;
  Owned<LINKWORDS> linkBuilding;
  std::string linkWord;        // at most kLinkWordBytes
  uint8_t linkCollecting = 0;  // 'L' while a "[L" link is open
  int32_t rubyCount = 0;       // cells of the last ruby text
  // The texts a relayout attached to its layout; they outlive the relayout.
  TScnRecord relayoutRecord;
  std::string relayoutText;
  // The name plates shown, held so that a bank that reads lazily keeps them.
  std::map<const tagTXTLAYOUT*, std::shared_ptr<TDIBUnit>> namePlateHeld;

  // A voice button of the History page: from a speaker line with a voice to the end of its
  // message.
  struct TVoiceButton {
    int32_t index = 0;
    int32_t state = 0;  // 0 open, 1 drawn, 2 drawn under the pointer
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    std::array<uint8_t, 20> voice{};  // the voice record kept with the speaker line
  };
  static constexpr int32_t kVoiceButtons = 32;
  std::array<TVoiceButton, kVoiceButtons> voiceButtons{};
  int32_t voiceButtonCount = 0;
  tagTXTLAYOUT* historyLayout = nullptr;                      // looked up at each opening
  std::array<char, kBacklogLineBytes + 1> backlogDrawLine{};  // the line being drawn

  // =========================================================================================
  // Picture layers (pictures/)
  // =========================================================================================

  // The stripe reveal: a picture of a script image bank, shown 16-pixel columns at a time.
  // The reveal shares its position with the strip wipes of the transitions.
  std::shared_ptr<TDIBUnit> stripeUnit;  // kept alive while the reveal may run
  uint8_t stripeDirection = 0;           // 'H' runs
  int32_t wipePos = 0;
  SOANM* awaitedAnim = nullptr;  // an instance of animations, or none

  // Op 'G': slot, x, y and a CG name; an empty name frees the slot.
  void ExecCG(const TScnRecord& record);
  // Loads a CG into slot 0-7 or 10 (the "EFF" overlay); null when it is missing.
  TDIBUnit* LoadLayerCG(std::string_view name, int x, int slot, int y);
  void FreeLayerCG(int slot);
  void FreeScriptMbfs();
  void FreeLayers();
  void ClearScreen();
  void ShowCG(std::string_view name);
  void SwapLayers();
  void StepLayerScroll();
  void StepStripeScroll();
  void ResumeSavedState();
  // A menu or image bank of the graphics archive, owned by the caller (a menu is freed with
  // TMenuMan::Destroy); null when missing.
  // A menu or an image bank of the graphics archive; none when the archive lacks it.
  Owned<TMenuMan> LoadMenu(std::string_view name);
  std::unique_ptr<TMBF> LoadMbf(std::string_view name);
  // Picture objects and their animations. Names are set.item; remove takes the object away.
  void ExecObject(const TScnRecord& record);
  void ExecObjectGroup(std::string_view name, bool remove);
  void ExecObjectAnim(std::string_view name, uint8_t mode, bool remove);
  void ExecObjectImage(std::string_view name, uint8_t mode, bool remove);
  void StepAnimations();
  void AnimationWait();
  void FreeAnimations();
  // Frame animations; mode 'L' loops.
  void StartTx0(std::string_view name, uint8_t mode);
  void StepTx0();
  void StopTx0();
  // The decoded frame into a 24-bit unit through the palette; index 255 is transparent.
  void ExpandTx0Frame(TDIBUnit* unit);
  // The picture decoder's results: W x H, 0 for another version, -1 without the magic, and
  // a negative value for a damaged stream.
  static int DecodeTx0Frame(std::span<const uint8_t> stream, std::span<uint8_t> output);

  // =========================================================================================
  // Screen transitions and effects (transitions/)
  // =========================================================================================

  // The transition of the last '~' (the screen effects of '*' share these fields).
  int32_t effectNumber = 0;
  int32_t fadeFrom = 0;
  int32_t fadeTo = 0;
  int32_t fadeStep = 0;  // may be negative
  int32_t fadeLevel = 0;
  int32_t fadeMode = 0;   // bit 0: the cross-fade level advances; the blend's mode (1 dithered)
  int32_t fxCounter = 0;  // strength, block size or alpha of some effects
  int32_t fxCounterStep = 0;
  int32_t fxStepCount = 0;
  std::array<int32_t, 256> fxTable{};  // a sine wave, or random row shifts in the first 64
  int32_t topLayer = -1;               // the slot the zooms scale, -1 none
  // Reused by the zooms and the quake so that their frames allocate nothing.
  std::vector<int32_t> zoomColumns;
  std::vector<uint8_t> zoomRow;
  std::vector<int32_t> zoomRuns;

  // Op '~': composes the layers into "Work" and shows it, at once or by a transition.
  void ExecUpdate(const TScnRecord& record);
  void BeginTransition();
  void StepTransition();
  void EndTransition();
  // Op '*': a short effect on "Bg", stepped in its own play state.
  void ExecScreenEffect(const TScnRecord& record);
  void StepScreenEffect();
  // '.25': "Work" as it is brought to the screen with the last effect's routine.
  void WholeScreenTransition();
  // Takes the shown bit and face of every window record in use; the window is not shown.
  void HideWindowRecords();

  // =========================================================================================
  // The save image (save/)
  // =========================================================================================

  // Finishes the page being typed, builds the image and writes it to path through a
  // temporary file of the same folder renamed over it. False when it could not be written;
  // the file at path is then as it was. summary (NUL-terminated) replaces the built one.
  bool SaveToFile(const std::filesystem::path& path, const char* summary = nullptr);
  // Builds the image of the play state into saveImage; the play state stays as it was.
  void BuildSaveImage(const char* summary);
  // Reads the whole file and checks it; only a file that passes is applied, after the
  // player has been reset. False, with the running game untouched, for a file that cannot
  // be read, fails a check, or names a scenario entry the archive lacks.
  bool LoadFromFile(const std::filesystem::path& path);
  // The checks of LoadFromFile alone: true when the file would load. Touches nothing, so a
  // caller can refuse a file before it stops the running game.
  bool CanLoadFile(const std::filesystem::path& path);
  // Takes the windows, layers, objects and buttons off the player's books; draws nothing.
  void ClearDisplay();

 private:
  // The steps of a load after the file passed its checks.
  bool SaveEntriesExist(const scn_save::TSaveImage& image);
  void ResetForLoad();
  void ApplySaveImage(const scn_save::TSaveImage& image);
  void RestoreLayers();
  void RestoreScriptMenu(const scn_save::TSaveImage& image);
  void RestoreWindows();
  void RestoreCurrentWindow();
  void RestoreObjects();
  void RestoreButtons(const tagSCNSTATE& state);
  // A button made again from its record; false when what it needs is missing.
  bool RebuildButton(tagSBUTTON& button, const tagBUTTONREC& record);

 private:
  using OpHandler = TScnFlow (TScnPlay::*)(const TScnRecord&);
  static const std::array<OpHandler, 256>& DispatchTable();

  // Loads a scenario entry into the script buffer; false when the archive lacks it.
  bool LoadEntry(const std::string& file, bool mark_read);
  // Searches from the entry's start for the first label record named label. Found, pc
  // moves after it and OnLabelJump fires; not found, pc stays. Either happens now or, when
  // the frame's budget runs out first, in a later frame.
  void SearchLabel(std::string_view label);
  // Walks on while the frame's budget lasts. Continue when the walk ended (pc then where
  // it leads), EndFrame when the budget ran out first, RunAgain when a skip met the end of
  // the data and stopped the script.
  TScnFlow ContinueWalk();
  // Ends a walk in progress whatever it costs, so that a save holds where it leads.
  void FinishWalk();

  // One handler per op (script/scnplay_dispatch.cpp and the files of each concern).
  TScnFlow OpNothing(const TScnRecord& record);
  TScnFlow OpNotify(const TScnRecord& record);
  TScnFlow OpTextId(const TScnRecord& record);
  TScnFlow OpText(const TScnRecord& record);
  TScnFlow OpEndMessage(const TScnRecord& record);
  TScnFlow OpJump(const TScnRecord& record);
  TScnFlow OpVoice(const TScnRecord& record);
  TScnFlow OpChapter(const TScnRecord& record);
  TScnFlow OpHostCommand(const TScnRecord& record);
  TScnFlow OpEnd(const TScnRecord& record);
  TScnFlow OpWait(const TScnRecord& record);
  TScnFlow OpFlag(const TScnRecord& record);
  TScnFlow OpBgm(const TScnRecord& record);
  TScnFlow OpRegister(const TScnRecord& record);
  TScnFlow OpSe(const TScnRecord& record);
  TScnFlow OpCG(const TScnRecord& record);
  TScnFlow OpObject(const TScnRecord& record);
  TScnFlow OpSystem(const TScnRecord& record);
  TScnFlow OpUpdate(const TScnRecord& record);
  TScnFlow OpScreenEffect(const TScnRecord& record);
  TScnFlow OpLayout(const TScnRecord& record);
  TScnFlow OpSpeaker(const TScnRecord& record);
  TScnFlow OpButton(const TScnRecord& record);
  TScnFlow OpSelect(const TScnRecord& record);
  TScnFlow OpBalButton(const TScnRecord& record);

  // The play states (step/): one handler per state; true asks Step for another pass.
  using StateHandler = bool (*)(TScnPlay&);
  static constexpr int32_t kStateCount = 100;
  static const std::array<StateHandler, kStateCount>& StateTable();
  bool RunStateHandler();
  void IdleStep();
  void CountdownStep();
  void TimerWaitStep();
  void EndedStep();
  // Takes down the cursor of a click or page wait; the text goes on to the next line or
  // the next page.
  void LeaveClickWait();
  void LeavePageWait();
  // Back to the script after a wait, at the reader's speed.
  void ResumeScript();
  // A left click on the hovered link word.
  void ClickLink();
  // A click on the History screen that the scroller did not take: the voice of the hovered
  // voice button plays again.
  void ReplayBacklogVoice();

  // The stored press, by where it lands (step/pointer.cpp).
  //
  // A press while the host or a frame animation holds the player: taken, and a right press
  // ends the hold.
  bool ClickTakenByHeldState(bool right);
  // A press on the History screen: right closes it, else the scroller or a voice replay.
  void ClickInBacklog(int button, uint32_t shift, int x, int y, bool released);
  // A right press that ends read skipping or skipping; true when it did.
  bool RightClickStopsSkipping();
  // A press on the running page: the script menus, then a button, a link, the hidden window
  // or the next text.
  void ClickOnPage(int button, uint32_t shift, int x, int y);

  // The system sub-commands (syscmd/).
  // The condition of '.1' and '.2'; none when its kind, operator or index is unknown.
  std::optional<bool> EvalCondition(const TScnRecord& record);
  // Moves pc past the next end-if (and, with at_else, the next else), now or, when the
  // frame's budget runs out first, in a later frame; false when the data ended first, which
  // stops the script.
  bool ScanPast(bool at_else);
  void LoadScriptBank(std::string_view file);
  void FreeScriptBank(std::string_view file);
  void OpenScriptMenu(std::string_view name);
  void CloseScriptMenu();
  void OpenScriptMenu2(std::string_view name);
  void SwitchMenuItemsOff(std::string_view name);
  void HideAllWindows();

  // The buttons (buttons/).
  // The button's resources released: its images, its animation and its bank.
  void ReleaseButton(tagSBUTTON& button);
  // Takes the button out of the list and frees it; every pointer to it is forgotten.
  void DropButton(tagSBUTTON* button);
  // A button picture placed over bg onto the screen (composited when it has coverage).
  void CompositeOver(TDIBUnit* bg, TDIBUnit* picture, int x, int y);
  // Image index of a kind 4 button's bank at its placed position, the screen restored
  // first through its shape.
  void DrawBankImage(tagSBUTTON& button, int index);
  // Restarts an animation button's instance with animation index from frame 0.
  void RestartButtonAnim(tagSBUTTON& button, int index);
  // The record at buttonCount zeroed and taken; null when all 64 are in use.
  tagBUTTONREC* TakeButtonRecord();
  // Adds a text button made from layout and its focused partner; false when it has no
  // window image to show.
  bool MakeTextButton(tagSBUTTON& button, tagTXTLAYOUT* layout, tagTXTLAYOUT* focused_layout);
  // The '$' records that change the button list instead of adding a button (clear, the
  // button area, removal by caption); false for a record that makes a button.
  bool ExecButtonListChange(const TScnRecord& record);
  // A picture button of a '$' record loaded and shown by its kind; false when what it needs
  // is missing.
  bool ShowPictureButton(tagSBUTTON& button);
  // An animation button's set, loaded from the graphics archive when the engine lacks it,
  // and its animation started.
  bool StartAnimationButton(tagSBUTTON& button);
  // A part-set button: group 0 of its set drawn at its place.
  bool ShowSetImageButton(tagSBUTTON& button);
  // A '$' text button placed in the button area and listed; rec (may be null) follows its
  // place.
  void AddTextButton(Owned<tagSBUTTON> button, tagBUTTONREC* rec);

  // Typing (text/).
  // True when this step types, once the speed's rest steps have passed.
  bool TypingTurnCome();
  // Types up to limit characters of text from pos, stopping at the end or a wait mark.
  void TypeCharacters(tagWINDOWREC* window, tagTXTLAYOUT* layout, std::string_view text,
                      std::size_t& pos, int limit);
  // A '/' mark met while typing; true when it ends the step.
  bool TypeWaitMark(tagWINDOWREC* window, tagTXTLAYOUT* layout, unsigned char mark);
  // The pen column kept for the next step, the drawing closed and the screen marked changed.
  void EndTextDraw(tagTXTLAYOUT* layout, std::size_t pos);

  TScnRecord record_;  // the work copy of the record being run
};

// The one player of the program: created on first use with the engine of GetDIBBox, and
// destroyed by the main window. Tests construct their own players instead.
extern TScnPlay* gScnPlay;
TScnPlay& GetScnPlay();
void DestroyScnPlay();
