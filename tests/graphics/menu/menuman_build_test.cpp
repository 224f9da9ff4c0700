// Menus built from banks: the layer-name grammar, item and part lists, item states, slider
// travel and knob, and freeing a menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/menu/menuman.h"
#include "tests/graphics/menu/menu_test_kit.h"
#include "tests/support/mbf_writer.h"

namespace {

using menutest::Button;
using menutest::MenuTest;
using testkit::MenuLayer;

// The bank's pictures carry their layer names, so a slot can be compared by name. A dash stands
// for an empty slot.
std::string Slot(const TDIBUnit* picture) {
  return picture ? picture->Name : "-";
}

// "name flags S:.. D:.. N:.. F:.. O:.." with each slot the name of the layer it holds.
std::string Describe(const tagMENUITEM& item) {
  // Two hex digits show which layers were present: S is 01, D 02, N 04, F 08, H 10, V 20 and O 40.
  // NH1VOL with O-VOL gives 04 + 10 + 40 = 54.
  char flags[8];
  std::snprintf(flags, sizeof flags, "%02x", item.Flags);
  return item.Name + " " + flags + " S:" + Slot(item.Selected) + " D:" + Slot(item.Disabled) +
         " N:" + Slot(item.Normal) + " F:" + Slot(item.FocusImage) + " O:" + Slot(item.Overlay);
}

struct GrammarCase {
  std::vector<std::string> layers;
  std::vector<std::string> items;  // Describe() of each item in item-number order
  std::vector<std::string> parts;
};

TEST_F(MenuTest, LayerNamesMakeItemsSlidersAndParts) {
  const GrammarCase cases[] = {
      {{"N_OK", "F_OK", "S_OK", "D_OK"}, {"OK 0f S:S_OK D:D_OK N:N_OK F:F_OK O:-"}, {}},
      // Too short, unknown or lower-case first letters are no layers of the menu.
      {{"X_NO", "N", "N_", "P_", "n_low", "s_low"}, {}, {}},
      {{"SV_BAR", "NV_BAR"}, {"BAR 25 S:SV_BAR D:- N:NV_BAR F:SV_BAR O:-"}, {}},
      // One V or H makes the item a slider; the name starts after the separator either way.
      {{"NH1VOL", "O-VOL"}, {"VOL 54 S:- D:- N:NH1VOL F:- O:O-VOL"}, {}},
      {{"FV1BAR", "S-BAR"}, {"BAR 29 S:S-BAR D:- N:- F:FV1BAR O:-"}, {}},
      // Item numbers follow the first appearance of each name.
      {{"N_B", "N_A", "S_B", "D_A"},
       {"B 05 S:S_B D:- N:N_B F:S_B O:-", "A 06 S:- D:D_A N:N_A F:- O:-"},
       {}},
      {{"P_LOGO", "N_LOGO", "P_LOGO", "P_"},
       {"LOGO 04 S:- D:- N:N_LOGO F:- O:-"},
       {"LOGO", "LOGO"}},
      // The second character is a separator whatever it is; "NV_" names an item "".
      {{"NX_AB", "NV_"}, {"_AB 04 S:- D:- N:NX_AB F:- O:-", " 24 S:- D:- N:NV_ F:- O:-"}, {}},
      // The selected and focused pictures stand in for each other.
      {{"S_A", "F_B", "N_C"},
       {"A 01 S:S_A D:- N:- F:S_A O:-", "B 08 S:F_B D:- N:- F:F_B O:-",
        "C 04 S:- D:- N:N_C F:- O:-"},
       {}},
  };
  for (const GrammarCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.layers));
    std::vector<MenuLayer> layers;
    // Positions don't matter to the grammar, so every layer gets the same picture at the origin.
    for (const std::string& name : c.layers) layers.push_back({name, Button(0, 0)});
    Owned<TMenuMan> menu = Build(layers);
    std::vector<std::string> items;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
      const tagMENUITEM& item = *menu->Items[static_cast<std::size_t>(i)];
      // An item's Index has to equal its place in the list, because events and setters refer to
      // items by that number.
      EXPECT_EQ(item.Index, i);
      items.push_back(Describe(item));
    }
    EXPECT_EQ(items, c.items);
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < menu->Parts.size(); ++i) {
      EXPECT_EQ(menu->Parts[i]->Index, static_cast<int>(i));
      EXPECT_EQ(menu->GetPartImage(static_cast<int>(i)), menu->Parts[i]->Image);
      parts.push_back(menu->Parts[i]->Name);
    }
    EXPECT_EQ(parts, c.parts);
  }
}

