// Cut, copy and paste of the text editor on the headless clipboard: the
// private block of a styled selection, styles between two editors, plain
// text from other programs, malformed private blocks, password fields, the
// paste permission, failures that must change nothing, and a bounded fuzz
// of the block readers.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "panes/TextEditScrap.h"
#include "platform/CodePage.h"
#include "platform/Headless.h"
#include "support/FuzzSeeds.h"
#include "support/PaneHarness.h"
#include "support/TextClipboardFuzz.h"
#include "support/TextEditInvariants.h"

namespace {

// The default text colour of every stage editor; pasted plain text and fallback pastes take this
// colour.
constexpr uint32_t kClipTextColour = 0x1F;

// Copies the current hooks and replaces only the privilege level, so other role hooks stay as they
// are.
void ClipPrivilege(int32_t level) {
  pane_roles::Hooks roles = pane_roles::GetHooks();
  roles.ownPrivilegeLevel = [level] { return level; };
  pane_roles::SetHooks(std::move(roles));
}

// Two editors under the root; the player may paste (privilege 1) unless a
// test says otherwise.
struct ClipboardStage {
  PaneHarness h;
  TextEditPane* a;
  TextEditPane* b;
  explicit ClipboardStage(uint32_t flags = 0)
      : a(new TextEditPane(120, 60, 120, 60, kClipTextColour, 0, 0, 0, flags)),
        b(new TextEditPane(120, 60, 120, 60, kClipTextColour, 0, 0, 0, flags)) {
    // The clipboard is cleared, the edition set to 0 and privilege 1 granted, so pasting is
    // allowed unless a test changes it. Only `a` is registered for input, so harness keys go to
    // `a`.
    plat::HeadlessClearClipboard();
    SetEditionCode(0);
    ClipPrivilege(1);
    h.Add(a, Rect{0, 0, 60, 120});
    h.Add(b, Rect{100, 0, 160, 120});
    a->RegisterInput(nullptr, h.Root());
  }
  // Every global a test can change is restored here: clipboard contents, write failures, role
  // hooks, edition code, and the Korean code page. This stops one case leaking into the next.
  ~ClipboardStage() {
    BlackHole::DestroyPaneNow(a);
    BlackHole::DestroyPaneNow(b);
    plat::HeadlessClearClipboard();
    plat::HeadlessFailClipboardWrites(0);
    pane_roles::Reset();
    SetEditionCode(0);
    plat::SetActiveCodePage(plat::kCodePageKorean);
  }
  // Ctrl+key delivered to one editor's key handler.
  static void Ctrl(TextEditPane* e, uint8_t key, uint8_t extra = 0) {
    Event ev;
    ev.kind = kKeyDown;
    ev.keyCode = key;
    // Ctrl is always set, and `extra` adds further modifiers on top of it.
    ev.modifiers = static_cast<uint8_t>(kModCtrl | extra);
    // Calls the editor's key handler directly, bypassing harness routing and input registration,
    // so either editor can be driven.
    e->OnContentKeyEvent(ev);
  }
  static uint32_t ColourAt(TextEditPane* e, int16_t offset) {
    TextStyleInfo info;
    // Returns the colour of the style run that contains `offset`.
    e->FindRunStyle(offset, &info);
    return info.colour;
  }
  static std::string ClipText() {
    const std::string* t = plat::HeadlessClipboardText();
    return t ? *t : "<none>";
  }
};

// "abcd" with "cd" in colour 0x28, "bcd" selected.
void ClipStyledSelection(TextEditPane* e) {
  e->InsertText("ab{=bcd");
  ASSERT_EQ(e->GetString(), "abcd");
  e->SetSelection(1, 4);
}

// Layout: 32-bit little-endian text length, the text bytes, a 32-bit little-endian style length,
// then the style bytes. For "abc", bytes 0 to 3 hold the text length, 4 to 6 the text, and 7 to 10
// the style length, which is why the malformed cases patch indexes 0 and 7.
std::vector<uint8_t> ClipBlock(const std::string& text, const std::vector<uint8_t>& styles) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  u32(static_cast<uint32_t>(styles.size()));
  out.insert(out.end(), styles.begin(), styles.end());
  return out;
}

