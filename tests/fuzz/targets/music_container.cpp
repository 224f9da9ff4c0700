// The music container as the sound engine loads it, then every track's parts resolved to
// the streams a play would open, and the text fields read as the engine copies them.
#include <algorithm>

#include "sound/channel/wsm_container.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"

namespace {

constexpr int32_t kMaxTracks = 64;

void Run(fuzz::Input data) {
  WsmContainer container;
  container.Load(fuzz::InputFile(data));
  for (int32_t n = 0; n <= std::min(container.TrackCount(), kMaxTracks) + 1; ++n) {
    const tagWSMTRACK* track = container.Track(n);
    if (!track) continue;
    char text[64];
    CopyFieldText(track->Label, text);
    CopyFieldText(track->Name, text);
    container.FirstPartStream(*track);
    const int parts = UsedPartCount(*track);
    fuzz::Check(parts >= 1 && parts <= tagWSMTRACK::kMaxParts, "parts held to 1..8");
    for (int p = 1; p < parts; ++p) WsmContainer::LaterPartStream(*track, p);
  }
  container.Entry(-1);
  container.Entry(0);
}

std::vector<std::string> Seeds() {
  const std::vector<int16_t> samples = {1, 2, 3, 4, 5, 6, 7, 8};
  testkit::WsmWriter two_tracks;
  const int intro =
      two_tracks.AddStream(testkit::WaveWriter(1, 22050, 16).Samples16(samples).Build());
  const int body = two_tracks.AddStream(fuzz::DataFile("sound/tone22k.ogg"), 0);
  two_tracks.AddTrack({"BGM01", "\x83\x5E\x83\x43\x83\x67\x83\x8B", {{1, intro}, {99, body}}, {}});
  two_tracks.AddTrack({std::string(64, 'L'), "Second", {{3, body}}, 9});
  testkit::WsmWriter empty;
  return {two_tracks.Build(), empty.Build()};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
