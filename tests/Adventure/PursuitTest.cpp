// The character dialog pages: the 0x30 bytes as the client's message
// dialogs read them, the script events the answers (0x3A) give, hostile
// answers, the player's input while a page is open, and the sample scene in
// which the villager talks in pages and the chosen entry decides the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_MonsterObject.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_Pursuit.h"
#include "Adventure/ZA_PursuitMessage.h"
#include "panes/MessageDialogPacket.h"
#include "panes/MessageDialogReply.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/PacketCapture.h"

namespace {

// Writes the id as four space-separated bytes, high byte first; for example 0x10000002 becomes "10
// 00 00 02", eleven characters, which fit the 16-byte buffer.
std::string PursuitIdHex(uint32_t id) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
  return hex;
}

// Reads two hex digits at a time and skips single spaces; the bound i + 1 < size drops a lone
// trailing digit, so "3a fe" gives {0x3a, 0xfe}.
std::vector<uint8_t> PursuitBytes(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// The 0x30 packets received, in order.
std::vector<std::vector<uint8_t>> PursuitPages(const LocalServerHarness& h) {
  // Keeps the received packets whose first byte is 0x30, in arrival order, skipping empty ones.
  std::vector<std::vector<uint8_t>> pages;
  for (const auto& p : h.received.packets)
    if (!p.empty() && p[0] == 0x30) pages.push_back(p);
  return pages;
}

// The client's reading of a page, which must find nothing wrong.
MessageDialogPacket PursuitClientRead(const std::vector<uint8_t>& page) {
  // A failed read or any fault fails the test through EXPECT, yet the parsed packet is still
  // returned so the caller's checks also run.
  MessageDialogPacket m;
  EXPECT_TRUE(m.Read(page.data(), page.size()));
  EXPECT_EQ(m.faults, 0u);
  return m;
}

// Feeds the bytes to the server as if they came from the client and returns its handled value; the
// length is narrowed to int16_t, which the short answers here fit.
uint32_t PursuitAnswer(LocalServerHarness& h, const std::string& hex) {
  const std::vector<uint8_t> bytes = PursuitBytes(hex);
  return h.Server().HandleClientPacket(bytes.data(), static_cast<int16_t>(bytes.size()));
}

// Four entries, shown as a menu of 4, 2 or 0 of them depending on the count passed.
const char* const kPursuitFour[] = {"a", "bb", "c", "d"};

}  // namespace

