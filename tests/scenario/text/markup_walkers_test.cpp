// The four walkers over message text read the same markup differently on purpose: typing,
// the relayout of a kept record, the instant layout, and the engine's whole-text drawing
// (backlog, text buttons). One table of texts, what each draws and where each ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text/txtlayout.h"
#include "scenario/text/link_words.h"
#include "tests/scenario/text/text_window_fixture.h"

namespace {

using namespace texttest;

// Runs a table of marked-up texts through the four text walkers and compares the glyph codes each
// one renders, together with the play state and link count where the table gives them. The walks
// share one layout and one player, so Drawn() clears the links, begins the text afresh and empties
// the font log before each walk. It does not touch the play state, which a test must set itself
// beforehand. Two further tests check the words and boxes of the links that typing and the
// relayout leave behind.
struct MarkupCase {
  const char* what;
  std::string text;
  std::vector<uint16_t> typed;
  TScnPlayState typed_state;
  std::size_t typed_links;
  // The relayout stops at "/c" and "/p" as typing does, but ends in psRunScript instead of a wait.
  std::vector<uint16_t> record;
  TScnPlayState record_state;
  // Single bytes are never expected here: 'a' followed by kA draws only kA.
  std::vector<uint16_t> instant;
  std::size_t instant_links;
  // "/c" and "/p" vanish, while "/n", "/l" and "/r" are drawn as ordinary characters.
  std::vector<uint16_t> layout_text;
};

const std::vector<MarkupCase>& Cases() {
  const auto S = psRunScript;
  // Values follow the order of the fields. For "[30]" before three characters, typing and the
  // instant layout draw the three and make one link, the relayout also draws the '0', and
  // whole-text drawing shows "[30" without the closing bracket.
  static const std::vector<MarkupCase> cases = {
      {"plain", Sjis({kA, kI}), {kA, kI}, S, 0, {kA, kI}, S, {kA, kI}, 0, {kA, kI}},
      {"single byte", Sjis({'a', kA}), {'a', kA}, S, 0, {'a', kA}, S, {kA}, 0, {'a', kA}},
      {"/c", Sjis({kA, '/', 'c', kI}), {kA}, psClickWait, 0, {kA}, S, {kA}, 0, {kA, kI}},
      {"/p", Sjis({kA, '/', 'p', kI}), {kA}, psPageWait, 0, {kA}, S, {kA}, 0, {kA, kI}},
      {"/n", Sjis({kA, '/', 'n', kI}), {kA}, S, 0, {kA, kI}, S, {kA}, 0, {kA, '/', 'n', kI}},
      {"/l", Sjis({kA, '/', 'l', kI}), {kA, kI}, S, 0, {kA}, S, {kA}, 0, {kA, '/', 'l', kI}},
      {"/r", Sjis({kA, '/', 'r', kI}), {kA}, psPageWait, 0, {kA, kI}, S, {kA}, 0,
       {kA, '/', 'r', kI}},
      {"[L link", Sjis({'[', 'L', kA, kI, ']', kU}), {'L', kA, kI, ']', kU}, S, 0, {kA, kI, kU}, S,
       {}, 0, {kA, kI, kU}},
      {"[30] link", Sjis({'[', '3', '0', ']', kA, kI, kU}), {kA, kI, kU}, S, 1,
       {'0', kA, kI, kU}, S, {kA, kI, kU}, 1, {'[', '3', '0', kA, kI, kU}},
      {"[0 fails", Sjis({'[', '0', '5', kA, ']', kI}), {'0', '5', kA, ']', kI}, S, 0,
       {'5', kA, kI}, S, {}, 0, {'[', '0', '5', kA, kI}},
      {"ruby", Sjis({'<', '1', '2', kFu, kRi, '>', kA}), {kA}, S, 0,
       {'<', '1', '2', kFu, kRi, '>', kA}, S, {kA}, 0, {kA}},
      {"ruby d2 0", Sjis({'<', '1', '0', kFu, '>', kA}), {'1', '0', kFu, '>', kA}, S, 0,
       {'<', '1', '0', kFu, '>', kA}, S, {}, 0, {}},
      {"lead byte at the end", Sjis({kA, 0x82}), {kA}, S, 0, {kA}, S, {kA}, 0, {kA}},
      {"/ at the end", Sjis({kA, '/'}), {kA}, S, 0, {kA}, S, {kA}, 0, {kA, '/'}},
      {"link cut by the end", Sjis({'[', '2', '0', ']', kA}), {kA}, S, 1, {'0', kA}, S, {kA}, 1,
       {'[', '2', '0', kA}},
  };
  return cases;
}

class MarkupWalkersTest : public TextWindowTest {
 protected:
  // The base set-up must come first because it creates the screen and the player. The rectangle is
  // updated only after position, font and size are set, and OpenWindow supplies the current window
  // that the table test hands to the relayout.
  void SetUp() override {
    TextWindowTest::SetUp();
    layout_ = box_.NewTextLayout();
    layout_->Name = "walk";
    layout_->Font.Name = "face";
    layout_->Font.Height = -20;
    layout_->X = 40;
    layout_->Y = 40;
    layout_->Columns = 30;
    layout_->Lines = 3;
    box_.UpdateLayoutRect(layout_);
    // Without a glyph cache every drawn character is rendered, so the log shows each one.
    layout_->Cache.reset();
    P().OpenWindow(layout_);
  }

