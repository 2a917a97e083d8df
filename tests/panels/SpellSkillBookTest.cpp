// The spell and skill books: the exact bytes of "SpellBook.cfg" and
// "SkillBook.cfg" after OK from every starting book, a write that fails,
// the dialog's rows, buttons and frame, the cut of typed lines, Cancel,
// the level text, and the books opened by a right click on a slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/KeyboardMan.h"
#include "core/LObject.h"
#include "display/FontImageLib.h"
#include "display/VideoSystem.h"
#include "panels/CastLineBook.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SpellInvItemPane.h"
#include "panels/SpellSkillBook.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "FontConverter.h"
#include "core/FastFile.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/PanelHarness.h"
#include "support/ScopedArchive.h"
#include "support/TestOutput.h"

namespace {

// A spell's record as the book writes it: the name and ten lines.
std::string SpellBookRecord(const std::string& name, const std::vector<std::string>& lines) {
  std::string text = name + "\n";
  for (size_t i = 0; i < 10; ++i) text += "Spell" + std::to_string(i) + ":" + (i < lines.size() ? lines[i] : "") + "\n";
  return text;
}

// The sample palette, for frames a person looks at.
PanelHarness::Options BookStageOptions(bool samplePalette) {
  PanelHarness::Options options;
  if (samplePalette) options.map.harness.mainEntries.push_back({"Qorvin.pal", image_sample::DefaultPalette()});
  return options;
}

struct BookStage {
  explicit BookStage(bool samplePalette = false) : h(BookStageOptions(samplePalette)) { keyboard.SetHangulMode(0); }
  ~BookStage() { h.Run(1); }