TEST_F(MenuTest, LoadShowsTheMenuAndTakesTheBanksBasePicture) {
  Owned<TMenuMan> menu = TMenuMan::Make();
  // A menu starts hidden and disabled with no focus, and Load is what turns Visible and Enabled
  // on.
  EXPECT_FALSE(menu->Visible);
  EXPECT_FALSE(menu->Enabled);
  EXPECT_EQ(menu->Focus, -1);
  EXPECT_TRUE(menu->HoverHighlight);
  EXPECT_TRUE(menu->ClickSound);
  EXPECT_FALSE(menu->RightCancel);

  const std::string path =
      dir_.Write("m.mbf", testkit::WriteMenuBank({{"N_OK", Button(5, 6)}},
                                                 testkit::SolidPicture(40, 30, 24, 1, 2, 0x102030)))
          .string();
  const platform::FileHandle handle = platform::FileOpenRead(path);
  menu->Load(path, handle);
  // Load takes over the handle and closes it, so the caller must not close it again.
  EXPECT_FALSE(platform::FileIsOpen(handle));
  EXPECT_EQ(menu->Source, path);
  EXPECT_TRUE(menu->Visible);
  EXPECT_TRUE(menu->Enabled);
  EXPECT_FALSE(menu->Locked);
  ASSERT_NE(menu->GetBaseImage(), nullptr);
  // The base picture is borrowed from the bank, not copied, so the pointer is good only as long as
  // the menu keeps that bank.
  EXPECT_EQ(menu->GetBaseImage(), menu->Bank->Base.get());
  EXPECT_EQ(menu->GetBaseImage()->Width, 40);
  // The layer's position travels as the picture's hot spot.
  EXPECT_EQ(menu->GetItemNormalImage(0)->HotX, 5);
}

TEST_F(MenuTest, ABankAboveTheLazySizeIsStillReadWhole) {
  testkit::MbfBank bank;
  for (const char* name : {"N_A", "N_B", "N_C", "N_D", "N_E", "N_F"})
    bank.images.push_back({name, testkit::WriteBmp(Button(0, 0)), std::nullopt});
  // The bank's stated size is raised to the lazy threshold although the real file is small, which
  // tests the decision without writing a large file.
  bank.total_size = TMBF::kLazyThreshold;
  Owned<TMenuMan> menu = BuildFrom(testkit::WriteMbf(bank));
  EXPECT_FALSE(menu->Bank->Lazy);
  ASSERT_EQ(menu->GetItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(menu->GetItemNormalImage(i), nullptr);
    // Items keep plain pointers to the bank's pictures, so each one has to be loaded by the time
    // Load returns.
    EXPECT_TRUE(menu->GetItemNormalImage(i)->Loaded);
  }
}

TEST_F(MenuTest, LoadingAgainReplacesItemsPartsAndBase) {
  Owned<TMenuMan> menu =
      Build({{"N_A", Button(0, 0)}, {"P_X", Button(0, 0)}}, Button(0, 0, 20, 20));
  // Item 0 will be another item after the second Load, so an old focus number would point at the
  // wrong one.
  menu->Focus = 0;
  const std::string path =
      dir_.Write("other.mbf", testkit::WriteMenuBank({{"N_B", Button(0, 0)}})).string();
  menu->Load(path, platform::FileOpenRead(path));
  EXPECT_EQ(menu->GetItemCount(), 1);
  EXPECT_EQ(menu->GetItemName(0), "B");
  EXPECT_TRUE(menu->Parts.empty());
  // The second bank has no base picture. Keeping the first one would leave a pointer into a bank
  // that was replaced.
  EXPECT_EQ(menu->GetBaseImage(), nullptr);
  EXPECT_EQ(menu->Focus, -1);
}