// A style block: count, then {start, font, colour, object} per record.
std::vector<uint8_t> ClipStyles(int16_t count, const std::vector<std::array<uint32_t, 4>>& records) {
  // The count is written as 16 bits padded to four bytes. Each record then takes 16 bytes: a
  // 16-bit start padded to four bytes and three 32-bit fields. The count is independent of the
  // records passed, so tests can make them disagree.
  std::vector<uint8_t> out{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), 0, 0};
  for (const auto& r : records) {
    out.push_back(static_cast<uint8_t>(r[0]));
    out.push_back(static_cast<uint8_t>(r[0] >> 8));
    out.push_back(0);
    out.push_back(0);
    for (int f = 1; f < 4; ++f)
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(r[static_cast<size_t>(f)] >> (8 * i)));
  }
  return out;
}

TEST(TextEditClipboard, GoldenBlockOfAStyledSelection) {
  ClipboardStage s;
  ClipStyledSelection(s.a);
  ClipboardStage::Ctrl(s.a, 'c');
  EXPECT_EQ(s.a->GetString(), "abcd");
  EXPECT_EQ(ClipboardStage::ClipText(), "bcd");
  // The selection starts inside the first run: its record starts at 0.
  const std::vector<uint8_t> golden{3, 0, 0, 0, 'b', 'c', 'd', 36, 0, 0, 0,                     //
                                    2, 0, 0, 0,                                                   //
                                    0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0, 0, 0, 0, 0,            //
                                    1, 0, 0, 0, 0, 0, 0, 0, 0x28, 0, 0, 0, 0, 0, 0, 0};
  // The private block is stored under the editor's format name and compared byte for byte with the
  // golden table.
  const std::vector<uint8_t>* block = plat::HeadlessClipboardBlock(TextEditPane::kClipboardFormatName);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(*block, golden);
}

TEST(TextEditClipboard, StylesTravelBetweenEditorsObjectsDoNot) {
  ClipboardStage s;
  ClipStyledSelection(s.a);
  s.a->SetSelection(4, 4);
  // An object is inserted at offset 4, so the selection 1 to 5 covers "bcd" and the object.
  s.a->InsertObject(new TextEditObject(7), 10, 10);
  s.a->SetSelection(1, 5);
  ClipboardStage::Ctrl(s.a, 'c');
  ClipboardStage::Ctrl(s.b, 'v');
  // Colours survive the paste into `b`, but the object arrives as a byte with no object attached
  // to its run.
  EXPECT_EQ(s.b->GetString(), "bcd\x01");
  EXPECT_EQ(ClipboardStage::ColourAt(s.b, 0), 0x1Fu);
  EXPECT_EQ(ClipboardStage::ColourAt(s.b, 1), 0x28u);
  EXPECT_EQ(ClipboardStage::ColourAt(s.b, 2), 0x28u);
  TextStyleInfo info;
  s.b->FindRunStyle(3, &info);
  EXPECT_EQ(info.object, nullptr);
  // An empty string from the invariant checker means `b` is consistent after the paste.
  EXPECT_EQ(CheckTextEditInvariants(*s.b), "");
  // With one style only plain text goes out.
  ClipboardStage single(TextEditPane::kSingleStyle);
  ClipStyledSelection(single.a);
  ClipboardStage::Ctrl(single.a, 'c');
  EXPECT_EQ(ClipboardStage::ClipText(), "bcd");
  EXPECT_EQ(plat::HeadlessClipboardBlock(TextEditPane::kClipboardFormatName), nullptr);
}

// Plain UTF-8 text is converted to the active code page on paste and takes the default colour.
// Text that is not valid UTF-8 pastes nothing.
TEST(TextEditClipboard, PlainTextFromOtherPrograms) {
  struct Case {
    int codePage;
    const char* utf8;
    std::string expected;
  } cases[] = {
      {plat::kCodePageKorean, "\xEA\xB0\x80" "a\xED\x95\x9C", "\xB0\xA1" "a\xC7\xD1"},
      {plat::kCodePageJapanese, "\xE3\x81\x82" "b", "\x82\xA0" "b"},
      {plat::kCodePageKorean, "ok\xFF", ""},  // not UTF-8: nothing
  };
  for (const Case& c : cases) {
    ClipboardStage s;
    plat::SetActiveCodePage(c.codePage);
    plat::HeadlessSetClipboardText(c.utf8);
    ClipboardStage::Ctrl(s.b, 'v');
    EXPECT_EQ(s.b->GetString(), c.expected) << c.utf8;
    if (!c.expected.empty()) {
      EXPECT_EQ(ClipboardStage::ColourAt(s.b, 0), kClipTextColour);
    }
  }
}