  std::string BookPath(const char* file) {
    return (std::filesystem::path(h.Panes().Folder()) / "adventure" / file).string();
  }
  std::optional<std::string> Book(const char* file) {
    std::ifstream in(BookPath(file), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static TextEditControlPane* Edit(CastLineBookDialog* book, int32_t line) {
    return dynamic_cast<TextEditControlPane*>(book->GetControl(CastLineBookDialog::kFirstLine + line));
  }
  static void Type(CastLineBookDialog* book, int32_t line, const std::string& text) {
    TextEditControlPane* edit = Edit(book, line);
    ASSERT_NE(edit, nullptr) << line;
    edit->ClearText();
    edit->Editor()->InsertText(text.c_str());
  }
  static std::string Text(const ControlPane* control) {
    auto* text = dynamic_cast<const StaticTextControlPane*>(control);
    return text ? text->Text() : "<none>";
  }
  static Rect FrameOf(const Pane* pane) {
    Rect r;
    pane->GetFrame(&r);
    return r;
  }

  PanelHarness h;
  GUI gui;
  KeyboardMan keyboard;
};

}  // namespace

// The file after OK, from every kind of starting book. Lines the edits do
// not show (beyond the count) are written back as they were loaded.
TEST(SpellBookFile, ExactBytesAfterOk) {
  const std::string header = "SpellbookUsed\n";
  struct Case {
    const char* label;
    std::optional<std::string> before;  // none: no file
    const char* name;
    uint8_t count;
    std::vector<std::string> typed;  // one per edit, from the first
    std::vector<std::string> loaded;
    std::string after;
  };
  const Case cases[] = {
      {"missing file created", std::nullopt, "Fire (3/10)", 3, {"Hot", "", "Go"}, {"", "", ""},
       header + SpellBookRecord("Fire", {"Hot", "", "Go"})},
      {"record in the middle replaced in place",
       header + SpellBookRecord("Ice", {"i"}) + SpellBookRecord("Fire", {"a", "b", "", "", "", "keep"}) +
           SpellBookRecord("Wind", {"w"}),
       "Fire (3/10)", 2, {"new"}, {"a", "b"},
       header + SpellBookRecord("Ice", {"i"}) + SpellBookRecord("Fire", {"new", "b", "", "", "", "keep"}) +
           SpellBookRecord("Wind", {"w"})},
      {"CR LF and lone CR read", std::string("SpellbookUsed\r\nFire\r\nSpell0:a\rSpell1:b\r\nSpell2:\r\n"), "Fire", 2,
       {}, {"a", "b"}, header + SpellBookRecord("Fire", {"a", "b"})},
      {"blank lines dropped", "SpellbookUsed\n\nIce\n\r\nSpell0:i\n\n", "Fire", 1, {"x"}, {""},
       header + "Ice\nSpell0:i\n" + SpellBookRecord("Fire", {"x"})},
      {"foreign first line kept", "my notes\nFire\nSpell0:old\n", "Fire", 1, {"new"}, {"old"},
       "my notes\n" + SpellBookRecord("Fire", {"new"})},
      {"count 0 writes the ten lines as loaded", header + SpellBookRecord("Fire", {"a", "", "c"}), "Fire", 0, {}, {},
       header + SpellBookRecord("Fire", {"a", "", "c"})},
      {"count 0 without a record", header, "Fire", 0, {}, {}, header + SpellBookRecord("Fire", {})},
      {"short line gives an empty cast line", header + "Fire\nSpell0:a\nSp\nSpell2:c\n", "Fire", 3, {}, {"a", "", "c"},
       header + SpellBookRecord("Fire", {"a", "", "c"})},
      {"record cut off by the end", header + "Fire\nSpell0:a", "Fire", 2, {}, {"a", ""},
       header + SpellBookRecord("Fire", {"a"})},
      {"last line without LF kept", header + SpellBookRecord("Fire", {}) + "Wind\nSpell0:w", "Fire", 1, {"f"}, {""},
       header + SpellBookRecord("Fire", {"f"}) + "Wind\nSpell0:w\n"},
      {"a name with a LF", header + SpellBookRecord("Fire", {"a"}), "Fi\nre (1/2)", 1, {"b"}, {"a"},
       header + SpellBookRecord("Fire", {"b"})},
      {"an empty file gets the header", std::string(), "Fire", 1, {"x"}, {""},
       header + SpellBookRecord("Fire", {"x"})},
      {"a count above ten shows ten", std::nullopt, "Fire", 255, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       {"", "", "", "", "", "", "", "", "", ""},
       header + SpellBookRecord("Fire", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})},
  };
  for (const Case& c : cases) {
    BookStage s;
    if (c.before) s.h.WriteAdventureFile(cast_lines::kSpellBook, *c.before);
    auto* book = new SpellbookDialog(4, 6, 5, c.name, "", c.count);
    ASSERT_EQ(book->GetControlCount(), 4 + static_cast<int32_t>(c.loaded.size())) << c.label;
    for (size_t i = 0; i < c.loaded.size(); ++i) {
      char text[64] = {};
      s.Edit(book, static_cast<int32_t>(i))->GetText(text, 63);
      EXPECT_EQ(text, c.loaded[i]) << c.label << " line " << i;
    }
    for (size_t i = 0; i < c.typed.size(); ++i) s.Type(book, static_cast<int32_t>(i), c.typed[i]);
    book->ActivateDefaultControl();
    EXPECT_TRUE(book->Saved()) << c.label;
    EXPECT_EQ(s.Book(cast_lines::kSpellBook), c.after) << c.label;
  }
}

TEST(SkillBookFile, ExactBytesAfterOk) {
  struct Case {
    const char* label;
    std::optional<std::string> before;
    std::string typed;
    std::string after;
  };
  const Case cases[] = {
      {"missing file created", std::nullopt, "Hyah!", "SkillbookUsed\nSlash\nSkill:Hyah!\n"},
      {"replaced in place", "SkillbookUsed\nKick\nSkill:k\nSlash\nSkill:old\nStab\nSkill:s",
       "new", "SkillbookUsed\nKick\nSkill:k\nSlash\nSkill:new\nStab\nSkill:s\n"},
      {"appended", "SkillbookUsed\r\nKick\r\nSkill:k\r\n", "", "SkillbookUsed\nKick\nSkill:k\nSlash\nSkill:\n"},
  };
  for (const Case& c : cases) {
    BookStage s;
    if (c.before) s.h.WriteAdventureFile(cast_lines::kSkillBook, *c.before);
    auto* book = new SkillbookDialog(3, 2, "Slash (1/10)");
    ASSERT_EQ(book->GetControlCount(), 5) << c.label;
    s.Type(book, 0, c.typed);
    book->ActivateDefaultControl();
    EXPECT_EQ(s.Book(cast_lines::kSkillBook), c.after) << c.label;
  }
}

// Nothing of the old book is lost when it cannot be written or read.
TEST(SpellBookFile, AFailedWriteOrAnUnreadableBookKeepsTheOldFile) {
  BookStage s;
  const std::string old = "SpellbookUsed\n" + SpellBookRecord("Ice", {"i"});
  s.h.WriteAdventureFile(cast_lines::kSpellBook, old);
  plat::RefuseWritesForTests(plat::FindFile(".\\adventure\\SpellBook.cfg").value_or(""));
  auto* book = new SpellbookDialog(4, 6, 5, "Fire", "", 1);
  s.Type(book, 0, "lost");
  book->ActivateDefaultControl();
  EXPECT_FALSE(book->Saved()) << "nothing is reported as saved";
  plat::AllowAllWritesForTests();
  EXPECT_EQ(s.Book(cast_lines::kSpellBook), old);

  // A book beyond the read bound is neither read nor replaced.
  const std::string huge = "SpellbookUsed\n" + std::string(cast_lines::kMaxBookBytes, 'x') + "\n";
  s.h.WriteAdventureFile(cast_lines::kSpellBook, huge);
  EXPECT_FALSE(cast_lines::SaveCastLines(cast_lines::kSpellBookForm, "Fire", {"a"}));
  EXPECT_EQ(s.Book(cast_lines::kSpellBook)->size(), huge.size());

  // Without a path maker nothing is written anywhere.
  cast_lines::SetAdventurePathMaker(nullptr);
  EXPECT_FALSE(cast_lines::SaveCastLines(cast_lines::kSkillBookForm, "Slash", {"a"}));
  EXPECT_FALSE(s.Book(cast_lines::kSkillBook).has_value());
}

// A typed line that would bring its own line end cannot add lines to the
// book; a line is cut to 32 bytes, never inside a double-byte character.
TEST(SpellBookFile, CastLinesAreOneLineOfAtMost32Bytes) {
  const std::string forty(40, 'a');
  const std::string split = std::string(31, 'a') + "\xB0\xA1" + std::string(7, 'b');
  const std::string text = cast_lines::RewriteBook(nullptr, cast_lines::kSpellBookForm, "Fire",
                                                   {"x\ny\rz", forty, split});
  EXPECT_EQ(text, "SpellbookUsed\n" + SpellBookRecord("Fire", {"xyz", std::string(32, 'a'), std::string(31, 'a')}));

  BookStage s;
  auto* book = new SpellbookDialog(4, 6, 5, "Fire", "", 2);
  s.Type(book, 0, forty);
  s.Type(book, 1, split);
  book->ActivateDefaultControl();
  EXPECT_EQ(book->GetCastLines()[0], std::string(32, 'a'));
  EXPECT_EQ(book->GetCastLines()[1], std::string(31, 'a'));
  EXPECT_EQ(s.Book(cast_lines::kSpellBook),
            "SpellbookUsed\n" + SpellBookRecord("Fire", {std::string(32, 'a'), std::string(31, 'a')}));
}

TEST(SpellBookDialog, RowsButtonsAndFrame) {
  using namespace gui_sample;
  struct Case {
    uint8_t count;
    int32_t rows;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {10, 10}, {11, 10}};
  for (const Case& c : cases) {
    BookStage s;
    auto* book = new SpellbookDialog(1, 2, 5, "Fire", "", c.count);
    EXPECT_EQ(book->GetControlCount(), 4 + c.rows) << int(c.count);
    const int32_t height = kBookTopHeight + c.rows * kBookRowHeight + kBookBottomHeight;
    EXPECT_EQ(s.FrameOf(book), (Rect{316 - height, 200, 316, 440})) << int(c.count);
    // OK and Cancel stand in the bottom picture, below the last row.
    const int32_t bottomTop = kBookTopHeight + c.rows * kBookRowHeight;
    EXPECT_EQ(s.FrameOf(book->GetControl(0)).top, bottomTop + kBookOk.top) << int(c.count);
    EXPECT_EQ(s.FrameOf(book->GetControl(0)).left, kBookOk.left);
    EXPECT_EQ(s.FrameOf(book->GetControl(1)).top, bottomTop + kBookCancel.top);
    EXPECT_EQ(s.FrameOf(book->GetControl(1)).left, kBookCancel.left);
    for (int32_t i = 0; i < c.rows; ++i)
      EXPECT_EQ(s.FrameOf(book->GetControl(4 + i)).top, kBookTopHeight + i * kBookRowHeight + kBookText.top) << i;
    auto* ok = dynamic_cast<ImageButtonControlPane*>(book->GetControl(0));
    auto* cancel = dynamic_cast<ImageButtonControlPane*>(book->GetControl(1));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->StandardNumber(), 15);
    EXPECT_EQ(cancel->StandardNumber(), 21);
    book->ActivateCancelControl();
  }
  // The skill book is one row high.
  BookStage s;
  auto* skill = new SkillbookDialog(1, 2, "Slash");
  const int32_t height = kBookTopHeight + kBookRowHeight + kBookBottomHeight;
  EXPECT_EQ(s.FrameOf(skill), (Rect{316 - height, 200, 316, 440}));
  skill->ActivateCancelControl();
}

