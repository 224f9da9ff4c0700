// The configuration screen's vocabulary: the bank, picture and overlay it uses, its radio
// groups by item name, and the numbered groups "wait_01".."wait_10" and the like. The screen
// addresses items only by name; a name the bank lacks is skipped wherever it is set.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

class TMenuMan;

namespace config_screen {

const std::string& MenuBank();         // "Data\コンフィグ.mbf"
const std::string& Picture();          // "SYS\コンフィグ"
const std::string& OverlayName();      // "コンフィグ"
const std::string& TitleDialogBank();  // "タイトルダイアログ.mbf"

using Group = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 2> kSkip = {"skip_01", "skip_02"};
// Text speeds 3, 2, 1, 0 in this order.
inline constexpr std::array<std::string_view, 4> kSpeed = {"speed_01", "speed_02", "speed_03",
                                                           "speed_04"};
inline constexpr std::array<std::string_view, 2> kMusic = {"sound_on", "sound_off"};
inline constexpr std::array<std::string_view, 2> kEffects = {"effect1_on", "effect1_off"};
inline constexpr std::array<std::string_view, 2> kVoices = {"effect2_on", "effect2_off"};
// Transition settings 1 and 0.
inline constexpr std::array<std::string_view, 2> kTransition = {"effect3_01", "effect3_02"};
inline constexpr std::array<std::string_view, 2> kCursor = {"CUR_N", "CUR_S"};
inline constexpr std::array<std::string_view, 2> kScreen = {"screen_01", "screen_02"};

// Prefixes of the numbered groups, each with items 1..10.
inline constexpr std::string_view kWait = "wait_";
inline constexpr std::string_view kMusicVolume = "sound_";
inline constexpr std::string_view kEffectVolume = "effect1_";
inline constexpr std::string_view kVoiceVolume = "effect2_";
inline constexpr int kNumberedItems = 10;
// Volumes go in steps of 11 (0..99), waits in steps of 10 (0..90).
inline constexpr int kVolumeStep = 11;
inline constexpr int kWaitStep = 10;

// The item of group named on is set on, every other item of the group off.
void SetGroup(TMenuMan& menu, Group group, std::string_view on);
// Item n (from 0) of the numbered group is set on, the others off; an n outside 0..9 leaves
// every item of the group off.
void SetNumbered(TMenuMan& menu, std::string_view prefix, int n);
// The name of item n (from 0) of a numbered group: prefix + two digits of n + 1.
std::string NumberedName(std::string_view prefix, int n);
// n of an item name of a numbered group: the (up to) two characters after the prefix read as
// a number, minus 1; a name whose characters there are no number gives -1.
int NumberIn(std::string_view name, std::string_view prefix);

// The numbered item the stored values mark when the screen opens.
inline int WaitItem(int wait) {
  return std::min(wait / kWaitStep, 7);
}
inline int VolumeItem(int volume) {
  return std::min(volume / kVolumeStep, kNumberedItems - 1);
}

}  // namespace config_screen