TEST(TextEditClipboard, MalformedPrivateBlocksFallBackToThePlainText) {
  const std::vector<uint8_t> goodStyles = ClipStyles(1, {{0, 0, 0x28, 0}});
  std::vector<uint8_t> lyingT = ClipBlock("abc", goodStyles);
  // The text length claims 200 while only three text bytes follow.
  lyingT[0] = 200;
  std::vector<uint8_t> hugeT = ClipBlock("abc", goodStyles);
  hugeT[0] = hugeT[1] = hugeT[2] = hugeT[3] = 0xFF;
  std::vector<uint8_t> lyingS = ClipBlock("abc", goodStyles);
  // The style length claims 60 while far fewer style bytes follow.
  lyingS[7] = 60;
  std::vector<uint8_t> hugeS = ClipBlock("abc", goodStyles);
  hugeS[7] = hugeS[8] = hugeS[9] = hugeS[10] = 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  } cases[] = {
      {"short", {3, 0, 0}},
      {"lying T", lyingT},
      {"T near 2^32", hugeT},
      {"lying S", lyingS},
      {"S near 2^32", hugeS},
      {"negative count", ClipBlock("abc", ClipStyles(-1, {{0, 0, 0x28, 0}}))},
      {"huge count", ClipBlock("abc", ClipStyles(0x7FFF, {{0, 0, 0x28, 0}}))},
      {"count short of S", ClipBlock("abc", ClipStyles(1, {{0, 0, 0x28, 0}, {1, 0, 0x28, 0}}))},
      {"descending starts", ClipBlock("abc", ClipStyles(2, {{0, 0, 0x28, 0}, {0, 0, 0x20, 0}}))},
      {"first start not 0", ClipBlock("abc", ClipStyles(1, {{1, 0, 0x28, 0}}))},
      {"start past the text", ClipBlock("abc", ClipStyles(2, {{0, 0, 0x28, 0}, {3, 0, 0x20, 0}}))},
      {"object field set", ClipBlock("abc", ClipStyles(1, {{0, 0, 0x28, 0x12345678}}))},
  };
  // Every malformed block must be rejected whole: the plain text beside it is pasted in the
  // default colour.
  for (const Case& c : cases) {
    ClipboardStage s;
    plat::HeadlessSetClipboardText("plain");
    plat::HeadlessSetClipboardBlock(TextEditPane::kClipboardFormatName, c.block);
    ClipboardStage::Ctrl(s.b, 'v');
    EXPECT_EQ(s.b->GetString(), "plain") << c.name;
    EXPECT_EQ(ClipboardStage::ColourAt(s.b, 0), kClipTextColour) << c.name;
  }
  // A good block wins over the text beside it; an empty one pastes nothing.
  ClipboardStage s;
  plat::HeadlessSetClipboardText("plain");
  plat::HeadlessSetClipboardBlock(TextEditPane::kClipboardFormatName, ClipBlock("abc", goodStyles));
  ClipboardStage::Ctrl(s.b, 'v');
  EXPECT_EQ(s.b->GetString(), "abc");
  EXPECT_EQ(ClipboardStage::ColourAt(s.b, 1), 0x28u);
  // A valid block with empty text pastes nothing, even over a selection, and leaves "abc" as it
  // was.
  plat::HeadlessSetClipboardBlock(TextEditPane::kClipboardFormatName, ClipBlock("", {}));
  s.b->SetSelection(0, 1);
  ClipboardStage::Ctrl(s.b, 'v');
  EXPECT_EQ(s.b->GetString(), "abc");
}

TEST(TextEditClipboard, LongTextsAreCutAtACharacter) {
  // One byte past what 16-bit offsets reach, the cut falling inside a
  // double-byte character.
  std::string text(TextEditScrap::kMaxScrapText - 1, 'a');
  // The text is kMaxScrapText + 1 bytes long. Keeping kMaxScrapText bytes would split the final
  // character, so the whole character is dropped and kMaxScrapText - 1 bytes remain.
  text += "\xB0\xA1";
  TextEditScrap scrap;
  const std::vector<uint8_t> block = ClipBlock(text, {});
  ASSERT_TRUE(ReadTextClipboardBlock(block.data(), block.size(), &scrap));
  EXPECT_EQ(scrap.Text().size(), static_cast<size_t>(TextEditScrap::kMaxScrapText - 1));
}