// A book that cannot be built is not shown and leaves through the bin.
TEST(SpellBookDialog, AFailedBookIsNotShown) {
  BookStage s;
  SetFatalError();
  auto* book = new SpellbookDialog(1, 2, 5, "Fire", "", 3);
  ResetFatalErrorForTests();
  EXPECT_EQ(book->GetControlCount(), 0);
  EXPECT_EQ(book->GetParent(), nullptr);
  EXPECT_NE(book->Status(), 0);
  EXPECT_TRUE(s.keyboard.IsLatinMode()) << "the keyboard is left alone";
}

// The dialog shows the base name and the level text; Cancel writes nothing
// and leaves the keyboard in Hangul mode, OK switches it back.
TEST(SpellBookDialog, NamesCancelAndTheKeyboard) {
  BookStage s;
  EXPECT_TRUE(s.keyboard.IsLatinMode());
  auto* book = new SpellbookDialog(1, 2, 5, "Fire (Lv:3/10)", "", 2);
  EXPECT_FALSE(s.keyboard.IsLatinMode());
  EXPECT_EQ(s.Text(book->GetControl(CastLineBookDialog::kName)), "Fire");
  EXPECT_EQ(s.Text(book->GetControl(CastLineBookDialog::kLevel)), "3/10");
  s.Type(book, 0, "never");
  book->ActivateCancelControl();
  EXPECT_FALSE(s.Book(cast_lines::kSpellBook).has_value());
  EXPECT_FALSE(s.keyboard.IsLatinMode());
  s.h.Run(1);

  auto* again = new SpellbookDialog(1, 2, 5, "Fire (Lv:3/10)", "", 2);
  EXPECT_FALSE(again->Saved());
  again->ActivateDefaultControl();
  EXPECT_TRUE(s.keyboard.IsLatinMode());
  EXPECT_EQ(s.Book(cast_lines::kSpellBook), "SpellbookUsed\n" + SpellBookRecord("Fire", {}));
}

