// The History screen: a page of the backlog over the darkened picture, with a scroller menu,
// the wheel, and outlined voice buttons that play a speaker's voice again.
#include <algorithm>
#include <cstring>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/backlog_scroller.h"

namespace {

using backlog_scroller::kClose;
using backlog_scroller::kNextLine;
using backlog_scroller::kPreviousLine;
using backlog_scroller::kSlider;

constexpr int kHistoryTop = 8;
constexpr int kHistoryExtraWidth = 50;
constexpr int kTextIndent = 25;
// Used twice: the outline starts this far right of the text's left edge, and it ends this far
// above the row reached at the end of the message.
constexpr int kButtonInset = 8;
constexpr int kButtonRight = 668;
constexpr int kButtonCorner = 32;
constexpr int kPenSolid = 0;
constexpr int kPenWidth = 2;
constexpr uint32_t kButtonColour = 0xFF0000;  // blue, in the 0x00BBGGRR form
constexpr uint32_t kHoverColour = 0xFFFF00;   // cyan
constexpr int kSpeakerColour = 9;
constexpr int kBacklogColour = 7;
constexpr std::size_t kVoiceRecordBytes = 20;

TRect ButtonRect(const TScnPlay::TVoiceButton& b) {
  return {b.left, b.top, b.right, b.bottom};
}

}  // namespace

// With nothing in the backlog this takes the closing path even when the screen is not open, so it
// also ends a pause.
void TScnPlay::ToggleBacklog() {
  if (backlogMode || backlogCount == 0) {
    CloseBacklog();
    return;
  }
  // OpenBacklog copies the screen into msgSurface, so a paused game must first get its message
  // picture back on the screen. Otherwise CloseBacklog would later restore whatever the pause was
  // showing.
  if (paused) {
    box.Blit(nullptr, msgSurface, 0, 0);
    windowShown = true;
    OnWindowShown.Fire(true);
  }
  OpenBacklog();
}

// The order matters: typing is finished and both cursors are erased before the screen is captured,
// so the picture that CloseBacklog puts back has the whole text and no cursor in it.
void TScnPlay::OpenBacklog() {
  if (backlogCount == 0) return;
  historyLayout = box.FindLayout("History");
  if (!historyLayout) return;  // start-up always makes it
  SetPaused(true);
  FinishTyping();
  HideClickCursor();
  HidePageCursor();
  voiceButtonCount = 0;
  tagTXTLAYOUT* h = historyLayout;
  box.UpdateLayoutRect(h);
  h->Bounds.Top = kHistoryTop;
  // The widening is relative, so it has to follow the update of the rectangle; applied again to an
  // already widened one, it would add another 50 at each opening.
  h->Bounds.Right += kHistoryExtraWidth;
  // Two captures: msgSurface keeps the screen as it was, for closing, and workSurface keeps the
  // darkened picture, which becomes the scroller's backdrop. Swapping the steps would lose the
  // message picture.
  box.CopyUnit(msgSurface, nullptr);
  box.BlitDark(nullptr, bgSurface, 0, 0);
  box.CopyUnit(workSurface, nullptr);
  windowShown = false;
  OnWindowShown.Fire(false);
  backlogMode = true;
  if (TMenuMan* scroller = backlogScroller.get()) {
    scroller->SetSliderMin(kSlider, 0);
    scroller->SetSliderMax(kSlider, backlogCount - h->Lines);
    scroller->SetSliderValue(kSlider, scroller->GetSliderMax(kSlider));
    scroller->OnClick = TMenuValueEvent::Bind<&TScnPlay::BacklogScrollerClick>(this);
    scroller->SetBackdrop(workSurface);
    scroller->SetVisible(true);
    scroller->OnSound = TMenuValueEvent::Bind<&TScnPlay::MenuSoundEvent>(this);
    scroller->Draw();
  }
  DrawBacklogPage();
  Present();
}