// In a password field, copy and cut leave both the clipboard ("keep") and the text untouched, and
// Cut into a scrap leaves the scrap empty.
TEST(TextEditClipboard, PasswordFieldsNeverReachTheClipboard) {
  ClipboardStage s;
  s.a->SetPassword(1);
  s.a->InsertText("secret");
  plat::HeadlessSetClipboardText("keep");
  s.a->SetSelection(0, 6);
  ClipboardStage::Ctrl(s.a, 'c');
  ClipboardStage::Ctrl(s.a, 'x');
  EXPECT_EQ(ClipboardStage::ClipText(), "keep");
  EXPECT_EQ(s.a->GetString(), "secret");
  TextEditScrap scrap;
  s.a->Cut(&scrap);
  EXPECT_TRUE(scrap.IsEmpty());
  EXPECT_EQ(s.a->GetString(), "secret");
}

TEST(TextEditClipboard, PastePermissionByEditionAndPrivilege) {
  const int32_t editions[] = {0, 1, 15};
  const int32_t levels[] = {-1, 0, 1};
  for (int32_t edition : editions)
    for (int32_t level : levels) {
      ClipboardStage s;
      SetEditionCode(edition);
      ClipPrivilege(level);
      plat::HeadlessSetClipboardText("p");
      ClipboardStage::Ctrl(s.b, 'v');
      // Pasting is allowed for editions 1 and 15 at any privilege, and otherwise only from
      // privilege 1 up.
      const bool allowed = edition == 1 || edition == 15 || level >= 1;
      EXPECT_EQ(s.b->GetString(), allowed ? "p" : "") << edition << " " << level;
    }
}