TEST(SpellBookDialog, LevelText) {
  struct Case {
    const char* name;
    std::string level;
  };
  const Case cases[] = {
      {"Fire (3/10)", ""},
      {"Fire (Lv:3/10)", "3/10"},
      {"Fire:Big (3/10)", "Big (3/10"},
      {"Fire:", ""},
      {":", ""},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BookLevelText(c.name), c.level) << (c.name ? c.name : "null");
  // At most 31 bytes, never half of a double-byte character.
  EXPECT_EQ(BookLevelText(("A:" + std::string(40, 'b') + ")").c_str()), std::string(31, 'b'));
  EXPECT_EQ(BookLevelText(("A:" + std::string(30, 'b') + "\xB0\xA1" + "c)").c_str()), std::string(30, 'b'));
}

// Two spells whose names differ only in the suffix share one record.
TEST(SpellBookDialog, TwoSuffixesShareOneRecord) {
  BookStage s;
  auto* first = new SpellbookDialog(1, 2, 5, "Fire (1/10)", "", 1);
  s.Type(first, 0, "shared");
  first->ActivateDefaultControl();
  s.h.Run(1);
  auto* second = new SpellbookDialog(2, 2, 5, "Fire (2/10)", "", 1);
  EXPECT_EQ(second->GetCastLines()[0], "shared");
  s.Type(second, 0, "again");
  second->ActivateDefaultControl();
  EXPECT_EQ(s.Book(cast_lines::kSpellBook), "SpellbookUsed\n" + SpellBookRecord("Fire", {"again"}));
}

