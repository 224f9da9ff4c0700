// The two devices that render on their own: waits here are bounded and generous.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "sound/device/audio_device.h"
#include "tests/sound/device/audio_test_helpers.h"

namespace {

using namespace std::chrono_literals;

// Plays a one-shot of frames frames and waits for its stop event.
bool PlaysToItsEnd(audio::AudioDevice& device, std::size_t frames,
                   std::chrono::milliseconds limit) {
  auto buffer = soundtest::Constant16(device, frames, 1000);
  auto stop = std::make_shared<audio::AutoResetEvent>();
  EXPECT_EQ(buffer->SetNotifications({}, stop), audio::AudioResult::kOk);
  buffer->Play(false);
  EXPECT_TRUE(buffer->IsPlaying());
  audio::AutoResetEvent* events[] = {stop.get()};
  const bool ended = audio::WaitForAny(events, limit) == 0;
  EXPECT_FALSE(buffer->IsPlaying());
  return ended;
}

TEST(NullAudioDeviceTest, ReportsTheEndOfASoundInRealTime) {
  std::unique_ptr<audio::AudioDevice> device = audio::OpenNullAudioDevice();
  EXPECT_EQ(device->Name(), "null");
  EXPECT_TRUE(PlaysToItsEnd(*device, 44100 * 3 / 10, 1500ms)) << "a 0.3 s sound";
}

TEST(SdlAudioDeviceTest, PlaysThroughTheDummyDriver) {
  ASSERT_EQ(::setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
  std::unique_ptr<audio::AudioDevice> device = audio::OpenSdlAudioDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Name(), "sdl");
  EXPECT_TRUE(PlaysToItsEnd(*device, 4410, 5000ms));
}

}  // namespace