// Each case must return 2, which the client also reads as the dialog id and the page, and must
// send exactly one page; a human speaker's header starts with fe and its id, while a monster's
// starts with 00, its id, 00 and its sprite number.
TEST(PursuitPages, PacketBytesAsTheClientReadsThem) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  ASSERT_NE(villager, 0u);
  ZA_MonsterObject* squirrel = ZA_MonsterObjectMan::GetInstance()->CreateMonsterByName("다람쥐");
  ASSERT_NE(squirrel, nullptr);
  // The sprite goes into the expected header as two bytes, high byte first.
  const uint16_t sprite = static_cast<uint16_t>(squirrel->GetSpriteNumber());
  char spriteHex[8];
  std::snprintf(spriteHex, sizeof spriteHex, "%02x %02x", sprite >> 8, sprite & 0xFF);
  const std::string human = "fe " + PursuitIdHex(villager) + " 00 00 00 00 00 00 00 00 00 02 00 02 ";
  const std::string monster =
      "00 " + PursuitIdHex(squirrel->GetId()) + " 00 " + spriteHex + " 00 00 00 00 00 00 02 00 02 ";
  const char* const abc[] = {"a", "bb", "c"};

  // The show field is a plain function pointer, which the captureless lambdas below convert to.
  struct Case {
    const char* what;
    int32_t (*show)(LocalServer&, uint32_t, const char* const*);
    uint32_t speaker;
    std::string hex;
  };
  const Case cases[] = {
      {"empty text page", [](LocalServer& l, uint32_t id, const char* const*) { return l.ZidedWindow(id, 0, 9, ""); },
       villager, "30 01 " + human + "00 00"},
      {"null text", [](LocalServer& l, uint32_t id, const char* const*) { return l.ZidedWindow(id, 0, 0, nullptr); },
       villager, "30 01 " + human + "00 00"},
      {"flags 3", [](LocalServer& l, uint32_t id, const char* const*) { return l.ZidedWindow(id, 3, 0, "hi"); },
       villager, "30 00 " + human + "01 01 00 02 68 69"},
      {"flags 2", [](LocalServer& l, uint32_t id, const char* const*) { return l.ZidedWindow(id, 2, 0, "hi"); },
       squirrel->GetId(), "30 00 " + monster + "00 01 00 02 68 69"},
      {"menu, empty message",
       [](LocalServer& l, uint32_t id, const char* const* e) { return l.AskMenu(id, "", 3, e); }, villager,
       "30 03 " + human + "00 00 03 01 61 02 62 62 01 63"},
      {"menu with message",
       [](LocalServer& l, uint32_t id, const char* const* e) { return l.AskMenu(id, "q", 2, e); }, villager,
       "30 02 " + human + "00 00 00 01 71 02 01 61 02 62 62"},
      {"menu, no entries",
       [](LocalServer& l, uint32_t id, const char* const* e) { return l.AskMenu(id, "q", 0, e); }, villager,
       "30 02 " + human + "00 00 00 01 71 00"},
  };
  // Drains what the harness holds before each case, so that the single page counted is this case's
  // own.
  for (const Case& c : cases) {
    h.TakeHexes();
    // An empty text and a null text both send a zero length ("00 00"). In the menus each entry
    // goes as its length and its bytes, as in "01 61 02 62 62 01 63", after the count byte.
    EXPECT_EQ(c.show(s, c.speaker, abc), 2) << c.what;
    const std::vector<std::vector<uint8_t>> pages = PursuitPages(h);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(PacketCapture::ToHex(pages[0]), c.hex) << c.what;
    const MessageDialogPacket m = PursuitClientRead(pages[0]);
    EXPECT_EQ(m.objectId, c.speaker) << c.what;
    EXPECT_EQ(m.dialogId, 2) << c.what;
    EXPECT_EQ(m.page, 2) << c.what;
  }

  // The client sees the menu's entries as sent.
  h.TakeHexes();
  // The same three-entry menu, read back by the client, keeps its entries unchanged and has kind
  // 0xFE.
  s.AskMenu(villager, "", 3, abc);
  const MessageDialogPacket menu = PursuitClientRead(PursuitPages(h).at(0));
  EXPECT_EQ(menu.type, MessageDialogPacket::kSimpleQuestion);
  EXPECT_EQ(menu.kind, 0xFE);
  EXPECT_EQ(menu.entries, (std::vector<std::string>{"a", "bb", "c"}));

  // No such speaker: no page, and the script is told 0.
  h.TakeHexes();
  // An unknown id and id 0 both return 0 and send no packet at all.
  EXPECT_EQ(s.ZidedWindow(0x10FFFFFF, 0, 0, "x"), 0);
  EXPECT_EQ(s.AskMenu(0, "x", 3, abc), 0);
  EXPECT_TRUE(h.TakeHexes().empty());
}

// 2000 'x' are cut to 1023 bytes, but 1000 two-byte characters are cut to 1022, since the
// character across byte 1023 is dropped whole. A menu of 200 entries sends 127; the 300-byte entry
// is cut to 254.
TEST(PursuitPages, LongTextsAndEntriesAreCutOnCharacterBoundaries) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += "가";
  ASSERT_EQ(wide.size(), 2000u);  // two code-page bytes a character
  const std::string narrow(2000, 'x');
  const std::string longEntry = wide.substr(0, 300);
  std::vector<std::string> many(200, "e");
  many[0] = longEntry;
  std::vector<const char*> entries;
  for (const std::string& e : many) entries.push_back(e.c_str());
  // A null entry must reach the client as an empty string, not stop the list.
  entries[1] = nullptr;

  struct Case {
    const char* what;
    bool menu;
    std::string text;
    int32_t count;
    size_t textBytes;
    size_t entryCount;
  };
  // The negative count still sends the count byte, as body adds 1 for every menu, but no entries.
  const Case cases[] = {
      {"narrow text", false, narrow, 0, 1023, 0},
      {"wide text: the character across 1,023 goes", false, wide, 0, 1022, 0},
      {"menu: 127 entries, the long one cut", true, wide, 200, 1022, 127},
      {"negative count", true, "q", -5, 1, 0},
  };
  for (const Case& c : cases) {
    h.TakeHexes();
    if (c.menu)
      s.AskMenu(villager, c.text.c_str(), c.count, entries.data());
    else
      s.ZidedWindow(villager, 0, 0, c.text.c_str());
    const std::vector<std::vector<uint8_t>> pages = PursuitPages(h);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    const MessageDialogPacket m = PursuitClientRead(pages[0]);
    EXPECT_EQ(m.text, c.text.substr(0, c.textBytes)) << c.what;
    ASSERT_EQ(m.entries.size(), c.entryCount) << c.what;
    if (c.entryCount > 0) {
      EXPECT_EQ(m.entries[0], longEntry.substr(0, 254)) << c.what;
      EXPECT_EQ(m.entries[1], "") << c.what;
      EXPECT_EQ(m.entries[126], "e") << c.what;
    }
    // 21 header bytes, the text with its length, the count and the entries.
    size_t body = 2 + c.textBytes;
    if (c.menu) body += 1;
    for (const std::string& e : m.entries) body += 1 + e.size();
    EXPECT_EQ(pages[0].size(), ZA_PursuitMessage::kHeaderBytes + body) << c.what;
  }
}