  // Draws text with one walker and answers the codes drawn.
  template <class Walk>
  std::vector<uint16_t> Drawn(const std::string& text, Walk walk) {
    // Kept in the fixture so that the pointer given to BeginText stays valid after this call; the
    // next call replaces it.
    text_ = text;
    P().ClearLinks();
    box_.BeginText(layout_, 0, text_.c_str());
    fonts_.ClearLog();
    walk();
    return RenderedCodes();
  }

  tagTXTLAYOUT* layout_ = nullptr;
  std::string text_;
};

TEST_F(MarkupWalkersTest, EachWalkerReadsTheMarkupItsOwnWay) {
  for (const MarkupCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    P().currentSpeed = 0;
    P().playState = psTyping;
    EXPECT_EQ(Drawn(c.text,
                    [&] {
                      // One call may not finish a text, so typing is repeated until the state
                      // changes. The bound of 8 turns a walk that never ends into a failure
                      // instead of a hang.
                      for (int step = 0; step < 8 && P().playState == psTyping; ++step)
                        P().TypeText();
                    }),
              c.typed);
    EXPECT_EQ(P().playState, c.typed_state);
    EXPECT_EQ(P().linkList.size(), c.typed_links);

    // Typing has moved the state on; starting from psTyping again shows that the relayout itself
    // sets psRunScript.
    P().playState = psTyping;
    EXPECT_EQ(Drawn(c.text, [&] { P().LayoutTextRecord(layout_, P().currentWindow); }), c.record);
    EXPECT_EQ(P().playState, c.record_state);

    P().playState = psTyping;
    EXPECT_EQ(Drawn(c.text, [&] { P().LayoutTextInstant(layout_, text_.c_str()); }), c.instant);
    EXPECT_EQ(P().linkList.size(), c.instant_links);
    EXPECT_EQ(P().playState, psTyping) << "the instant layout leaves the play state";

    EXPECT_EQ(Drawn(c.text, [&] { box_.DrawLayoutText(nullptr, layout_); }), c.layout_text);
  }
}

TEST_F(MarkupWalkersTest, LinkWordsKeepTheirCharactersAndBoxes) {
  // K 20, descent 5: typing and the instant layout reach below the line by the descent,
  // the relayout's "[L" links do not.
  P().currentSpeed = 0;
  P().playState = psTyping;
  // The 2 in "[20]" takes two double-byte characters, so kU stays outside. The 'a' moves the left
  // edge from 40 to 50, and the 'x' adds nothing to the box, which is two characters or 40 pixels
  // wide.
  Drawn(Sjis({'a', '[', '2', '0', ']', kA, 'x', kI, kU}), [&] { P().TypeText(); });
  ASSERT_EQ(P().linkList.size(), 1u);
  const LINKWORDS& typed = *P().linkList[0];
  EXPECT_EQ(typed.word, Sjis({kA, kI})) << "single bytes inside the word are left out";
  EXPECT_EQ(typed.left, 40 + 10);
  EXPECT_EQ(typed.top, 40);
  EXPECT_EQ(typed.right, 40 + 10 + 40);
  EXPECT_EQ(typed.bottom, 40 + 20 + 5 + 2);

  Drawn(Sjis({kA, '[', 'L', kI, kU, ']'}), [&] { P().LayoutTextRecord(layout_, nullptr); });
  ASSERT_EQ(P().linkList.size(), 1u);
  const LINKWORDS& laid = *P().linkList[0];
  EXPECT_EQ(laid.word, Sjis({kI, kU}));
  EXPECT_EQ(laid.left, 60);
  EXPECT_EQ(laid.right, 100);
  EXPECT_EQ(laid.bottom, 40 + 20 + 2);
}

TEST_F(MarkupWalkersTest, AnOpenLinkOfTheRelayoutKeepsAtMost127Bytes) {
  std::string text = "[L";
  for (int i = 0; i < 80; ++i) text += Sjis({kA});
  text += "]";
  // The word offers 80 characters or 160 bytes. 63 characters take 126 bytes and a 64th would need
  // 128, so the cut falls on a character boundary.
  Drawn(text, [&] { P().LayoutTextRecord(layout_, nullptr); });
  ASSERT_EQ(P().linkList.size(), 1u);
  EXPECT_EQ(P().linkList[0]->word.size(), 126u) << "whole characters within 127 bytes";
}

}  // namespace
