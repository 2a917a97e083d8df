// The main menu's server replies: greeting, log-in result and its wait
// dimmer, terms, transfer, messages, the advertisement and the web
// addresses, each played through the link as a server would send it.
#include "link/SpecialPacketManager.h"
#include "screens/MainMenuRepliesFixture.h"
#include "screens/UrlAlertPane.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Plays server replies to the open main menu through the headless link and checks what each one
// changes. The checks cover link calls and sent packets, open panes, the stored server list and
// terms, and the hooks for patches, advertisements and game building. They also cover the log
// lines written for packets too short to read. Each test builds its bytes with PacketWriter,
// opcode first, and hands them over with Feed, which posts them and runs one pass. The fixture
// resets the server choice, the portal flag and the auth address around each test.
class MainMenuRepliesTest : public MainMenuRepliesFixture {};

// ---------------------------------------------------------------- greeting

TEST_F(MainMenuRepliesTest, GreetingSetsTheKeyAndOpensTheSelectionAskingForTheListOnlyWhenStale) {
  struct Case {
    const char* name;
    int entries;
    bool matchingCrc;
    std::string key;
    std::string request;  // what the opened selection sent
  };
  // A stale checksum or an empty list makes the selection ask for the list ("57 01 00"). A
  // current, non-empty list sends nothing, and an empty key changes only the stored key.
  const Case cases[] = {
      {"current list", 2, true, "abc", ""},
      {"stale list", 2, false, "abc", "57 01 00"},
      {"empty list", 0, true, "abc", "57 01 00"},
      {"empty key", 2, true, "", ""},
  };
  for (const Case& c : cases) {
    SetList(c.entries);
    // Flipping the lowest bit gives a checksum that can never equal the list's own.
    const uint32_t crc = c.matchingCrc ? config->serverList.Checksum() : config->serverList.Checksum() ^ 1;
    link.calls.clear();
    // Greeting layout: result 0, the list checksum, a byte the link receives as "func 4", then the
    // key with a one-byte length.
    Feed(PacketWriter(0x00).U8(0).U32(crc).U8(4).Str8(c.key));
    // The link is told the function byte first and then only the key's length; the key's bytes are
    // checked through cryptKey.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"func 4", "key " + std::to_string(c.key.size())})) << c.name;
    EXPECT_EQ(std::string(link.cryptKey.begin(), link.cryptKey.end()), c.key) << c.name;
    EXPECT_EQ(CountPanes("ServerSelectDialogPane"), 1) << c.name;
    EXPECT_EQ(SentHex(), c.request.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.request})
        << c.name;
    // A second greeting keeps the one selection.
    link.sent.clear();
    Feed(PacketWriter(0x00).U8(0).U32(crc).U8(4).Str8(c.key));
    EXPECT_EQ(CountPanes("ServerSelectDialogPane"), 1) << c.name;
    // Closing the selection here keeps the next case's count at one.
    CloseSelection();
  }
}

TEST_F(MainMenuRepliesTest, GreetingResultsOtherThanZero) {
  std::vector<Bytes> patches;
  auto hooks = start_screens::GetHooks();
  hooks.openPatchNotice = [&](const uint8_t* data, size_t n) { patches.emplace_back(data, data + n); };
  start_screens::SetHooks(hooks);

  // Result 1 shows message 7 and leaves the same menu open.
  Feed(PacketWriter(0x00).U8(1));
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Language::GetMessage(7)});
  EXPECT_EQ(MainMenuPane::GetInstance(), menu);

  // Result 2 hands every byte after the result to the patch-notice hook, including the leading 9.
  Feed(PacketWriter(0x00).U8(2).U8(9).Raw("patch"));
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0], (Bytes{9, 'p', 'a', 't', 'c', 'h'}));
  // Result 3 opens no selection and does not call the patch hook again.
  Feed(PacketWriter(0x00).U8(3));
  EXPECT_EQ(CountPanes("ServerSelectDialogPane"), 0);
  EXPECT_EQ(patches.size(), 1u);
}

