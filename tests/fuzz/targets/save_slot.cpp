// The save/load panel's reading of a slot: the header's texts taken straight from the bytes,
// and the whole file judged as the panel judges it. Every text must stay whole characters
// inside its field, and only a file a load takes may count as a save.

#include <algorithm>

#include "app/screens/save_slot.h"
#include "scenario/save/save_image.h"
#include "scenario/text/text_markup.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/save_image_writer.h"

namespace {

bool Whole(const std::string& text, std::size_t limit) {
  return text.size() <= limit && text.find('\0') == std::string::npos &&
         scn_text::WholeCharsPrefix(text, text.size()) == text.size();
}

void CheckTexts(const save_slot::THeaderText& text) {
  fuzz::Check(Whole(text.title, 63), "the title stays in its field, whole characters");
  fuzz::Check(text.lines.size() <= 3, "at most three summary lines");
  for (const std::string& line : text.lines)
    fuzz::Check(Whole(line, 252), "a summary line stays in its record, whole characters");
}

void Run(fuzz::Input data) {
  CheckTexts(save_slot::ReadHeaderText(data));
  const save_slot::TSlotFile slot = save_slot::ReadSlotFile(fuzz::InputFile(data));
  if (slot.kind != save_slot::Kind::kSave) return;
  fuzz::Check(scn_save::DecodeSaveImage(data).has_value(), "a save the panel offers loads");
  fuzz::Check(slot.thumbnail.size() == scn_save::kThumbnailBytes, "a whole thumbnail");
  CheckTexts(slot.text);
}

std::vector<std::string> Seeds() {
  using testkit::PageTextRecord;
  testkit::SaveImageFile lines = testkit::GoldenSaveImageFile();
  lines.title = "Chapter \x82\xA0";
  lines.summary =
      "\x03" + PageTextRecord("one") + PageTextRecord("\x82\xA2\x82\xA4") + PageTextRecord("three");
  testkit::SaveImageFile bad = lines;
  bad.summary = "\x05" + PageTextRecord("one") +
                "\x7F\x09"
                "x";
  bad.title = std::string(70, '\x82');
  const std::string golden = testkit::GoldenSaveImageFile().Build();
  return {golden, lines.Build(), bad.Build(), golden.substr(0, 392), golden.substr(0, 3)};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
