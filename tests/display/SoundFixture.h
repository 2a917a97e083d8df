#pragma once
// Common to the sound tests: the headless sound layer, a dispatcher on the
// fake clock, and a main archive in memory holding a few effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/BGMPlayer.h"
#include "display/sound.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "support/formats/ArchiveWriter.h"
#include "support/TempDir.h"
#include "support/formats/WavWriter.h"

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseFakeClock(1000);
    plat::audio::SetHeadlessOptions({});
    plat::audio::ClearHeadlessLog();
    plat::SetProgramFolder(dir.Path());
    dispatcher = std::make_unique<EventDispatcher>();
  }
  void TearDown() override {
    manager.reset();
    dispatcher.reset();
    GetMainArchive()->Close();
    plat::SetProgramFolder(".");
    plat::audio::SetHeadlessOptions({});
    plat::UseFakeClock(0);
  }

  static std::vector<uint8_t> Tone(uint32_t ms = 100) {
    return qvfmt::BuildWav(22050, 1, 16, qvfmt::ToneSamples(22050, 1, ms, 440));
  }

  void MountArchive(std::vector<qvfmt::ArchiveEntry> entries) {
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, archive));
    ASSERT_EQ(GetMainArchive()->OpenMemory(archive.data(), archive.size()), 1);
  }

  void StartSound() {
    manager = std::make_unique<SoundManager>();
    manager->CreatePlayers();
    plat::audio::ClearHeadlessLog();
  }

  // The requests logged since the last clear that start with prefix.
  static std::vector<std::string> Logged(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : plat::audio::HeadlessLog())
      if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }

  // One dispatcher pass after the clock moved on by ms.
  void Tick(uint32_t ms = 200) {
    plat::AdvanceFakeClock(ms);
    dispatcher->RunOnce();
  }

  TempDir dir;
  std::vector<uint8_t> archive;
  std::unique_ptr<EventDispatcher> dispatcher;
  std::unique_ptr<SoundManager> manager;
};
