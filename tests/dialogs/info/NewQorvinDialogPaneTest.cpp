// The record-of-deeds page: reading the deeds list (its byte count, the
// entries that do not fit, a lying count), the deeds of the own-look packet,
// the deed question, filling the profile and portrait, and the Change
// button, which stores the profile before the bar sends it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "dialogs/info/NewQorvinDialogPane.h"
#include "dialogs/info/PortraitControlPane.h"
#include "dialogs/info/QorvinListPane.h"
#include "packet/SSelfLook.h"
#include "panels/CastLineBook.h"
#include "panels/PortraitProfile.h"
#include "panes/ButtonControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "screens/UserInfo.h"

namespace {

std::vector<uint8_t> DeedBytes(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// icon, colour, key, line as the wire carries them.
std::vector<uint8_t> Deed(uint8_t icon, uint8_t colour, const std::string& key, const std::string& line) {
  std::vector<uint8_t> out = {icon, colour, static_cast<uint8_t>(key.size())};
  out.insert(out.end(), key.begin(), key.end());
  out.push_back(static_cast<uint8_t>(line.size()));
  out.insert(out.end(), line.begin(), line.end());
  return out;
}

// The player door with the real portrait reader and profile store (the
// adventure folder of the harness) and a bottom bar that records, at each
// call, what the profile file holds.
class ProfilePlayer : public FakeInfoPlayer {
 public:
  bool ReadPortraitAndProfile(const uint8_t* data, size_t length, PixMap* portrait, std::string* text,
                              size_t maxText) override {
    portrait::Picture picture;
    const bool ok = portrait::ReadPortraitAndProfile(data, length, &picture, text, maxText);
    if (ok) {
      portrait->Free();
      *portrait = picture.Map();
      picture.Map() = PixMap{};
    }
    return ok;
  }
  bool StoreProfile(const std::string& text) override {
    calls.push_back("store");
    return portrait::WriteProfileText(text);
  }
  void OnProfileEdited(const std::string& text) override {
    calls.push_back("edited");
    edited = text;
  }
  void SendProfile() override { calls.push_back("send " + portrait::ReadProfileText()); }

  std::vector<std::string> calls;
  std::string edited;
};

struct DeedsStage {
  DeedsStage() { cast_lines::SetAdventurePathMaker(&PrefixAdventureFolder); }
  ~DeedsStage() {
    for (NewQorvinDialogPane* p : pages) BlackHole::DestroyPaneNow(p);
    cast_lines::SetAdventurePathMaker(nullptr);
  }
  NewQorvinDialogPane* Page(uint8_t editable) {
    auto* page = new NewQorvinDialogPane("Qorvin", editable);
    s.h.Add(page, Rect{60, 10, 400, 590});
    page->RegisterInput(nullptr, s.h.Root());
    pages.push_back(page);
    return page;
  }
  TextEditPane* Editor(NewQorvinDialogPane* page) {
    return static_cast<TextEditControlPane*>(page->ProfileControl())->Editor();
  }
  std::filesystem::path Adventure() const { return std::filesystem::path(s.h.Folder()) / "adventure"; }

  InfoWindowStage s;
  ProfilePlayer player;
  std::vector<NewQorvinDialogPane*> pages;
};

TEST(DeedsList, ReadsTheWireFormAndRefusesWhatDoesNotFit) {
  std::vector<DeedEntry> entries = {DeedEntry{}};
  const uint8_t empty[] = {0, 0xEE};
  EXPECT_EQ(ReadDeedList(empty, sizeof empty, &entries), 1u) << "count 0 reads one byte";
  EXPECT_TRUE(entries.empty());

  const std::vector<uint8_t> two = DeedBytes({{2}, Deed(1, 40, "abc", "hello"), Deed(2, 41, "", "hi"), {0x77}});
  ASSERT_EQ(ReadDeedList(two.data(), two.size(), &entries), 19u);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].icon, 1u);
  EXPECT_EQ(entries[0].colour, 40u);
  EXPECT_EQ(entries[0].key, "abc");
  EXPECT_EQ(entries[0].line, "hello\r") << "the reader ends each line with a carriage return";
  EXPECT_EQ(entries[1].key, "");
  EXPECT_EQ(entries[1].line, "hi\r");

  // An icon past the eight and texts longer than an entry holds are cut.
  const std::string longKey(80, 'k'), longLine(90, 'l');
  const std::vector<uint8_t> wide = DeedBytes({{1}, Deed(9, 7, longKey, longLine)});
  ASSERT_EQ(ReadDeedList(wide.data(), wide.size(), &entries), wide.size());
  EXPECT_EQ(entries[0].icon, 7u);
  EXPECT_EQ(entries[0].key, std::string(69, 'k'));
  EXPECT_EQ(entries[0].line, std::string(68, 'l') + '\r');