TEST_F(MenuTest, AnUnreadableBankLeavesAMenuWithoutItems) {
  std::string bytes = testkit::WriteMenuBank({{"N_A", Button(0, 0)}});
  // Spoils the first byte of the bank's signature, so the file opens but is not accepted as a
  // bank.
  bytes[0] = 'X';
  Owned<TMenuMan> menu = BuildFrom(bytes);
  EXPECT_EQ(menu->GetItemCount(), 0);
  EXPECT_TRUE(menu->Parts.empty());
  EXPECT_EQ(menu->GetBaseImage(), nullptr);

  Owned<TMenuMan> missing = TMenuMan::Make();
  // A handle that was never opened is handled like an unreadable bank: the menu exists and has no
  // items.
  missing->Load("/nonexistent/menu.mbf", platform::kNoFile);
  EXPECT_EQ(missing->GetItemCount(), 0);
}

TEST_F(MenuTest, ClearingItemsForgetsWhatPointedIntoTheBank) {
  testkit::BmpPicture own = Button(0, 0);
  Owned<TMenuMan> menu = Build({{"SV_BAR", Button(0, 0)}, {"P_X", Button(0, 0)}}, own);
  // Focus and Dragged are set by hand to stand for a menu in use. Both refer to items that
  // ClearItems is about to remove.
  menu->Focus = 0;
  menu->Dragged = menu->Items[0].get();
  menu->ClearItems();
  EXPECT_EQ(menu->GetItemCount(), 0);
  EXPECT_EQ(menu->GetBaseImage(), nullptr);
  EXPECT_EQ(menu->GetPartImage(0), nullptr);
  EXPECT_EQ(menu->Dragged, nullptr);
  EXPECT_EQ(menu->Focus, -1);

  // A base picture the owner gave is not the bank's and stays.
  TDIBUnit owners_picture;
  menu = Build({{"N_A", Button(0, 0)}});
  menu->SetBaseImage(&owners_picture);
  // Only a base picture that belongs to the bank is dropped on clearing. One given through
  // SetBaseImage is owned by the caller and outlives the bank.
  menu->Clear();
  EXPECT_EQ(menu->GetBaseImage(), &owners_picture);
}

TEST_F(MenuTest, IndexesOutsideTheListAreIgnored) {
  Owned<TMenuMan> menu = Build({{"N_A", Button(0, 0)}, {"P_X", Button(0, 0)}});
  // With one item and one part, index 1 is the first invalid one, -1 lies before the list and 1000
  // is far past it. Setters must do nothing there, and getters return false, 0, null or an empty
  // name.
  for (int i : {-1, 1, 1000}) {
    SCOPED_TRACE(i);
    menu->SetItemEnabled(i, false);
    menu->SetItemOn(i, true);
    menu->SetItemToggle(i, true);
    menu->SetItemPressed(i, true);
    menu->SetSliderMin(i, -5);
    menu->SetSliderMax(i, 5);
    menu->SetSliderValue(i, 3);
    EXPECT_FALSE(menu->GetItemEnabled(i));
    EXPECT_FALSE(menu->GetItemOn(i));
    EXPECT_FALSE(menu->IsItemDirty(i));
    EXPECT_EQ(menu->GetItemName(i), "");
    EXPECT_EQ(menu->GetItemNormalImage(i), nullptr);
    EXPECT_EQ(menu->GetItemFocusImage(i), nullptr);
    EXPECT_EQ(menu->GetSliderMax(i), 0);
    EXPECT_EQ(menu->GetSliderValue(i), 0);
    EXPECT_EQ(menu->GetPartImage(i), nullptr);
  }
  // The valid item is checked afterwards, since an index wrongly clamped into the list would have
  // changed it.
  const tagMENUITEM& item = *menu->Items[0];
  EXPECT_TRUE(item.Enabled);
  EXPECT_FALSE(item.On || item.Toggle || item.Pressed || item.Dirty);
  EXPECT_EQ(menu->FindItem("a"), -1);  // names compare exactly
  EXPECT_EQ(menu->FindItem("A"), 0);
  // An ignored setter must not report an event either.
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(MenuTest, ItemStatesAndTheirDirtyMark) {
  Owned<TMenuMan> menu = Build({{"N_A", Button(0, 0)}, {"N_B", Button(20, 0)}});
  tagMENUITEM& a = *menu->Items[0];

  menu->SetItemEnabled(0, false);
  EXPECT_FALSE(menu->GetItemEnabled(0));
  EXPECT_TRUE(menu->IsItemDirty(0));
  // The mark is cleared by hand so that the next call shows whether it sets the mark again. Only a
  // real change should, which saves needless repainting.
  a.Dirty = 0;
  menu->SetItemEnabled(0, false);  // no change, no mark
  EXPECT_FALSE(menu->IsItemDirty(0));

  menu->SetItemOn(0, true);
  EXPECT_TRUE(menu->GetItemOn(0));
  EXPECT_TRUE(menu->IsItemDirty(0));
  a.Dirty = 0;
  menu->SetItemOn(0, true);
  EXPECT_FALSE(menu->IsItemDirty(0));

  // The item was switched on just before, so this also shows that becoming a toggle resets On.
  menu->SetItemToggle(0, true);  // a toggle starts off
  EXPECT_TRUE(a.Toggle);
  EXPECT_FALSE(menu->GetItemOn(0));

  menu->SetItemPressedByName("B", true);
  EXPECT_TRUE(menu->Items[1]->Pressed);
  // An unknown name is ignored in the same way as an index outside the list.
  menu->SetItemPressedByName("C", true);  // no such item
  menu->SetItemPressedByName("B", false);
  EXPECT_FALSE(menu->Items[1]->Pressed);
}

TEST_F(MenuTest, RadioMarkMovesAndAnIndexOutsideTheListClearsIt) {
  Owned<TMenuMan> menu =
      Build({{"N_A", Button(0, 0)}, {"N_B", Button(20, 0)}, {"N_C", Button(40, 0)}});
  auto marks = [&] {
    std::string s;
    for (const auto& item : menu->Items) s += item->Marked ? '1' : '0';
    return s;
  };
  // Focused is set once, on an item that the first step doesn't select, so CheckRadioItem has to
  // clear focus beyond the item it is given.
  menu->Items[2]->Focused = 1;
  const struct {
    int index;
    bool value;
    const char* marks;
  } steps[] = {{1, true, "010"}, {0, true, "100"}, {2, false, "000"},
               {2, true, "001"}, {3, true, "000"}, {-1, true, "000"}};
  // The steps share one menu and each starts from the marks of the one before. Passing false for
  // item 2 while item 0 is marked gives 000: the old mark goes even though another index was
  // named.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.index);
    menu->CheckRadioItem(step.index, step.value);
    EXPECT_EQ(marks(), step.marks);
    EXPECT_FALSE(menu->Items[2]->Focused);
  }
}

