// The system data record read from a file's bytes as start-up reads it, then written back and
// read again: a record that came from a file must survive its own round trip.

#include "app/shell/system_data.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/system_data_writer.h"

namespace {

void Run(fuzz::Input data) {
  const shell::SystemDataParse parsed = shell::ParseSystemData(data);
  (void)parsed.data.FontFace();
  const auto bytes = shell::SerializeSystemData(parsed.data);
  const shell::SystemDataParse again = shell::ParseSystemData(bytes);
  fuzz::Check(again.source == shell::SystemDataSource::kWhole, "a written record reads whole");
  fuzz::Check(shell::SerializeSystemData(again.data) == bytes, "a written record reads the same");
}

std::vector<std::string> Seeds() {
  testkit::SystemDataWriter fresh;
  testkit::SystemDataWriter set;
  set.text_speed = 3;
  set.full_screen = 1;
  set.font_name = std::string(64, 'F');  // fills the field, no NUL
  set.sound_off = 7;
  set.music_volume = 99;
  set.auto_wait = 90;
  const std::string whole = set.Build();
  testkit::SystemDataWriter foreign;
  foreign.magic = "XXXX";
  return {fresh.Build(),      whole,           whole.substr(0, 100),
          whole.substr(0, 4), foreign.Build(), whole + "tail"};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
