// ScreenHost: what the title and extras screens and the save/load panel ask of the main
// window. The window implements it; the screens see nothing else of it, so that they sit below
// the window and never reach into how it switches modes.
#pragma once

#include <filesystem>
#include <string>

class TDIBBox;
class TMenuMan;
class TScnPlay;
class TScore;
class TSoundLibrary;

class ScreenHost {
 public:
  // What the screens draw and play with.
  virtual TScnPlay& Player() const = 0;
  virtual TDIBBox& Box() const = 0;
  virtual TSoundLibrary& Sound() const = 0;
  // The menus' sound handler, bound into every menu a screen loads.
  virtual void PlayMenuSound(TMenuMan* sender, int code) = 0;
  // The score object, made on first use.
  virtual TScore& ScoreScreen() = 0;

  // The save files and the system data.
  virtual std::filesystem::path SaveFilePath(int slot) const = 0;
  virtual bool QuickSaveExists() const = 0;
  // Writes the system data with the player's marks; false when it could not be written.
  virtual bool SaveSystemData() = 0;

  // Switches of the game mode. A screen may be replaced by them: after ReturnToTitle, NewGame
  // or LoadGame nothing of the calling screen may be touched.
  virtual void NewGame() = 0;
  // False, with a message and the mode as it was, when the file would not load.
  virtual bool LoadGame(const std::filesystem::path& path) = 0;
  virtual void ReturnToTitle() = 0;
  virtual void OpenExtra() = 0;
  virtual void PlayRecollection(const std::string& name) = 0;
  // False when the movie cannot be found or does not start; with tell_player set, that is
  // reported as a missing or unreadable file is.
  virtual bool PlayOpeningMovie(bool tell_player) = 0;
  virtual void ApplyBgmSetting() = 0;

  // Panels and dialogs over the current screen.
  virtual void OpenConfig() = 0;
  virtual void OpenScore(bool blank) = 0;
  virtual void OpenSaveLoad(bool save) = 0;
  virtual void CloseSaveLoad() = 0;
  // A yes/no dialog from the bank (see dialog_banks.h for the kinds).
  virtual void OpenDialog(const std::string& bank, int kind, bool store_screen) = 0;

 protected:
  ScreenHost() = default;
  ~ScreenHost() = default;
  ScreenHost(const ScreenHost&) = default;
  ScreenHost& operator=(const ScreenHost&) = default;
};