// A vertical slider whose knob pictures lie at y = 100 and y = 200.
std::vector<MenuLayer> VerticalSlider() {
  // The pictures lie 100 pixels apart vertically, so the knob can travel from 0 to 100.
  return {{"SV_BAR", Button(30, 100)}, {"NV_BAR", Button(30, 200)}};
}

TEST_F(MenuTest, SliderRangeValueAndKnob) {
  Owned<TMenuMan> menu = Build(VerticalSlider());
  tagMENUITEM& bar = *menu->Items[0];
  struct Step {
    const char* op;
    int value;
    int min, max, val, knob;
    std::vector<std::string> events;
  };
  // The steps build on each other. The knob is the value's share of the travel: 5 in a range of 0
  // to 10 gives 5 * 100 / 10 = 50. The number in "change 0" is the item's index, not its value.
  // When Min is raised to 7 the range has no span, so the value 3 and the knob 43 are left alone
  // although 3 is now below Min.
  const Step steps[] = {
      {"max", 10, 0, 10, 0, 0, {}},  // travel 100..200, value 0: the knob stays
      {"value", 5, 0, 10, 5, 50, {"change 0"}},
      {"value", 5, 0, 10, 5, 50, {}},               // no move, no event
      {"value", 15, 0, 10, 10, 100, {"change 0"}},  // beyond Max stores Max
      {"value", -3, 0, 10, 0, 0, {"change 0"}},
      {"max", 7, 0, 7, 0, 0, {}},
      {"value", 3, 0, 7, 3, 43, {"change 0"}},  // 3 x 100 / 7 = 42.86, rounded
      {"min", 20, 7, 7, 3, 43, {}},             // above Max stores Max; no span, no knob
      {"max", 2, 7, 7, 3, 43, {}},              // below Min stores Min
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.op) + " " + std::to_string(s.value));
    // Dirty is cleared before each step so that the mark seen afterwards comes from that step.
    bar.Dirty = 0;
    const int before_min = bar.Min, before_max = bar.Max, before_val = bar.Value;
    if (std::string(s.op) == "max") menu->SetSliderMax(0, s.value);
    if (std::string(s.op) == "min") menu->SetSliderMin(0, s.value);
    if (std::string(s.op) == "value") menu->SetSliderValue(0, s.value);
    EXPECT_EQ(bar.Min, s.min);
    EXPECT_EQ(menu->GetSliderMax(0), s.max);
    EXPECT_EQ(menu->GetSliderValue(0), s.val);
    EXPECT_EQ(bar.Knob, s.knob);
    EXPECT_EQ(bar.PixelMin, 100);
    EXPECT_EQ(bar.PixelMax, 200);
    // The item must be dirty exactly when a stored number changed or an event came. Setting Max to
    // 2 stores 7 again, so that step leaves no mark.
    const bool changed = before_min != bar.Min || before_max != bar.Max ||
                         before_val != bar.Value || !s.events.empty();
    EXPECT_EQ(menu->IsItemDirty(0), changed);
    EXPECT_EQ(log_.Take(), s.events);
  }
}