// Every answer is handled (returns 1), but only some post an event. On a text page the word 00 00
// or 00 01 gives 0, 00 02 gives 2, and 00 07 or ff ff gives 1. On the four-entry menu, 00 02 gives
// 4, and 00 03 01 n gives n, with ff read as -1.
TEST(PursuitAnswers, EachAnswerGivesItsScriptEvent) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  const std::string head = "3a fe " + PursuitIdHex(villager) + " 00 02 ";
  enum Page { kText, kMenuOfFour, kEmptyMenu };
  struct Case {
    Page page;
    std::string answer;  // answer and data
    bool posted;
    int32_t kind;
    int32_t value;
  };
  // A choice whose count byte is not 1, a choice cut after 00 03, a 00 01 on a menu and 00 02 on a
  // menu of no entries post nothing.
  const Case cases[] = {
      {kText, "00 01", true, ZA_SCRIPT_EVENT::kHelperWindow, 0},
      {kText, "00 00", true, ZA_SCRIPT_EVENT::kHelperWindow, 0},
      {kText, "00 02", true, ZA_SCRIPT_EVENT::kHelperWindow, 2},
      {kText, "00 07", true, ZA_SCRIPT_EVENT::kHelperWindow, 1},
      {kText, "ff ff 01 05", true, ZA_SCRIPT_EVENT::kHelperWindow, 1},
      {kMenuOfFour, "00 02", true, ZA_SCRIPT_EVENT::kMenu, 4},
      {kMenuOfFour, "00 03 01 00", true, ZA_SCRIPT_EVENT::kMenu, 0},
      {kMenuOfFour, "00 03 01 03", true, ZA_SCRIPT_EVENT::kMenu, 3},
      {kMenuOfFour, "00 03 01 ff", true, ZA_SCRIPT_EVENT::kMenu, -1},
      {kMenuOfFour, "00 03 00 00", false, 0, 0},
      {kMenuOfFour, "00 03 02 01", false, 0, 0},
      {kMenuOfFour, "00 03", false, 0, 0},
      {kMenuOfFour, "00 01", false, 0, 0},
      {kEmptyMenu, "00 02", false, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.page == kText)
      s.ZidedWindow(villager, 0, 0, "t");
    else
      s.AskMenu(villager, "m", c.page == kMenuOfFour ? 4 : 0, kPursuitFour);
    const std::string hex = head + c.answer;
    // The answer counts as handled even when no event is posted.
    EXPECT_EQ(PursuitAnswer(h, hex), 1u) << hex;
    ASSERT_EQ(s.PendingEventCount(), c.posted ? 1u : 0u) << hex;
    if (c.posted) {
      const ZA_SCRIPT_EVENT* e = s.PendingEvent(0);
      EXPECT_EQ(e->kind, c.kind) << hex;
      if (c.kind == ZA_SCRIPT_EVENT::kMenu) {
        EXPECT_EQ(e->menuId, 2) << hex;
        EXPECT_EQ(e->menuAnswer, c.value) << hex;
      } else {
        EXPECT_EQ(e->windowId, 2) << hex;
        EXPECT_EQ(e->windowWord, c.value) << hex;
      }
    }
    // Running the dispatcher once delivers the posted event, leaving none pending for the next
    // case.
    h.time.Dispatcher().RunOnce();  // delivered and freed
    EXPECT_EQ(s.PendingEventCount(), 0u) << hex;
  }
}

