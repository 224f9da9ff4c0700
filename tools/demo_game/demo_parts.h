// The pieces of the demo's generator, one file each: menu and image banks, whole-screen
// pictures, the scenario, sound and the movie. Every function adds its entries to the
// archives (or returns the file's bytes).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/menu_bank.h"
#include "tools/demo_game/canvas.h"
#include "tools/demo_game/demo_archive.h"
#include "tools/demo_game/demo_layout.h"

namespace demo {

// Item pictures of a menu button named name (layers "N_", "F_", "S_" and "D_" + name, or
// those of states) at rect, with its caption (UTF-8).
void AddButton(std::vector<testkit::MenuLayer>& layers, std::string_view name,
               std::string_view caption, Rect rect, int bits = 24,
               std::initializer_list<std::string_view> states = {"N_", "F_", "S_", "D_"});
// A menu or image bank of the layers in order, their names given in UTF-8.
std::string Bank(std::vector<testkit::MenuLayer> layers,
                 const std::optional<testkit::BmpPicture>& base = std::nullopt);
// The event room's characters, in the program's order (UTF-8).
const std::vector<std::string>& EventCharacters();
// A picture of the button in one state.
Canvas ButtonPicture(int w, int h, std::string_view caption, uint32_t border, int bits = 24);

// The graphics archive "VX3.ARC": menus, dialogs, window frames, the cursor set, the panels'
// banks and the sound effects.
void AddMenus(DemoArchive& graphics);
void AddScreenBanks(DemoArchive& graphics);
void AddWindowArt(DemoArchive& graphics);
void AddSounds(DemoArchive& graphics);

// The picture archive "VX3.BMX": screens, scene backgrounds, event pictures, the rule image.
void AddPictures(DemoArchive& pictures);

// The scenario archive "VX3.SCB": "NewGame", the recollection and the name tables; the
// scenario speaks the voice of voice_record.
void AddScenarios(DemoArchive& scenarios, const std::string& voice_record);

// "VX3.wsm" with the tracks the screens and the scenario play.
std::string MusicContainer();
// "VX3.VPK" and the voice record of the demo's one voice in it.
struct Voices {
  std::string pack;
  std::string record;
};
Voices MakeVoices();
// Writes the opening movie into file: MPEG-1 video with MP2 sound in an MPEG program
// stream. Throws std::runtime_error when the encoders fail.
void WriteOpeningMovie(const std::filesystem::path& file);

// A whole-screen picture with the top band of a screen and its title.
Canvas ScreenPicture(uint32_t band, std::string_view title, uint32_t top, uint32_t bottom);
// The configuration screen's picture.
Canvas ConfigScreen();

}  // namespace demo