  // A count beyond the data applies nothing; a cut-off entry neither.
  for (const std::vector<uint8_t>& lie :
       {DeedBytes({{3}, Deed(1, 1, "a", "b")}), std::vector<uint8_t>(two.begin(), two.end() - 3)}) {
    EXPECT_EQ(ReadDeedList(lie.data(), lie.size(), &entries), 0u);
    EXPECT_EQ(entries.size(), 1u);
  }
}

TEST(DeedsPage, DeedsFromTheWireAndTheOwnLookAnswerTheDeedQuestion) {
  DeedsStage d;
  NewQorvinDialogPane* page = d.Page(1);
  EXPECT_FALSE(page->HasDeed("first-step")) << "an empty list";
  const std::vector<uint8_t> list = info_deeds_sample::DeedsList();
  std::vector<uint8_t> packet = list;
  packet.push_back(0x42);  // what the caller reads on after the list
  ASSERT_EQ(page->ReadDeeds(packet.data(), packet.size()), list.size());
  EXPECT_EQ(page->DeedCount(), 3);
  EXPECT_EQ(page->DeedList()->GetItemCount(), 3);
  EXPECT_TRUE(page->HasDeed("first-step"));
  EXPECT_FALSE(page->HasDeed("First-step")) << "keys are compared byte for byte";
  EXPECT_FALSE(page->HasDeed("first"));

  // A lying list leaves the page as it was.
  const uint8_t lie[] = {5, 0, 0, 1, 'x', 1, 'y'};
  EXPECT_EQ(page->ReadDeeds(lie, sizeof lie), 0u);
  EXPECT_TRUE(page->HasDeed("smith"));

  // The own-look packet's lines are taken as they are, carriage return and
  // all.
  SSelfLook look;
  look.deedsCount = 2;
  look.deeds[0].first = 12;
  look.deeds[0].second = 60;
  std::memcpy(look.deeds[0].key, "mill", 4);
  std::memcpy(look.deeds[0].text, "Saved the mill\r", 15);
  std::memcpy(look.deeds[1].key, "Mill", 4);
  page->SetDeeds(look);
  ASSERT_EQ(page->DeedList()->Entries().size(), 2u);
  EXPECT_EQ(page->DeedList()->Entries()[0].line, "Saved the mill\r");
  EXPECT_EQ(page->DeedList()->Entries()[0].icon, 7u);
  EXPECT_TRUE(page->HasDeed("mill"));
  EXPECT_FALSE(page->HasDeed("smith"));
  d.s.h.RunFrame();  // the rows draw
}

TEST(DeedsPage, ReadingTheProfileNeverCountsAsAnEdit) {
  DeedsStage d;
  NewQorvinDialogPane* page = d.Page(1);
  ASSERT_TRUE(page->ChangeButton());
  EXPECT_FALSE(page->ChangeButton()->IsEnabled());
  const std::vector<uint8_t> block = info_deeds_sample::PortraitBlock(true, "Hello\r\nthere");
  ASSERT_TRUE(page->ReadProfile(block.data(), block.size()));
  d.s.h.RunPasses(2);
  EXPECT_FALSE(page->ChangeButton()->IsEnabled());
  EXPECT_EQ(page->ProfileText(), "Hello\r\nthere");
  EXPECT_EQ(d.Editor(page)->GetString(), "Hello\r\nthere");
  EXPECT_TRUE(page->PortraitControl()->HasPicture());
  EXPECT_EQ(page->PortraitControl()->GetCopyMode(), 0) << "the picture covers its control";
  d.s.h.RunFrame();
  // Under the portrait control, the page itself shows the frame image only
  // while there is no picture.
  const Rect& at = info_deeds_sample::kPortraitRect;
  const uint16_t underPicture = PaneHarness::PanePixel(page, at.top + 1, at.left + 1);

  // A keystroke in the editor turns Change on; Enter breaks the line
  // rather than leaving it to the dialog.
  page->SetFocusControl(NewQorvinDialogPane::kProfileControl);
  d.s.h.Key(13);
  d.s.h.RunPasses(1);
  EXPECT_TRUE(page->ChangeButton()->IsEnabled());
  EXPECT_EQ(d.Editor(page)->GetTextLength(), 13);
  // The next block turns it off again; without a portrait the frame shows.
  const std::vector<uint8_t> bare = info_deeds_sample::PortraitBlock(false, "x");
  ASSERT_TRUE(page->ReadProfile(bare.data(), bare.size()));
  d.s.h.RunPasses(1);
  EXPECT_FALSE(page->ChangeButton()->IsEnabled());
  EXPECT_FALSE(page->PortraitControl()->HasPicture());
  EXPECT_EQ(page->PortraitControl()->GetCopyMode(), 1);
  EXPECT_FALSE(page->Portrait().pBaseAddr);
  d.s.h.RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(page, at.top + 1, at.left + 1), underPicture);
  // A block whose lengths lie changes nothing.
  std::vector<uint8_t> lie = block;
  lie[1] ^= 0x10;
  EXPECT_FALSE(page->ReadProfile(lie.data(), lie.size()));
  EXPECT_EQ(page->ProfileText(), "x");
  d.s.h.RunFrame();
}