TEST(TextEditClipboard, CtrlKeysTakeEffect) {
  ClipboardStage s;
  s.a->InsertText("hello");
  s.a->SetSelection(2, 2);
  // These keys go through the harness to `a`, the registered editor. Ctrl+x with an empty
  // selection neither cuts nor writes the clipboard.
  s.h.Key('x', kModCtrl);  // no selection: nothing
  EXPECT_EQ(s.a->GetString(), "hello");
  EXPECT_EQ(ClipboardStage::ClipText(), "<none>");
  s.a->SetSelection(0, 5);
  // Ctrl+Shift+X is not treated as cut.
  s.h.Key('X', kModCtrl | kModShift);  // not a cut
  EXPECT_EQ(s.a->GetString(), "hello");
  s.h.Key('c', kModCtrl);
  EXPECT_EQ(s.a->GetString(), "hello");
  EXPECT_EQ(ClipboardStage::ClipText(), "hello");
  s.a->SetSelection(0, 2);
  s.h.Key('x', kModCtrl);
  EXPECT_EQ(s.a->GetString(), "llo");
  EXPECT_EQ(ClipboardStage::ClipText(), "he");
  s.a->SetSelection(3, 3);
  s.h.Key('v', kModCtrl);
  EXPECT_EQ(s.a->GetString(), "llohe");
  // After the paste the caret sits at the end of the inserted text, offset 5.
  int16_t a = 0, b = 0;
  s.a->GetSelection(&a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
  // Read-only: copying works, cutting keeps the text, pasting does nothing.
  s.a->SetEditable(0);
  s.a->SetSelection(0, 3);
  s.h.Key('x', kModCtrl);
  EXPECT_EQ(s.a->GetString(), "llohe");
  EXPECT_EQ(ClipboardStage::ClipText(), "llo");
  s.h.Key('v', kModCtrl);
  EXPECT_EQ(s.a->GetString(), "llohe");
}

TEST(TextEditClipboard, FailuresChangeNothing) {
  ClipboardStage s;
  s.a->InsertText("hello");
  plat::HeadlessSetClipboardText("keep");
  s.a->SetSelection(0, 5);
  // A failed clipboard write makes the cut change nothing: the text and the old clipboard stay as
  // they were.
  plat::HeadlessFailClipboardWrites(1);
  ClipboardStage::Ctrl(s.a, 'x');
  EXPECT_EQ(s.a->GetString(), "hello");
  EXPECT_EQ(ClipboardStage::ClipText(), "keep");
  // Without the private format: plain text goes out, blocks are not read.
  const uint32_t format = TextEditPane::ClipboardFormat();
  ASSERT_NE(format, 0u);
  // Forgetting the cached format while registration fails leaves the format at 0 for new editors.
  // Copy then writes only plain text, and paste ignores the private block.
  TextEditPane::ForgetClipboardFormat();
  plat::HeadlessFailClipboardRegistration(true);
  {
    ClipboardStage u;
    EXPECT_EQ(TextEditPane::ClipboardFormat(), 0u);
    ClipStyledSelection(u.a);
    ClipboardStage::Ctrl(u.a, 'c');
    EXPECT_EQ(ClipboardStage::ClipText(), "bcd");
    EXPECT_EQ(plat::HeadlessClipboardBlock(TextEditPane::kClipboardFormatName), nullptr);
    plat::HeadlessSetClipboardBlock(TextEditPane::kClipboardFormatName,
                                    ClipBlock("xyz", ClipStyles(1, {{0, 0, 0x28, 0}})));
    ClipboardStage::Ctrl(u.b, 'v');
    EXPECT_EQ(u.b->GetString(), "bcd");
    EXPECT_EQ(ClipboardStage::ColourAt(u.b, 0), kClipTextColour);
  }
  plat::HeadlessFailClipboardRegistration(false);
  // Once registration works again, a new editor registers the format afresh and gets the same id
  // as before.
  TextEditPane* again = new TextEditPane(10, 10, 10, 10, 0, 0, 0, 0, 0);
  EXPECT_EQ(TextEditPane::ClipboardFormat(), format);
  BlackHole::DestroyPaneNow(again);
}

TEST(TextEditClipboard, ScrapBufferAndCopies) {
  TextEditScrap scrap;
  const uint8_t buffer[] = {'h', 'i', 0, 2, 0, 0, 0, 7, 8, 9};
  // The text runs up to the 0 byte. A 32-bit length of 2 then selects style bytes 7 and 8, and the
  // trailing 9 is ignored.
  scrap.LoadFromBuffer(buffer, sizeof buffer);
  EXPECT_EQ(scrap.Text(), (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(scrap.Styles(), (std::vector<uint8_t>{7, 8}));
  const uint8_t lying[] = {'h', 0, 200, 0, 0, 0, 1};
  // A style length of 200 with one byte present drops the styles but keeps the text "h".
  scrap.LoadFromBuffer(lying, sizeof lying);
  EXPECT_TRUE(scrap.Styles().empty());
  uint8_t* copy = nullptr;
  // CopyText allocates with new[] and returns the length; the caller frees the copy with delete[].
  EXPECT_EQ(scrap.CopyText(&copy), 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0], 'h');
  delete[] copy;
  // With no styles, CopyStyles returns 0 and leaves the pointer null.
  EXPECT_EQ(scrap.CopyStyles(&copy), 0);
  EXPECT_EQ(copy, nullptr);
  scrap.Clear();
  EXPECT_TRUE(scrap.IsEmpty());
}

TEST(TextEditClipboard, BoundedFuzzOfTheBlockReaders) {
  // A fixed seed makes every run mutate identically, so a failing round can be reproduced.
  std::mt19937 rng(2929);
  for (const std::vector<uint8_t>& seed : fuzzseeds::TextClipboardBlocks()) {
    ASSERT_EQ(FuzzTextClipboardBlock(seed.data(), seed.size()), "");
    std::vector<uint8_t> m = seed;
    for (int round = 0; round < 3000; ++round) {
      // Restarting from the seed every 16 rounds keeps mutants close to valid blocks, so the
      // readers get past their first checks.
      if (round % 16 == 0) m = seed;
      // On an empty buffer `at` is 0. Insertion at 0 stays valid, while the other mutations are
      // guarded by at < m.size().
      const size_t at = m.empty() ? 0 : rng() % m.size();
      switch (rng() % 4) {
        case 0: if (at < m.size()) m[at] = static_cast<uint8_t>(rng()); break;
        case 1: m.insert(m.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
        // Overwrites with 0xFF or a value below 64, aimed at length and count fields.
        case 2: if (at < m.size()) m[at] = static_cast<uint8_t>(rng() % 3 == 0 ? 0xFF : rng() % 64); break;
        default: if (at < m.size()) m.erase(m.begin() + static_cast<long>(at)); break;
      }
      const std::vector<uint8_t> exact(m);  // an exact-size heap copy for ASan
      ASSERT_EQ(FuzzTextClipboardBlock(exact.data(), exact.size()), "") << round;
    }
  }
}

}  // namespace
