// Every kind of file the program reads by name refuses a FIFO in its place
// at once, through its own reader: music, sound, pictures, archives, tables,
// scripts and configuration. Each case first reads a regular file with the
// same bytes, so a refusal means the FIFO was told apart, not that the case
// was set up wrong; PlantedFifo turns a reader that waits on the open into a
// read that succeeds instead of a hang.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "core/FastFile.h"
#include "core/TextParser.h"
#include "display/BGMPlayer.h"
#include "display/GrafPort.h"
#include "platform/File.h"
#include "platform/Midi.h"
#include "platform/Path.h"
#include "screens/Config.h"
#include "support/LocalServerHarness.h"
#include "support/PlantedFifo.h"
#include "support/TempDir.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/PcxWriter.h"
#include "world/MapBackImagePane.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FifoRefusal, EveryKindOfFileReadByNameRefusesAFifo) {
  LocalServerHarness h;
  TempDir dir;
  const std::string before = plat::ProgramFolder();
  plat::SetProgramFolder(dir.Path());
  for (const char* folder : {"music", "map", "adventure", "adventure/script"})
    ASSERT_TRUE(plat::MakeFolder(dir.File(folder)));

  std::vector<uint8_t> archive;
  ASSERT_TRUE(qvfmt::BuildArchive({{"a.txt", Bytes("a")}}, qvfmt::ArchiveLayout::Plain, archive));
  // Made on a regular file: made on a FIFO it would move the FIFO aside and
  // write its defaults, and read those.
  Config settings("Adv.cfg");
  std::vector<uint8_t> config;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("Adv.cfg"), config));

  struct Case {
    const char* kind;
    const char* file;  // inside the program's folder
    std::vector<uint8_t> bytes;
    std::function<bool()> read;  // true when the kind's reader took the file
  };
  const Case cases[] = {
      {"music", "music/theme.mus", Bytes("music"),
       [] {
         uintptr_t handle = 0;
         const bool opened = BGMPlayer::FileOpen("music\\theme.wav", &handle);
         BGMPlayer::FileClose(handle);
         return opened;
       }},
      {"sound", "font.sf2", Bytes("soundfont"),
       [&] { return plat::midi::FindSoundFont({dir.File("font.sf2")}) == dir.File("font.sf2"); }},
      {"picture", "map/back.pcx", qvfmt::BuildPcx(2, 1, {1, 2}, std::vector<uint8_t>(768, 7)),
       [] {
         PixMap picture;
         const bool read = MapBackImagePane::LoadPicture("map\\back.pcx", &picture);
         picture.Free();
         return read;
       }},
      {"archive", "extra.dat", archive,
       [] {
         FastFile file;
         return file.Open("extra.dat") == 1;
       }},
      {"table", "pairs.tbl", Bytes("key value\r\n"),
       [] {
         TextParser table(nullptr, 0);
         table.LoadFile("pairs.tbl");
         return table.Count() == 1;
       }},
      {"script", "adventure/script/LOOSE.txt", Bytes("PlayMusic 0 1\r\n"),
       [&] { return h.Server().LoadScript("LOOSE") == 1; }},
      {"configuration", "Adv.cfg", config, [&] { return settings.Load(); }},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.file);
    ASSERT_TRUE(plat::AtomicWriteFile(path, c.bytes.data(), c.bytes.size())) << c.kind;
    EXPECT_TRUE(c.read()) << c.kind << ": the regular file is read";
    ASSERT_TRUE(plat::RemoveFile(path)) << c.kind;
    PlantedFifo fifo(path, std::string(c.bytes.begin(), c.bytes.end()));
    ASSERT_TRUE(fifo.Planted()) << c.kind;
    EXPECT_FALSE(c.read()) << c.kind << ": the FIFO is refused";
  }
  plat::SetProgramFolder(before);
}

}  // namespace