TEST(DeedsPage, ProfileForSendingKeepsFiveLinesAndCutsOnACharacter) {
  struct Case {
    std::string edited, sent;
  };
  const std::string k = "\xB0\xA1";  // one double-byte character
  const Case cases[] = {
      {"a\rb\rc\rd\re\rf", "a\nb\nc\nd\ne"},
      {"a\nb\r\nc", "a\nb\n\nc"},
      {std::string(371, 'x'), std::string(370, 'x')},
      {std::string(369, 'x') + k, std::string(369, 'x')},
      {std::string(368, 'x') + k + "y", std::string(368, 'x') + k},
      // A trail byte that looks like a carriage return stays.
      {"\x81\x0D\r", "\x81\x0D\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(NewQorvinDialogPane::ProfileForSending(c.edited), c.sent) << c.edited;
}

TEST(DeedsPage, ChangeStoresTheProfileBeforeTheBarSendsIt) {
  DeedsStage d;
  NewQorvinDialogPane* page = d.Page(1);
  d.Editor(page)->InsertText("one\rtwo\rthree\rfour\rfive\rsix");
  d.s.h.RunPasses(1);
  ASSERT_TRUE(page->ChangeButton()->IsEnabled());
  page->OnControlEvent(NewQorvinDialogPane::kChangeControl, 7);
  const std::string five = "one\ntwo\nthree\nfour\nfive";
  EXPECT_EQ(d.player.calls, (std::vector<std::string>{"store", "edited", "send " + five}));
  EXPECT_EQ(d.player.edited, five);
  EXPECT_EQ(d.Editor(page)->GetString(), "one\rtwo\rthree\rfour\rfive\rsix") << "the editor keeps what was typed";
  EXPECT_FALSE(page->ChangeButton()->IsEnabled());
  EXPECT_TRUE(d.s.Alerts().empty());
  // Other controls send nothing.
  page->OnControlEvent(NewQorvinDialogPane::kProfileControl, 7);
  EXPECT_EQ(d.player.calls.size(), 3u);
}

TEST(DeedsPage, AProfileThatCannotBeStoredKeepsChangeOnAndSendsNothing) {
  DeedsStage d;
  // A file where the adventure folder should be.
  std::ofstream(d.Adventure()) << "in the way";
  NewQorvinDialogPane* page = d.Page(1);
  d.Editor(page)->InsertText("lost?");
  d.s.h.RunPasses(1);
  page->OnControlEvent(NewQorvinDialogPane::kChangeControl, 7);
  EXPECT_EQ(d.player.calls, (std::vector<std::string>{"store"}));
  EXPECT_TRUE(page->ChangeButton()->IsEnabled());
  ASSERT_EQ(d.s.Alerts().size(), 1u);
  EXPECT_EQ(d.s.Alerts()[0]->Owner(), page);
}

TEST(DeedsPage, AReadOnlyPageHasNoChangeButtonAndAFixedProfile) {
  DeedsStage d;
  NewQorvinDialogPane* page = d.Page(0);
  EXPECT_FALSE(page->ChangeButton());
  EXPECT_EQ(page->GetControlCount(), 3);
  EXPECT_FALSE(page->GetControl(NewQorvinDialogPane::kChangeControl));
  auto* fixed = dynamic_cast<StaticTextControlPane*>(page->ProfileControl());
  ASSERT_TRUE(fixed);
  const std::vector<uint8_t> block = info_deeds_sample::PortraitBlock(false, "Read me");
  ASSERT_TRUE(page->ReadProfile(block.data(), block.size()));
  EXPECT_EQ(fixed->Text(), "Read me");
  page->OnControlEvent(NewQorvinDialogPane::kChangeControl, 7);
  EXPECT_TRUE(d.player.calls.empty());
  // A press outside the page is not its own.
  Event outside;
  outside.kind = kLeftDown;
  outside.v = 500;
  outside.h = 5;
  EXPECT_FALSE(page->OnMouseEvent(outside));
}

}  // namespace