// Builds the page and its voice buttons from nothing at each call, so a button index or
// backlogFocus holds only until the next redraw. The slider must be set before the call, because
// the first line is read from it.
void TScnPlay::DrawBacklogPage() {
  voiceButtonCount = 0;
  backlogFocus = -1;
  tagTXTLAYOUT* h = historyLayout;
  if (!h) return;
  const TRect& b = h->Bounds;
  // Darkened background over the whole area wipes the text and outlines of the previous page.
  box.BlitDarkRect(nullptr, bgSurface, TRect{b.Left, b.Top, b.Right - 1, b.Bottom - 1});
  box.SetHollowBrush();
  box.SetPen(kPenSolid, kPenWidth, kButtonColour);
  if (backlogCount == 0) return;
  const int count = std::clamp(backlogCount, 0, kBacklogLines);
  const int first =
      backlogScroller ? backlogScroller->GetSliderValue(kSlider) : std::max(0, count - h->Lines);
  h->Line = 0;
  h->Column = 0;
  TVoiceButton* open = nullptr;
  // With fewer lines than rows the start may be negative: 5 lines and 12 rows give -7, so last is
  // min(5, 5) = 5 and the loop begins at 0, showing all five.
  const int last = std::min(count, first + h->Lines);
  for (int n = std::max(first, 0); n < last; ++n) {
    const uint8_t* line = GetBacklogLine(n);
    // Lines come from save files too: the copy always ends in a NUL.
    std::memcpy(backlogDrawLine.data(), line, kBacklogLineBytes);
    backlogDrawLine[kBacklogLineBytes] = '\0';
    const char* t = backlogDrawLine.data();
    if (t[0] == '/') {
      box.NewLine(h);
      // The height of a button is known only at the end of its message. A button whose "/" lies
      // below the page keeps state 0: it is neither outlined nor open to a hit. A "/" whose
      // speaker has scrolled off the top finds no open button and only breaks the line.
      if (open) {
        open->bottom = h->PenY - h->Descent - kButtonInset;
        box.DrawRoundRect(ButtonRect(*open), kButtonCorner, kButtonCorner);
        open->state = 1;
        open = nullptr;
      }
      continue;
    }
    box.BeginText(h, h->Line, t);
    if (t[0] == '%') {
      h->TextColor = kSpeakerColour;
      // Skips the '%', which marks the line and is not part of the name.
      h->Text = t + 1;
      open = nullptr;
      const std::size_t end = strnlen(t, kBacklogLineBytes);
      // The '#' is at end + 1 and the record fills end + 2 to end + 21, so end may be at most 42
      // in a line of 64 bytes. That is just what AddBacklogSpeaker's longest name gives: 1 + 2 +
      // 37 + 2. The test also keeps a damaged line from being read past its end.
      if (end + 1 + kVoiceRecordBytes < kBacklogLineBytes && t[end + 1] == '#' &&
          voiceButtonCount < kVoiceButtons) {
        TVoiceButton& button = voiceButtons[static_cast<std::size_t>(voiceButtonCount)];
        button = TVoiceButton{};
        button.index = voiceButtonCount++;
        std::memcpy(button.voice.data(), t + end + 2, kVoiceRecordBytes);
        button.left = h->X + kButtonInset;
        button.right = kButtonRight;
        button.top = h->PenY - h->Descent + 2;
        open = &button;
      }
    } else {
      h->TextColor = kBacklogColour;
      h->PenX += kTextIndent;
    }
    box.DrawLayoutText(nullptr, h);
    box.NewLine(h);
  }
  h->Text = nullptr;  // the line buffer is reused
  box.TextColour = 15;
  // The buttons are new, so the one under a resting pointer must be found now, without waiting for
  // the mouse to move.
  HitTestVoiceButtons(mouseX, mouseY);
  dirty = true;
  Present();
}