// The books open from the slots: a right release on a spell, a right press
// on a skill. The skill's line is said at its next use.
TEST(SpellBookDialog, OpenedFromTheSlotsAndWritten) {
  BookStage s;
  s.h.Windows().openBooks = true;
  auto* spell = new SpellInvItemPane(4, 6, 5, "Bolt (2/9)", "", 3);
  auto* skill = new SkillInvItemPane(3, 2, "Slash (1/10)");
  s.h.Attach(spell, Rect{200, 500, 232, 532});
  s.h.Attach(skill, Rect{200, 540, 232, 572});

  Event right;
  right.kind = kRightUp;
  right.v = 5;
  right.h = 5;
  ASSERT_TRUE(spell->OnMouseEvent(right));
  auto* spellBook = dynamic_cast<SpellbookDialog*>(s.h.Windows().book);
  ASSERT_NE(spellBook, nullptr);
  EXPECT_EQ(spellBook->GetParent(), s.h.GameScreen());
  EXPECT_EQ(spellBook->GetLineCount(), 3);
  s.Type(spellBook, 2, "Bolt!");
  spellBook->ActivateDefaultControl();
  EXPECT_EQ(s.Book(cast_lines::kSpellBook), "SpellbookUsed\n" + SpellBookRecord("Bolt", {"", "", "Bolt!"}));
  s.h.Run(1);

  right.kind = kRightDown;
  ASSERT_TRUE(skill->OnMouseEvent(right));
  auto* skillBook = dynamic_cast<SkillbookDialog*>(s.h.Windows().book);
  ASSERT_NE(skillBook, nullptr);
  s.Type(skillBook, 0, "Hi");
  skillBook->ActivateDefaultControl();
  s.h.Run(1);
  skill->Use();
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"4E 02 48 69", "3E 03"}));
  s.h.Throw(spell);
  s.h.Throw(skill);
}

// The book's own picture: the parchment top with the spell's icon, one
// ruled row per line and the bottom right under the last row, centred on
// the screen above the bar. The frame goes to test-output/spell-book.bmp.
TEST(SpellBookDialog, PictureStacksTopRowsAndBottom) {
  using namespace gui_sample;
  BookStage s(true);
  std::vector<uint8_t> lft;
  ASSERT_TRUE(fontconv::BuildSampleFont(fontconv::kLatinFontPath, "", &lft, nullptr));
  qvtest::ScopedArchive fonts(GetNationalArchive(), {{"daz.lft", lft}});
  auto font = std::make_unique<FontImageLib>();
  s.h.WriteAdventureFile(cast_lines::kSpellBook, "SpellbookUsed\n" + SpellBookRecord("Bolt", {"Thunder!", "Now"}));
  auto* book = new SpellbookDialog(4, 6, 5, "Bolt (Lv:2/9)", "", 3);
  s.h.Panes().RunFrame();
  const Rect frame = s.FrameOf(book);
  const int32_t rows = 3;
  const uint16_t parchment = PaneHarness::PanePixel(book, kBookTopHeight + 5, 20);
  // The gold edge closing the top and opening the bottom, wherever the
  // bottom stands.
  const uint16_t topEdge = PaneHarness::PanePixel(book, kBookTopHeight - 1, kBookWidth / 2);
  EXPECT_NE(topEdge, parchment);
  EXPECT_EQ(PaneHarness::PanePixel(book, kBookTopHeight + rows * kBookRowHeight, kBookWidth / 2), topEdge);
  for (int32_t i = 0; i < rows; ++i)
    EXPECT_NE(PaneHarness::PanePixel(book, kBookTopHeight + i * kBookRowHeight + kBookText.bottom, kBookWidth / 2),
              parchment)
        << "the rule of row " << i;
  // The icon (a disc of its own colour) in the icon well.
  const Rect icon = kBookIcon;
  EXPECT_NE(PaneHarness::PanePixel(book, icon.top + 16, icon.left + 16),
            PaneHarness::PanePixel(book, icon.top + 1, icon.left + 1));
  EXPECT_EQ(s.h.Panes().FrontPixel(frame.top + kBookTopHeight + 5, frame.left + 20), parchment);
  // The name, the level and the loaded lines are written over the parchment.
  auto inked = [&](const Rect& place) {
    int32_t count = 0;
    for (int32_t v = place.top; v < place.bottom; ++v)
      for (int32_t h = place.left; h < place.right; ++h)
        count += s.h.Panes().FrontPixel(frame.top + v, frame.left + h) != parchment;
    return count;
  };
  EXPECT_GT(inked(Rect{kBookName.top, kBookName.left, kBookName.bottom - 1, kBookName.right}), 20);
  EXPECT_GT(inked(Rect{kBookLevel.top, kBookLevel.left, kBookLevel.bottom - 1, kBookLevel.right}), 20);
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t top = kBookTopHeight + i * kBookRowHeight;
    EXPECT_GT(inked(Rect{top + kBookText.top + 2, kBookText.left + 4, top + kBookText.bottom - 1, kBookText.right}),
              20)
        << "line " << i;
  }

  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  ASSERT_EQ(front.size(), size_t{640} * 480);
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  EXPECT_TRUE(qvtest::WriteTestOutput("spell-book.bmp", qvfmt::BuildBmp16(640, 480, front, format)));
  book->ActivateCancelControl();
}
