// The NPC menu session: which dialog each menu type builds, the slots of
// later menus, the end on 0x30, the swallowed input, the sessions that
// close themselves for want of a dialog, and every prefix of the golden
// menu packets.
#include <gtest/gtest.h>

#include "dialogs/TaskListDialog.h"
#include "dialogs/TextMenuDialogEx.h"
#include "support/MerchantMenuVectors.h"
#include "support/formats/PacketWriter.h"
#include "support/MerchantMenuStage.h"

namespace {

// A text menu of type 0 or 1 with n entries "E<i>" of ids 100 + i.
MerchantBytes SessionTextMenu(uint8_t type, int n, uint8_t kind = 0) {
  PacketWriter w(0x2F);
  w.U8(type).U8(kind).U32(0x20000001).U8(0).U16(0x4001).U8(0).U32(0).Str16("Pick");
  if (type == 1) w.Str8("arg");
  w.U8(static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) w.Str8("E" + std::to_string(i)).U16(static_cast<uint32_t>(100 + i));
  return w;
}

const ClassInfo* SessionShownClass(const MerchantMenuStage& s) {
  MerchantDialogPane* d = s.Shown();
  return d ? d->GetClassInfo() : nullptr;
}

TEST(MerchantSession, TypeTableChoosesTheDialog) {
  struct Case {
    uint8_t type;
    int entries;
    const ClassInfo* expected;
  };
  const Case cases[] = {
      {0, 0, &TextMenuDialogEx::classInfo},          {0, 8, &TextMenuDialogEx::classInfo},
      {0, 9, &TextMenuDialog::classInfo},            {1, 8, &ArgumentedTextMenuDialogEx::classInfo},
      {1, 9, &ArgumentedTextMenuDialog::classInfo},
  };
  for (const Case& c : cases) {
    MerchantMenuStage s;
    EXPECT_TRUE(s.Feed(SessionTextMenu(c.type, c.entries)));
    ASSERT_TRUE(s.SessionOpen()) << int(c.type) << " " << c.entries;
    EXPECT_EQ(SessionShownClass(s), c.expected) << int(c.type) << " " << c.entries;
    EXPECT_EQ(s.Shown()->GetParent(), s.Session());
    EXPECT_EQ(s.Session()->GetParent(), &s.back);
  }
}

TEST(MerchantSession, TypesTenAndElevenUseTheSlotsOfFourAndFive) {
  EXPECT_EQ(merchant_menus::SlotOf(10), 4);
  EXPECT_EQ(merchant_menus::SlotOf(11), 5);
  EXPECT_EQ(merchant_menus::SlotOf(12), -1);
  MerchantMenuStage s;
  static int calls[2];
  calls[0] = calls[1] = 0;
  merchant_menus::Register(4, [](const uint8_t*, uint32_t) -> MerchantDialogPane* {
    ++calls[0];
    return nullptr;
  });
  merchant_menus::Register(5, [](const uint8_t*, uint32_t) -> MerchantDialogPane* {
    ++calls[1];
    return nullptr;
  });
  MerchantBytes ten = SessionTextMenu(0, 1);
  ten[1] = 10;
  s.Feed(ten);
  MerchantBytes eleven = SessionTextMenu(0, 1);
  eleven[1] = 11;
  s.Feed(eleven);
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[1], 1);
}

TEST(MerchantSession, NoDialogClosesTheSession) {
  // A type above 11, an empty slot (2, emptied here), and a body that runs
  // past the end.
  MerchantBytes twelve = SessionTextMenu(0, 1);
  twelve[1] = 12;
  MerchantBytes two = SessionTextMenu(0, 1);
  two[1] = 2;
  MerchantBytes cut = SessionTextMenu(0, 3);
  cut.pop_back();
  for (const MerchantBytes& bytes : {twelve, two, cut}) {
    MerchantMenuStage s;
    merchant_menus::Register(2, nullptr);
    s.Feed(bytes);
    EXPECT_FALSE(s.SessionOpen());
    s.h.MouseDown(10, 10);
    s.h.MouseUp(10, 10);
    s.h.RunFrame();
    EXPECT_GT(s.map.mouse, 0) << "the map takes input again";
  }
}

TEST(MerchantSession, LaterMenusKeepTheFirstAndReplaceTheSecond) {
  MerchantMenuStage s;
  s.Feed(SessionTextMenu(0, 2));
  MerchantSession* session = s.Session();
  ASSERT_NE(session, nullptr);
  MerchantDialogPane* first = s.Shown();
  s.Feed(SessionTextMenu(0, 3));
  EXPECT_EQ(s.Session(), session) << "the second menu stays in the session";
  EXPECT_EQ(session->DialogCount(), 2);
  EXPECT_EQ(session->CurrentSlot(), 1);
  EXPECT_EQ(session->GetFirstDialog(), first);
  EXPECT_FALSE(first->IsInTree());
  EXPECT_FALSE(first->IsRegisteredForInput());
  MerchantDialogPane* second = s.Shown();
  LiveRef<MerchantDialogPane> secondRef(second);
  s.Feed(SessionTextMenu(1, 1));
  EXPECT_EQ(session->GetFirstDialog(), first);
  EXPECT_NE(s.Shown(), second);
  EXPECT_FALSE(secondRef) << "the replaced second dialog is gone";
  EXPECT_EQ(s.map.seen, (std::vector<uint8_t>{0x2F}));

  // Map clicks and keys are swallowed while the session lives.
  s.h.MouseDown(5, 5);
  s.h.MouseUp(5, 5);
  s.h.Key(0x41);
  s.h.RunFrame();
  EXPECT_EQ(s.map.mouse, 0);
  EXPECT_EQ(s.map.keys, 0);

  // 0x30 ends the session and still reaches the map view.
  LiveRef<MerchantDialogPane> firstRef(first);
  s.Feed({0x30, 0x00});
  EXPECT_FALSE(s.Session());
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(s.map.seen, (std::vector<uint8_t>{0x2F, 0x30}));
  s.h.MouseDown(5, 5);
  s.h.RunFrame();
  EXPECT_GT(s.map.mouse, 0);
}