TEST_F(MenuTest, SliderTravelComesFromTheKnobPicturesOnItsAxis) {
  Owned<TMenuMan> menu = Build({{"SH_VOL", Button(250, 40)},
                                {"NH_VOL", Button(50, 60)},
                                {"FH_VOL", Button(120, 80)},
                                {"DH_VOL", Button(900, 0)}});  // D is no end of the travel
  // A horizontal slider uses the x positions 250, 50 and 120, so the travel runs from 50 to 250
  // and the y positions play no part. The 900 of the D picture is left out. The ratio is 200
  // pixels over a range of 100, or 2.0 pixels for each unit.
  menu->SetSliderMax(0, 100);
  EXPECT_EQ(menu->Items[0]->PixelMin, 50);
  EXPECT_EQ(menu->Items[0]->PixelMax, 250);
  EXPECT_DOUBLE_EQ(menu->Items[0]->Ratio, 2.0);
}

TEST_F(MenuTest, ASliderWithoutKnobPicturesHasNoTravel) {
  // Only D and O pictures, and an item that is no slider at all.
  Owned<TMenuMan> menu =
      Build({{"DV_BAR", Button(0, 300)}, {"OV_BAR", Button(0, 100)}, {"N_OK", Button(0, 50)}});
  // Item 0 is the slider made of the D and O layers, and item 1 is the plain button N_OK.
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    menu->SetSliderMax(i, 10);
    menu->SetSliderValue(i, 5);
    const tagMENUITEM& item = *menu->Items[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.PixelMin, 0);
    EXPECT_EQ(item.PixelMax, 0);
    EXPECT_EQ(item.Knob, 0);
    EXPECT_EQ(item.Ratio, 0);
    // The value is stored although there is no knob to move. OnChange follows a knob movement, so
    // the log stays empty.
    EXPECT_EQ(item.Value, 5);
  }
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(MenuTest, DestroyFiresOnDestroyOnceWithTheMenu) {
  menutest::Freer owner{nullptr, &log_};
  // Own binds OnDestroy to the owner in place of the log, so the single line comes from Freer.
  owner.Own(Build({{"N_A", Button(0, 0)}}));
  owner.menu.reset();
  // Freer's handler resets its pointer a second time from inside the event, and that must not fire
  // the event again.
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"destroy"});
  // Destroying a null menu is allowed and does nothing.
  TMenuMan::Destroy(nullptr);
}

TEST_F(MenuTest, AMenuFreedFromItsSliderEventLivesUntilTheSetterReturns) {
  menutest::Freer owner{nullptr, &log_};
  owner.Own(Build(VerticalSlider()));
  owner.menu->SetSliderMax(0, 10);
  // Bound only after the range is set, so the setter under test is the one whose event frees the
  // menu.
  owner.menu->OnChange = TMenuValueEvent::Bind<&menutest::Freer::Free>(&owner);
  // The value 4 moves the knob from 0 to 40, which makes the event fire. The setter is still
  // running when the owner lets go, so the menu's memory has to last until it returns.
  owner.menu->SetSliderValue(0, 4);  // fires OnChange, which frees the menu
  EXPECT_EQ(owner.menu, nullptr);
  // The 0 is the slider's index. The destroy line comes once, after the handler has started to
  // free the menu.
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"free 0", "destroy"}));
}

}  // namespace
