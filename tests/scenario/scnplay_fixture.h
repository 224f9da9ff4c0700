// A player over a scenario archive written by the test: a fresh player, engine, archive
// folder, recording sound library and message sink per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "platform/message_sink.h"
#include "scenario/core/scnplay.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/recording_sound.h"
#include "tests/support/scenario_assembler.h"
#include "tests/support/temp_dir.h"

namespace testkit {

class ScnPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageSink(&messages_);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
  }
  void TearDown() override {
    player_.reset();
    platform::SetMessageSink(nullptr);
  }

  // Adds an entry (a scenario, "FlgTbl", "RegTbl") to the scenario archive written by
  // OpenScenarios.
  void AddEntry(const std::string& name, const std::string& data) { scenarios_.Add(name, data); }
  void AddScript(const std::string& name, const ScnAssembler& code) { AddEntry(name, code.Code()); }

  // Writes the archive and hands its reader to the player.
  void OpenScenarios() {
    auto archive = std::make_unique<TArcLoad>();
    ASSERT_TRUE(archive->OpenArchive(dir_.Write("VX3.SCB", scenarios_.Build()).string()));
    player_->scenarioArchive = std::move(archive);
  }

  TScnPlay& P() { return *player_; }

  // Presents as the host does: the back buffer's changed area goes to the window, which
  // empties the area. windowPresents_ counts the presents.
  void PresentLikeTheHost() {
    P().OnPresent = TScnHook<void(TScnPlay*)>::Bind<&ScnPlayTest::ShowOnWindow>(this);
  }
  void ShowOnWindow(TScnPlay*) {
    ++windowPresents_;
    if (box_.BackBuffer) box_.BackBuffer->ResetDirtyRect();
  }

  // Counts the calls of a void hook with one argument, remembering the last argument.
  template <class Arg>
  struct Counter {
    int count = 0;
    Arg last{};
    void Hit(Arg a) {
      ++count;
      last = a;
    }
  };

  TempDir dir_;
  ArcgWriter scenarios_;
  TDIBBox box_;
  RecordingSound sound_;
  platform::RecordingMessageSink messages_;
  std::unique_ptr<TScnPlay> player_;
  int windowPresents_ = 0;
};

}  // namespace testkit