TEST(MerchantSession, TheDimmerHasShadeFiveAndGoesWithTheNextMenuOrTheSession) {
  MerchantMenuStage s;
  s.Feed(SessionTextMenu(0, 2));
  MerchantSession* session = s.Session();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->Dimmer(), nullptr);
  session->CreateDimmer();
  ASSERT_NE(session->Dimmer(), nullptr);
  EXPECT_EQ(session->Dimmer()->Shade(), 5);
  LiveRef<ScreenDimmer> first(session->Dimmer());
  session->CreateDimmer();
  EXPECT_FALSE(first) << "a second dimmer replaces the first";
  LiveRef<ScreenDimmer> second(session->Dimmer());
  ASSERT_TRUE(second);
  // The next menu packet takes the dimmer away before it builds.
  s.Feed(SessionTextMenu(0, 3));
  EXPECT_EQ(s.Session(), session);
  EXPECT_EQ(session->Dimmer(), nullptr);
  EXPECT_FALSE(second);
  // The end of the session takes a dimmer with it.
  session->CreateDimmer();
  LiveRef<ScreenDimmer> third(session->Dimmer());
  ASSERT_TRUE(third);
  s.Feed({0x30, 0x00});
  EXPECT_FALSE(s.Session());
  EXPECT_FALSE(third);
}

TEST(MerchantSession, APayloadThatIsNoMenuEndsItAtOnce) {
  MerchantMenuStage s;
  // The map view opens sessions only for 0x2F; anything else shows nothing.
  auto* session = new MerchantSession(nullptr, 0);
  EXPECT_TRUE(session->IsClosed());
  s.h.RunFrame();
  EXPECT_EQ(s.map.keys, 0);
  s.h.Key(0x1B);
  s.h.RunFrame();
  EXPECT_EQ(s.map.keys, 1);
}

TEST(MerchantSession, FatalErrorBuildsNothing) {
  MerchantMenuStage s;
  SetFatalError();
  s.Feed(SessionTextMenu(0, 2));
  const bool open = s.SessionOpen();
  ResetFatalErrorForTests();
  EXPECT_FALSE(open);
  s.h.RunFrame();
  s.h.Key(0x41);
  s.h.RunFrame();
  EXPECT_EQ(s.map.keys, 1);
}

TEST(MerchantSession, EveryPrefixOfTheGoldenMenusStaysWithinItsBytes) {
  const char* const vectors[] = {merchant_vectors::kTextMenu,
                                 merchant_vectors::kTextMenuWithPrompt,
                                 merchant_vectors::kTextInput,
                                 merchant_vectors::kTextInputWithPrompt,
                                 merchant_vectors::kGeneralMenu,
                                 merchant_vectors::kSpellOffer,
                                 merchant_vectors::kSkillOffer,
                                 merchant_vectors::kOwnSpells,
                                 merchant_vectors::kOwnSkills,
                                 merchant_vectors::kGoodsList,
                                 merchant_vectors::kGoodsIndexed,
                                 merchant_vectors::kBoughtLamp,
                                 merchant_vectors::kNotEnoughMoney,
                                 merchant_vectors::kNoRoom,
                                 merchant_vectors::kSampleMerchantGoods,
                                 merchant_vectors::kSampleMerchantBought};
  MerchantMenuStage s;
  for (const char* hex : vectors) {
    const MerchantBytes whole = MerchantHexBytes(hex);
    const uint8_t type = whole[1];
    // The lists show the entries that are whole once the header, the menu
    // id and the count are there; the other menus need every byte.
    const size_t body = 17 + static_cast<size_t>(whole[15] << 8 | whole[16]) + 2;
    size_t opensFrom = whole.size();
    if (type == 4 || type == 6 || type == 7) opensFrom = body + 2;
    if (type == 8 || type == 9) opensFrom = body + 1;
    for (size_t n = 1; n < whole.size(); ++n) {
      // An exact-size copy: ASan sees any read past the prefix.
      std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      s.Feed(prefix, false);
      EXPECT_EQ(s.SessionOpen(), n >= opensFrom) << hex << " cut to " << n;
      if (MerchantSession* live = s.Session()) {
        live->Close();
        s.h.RunPasses(1);
      }
    }
    s.Feed(whole);
    EXPECT_TRUE(s.SessionOpen()) << hex;
    if (MerchantSession* live = s.Session()) live->Close();
    s.h.RunFrame();
  }
}

}  // namespace
