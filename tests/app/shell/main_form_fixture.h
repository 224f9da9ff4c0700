// The main window over a generated game, without a display: a headless window, a fake clock,
// fake fonts, a recording sound library and a fake movie player. Each test gets fresh
// folders for the game, its saves and the settings ($XDG_CONFIG_HOME points there), and the
// working folder is put back afterwards (start-up moves into the install folder).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/movie/fake_movie_player.h"
#include "app/shell/main_form.h"
#include "graphics/engine/dibbox.h"
#include "platform/clock.h"
#include "platform/fake_fonts.h"
#include "platform/font_service.h"
#include "platform/message_sink.h"
#include "platform/optical_drives.h"
#include "platform/window/headless_window.h"
#include "scenario/core/scnplay.h"
#include "tests/support/game_data_set.h"
#include "tests/support/recording_sound.h"
#include "tests/support/scenario_assembler.h"
#include "tests/support/temp_dir.h"

namespace shelltest {

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    setenv("XDG_CONFIG_HOME", config().c_str(), 1);
    platform::SetClock(&clock_);
    platform::SetFontService(&fonts_);
  }

  void TearDown() override {
    form_.reset();
    platform::SetMessageSink(nullptr);
    platform::SetFontService(nullptr);
    platform::SetClock(nullptr);
    std::filesystem::current_path(cwd_);
    if (old_config_)
      setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  std::filesystem::path install() const { return dir_ / "game"; }
  std::filesystem::path saves() const { return dir_ / "saves"; }
  std::filesystem::path config() const { return dir_ / "config"; }

  // Writes the game (and the settings naming it) and makes the form on a window over a
  // desktop of the given size.
  void MakeForm(platform::PixelSize desktop = {1920, 1080}) {
    data_.Write(install(), saves(), config());
    MakeFormOnly(desktop);
  }
  void MakeFormOnly(platform::PixelSize desktop = {1920, 1080}) {
    window_.emplace(desktop);
    platform::SetMessageSink(&window_->MessageBox());
    form_.emplace(TMainFormHost{*window_, sound_, movie_, drives_});
  }
  // The form started; the test fails when start-up stopped.
  void Start(platform::PixelSize desktop = {1920, 1080}) {
    MakeForm(desktop);
    ASSERT_TRUE(form_->Initialize());
  }
  // Started and shown, with the first frame (start-up's end, the title) run; then the
  // title's "new game".
  void StartGame(platform::PixelSize desktop = {1920, 1080}) {
    Start(desktop);
    form_->Show();
    form_->OnIdle();
    ASSERT_EQ(form_->Mode, TMainForm::kModeTitle);
    form_->NewGame();
    ASSERT_EQ(form_->Mode, TMainForm::kModeGame);
  }

  TMainForm& F() { return *form_; }
  TScnPlay& P() { return GetScnPlay(); }
  TDIBBox& Box() { return GetDIBBox(); }
  platform::HeadlessWindow& W() { return *window_; }

  testkit::TempDir dir_;
  testkit::GameDataSet data_;
  platform::FakeClock clock_{1000};
  platform::FakeFontService fonts_;
  testkit::RecordingSound sound_;
  movie::FakeMoviePlayer movie_;
  platform::FixedOpticalDrives drives_;
  std::optional<platform::HeadlessWindow> window_;
  std::optional<TMainForm> form_;

 private:
  std::filesystem::path cwd_;
  std::optional<std::string> old_config_;
};

}  // namespace shelltest