TEST_F(MainMenuRepliesTest, AShortGreetingIsIgnored) {
  SetList(2);
  const uint32_t crc = config->serverList.Checksum();
  // Each packet ends one field earlier than a full greeting. None reaches the link, and each
  // leaves one log line, three in all.
  const Bytes shortOnes[] = {
      PacketWriter(0x00),                                       // no result
      PacketWriter(0x00).U8(0).U32(crc).U8(1),                  // no key length
      PacketWriter(0x00).U8(0).U32(crc).U8(1).U8(5).Raw("ab"),  // the key runs past the end
  };
  for (const Bytes& packet : shortOnes) {
    link.calls.clear();
    Feed(packet);
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(CountPanes("ServerSelectDialogPane"), 0);
  }
  EXPECT_EQ(LogLines().size(), 3u);
}

// ---------------------------------------------------------------- log-in result

TEST_F(MainMenuRepliesTest, LoginResultBuildsTheGameOrShowsTheServersTextAndAlwaysDropsTheDimmer) {
  struct Case {
    Bytes packet;
    int builds;
    std::vector<std::string> alerts;
  };
  // Result 0 builds the game screen once. Any other result builds nothing and shows the text that
  // follows it in an alert.
  const Case cases[] = {
      {PacketWriter(0x02).U8(0), 1, {}},
      {PacketWriter(0x02).U8(5).Str8("No such account"), 0, {"No such account"}},
  };
  for (const Case& c : cases) {
    builds = 0;
    menu->ShowWaitDimmer();
    // LiveRef lets the test see the dimmer pane itself go away, not just the menu forgetting it.
    LiveRef<Pane> dimmer(menu->WaitPane());
    ASSERT_NE(dimmer.Get(), nullptr);
    Feed(c.packet);
    EXPECT_EQ(builds, c.builds);
    EXPECT_EQ(AlertTexts(), c.alerts);
    EXPECT_EQ(menu->WaitPane(), nullptr);
    EXPECT_EQ(dimmer.Get(), nullptr);
    // Alerts are removed so the next case compares only its own.
    DestroyAlerts(harness->Tree());
  }
  // Too short for its text: ignored, the dimmer stays until its time-out.
  menu->ShowWaitDimmer();
  // The length byte claims 20 characters but only 3 follow, so the reply is dropped with one log
  // line.
  Feed(PacketWriter(0x02).U8(5).U8(20).Raw("cut"));
  EXPECT_NE(menu->WaitPane(), nullptr);
  EXPECT_TRUE(AlertTexts().empty());
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(MainMenuRepliesTest, AnUnansweredLoginTimesOutWithMessageSeven) {
  // A one-second limit keeps the trace short: 999 ms leaves the dimmer in place, and the next
  // passes cross 1000.
  GetEditionSettings().loginReplyTimeoutMs = 1000;
  menu->ShowWaitDimmer();
  harness->RunPasses(1, 999);
  EXPECT_NE(menu->WaitPane(), nullptr);
  harness->RunPasses(2, 1);
  EXPECT_EQ(menu->WaitPane(), nullptr);
  // The time-out removes the ScreenDimmer pane itself, not only the menu's pointer to it.
  EXPECT_EQ(CountPanes("ScreenDimmer"), 0);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{Language::GetMessage(7)});
  // An answer ends the time-out with the dimmer.
  DestroyAlerts(harness->Tree());
  menu->ShowWaitDimmer();
  Feed(PacketWriter(0x02).U8(0));
  // 2000 ms is well past the limit, so no alert means the answer cancelled the pending time-out.
  harness->RunPasses(2, 2000);
  EXPECT_TRUE(AlertTexts().empty());
}

// ---------------------------------------------------------------- terms