// Sets backlogFocus to the button under the point, or -1, and returns whether an outline was
// drawn. The right and bottom edges are outside the button. State 0 buttons are passed over
// because their bottom was never set.
bool TScnPlay::HitTestVoiceButtons(int x, int y) {
  backlogFocus = -1;
  box.SetHollowBrush();
  bool redrawn = false;
  for (int i = 0; i < std::min(voiceButtonCount, kVoiceButtons); ++i) {
    TVoiceButton& b = voiceButtons[static_cast<std::size_t>(i)];
    if (b.state > 0 && b.left <= x && x < b.right && b.top <= y && y < b.bottom) {
      b.state = 2;
      box.SetPen(kPenSolid, kPenWidth, kHoverColour);
      box.DrawRoundRect(ButtonRect(b), kButtonCorner, kButtonCorner);
      backlogFocus = b.index;
      redrawn = true;
    } else if (b.state == 2) {
      box.SetPen(kPenSolid, kPenWidth, kButtonColour);
      box.DrawRoundRect(ButtonRect(b), kButtonCorner, kButtonCorner);
      redrawn = true;
    }
  }
  return redrawn;
}

// backlogFocus serves directly as an index into voiceButtons, since DrawBacklogPage numbers the
// buttons by their slot. The record replaces currentVoice, which is cleared first so that no bytes
// of the former voice remain.
void TScnPlay::ReplayBacklogVoice() {
  if (backlogFocus < 0 || backlogFocus >= std::min(voiceButtonCount, kVoiceButtons)) return;
  currentVoice.fill(0);
  const auto& voice = voiceButtons[static_cast<std::size_t>(backlogFocus)].voice;
  std::copy(voice.begin(), voice.end(), currentVoice.begin());
  ReplayVoice();
}

void TScnPlay::WheelDown() {
  if (!running) return;
  if (backlogMode) {
    if (backlogScroller)
      backlogScroller->SetSliderValue(kSlider, backlogScroller->GetSliderValue(kSlider) + 1);
    DrawBacklogPage();
    if (backlogScroller) backlogScroller->Draw();
    dirty = true;
    return;
  }
  // Outside the History screen the wheel moves the message on, but not while the game is paused or
  // the window is hidden.
  if (!paused && !windowHidden) Advance();
}

void TScnPlay::WheelUp() {
  if (!backlogMode || !backlogScroller) return;
  const int value = backlogScroller->GetSliderValue(kSlider);
  if (value <= 0) return;
  backlogScroller->SetSliderValue(kSlider, value - 1);
  DrawBacklogPage();
  backlogScroller->Draw();
  dirty = true;
}

void TScnPlay::BacklogScrollerClick(TMenuMan* /*sender*/, int item) {
  TMenuMan* scroller = backlogScroller.get();
  if (!scroller) return;
  switch (item) {
    case kNextLine:
    case kPreviousLine:
      scroller->SetSliderValue(kSlider,
                               scroller->GetSliderValue(kSlider) + (item == kNextLine ? 1 : -1));
      DrawBacklogPage();
      break;
    case kClose:
      CloseBacklog();
      break;
    default:
      break;
  }
}

// backlogMode is cleared before the pause ends and the events fire, so their handlers already see
// the screen as closed. The picture restored is the one OpenBacklog or CaptureScreen last put in
// msgSurface.
void TScnPlay::CloseBacklog() {
  if (backlogScroller) backlogScroller->SetVisible(false);
  ForgetVoice();
  box.Blit(nullptr, msgSurface, 0, 0);
  backlogMode = false;
  SetPaused(false);
  OnBacklogClosed.Fire(this);
  windowShown = true;
  OnWindowShown.Fire(true);
  NotifySkipChanged();
  DropClick();
  hoverPending = true;
  ProcessHover();
  dirty = true;
}

void TScnPlay::LoadBacklogScroller(std::string_view name) {
  // Dropping the old scroller first means that a missing entry leaves none at all; the History
  // screen then still opens, on its newest page.
  backlogScroller.reset();
  if (!graphicsArchive || graphicsArchive->IndexOf(name) < 0) return;
  backlogScroller = TMenuMan::Make();
  backlogScroller->Load(graphicsArchive->Path, graphicsArchive->Handle);
  graphicsArchive->Detach();
  backlogScroller->OnClick = TMenuValueEvent::Bind<&TScnPlay::BacklogScrollerClick>(this);
}

void TScnPlay::CaptureScreen() {
  // While the window is hidden the screen lacks it, so msgSurface keeps the last picture that had
  // it.
  if (!windowHidden) box.CopyUnit(msgSurface, nullptr);
}
