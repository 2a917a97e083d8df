// The movie script rules: lines, pieces of 80 bytes, text, "#file" and the
// forms of bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/TextRollPane.h"
#include "StoryTestKit.h"
#include "panes/BlackHole.h"

namespace {

using story_test::SolidPcx;
using story_test::TextEntry;

struct AdvStoryScriptCase {
  const char* what;
  std::string script;
  std::vector<std::string> lines;
  std::vector<int> fades;  // one per picture
};

// Case example: a80 + b80 + c40 is a 200-byte line, and cutting at 80 bytes gives pieces of 80, 80
// and 40. An empty fades list means no picture was kept, as with a missing entry or an unknown
// directive.
std::vector<AdvStoryScriptCase> AdvStoryScriptCases() {
  const std::string a80(80, 'a'), b80(80, 'b'), c40(40, 'c');
  // With 79 bytes already taken, a two-byte character would make the piece 81 bytes long. So the
  // cut falls before the pair, and the pair starts the next piece with the 'z'.
  const std::string x79(79, 'x');
  return {
      {"a 200-byte line is three", a80 + b80 + c40 + "\n", {a80, b80, c40}, {}},
      {"a line of a carriage return only is a blank line", "one\n\r\ntwo\n", {"one", "", "two"}, {}},
      {"an empty line is skipped", "one\n\ntwo\n", {"one", "two"}, {}},
      {"text keeps its closing carriage return", "one\r\n", {"one\r"}, {}},
      {"no final line feed", "one\ntwo", {"one", "two"}, {}},
      {"a cut never splits a double-byte character", x79 + "\xB0\xA1z\n", {x79, "\xB0\xA1z"}, {}},
      {"a lead byte before a line feed is dropped", "ab\xB0\ncd\n", {"ab", "cd"}, {}},
      {"a lead byte at the end is dropped", "ab\xB0", {"ab"}, {}},
      {"#file with tabs and blanks", "#file \t pic1.pcx \t\t not_fade  \r\n", {}, {0}},
      {"#file fades by default", "#file pic1.pcx\r\n#file pic2.pcx Not_Fade\n", {}, {1, 1}},
      {"a piece opened by a carriage return", "\r#file pic1.pcx\n", {}, {1}},
      {"#file naming a missing entry", "#file nothere.pcx\n#file\n", {}, {}},
      {"unknown directives", "#music 3\n#FILE pic1.pcx\n#filex pic1.pcx\n", {}, {}},
      {"a directive is split at high bytes too", "#file\xB0\xA1pic1.pcx\n", {}, {1}},
      {"text and pictures mixed", "#file pic1.pcx\nhello\n#file pic2.pcx not_fade\nworld\n", {"hello", "world"},
       {1, 0}},
  };
}

// Both picture entries exist so that "#file pic1.pcx" and "#file pic2.pcx" find something. A
// missing name is tested by its own case.
TEST(AdvStoryScript, ReadsEveryForm) {
  PaneHarness h(story_test::WithAdvg({{"pic1.pcx", SolidPcx(8, 8, 255, 0, 0)}, {"pic2.pcx", SolidPcx(8, 8, 0, 255, 0)}}));
  for (const AdvStoryScriptCase& c : AdvStoryScriptCases()) {
    SCOPED_TRACE(c.what);
    // The movie name "nothere" finds no entry, so the pane starts empty and LoadScript's bytes are
    // the only source of its lines and pictures.
    auto* pane = new AdvStoryPane("nothere", 1);
    pane->LoadScript(reinterpret_cast<const uint8_t*>(c.script.data()), c.script.size());
    EXPECT_EQ(pane->GetTextPane()->Lines(), c.lines);
    std::vector<int> fades;
    for (const auto& p : pane->Pictures()) fades.push_back(p.fade);
    EXPECT_EQ(fades, c.fades);
    // Each pane is destroyed before the next case, so the cases never share lines or pictures.
    BlackHole::DestroyPaneNow(pane);
  }
}

// Two hundred scripts of pseudo-random bytes must each give pieces of at most 80 bytes that never
// end inside a double-byte character.
TEST(AdvStoryScript, AnyBytesGiveWholePiecesOfAtMost80Bytes) {
  PaneHarness h(story_test::WithAdvg({{"p", SolidPcx(8, 8, 255, 0, 0)}}));
  // A fixed seed gives the same byte sequence on every run, so a failing round can be reproduced.
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (int round = 0; round < 200; ++round) {
    // The length is 0 to 765 bytes (next() is 0..255, times 3). Round lengths include zero.
    std::vector<uint8_t> script(static_cast<size_t>(next()) * 3);
    // Line feeds, carriage returns, '#', blanks and high bytes come often.
    static const uint8_t kAdvStoryBytes[] = {10, 13, '#', ' ', '\t', 0xB0, 0xA1, 'p', 'f', 0};
    // About half the bytes come from the table. The rest can be any byte value, including NUL.
    for (uint8_t& b : script) b = next() < 128 ? kAdvStoryBytes[next() % sizeof kAdvStoryBytes] : next();
    // Every third round starts with a directive naming the entry "p", so picture parsing also runs
    // ahead of the noise.
    if (round % 3 == 0) script.insert(script.begin(), {'#', 'f', 'i', 'l', 'e', ' ', 'p', ' '});
    auto* pane = new AdvStoryPane("none", 1);
    pane->LoadScript(script.data(), script.size());
    for (const std::string& line : pane->GetTextPane()->Lines()) {
      ASSERT_LE(line.size(), 80u);
      // Every high byte has its partner: the line never ends inside a
      // character.
      size_t i = 0;
      while (i < line.size()) i += static_cast<uint8_t>(line[i]) >= 128 ? 2 : 1;
      ASSERT_EQ(i, line.size());
    }
    BlackHole::DestroyPaneNow(pane);
  }
}

// The constructor with the name "tale" reads that entry's script itself. The picture then holds
// the same bytes as the "pic1.pcx" entry.
TEST(AdvStoryScript, PicturesCopyTheirEntry) {
  const std::vector<uint8_t> pic = SolidPcx(8, 8, 255, 0, 0);
  PaneHarness h(story_test::WithAdvg({{"pic1.pcx", pic}, TextEntry("tale", "#file pic1.pcx\nline\n")}));
  auto* pane = new AdvStoryPane("tale", 7);
  ASSERT_EQ(pane->Pictures().size(), 1u);
  EXPECT_EQ(pane->Pictures()[0].pcx, pic);
  EXPECT_EQ(pane->GetTextPane()->Lines(), std::vector<std::string>{"line"});
  EXPECT_EQ(pane->MovieName(), "tale");
  BlackHole::DestroyPaneNow(pane);
}

TEST(AdvStoryScript, NamesAreEntryNamesOnly) {
  // A movie or picture name shaped like a path finds nothing: the archive's
  // directory is all it can reach.
  PaneHarness h(story_test::WithAdvg({{"pic1.pcx", SolidPcx(8, 8, 255, 0, 0)},
                                     TextEntry("tale", "#file ..\\pic1.pcx\n#file /pic1.pcx\n")}));
  // The names tried are shaped like paths, empty, or longer than any entry name. Each must leave
  // the text pane without lines.
  for (const char* name : {"..\\tale", ".\\tale", "/tale", "", "a-very-long-movie-name-beyond-the-directory"}) {
    auto* pane = new AdvStoryPane(name, 1);
    EXPECT_TRUE(pane->GetTextPane()->Lines().empty()) << name;
    BlackHole::DestroyPaneNow(pane);
  }
  // Even though "pic1.pcx" exists, both "#file" lines name it by a path, so no picture is kept.
  auto* pane = new AdvStoryPane("tale", 1);
  EXPECT_TRUE(pane->Pictures().empty());
  BlackHole::DestroyPaneNow(pane);
  // A null name is accepted and reads back as an empty movie name.
  auto* none = new AdvStoryPane(nullptr, 1);
  EXPECT_EQ(none->MovieName(), "");
  BlackHole::DestroyPaneNow(none);
}

}  // namespace