TEST(PursuitAnswers, AnAnswerWithoutAPageOfThisGameIsIgnored) {
  // No page ever, or the page of a game the player left: its answer must
  // neither post a choice into the new game nor give it the old game's
  // input state.
  enum Way { kNoPage, kRestart, kDroppedSession };
  // Each way runs on its own harness, so no page or input state carries over from the way before.
  for (Way way : {kNoPage, kRestart, kDroppedSession}) {
    LocalServerHarness h;
    LocalServer& s = h.Server();
    ASSERT_NE(ZA_Pursuit::GetInstance(), nullptr);
    if (way != kNoPage) {
      s.SetUserInputBlocked(1);
      s.AskMenu(LocalServerHarness::IdOf("마을 사람"), "m", 4, kPursuitFour);
      // Restart and DropSession must each leave no current page, even though input was blocked and
      // a menu was open.
      way == kRestart ? s.Restart() : s.DropSession();
    }
    EXPECT_EQ(ZA_Pursuit::GetInstance()->GetCurrent(), nullptr) << way;
    h.TakeHexes();
    // With no current page the answer returns 0 and sends nothing, not even the 0x51 input packet
    // that an answer to an open page sends.
    EXPECT_EQ(PursuitAnswer(h, "3a fe 10 00 00 02 00 02 00 03 01 01"), 0u) << way;
    EXPECT_EQ(s.PendingEventCount(), 0u) << way;
    EXPECT_TRUE(h.TakeHexes().empty()) << way;  // not even the input state
  }
}

// Every length from 0 to 12 is tried through the server's packet handler and through HandleReply
// directly.
TEST(PursuitAnswers, EveryPrefixOfAChoiceIsSafe) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  const std::vector<uint8_t> choice = PursuitBytes("3a fe " + PursuitIdHex(villager) + " 00 02 00 03 01 02");
  ASSERT_EQ(choice.size(), 12u);
  for (int way = 0; way < 2; ++way) {
    for (size_t n = 0; n <= choice.size(); ++n) {
      s.AskMenu(villager, "m", 4, kPursuitFour);
      s.SetUserInputBlocked(1);
      h.TakeHexes();
      // Exactly n bytes on the heap, so that a read past them is caught.
      auto prefix = std::make_unique<uint8_t[]>(n == 0 ? 1 : n);
      std::copy(choice.begin(), choice.begin() + static_cast<long>(n), prefix.get());
      const uint32_t handled = way == 0 ? s.HandleClientPacket(prefix.get(), static_cast<int16_t>(n))
                                        : ZA_Pursuit::GetInstance()->HandleReply(prefix.get(), n);
      // Ten bytes reach the end of the answer word 00 03, enough for the answer to be handled; the
      // count byte and the choice, bytes 11 and 12, are needed only for the post.
      const bool read = n >= 10;
      EXPECT_EQ(handled, read ? 1u : 0u) << n;
      // A plain answer still restores the input; only the full choice posts.
      EXPECT_EQ(h.TakeHexes().size(), read ? 1u : 0u) << n;
      ASSERT_EQ(s.PendingEventCount(), n == 12 ? 1u : 0u) << n;
      if (n == 12) {
        EXPECT_EQ(s.PendingEvent(0)->menuAnswer, 2);
      }
      h.time.Dispatcher().RunOnce();
      // Answer what is left so that the next page starts afresh.
      const std::vector<uint8_t> close = PursuitBytes("3a fe " + PursuitIdHex(villager) + " 00 02 00 01");
      s.HandleClientPacket(close.data(), static_cast<int16_t>(close.size()));
    }
  }
}

// A page sets the input free (0). The answer restores the value saved when the first open page was
// shown; a second page before the answer does not save again, and an answer with no page open
// changes nothing.
TEST(PursuitInput, APageFreesTheInputAndItsAnswerRestoresIt) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  const std::string close = "3a fe " + PursuitIdHex(villager) + " 00 02 00 02";
  enum Step { kText, kMenu, kAnswer, kFree };
  struct Case {
    const char* what;
    uint8_t scene;
    std::vector<Step> steps;
    std::vector<uint8_t> blocked;  // after each step
  };
  const Case cases[] = {
      {"blocked scene", 1, {kText, kAnswer}, {0, 1}},
      {"free scene", 0, {kText, kAnswer}, {0, 0}},
      {"a menu before the text's answer", 1, {kText, kMenu, kAnswer}, {0, 0, 1}},
      {"the same page twice", 1, {kMenu, kMenu, kAnswer}, {0, 0, 1}},
      {"a second answer leaves the scene's later choice", 1, {kText, kAnswer, kFree, kAnswer}, {0, 1, 0, 0}},
      {"next page after an answer saves afresh", 0, {kText, kAnswer, kMenu, kAnswer}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The scene's input value is set before each case, so the first page saves that value.
    s.SetUserInputBlocked(c.scene);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case kText: s.ZidedWindow(villager, 0, 0, "t"); break;
        case kMenu: s.AskMenu(villager, "m", 2, kPursuitFour); break;
        case kAnswer: PursuitAnswer(h, close); break;
        // ProcessUserInput(0, 1) clears the blocked state outside any page, so the answer after it
        // has nothing to restore.
        case kFree: s.ProcessUserInput(0, 1); break;
      }
      EXPECT_EQ(s.IsInputBlocked(), c.blocked[i]) << c.what << ", step " << i;
    }
    // Delivers the events the answers posted, so none are pending when the next case starts.
    h.time.Dispatcher().RunOnce();
  }
  // The client hears each change: a page frees, the answer blocks again.
  s.SetUserInputBlocked(1);
  h.TakeHexes();
  s.ZidedWindow(villager, 0, 0, "t");
  PursuitAnswer(h, close);
  const std::vector<std::string> hexes = h.TakeHexes();
  // The first of the three packets is the page itself, followed by the two 0x51 input packets in
  // order.
  ASSERT_EQ(hexes.size(), 3u);
  EXPECT_EQ(hexes[1], "51 01");
  EXPECT_EQ(hexes[2], "51 00 00");
}