TEST_F(MainMenuRepliesTest, TermsOpenOnlyWhileAwaitedAndWithoutADialog) {
  SetList(2);
  config->serverList.selected = 1;
  config->serverList.entries[1].SetDescription("Be kind.");
  // The terms checksum is the CRC-32 of the selected entry's description, so this value matches
  // the stored text.
  const uint32_t crc = Crc("Be kind.");
  struct Case {
    const char* name;
    bool dialogOpen;
    uint32_t awaiting;
  };
  // Both cases send "68 01" yet open nothing new. An already open dialog stays the only one, and
  // without an awaited server the reply opens no dialog and leaves the awaiting value as set.
  const Case cases[] = {{"dialog open", true, 1}, {"not awaited", false, 0}};
  for (const Case& c : cases) {
    if (c.dialogOpen) new AgreementDialogPane("Old", menu);
    menu->SetAwaitingServer(c.awaiting);
    link.sent.clear();
    Feed(PacketWriter(0x60).U8(0).U32(crc));
    EXPECT_EQ(SentHex(), std::vector<std::string>{"68 01"}) << c.name;
    EXPECT_EQ(CountPanes("AgreementDialogPane"), c.dialogOpen ? 1 : 0) << c.name;
    EXPECT_EQ(menu->IsAwaitingServer(), c.awaiting) << c.name;
    BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
  }
  // Awaited and matching: the dialog with the stored text, no longer awaited.
  menu->SetAwaitingServer(1);
  link.sent.clear();
  Feed(PacketWriter(0x60).U8(0).U32(crc));
  ASSERT_NE(AgreementDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(AgreementDialogPane::GetInstance()->Editor()->GetString(), "Be kind.");
  EXPECT_EQ(menu->IsAwaitingServer(), 0u);
  // Once the portal address came, 0x68 is no longer asked for.
  BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
  // A type-3 browser reply marks the portal address as received.
  Feed(PacketWriter(0x66).U8(3).Str8("https://portal.example/%s/%s"));
  link.sent.clear();
  Feed(PacketWriter(0x60).U8(0).U32(crc));
  // With the portal flag set, a matching checksum no longer sends "68 01".
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MainMenuRepliesTest, StaleTermsAreFetchedAndTheFullTextIsStoredSavedAndShown) {
  SetList(2);
  config->serverList.selected = 0;
  config->serverList.entries[0].SetDescription("Old terms");
  menu->SetAwaitingServer(1);
  // Setting the portal flag leaves the request for the text as the only packet sent.
  PortalKnown();
  Feed(PacketWriter(0x60).U8(0).U32(Crc("New terms")));
  // A checksum that differs from the stored text's sends "4b" and keeps waiting without opening a
  // dialog.
  EXPECT_EQ(SentHex(), std::vector<std::string>{"4b"});
  EXPECT_EQ(menu->IsAwaitingServer(), 1u);
  EXPECT_EQ(CountPanes("AgreementDialogPane"), 0);

  // Terms1 is sub-type 1 with a two-byte length and the zlib stream. The inflated text replaces
  // the entry's description, is saved to the list file and fills the dialog.
  Feed(Terms1(Zip("New terms")));
  EXPECT_EQ(config->serverList.entries[0].description, "New terms");
  ASSERT_NE(AgreementDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(AgreementDialogPane::GetInstance()->Editor()->GetString(), "New terms");
  EXPECT_EQ(menu->IsAwaitingServer(), 0u);
  EXPECT_EQ(SavedDescription(0), "New terms");
}

TEST_F(MainMenuRepliesTest, TermsTextsThatDoNotFitOrInflateKeepTheOldText) {
  SetList(2);
  config->serverList.selected = 0;
  config->serverList.entries[0].SetDescription("Old terms");
  PortalKnown();
  Bytes damaged = Zip("New terms");
  // Flipping every bit of a middle byte corrupts the zlib stream.
  damaged[damaged.size() / 2] ^= 0xFF;
  struct Case {
    const char* name;
    Bytes zlib;
  };
  // The second case inflates without error but is longer than kDescriptionMax.
  const Case cases[] = {
      {"damaged", damaged},
      {"10,000 bytes", Zip(std::string(10000, 'a'))},
  };
  for (const Case& c : cases) {
    menu->SetAwaitingServer(1);
    Greet();  // each greeting allows one more request
    link.sent.clear();
    // Two bad texts after one greeting still send only one "4b", because each greeting allows one
    // request.
    Feed(Terms1(c.zlib));
    Feed(Terms1(c.zlib));
    EXPECT_EQ(SentHex(), std::vector<std::string>{"4b"}) << c.name;
    EXPECT_EQ(config->serverList.entries[0].description, "Old terms") << c.name;
    EXPECT_EQ(CountPanes("AgreementDialogPane"), 0) << c.name;
    EXPECT_EQ(menu->IsAwaitingServer(), 1u) << c.name;
    EXPECT_EQ(SavedDescription(0), " ") << c.name;  // as the list came, unsaved since
  }
  // The longest text that fits is stored whole.
  const std::string longest(ServerEntry::kDescriptionMax, 'b');
  // A text of exactly kDescriptionMax characters is accepted and shown in full.
  Feed(Terms1(Zip(longest)));
  EXPECT_EQ(config->serverList.entries[0].description, longest);
  EXPECT_EQ(AgreementDialogPane::GetInstance()->Editor()->GetString().size(), longest.size());
}

TEST_F(MainMenuRepliesTest, TermsWithoutAChosenEntryStoreNothing) {
  SetList(2);
  // kNoSelection leaves no entry to store into: the text is dropped, nothing is sent and one log
  // line is written.
  config->serverList.selected = ServerList::kNoSelection;
  menu->SetAwaitingServer(1);
  PortalKnown();
  Feed(Terms1(Zip("Terms")));
  EXPECT_EQ(config->serverList.entries[0].description, " ");
  EXPECT_EQ(config->serverList.entries[1].description, " ");
  EXPECT_EQ(CountPanes("AgreementDialogPane"), 0);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(MainMenuRepliesTest, TheJapaneseEditionStoresTheTermsButOpensNoDialog) {
  // Edition 13 stores the terms and clears the awaiting value, but neither the text reply nor a
  // matching checksum opens the dialog.
  SetEditionCode(13);
  SetList(1);
  config->serverList.selected = 0;
  PortalKnown();
  menu->SetAwaitingServer(1);
  Feed(Terms1(Zip("Terms")));
  EXPECT_EQ(config->serverList.entries[0].description, "Terms");
  EXPECT_EQ(CountPanes("AgreementDialogPane"), 0);
  EXPECT_EQ(menu->IsAwaitingServer(), 0u);
  menu->SetAwaitingServer(1);
  Feed(PacketWriter(0x60).U8(0).U32(Crc("Terms")));
  EXPECT_EQ(CountPanes("AgreementDialogPane"), 0);
  EXPECT_EQ(menu->IsAwaitingServer(), 0u);
}

// ---------------------------------------------------------------- transfer

TEST_F(MainMenuRepliesTest, TransferMovesTheNetworkLinkThenSendsTheToken) {
  struct Case {
    int8_t port;
    std::vector<std::string> calls;
  };
  // Connection port 5 moves the link to the new address and waits, while port 2 leaves the link
  // alone. Either way the token goes out as 0x10 followed by its bytes.
  const Case cases[] = {{5, {"transfer", "wait"}}, {2, {}}};
  for (const Case& c : cases) {
    config->connectionPort = c.port;
    SpecialPacketManager::SetDirectSend(1);
    link.calls.clear();
    link.sent.clear();
    link.transfers.clear();
    // Transfer layout: the address as four bytes, the port as two, then the token with a one-byte
    // length.
    Feed(PacketWriter(0x03).U32(0x0100007F).U16(2611).Str8("TOKEN"));
    EXPECT_EQ(link.calls, c.calls) << int(c.port);
    EXPECT_EQ(SentHex(), std::vector<std::string>{"10 54 4f 4b 45 4e"}) << int(c.port);
    // Only the port-5 path clears direct sending.
    EXPECT_EQ(SpecialPacketManager::GetDirectSend(), c.port == 5 ? 0 : 1) << int(c.port);
    if (c.port == 5) {
      EXPECT_EQ(link.transfers, (std::vector<std::pair<uint32_t, uint16_t>>{{0x0100007F, 2611}}));
    }
  }
  // Direct sending is a static flag, so it is cleared before the next test.
  SpecialPacketManager::SetDirectSend(0);
}

// ---------------------------------------------------------------- messages, advertisement, browser

TEST_F(MainMenuRepliesTest, OnlyMessagesOfTypeOtherThanOnePassTheMenu) {
  struct Case {
    Bytes bytes;
    bool handled;
  };
  // HandlePacket returns true for messages of type 1 and for other opcodes such as 0x33; only the
  // type-2 message returns false.
  const Case cases[] = {
      {PacketWriter(0x0A).U8(1).Str16("hello"), true},
      {PacketWriter(0x0A).U8(2).Str16("hello"), false},
      {PacketWriter(0x33).U8(1), true},  // any other packet stops here
  };
  server_pck_factory factory;
  for (const Case& c : cases) {
    Event event;
    event.kind = kLinkData;
    // The packet is built straight from the bytes, opcode first, without going through the link.
    event.packet = factory.Create(c.bytes[0], c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
    EXPECT_EQ(menu->HandlePacket(event), c.handled) << int(c.bytes[0]);
    // Each created packet is released to the factory that made it.
    if (event.packet) factory.Release(event.packet);
  }
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MainMenuRepliesTest, TheAdvertisementGoesToTheApplication) {
  std::vector<std::string> kept;
  auto hooks = start_screens::GetHooks();
  hooks.setPendingMessage = [&](const uint8_t* data, size_t n, uint16_t a, uint16_t b, uint8_t c) {
    kept.push_back(std::string(reinterpret_cast<const char*>(data), n) + " " + std::to_string(a) + " " +
                   std::to_string(b) + " " + std::to_string(c));
  };
  start_screens::SetHooks(hooks);
  // Advertisement layout: text with a two-byte length, two 16-bit values and one byte, handed to
  // the hook in that order.
  Feed(PacketWriter(0x5B).Str16("ad").U16(300).U16(7).U8(9));
  EXPECT_EQ(kept, std::vector<std::string>{"ad 300 7 9"});
}

TEST_F(MainMenuRepliesTest, BrowserRepliesOpenTheAddressAlertOrKeepThePortalTemplate) {
  struct Case {
    uint8_t type;
    uint8_t quits;
  };
  // Types 1 and 2 both open an address alert owned by the menu; only type 1 sets it to quit after
  // opening.
  for (const Case& c : {Case{1, 1}, Case{2, 0}}) {
    Feed(PacketWriter(0x66).U8(c.type).Str16("https://news.example/").Str16("Read the news"));
    std::vector<UrlAlertPane*> alerts = Panes<UrlAlertPane>();
    ASSERT_EQ(alerts.size(), 1u) << int(c.type);
    EXPECT_EQ(alerts[0]->Text(), "Read the news");
    EXPECT_EQ(alerts[0]->Address(), "https://news.example/");
    EXPECT_EQ(alerts[0]->QuitsAfterOpening(), c.quits);
    EXPECT_EQ(alerts[0]->Owner(), menu);
    DestroyAlerts(harness->Tree());
  }
  // Alerts of types 1 and 2 do not count as the portal address.
  EXPECT_EQ(MainMenuPane::PortalAddressReceived, 0);
  Feed(PacketWriter(0x66).U8(3).Str8("http://plain.example/%s"));
  EXPECT_EQ(VelkoClubAuthUrl(), "");
  EXPECT_EQ(MainMenuPane::PortalAddressReceived, 1);
  Feed(PacketWriter(0x66).U8(3).Str8("https://portal.example/?id=%s&pw=%s"));
  EXPECT_EQ(VelkoClubAuthUrl(), "https://portal.example/?id=%s&pw=%s");
  // This template is refused and the previous one stays.
  Feed(PacketWriter(0x66).U8(3).Str8("https://other host/"));
  EXPECT_EQ(VelkoClubAuthUrl(), "https://portal.example/?id=%s&pw=%s");
}

// ---------------------------------------------------------------- raw twins

TEST_F(MainMenuRepliesTest, RawTwinsReadTheBytesAsTheParsedRepliesAndLeaveOtherOpcodes) {
  // Messages: the same answers as the parsed path; other opcodes, empty or
  // absent payloads are not taken.
  struct MessageCase {
    Bytes bytes;
    bool taken;
  };
  // Unlike HandlePacket, the raw reader takes only type-1 messages; other opcodes and an empty
  // buffer return false.
  const MessageCase messages[] = {{PacketWriter(0x0A).U8(1).Str16("hello"), true},
                                  {PacketWriter(0x0A).U8(2).Str16("hello"), false},
                                  {PacketWriter(0x33).U8(1), false},
                                  {Bytes{}, false}};
  for (const MessageCase& c : messages)
    EXPECT_EQ(menu->OnRawMessage(c.bytes.data(), c.bytes.size()), c.taken) << c.bytes.size();
  // A null pointer is refused even with a non-zero length.
  EXPECT_FALSE(menu->OnRawMessage(nullptr, 4));

  // Transfer: token after the address and port, sent on 0x10.
  config->connectionPort = 2;
  const Bytes transfer = PacketWriter(0x03).U32(0x0100007F).U16(2611).Str8("TOKEN");
  menu->OnRawTransferServer(transfer.data(), transfer.size());
  EXPECT_EQ(SentHex(), std::vector<std::string>{"10 54 4f 4b 45 4e"});
  link.sent.clear();
  // The raw readers expect the opcode byte at the start; without it nothing is sent.
  menu->OnRawTransferServer(transfer.data() + 1, transfer.size() - 1);  // no opcode byte
  EXPECT_TRUE(link.sent.empty());

  // Advertisement: the fields in their order.
  std::vector<std::string> kept;
  auto hooks = start_screens::GetHooks();
  hooks.setPendingMessage = [&](const uint8_t* data, size_t n, uint16_t a, uint16_t b, uint8_t c) {
    kept.push_back(std::string(reinterpret_cast<const char*>(data), n) + " " + std::to_string(a) + " " +
                   std::to_string(b) + " " + std::to_string(c));
  };
  start_screens::SetHooks(hooks);
  const Bytes ad = PacketWriter(0x5B).Str16("ad").U16(300).U16(7).U8(9);
  menu->OnRawAdvertisement(ad.data(), ad.size());
  // Transfer bytes handed to the advertisement reader add nothing, because the opcode does not
  // match.
  menu->OnRawAdvertisement(transfer.data(), transfer.size());
  EXPECT_EQ(kept, std::vector<std::string>{"ad 300 7 9"});

  // Browser: type 2 opens the address alert, type 3 keeps the template.
  const Bytes browser = PacketWriter(0x66).U8(2).Str16("https://news.example/").Str16("Read the news");
  menu->OnRawBrowser(browser.data(), browser.size());
  std::vector<UrlAlertPane*> alerts = Panes<UrlAlertPane>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->Text(), "Read the news");
  EXPECT_EQ(alerts[0]->Address(), "https://news.example/");
  DestroyAlerts(harness->Tree());
  const Bytes portal = PacketWriter(0x66).U8(3).Str8("https://portal.example/?id=%s&pw=%s");
  menu->OnRawBrowser(portal.data(), portal.size());
  EXPECT_EQ(VelkoClubAuthUrl(), "https://portal.example/?id=%s&pw=%s");
  EXPECT_EQ(MainMenuPane::PortalAddressReceived, 1);

  // Terms: a stale checksum asks for the text, the text opens the dialog.
  SetList(1);
  config->serverList.selected = 0;
  config->serverList.entries[0].SetDescription("Old terms");
  menu->SetAwaitingServer(1);
  link.sent.clear();
  const Bytes stale = PacketWriter(0x60).U8(0).U32(Crc("New terms"));
  // The raw terms reader acts as the parsed one: a stale checksum sends "4b", and the text then
  // opens the dialog and ends the wait.
  menu->OnRawStipulation(stale.data(), stale.size());
  EXPECT_EQ(SentHex(), std::vector<std::string>{"4b"});
  const Bytes text = Terms1(Zip("New terms"));
  menu->OnRawStipulation(text.data(), text.size());
  ASSERT_NE(AgreementDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(AgreementDialogPane::GetInstance()->Editor()->GetString(), "New terms");
  EXPECT_EQ(menu->IsAwaitingServer(), 0u);
}

}  // namespace
