// The archive directory: opened as the program opens its data archive, then the names the
// seeds hold (and some they do not) looked up, each entry read and closed as a loader would.
#include <algorithm>
#include <vector>

#include "graphics/archive/arcload.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/arcg_writer.h"

namespace {

constexpr const char* kNames[] = {
    "DATA\\TITLE.BMP", "data\\title.bmp", "DATA\\SUB\\X.BMP", "VX3.SCB",
    "SE\\CLICK.WAV",   "\\ROOT.BMP",      "MISSING.BMP",      ""};

void Run(fuzz::Input data) {
  TArcLoad arc;
  if (!arc.OpenArchive(fuzz::InputFile(data))) return;
  std::vector<uint8_t> buffer;
  for (const char* name : kNames) {
    if (!arc.Open(name)) continue;
    fuzz::Check(arc.Handle != platform::kNoFile, "a found entry has a handle");
    buffer.resize(std::min<uint32_t>(arc.EntrySize, 1 << 16));
    arc.Read(buffer.data(), buffer.size());
    arc.Close();
  }
}

std::vector<std::string> Seeds() {
  testkit::ArcgWriter full;
  full.Add("DATA\\TITLE.BMP", "BM title");
  full.Add("DATA\\SUB\\X.BMP", "nested");
  full.Add("VX3.SCB", std::string(300, 's'));
  full.Add("SE\\CLICK.WAV", "RIFF");
  testkit::ArcgWriter repeated;
  const int first = repeated.AddFolder("DATA");
  const int second = repeated.AddFolder("DATA");
  repeated.AddFile(first, "OTHER.BMP", "a");
  repeated.AddFile(second, "TITLE.BMP", "b");
  testkit::ArcgWriter empty;
  return {full.Build(), repeated.Build(), empty.Build()};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