// On the first visit the second entry is chosen, and the villager only speaks; on the second the
// first entry is chosen and the way is shown. Whether that page is closed or paged on, the story
// script stays until the client's 0x3f packet arrives.
TEST(PursuitScene, TheVillagerTalksInPagesAndTheChosenEntryDecidesTheWay) {
  // The way's page may be closed where it stands or paged on: either goes.
  for (bool pageOn : {false, true}) {
    SCOPED_TRACE(pageOn);
    LocalServerHarness h;
    h.StartNewGame();
    const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
    for (int visit = 0; visit < 2; ++visit) {
      h.TakeHexes();
      // Sends the 0x43 packet with the villager's id, which makes the scene open the question
      // page.
      h.Send("43 01 " + PursuitIdHex(villager));
      h.Pump(1000);
      std::vector<std::vector<uint8_t>> pages = PursuitPages(h);
      ASSERT_EQ(pages.size(), 1u) << visit;
      const MessageDialogPacket menu = PursuitClientRead(pages[0]);
      EXPECT_EQ(menu.type, MessageDialogPacket::kQuestion);
      EXPECT_EQ(menu.objectId, villager);
      EXPECT_EQ(menu.text, "마을로 가겠나?");
      EXPECT_EQ(menu.entries, (std::vector<std::string>{"가겠습니다.", "조금 더 둘러보겠습니다."}));
      h.TakeHexes();
      // Entry 2 on the first visit and entry 1 on the second.
      EXPECT_TRUE(MessageDialogReply(menu).Choose(visit == 0 ? 2 : 1));
      h.Pump(1000);
      pages = PursuitPages(h);
      if (visit == 0) {
        // Not yet: the villager says so and the player stays.
        EXPECT_TRUE(pages.empty());
        bool said = false;
        for (const auto& p : h.received.packets)
          if (p.size() > 7 && p[0] == 0x0D)
            said = std::string(p.begin() + 7, p.end()) == "마을 사람: 준비가 되면 다시 오게.";
        EXPECT_TRUE(said);
        // Saying no leaves the story script running, so the second visit gets the same question.
        EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kStoryScriptName);
        continue;
      }
      // Going: the way in a page with a next button.
      ASSERT_EQ(pages.size(), 1u);
      const MessageDialogPacket text = PursuitClientRead(pages[0]);
      EXPECT_EQ(text.type, MessageDialogPacket::kPaged);
      EXPECT_EQ(text.kind, 0xFE);
      EXPECT_EQ(text.objectId, villager);
      EXPECT_EQ(text.text, "이 길을 따라 동쪽으로 가면 마을이 나온다네.");
      EXPECT_FALSE(text.previousAllowed);
      EXPECT_TRUE(text.nextAllowed);  // DM_NEXT
      h.TakeHexes();
      // Next or Stay is chosen by pageOn; either reply must be accepted, and the script must not
      // change yet.
      EXPECT_TRUE(pageOn ? MessageDialogReply(text).Next() : MessageDialogReply(text).Stay());
      h.Pump(2000);
    }
    // Going means the field map's travel; its arrival hands over.
    EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kStoryScriptName);
    h.Send("3f 00 01 00 01 00 01 00 01");
    h.Pump(2000);
    EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kSecondScriptName);
    // After the handover the second script runs with input free (0).
    EXPECT_EQ(h.Server().IsInputBlocked(), 0);
  }
}
