// The merchant menus' packet 0x2F (header, title, the body of each menu
// type) and their answers to client packet 0x39: the text menu echoes the
// chosen option, the text-input menu answers id 0, the general menu only
// reads; a reply goes to the current menu only, and every prefix of every
// reply form is read within its bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemData.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "link/LinkLog.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/MerchantMenuVectors.h"
#include "support/PacketCapture.h"

namespace {

// Builds the 0x2F packet and renders it as space-separated hex for comparison with the vector
// strings.
std::string MerchantMenuHex(const ZA_MerchantMenu& menu) { return PacketCapture::ToHex(menu.BuildPacket()); }

// Reads two hex digits every three characters; the i + 1 bound stops at the last full pair, so a
// trailing lone digit is dropped.
std::vector<uint8_t> MerchantMenuBytes(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3)
    out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The squirrel on map 1: the monster 0x20000001, picture 0x400c.
uint32_t MerchantMenuSquirrel(LocalServerHarness& h) {
  h.Server().SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  h.Server().GetCurrentMap()->SetViewCentre(10, 30);
  return h.Server().CreateCreature(11, 30, 0, "다람쥐");
}

// Collects the link's log lines while it lives.
struct MerchantMenuLogLines {
  // Keeps the sink that was installed before and restores it in the destructor, so lines are
  // collected only while this object lives.
  MerchantMenuLogLines() {
    previous = SetLinkLogSink([this](const std::string& text) { lines.push_back(text); });
  }
  ~MerchantMenuLogLines() { SetLinkLogSink(previous); }
  std::vector<std::string> lines;
  LinkLogSink previous;
};

}  // namespace

// The header is 17 bytes. A null speaker zeroes it, and the goods menu in list layout with no
// items adds four zero bytes after it.
TEST(MerchantMenuPackets, HeaderNamesTheSpeakerByCopy) {
  LocalServerHarness h;
  const uint32_t squirrel = MerchantMenuSquirrel(h);
  ASSERT_EQ(squirrel, 0x20000001u);
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  ASSERT_EQ(villager, 0x10000002u);
  struct Case {
    uint32_t id;
    const char* header;
  };
  const Case cases[] = {
      {0, "2f 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {villager, "2f 04 fe 10 00 00 02 00 00 00 00 00 00 00 00 00 00"},
      {squirrel, "2f 04 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    ZA_ItemMerchantMenu menu(ZA_ItemMerchantMenu::kListLayout, h.Server().FindObject(c.id), nullptr);
    EXPECT_EQ(MerchantMenuHex(menu), std::string(c.header) + " 00 00 00 00") << c.id;
  }
  // The copy stays when the object goes.
  ZA_TextMerchantMenu menu(h.Server().FindObject(squirrel), "Hi", nullptr);
  EXPECT_EQ(menu.FindSpeaker(), h.Server().FindObject(squirrel));
  h.Server().RemoveObj(squirrel);
  EXPECT_EQ(menu.FindSpeaker(), nullptr);
  EXPECT_EQ(menu.GetSpeakerId(), squirrel);
  EXPECT_EQ(MerchantMenuHex(menu), "2f 00 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 02 48 69 00");
}

TEST(MerchantMenuPackets, TitlesUpTo1023BytesOnACharacterBoundary) {
  LocalServerHarness h;
  struct Case {
    std::string title;
    size_t sent;
  };
  std::string korean;
  for (int i = 0; i < 1000; ++i) korean += "가";
  // clang-format off
  const Case cases[] = {
      {std::string(300, 'a'), 300},
      {std::string(1023, 'a'), 1023},
      {std::string(2000, 'a'), 1023},
      {korean, 1022},        // 2,000 bytes: the 512th character would end at byte 1,024
      {"a" + korean, 1023},  // one byte in front: 511 characters fit
  };
  // clang-format on
  for (const Case& c : cases) {
    ZA_TextMerchantMenu menu(nullptr, c.title.c_str(), nullptr);
    const std::vector<uint8_t> packet = menu.BuildPacket();
    // Packet size is the 17-byte header, then the title, then one trailing byte; the title length
    // sits big-endian in bytes 15 and 16.
    ASSERT_EQ(packet.size(), 17 + c.sent + 1) << c.title.size();
    EXPECT_EQ((packet[15] << 8) | packet[16], static_cast<int>(c.sent));
    EXPECT_EQ(std::string(packet.begin() + 17, packet.begin() + 17 + static_cast<long>(c.sent)),
              c.title.substr(0, c.sent));
  }
}

TEST(MerchantMenuPackets, TextAndTextInputBodies) {
  LocalServerHarness h;
  ZA_TextMerchantMenu text(nullptr, "Pick", nullptr);
  text.AddOption("Yes");
  text.AddOption("No");
  EXPECT_EQ(text.GetType(), ZA_MerchantMenu::kTextMenu);
  EXPECT_EQ(MerchantMenuHex(text), merchant_vectors::kTextMenu);
  // Option indexes outside 0 and 1 give null.
  EXPECT_STREQ(text.GetOption(1), "No");
  EXPECT_EQ(text.GetOption(2), nullptr);
  EXPECT_EQ(text.GetOption(-1), nullptr);

  ZA_TextMerchantMenu prompted(h.Server().FindObject(LocalServerHarness::IdOf("마을 사람")), "Pick", "Q?");
  prompted.AddOption("Yes");
  prompted.AddOption("No");
  EXPECT_EQ(prompted.GetType(), ZA_MerchantMenu::kTextMenuWithPrompt);
  EXPECT_EQ(MerchantMenuHex(prompted), merchant_vectors::kTextMenuWithPrompt);
  // The type follows whether the prompt is empty, so clearing it turns the menu back into a plain
  // text menu.
  prompted.SetPrompt("");
  EXPECT_EQ(prompted.GetType(), ZA_MerchantMenu::kTextMenu);

  ZA_TextInputMerchantMenu input(nullptr, "Name?", nullptr);
  EXPECT_EQ(input.GetType(), ZA_MerchantMenu::kTextInput);
  EXPECT_EQ(MerchantMenuHex(input), merchant_vectors::kTextInput);
  input.SetPrompt("Q?");
  EXPECT_EQ(input.GetType(), ZA_MerchantMenu::kTextInputWithPrompt);
  EXPECT_EQ(MerchantMenuHex(input), merchant_vectors::kTextInputWithPrompt);

  // Options and prompts travel with a signed length byte: at most 127
  // bytes, never half a character.
  std::string korean;
  for (int i = 0; i < 100; ++i) korean += "가";
  // The prompt is 1 + 200 bytes and is cut to 1 + 63 * 2 = 127; the Korean option of 200 bytes is
  // cut to 126, because a 64th two-byte character would reach 128.
  ZA_TextMerchantMenu cut(nullptr, "", ("a" + korean).c_str());
  cut.AddOption(korean.c_str());
  cut.AddOption(std::string(200, 'b').c_str());
  EXPECT_EQ(cut.GetPrompt().size(), 127u);
  EXPECT_EQ(std::string(cut.GetOption(0)).size(), 126u);
  EXPECT_EQ(std::string(cut.GetOption(1)).size(), 127u);
  const std::vector<uint8_t> packet = cut.BuildPacket();
  // The expected size counts three bytes beyond each option's text.
  EXPECT_EQ(packet.size(), 17u + 1 + 127 + 1 + (1 + 126 + 2) + (1 + 127 + 2));
  ZA_TextInputMerchantMenu cutInput(nullptr, "", korean.c_str());
  // Without the leading byte, 63 characters make 126.
  EXPECT_EQ(cutInput.GetPrompt().size(), 126u);
}

TEST(MerchantMenuPackets, GeneralAndGoodsBodies) {
  LocalServerHarness h;
  ZA_GeneralMerchantMenu general(ZA_MerchantMenu::kSpellOffer, nullptr, nullptr);
  // A null name returns 0, and a named entry returns 1.
  EXPECT_EQ(general.RegisterItem(1, nullptr, 1), 0);
  EXPECT_EQ(general.RegisterItem(300, "Heal", 7), 1);
  general.RegisterItem(5, "Bolt", 0x0102);
  EXPECT_EQ(MerchantMenuHex(general), merchant_vectors::kGeneralMenu);

  ZA_ItemData lamp;
  lamp.sprite = 7;
  lamp.name = "등불";
  lamp.price = 40;
  lamp.freeText = "A lamp";
  ZA_DrugsData herb;
  herb.sprite = 8;
  herb.name = "약초";
  herb.price = 5;
  herb.freeText = "Herb";
  herb.maxCount = 20;
  ZA_ItemMerchantMenu goods(ZA_ItemMerchantMenu::kListLayout, h.Server().FindObject(MerchantMenuSquirrel(h)), "Buy");
  goods.AddItem(&lamp);
  goods.AddItem(nullptr);
  goods.AddItem(&herb);
  EXPECT_EQ(MerchantMenuHex(goods), merchant_vectors::kGoodsList);
  goods.SetSpeaker(nullptr);
  goods.SetLayout(ZA_ItemMerchantMenu::kIndexedLayout);
  EXPECT_EQ(MerchantMenuHex(goods), merchant_vectors::kGoodsIndexed);
  // The null item was not added, so the herb follows the lamp at index 1; 0 also stands for an
  // unknown or null name, which is why such a name sells the first entry.
  EXPECT_EQ(goods.FindItemIndex("약초"), 1);
  EXPECT_EQ(goods.FindItemIndex("없음"), 0);
  EXPECT_EQ(goods.FindItemIndex(static_cast<const char*>(nullptr)), 0);

  // A name or description of more than 255 bytes is cut on a character
  // boundary; a stack larger than a byte shows as 255.
  std::string korean;
  // The name is 400 bytes and is cut to 254, 127 two-byte characters, because a 128th would make
  // 256.
  for (int i = 0; i < 200; ++i) korean += "가";
  herb.name = korean;
  herb.freeText = std::string(300, 'd');
  herb.maxCount = 1000;
  ZA_ItemMerchantMenu big(ZA_ItemMerchantMenu::kListLayout, nullptr, "");
  big.AddItem(&herb);
  std::vector<uint8_t> packet = big.BuildPacket();
  ASSERT_EQ(packet.size(), 17u + 4 + 8 + 254 + 255);
  EXPECT_EQ(packet[27], 254);
  EXPECT_EQ(packet[28 + 254], 255);
  big.SetLayout(ZA_ItemMerchantMenu::kIndexedLayout);
  packet = big.BuildPacket();
  // The indexed layout has no description bytes: its size counts only the 254-byte name, and the
  // stack byte comes just before the name's length byte.
  ASSERT_EQ(packet.size(), 17u + 4 + 12 + 254);
  EXPECT_EQ(packet[31], 255);
  EXPECT_EQ(packet[32], 254);
}

TEST(MerchantMenuReplies, TextMenuEchoesTheChosenOption) {
  LocalServerHarness h;
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  ASSERT_NE(menus, nullptr);
  ZA_TextMerchantMenu& text = menus->Text();
  text.AddOption("Yes");
  text.AddOption("No");
  ASSERT_TRUE(menus->SetCurrent(&text));
  struct Case {
    const char* answer;
    const char* message;
  };
  // Answers 0 and 1 pick Yes and No and each is echoed once; ff ff, 00 02 and 80 00 name no option
  // and send nothing.
  const Case cases[] = {
      {"ff ff", nullptr}, {"00 00", "0a 03 00 03 59 65 73"}, {"00 01", "0a 03 00 02 4e 6f"}, {"00 02", nullptr},
      {"80 00", nullptr},
  };
  for (const Case& c : cases) {
    h.Send(std::string("39 00 20 00 00 01 ") + c.answer);
    h.Pump();
    EXPECT_EQ(h.TakeHexes(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.answer;
  }
  // Without options every answer is ignored.
  text.ClearOptions();
  h.Send(merchant_vectors::kReplyEntry);
  h.Pump();
  EXPECT_TRUE(h.TakeHexes().empty());
  // An ignored answer leaves the text menu current.
  EXPECT_EQ(menus->GetCurrent(), &text);
}

TEST(MerchantMenuReplies, TextInputAnswersIdZeroAndGeneralOnlyReads) {
  LocalServerHarness h;
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  ASSERT_TRUE(menus->SetCurrent(&menus->TextInput()));
  h.Send(merchant_vectors::kReplyTypedText);
  h.Send(merchant_vectors::kReplyTypedTextWrongId);
  h.Send("39 00 00 00 00 00 00 00");  // no text at all
  h.Pump();
  // "Correct Answer!" whatever was typed, for id 0 only.
  const std::string correct = "0a 03 00 0f 43 6f 72 72 65 63 74 20 41 6e 73 77 65 72 21";
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{correct, correct}));

  ZA_GeneralMerchantMenu& general = menus->General();
  general.RegisterItem(1, "Heal", 1);
  ASSERT_TRUE(menus->SetCurrent(&general));
  h.Send(merchant_vectors::kReplyTypedText);
  h.Pump();
  EXPECT_TRUE(h.TakeHexes().empty());
  // The length byte is held against what the reply carries.
  const uint8_t reply[] = {200, 'a', 'b'};
  // The length byte says 200, but only 3 bytes are given, so the read stops at 3; with the length
  // byte 2 it reads 1 + 2 = 3 bytes and leaves the trailing 'c' unread.
  EXPECT_EQ(general.HandleReply(reply, sizeof reply, 0), 3u);
  EXPECT_EQ(general.HandleReply(reply, 0, 0), 0u);
  const uint8_t whole[] = {2, 'a', 'b', 'c'};
  EXPECT_EQ(general.HandleReply(whole, sizeof whole, 0), 3u);
}

TEST(MerchantMenuReplies, OnlyTheCurrentMenuAnswersAndBadRepliesAreLoggedOnce) {
  MerchantMenuLogLines log;
  LocalServerHarness h;
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  // Before any menu: ignored, logged once.
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), nullptr);
  // Both replies sent before any menu exists are ignored, yet they add only one log line between
  // them.
  EXPECT_EQ(h.Server().HandleClientPacket(MerchantMenuBytes("39 00 00 00 00 00 00 00").data(), 8), 1u);
  h.Send("39 00 00 00 00 00 00 00");
  h.Pump();
  EXPECT_EQ(log.lines, std::vector<std::string>{"menu reply ignored: no menu was sent"});
  // Shorter than the header.
  menus->Text().AddOption("Yes");
  ZA_SetCurrentMerchantMenu(&menus->Text());
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), &menus->Text());
  // The 7-byte reply and the single opcode byte add one line between them, the one naming 7 bytes;
  // the full header is 8 bytes.
  h.Send("39 00 00 00 00 00 00");
  h.Send("39");
  h.Pump();
  EXPECT_TRUE(h.TakeHexes().empty());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1], "menu reply of 7 bytes ignored: shorter than its header");
  // Another opcode is no reply; a menu outside the four is never current.
  const uint8_t other[] = {0x3A, 0, 0, 0, 0, 0, 0, 0};
  // Another opcode returns 0, which means it was not taken as a reply.
  EXPECT_EQ(ZA_HandleMerchantReply(other, sizeof other), 0u);
  ZA_TextMerchantMenu stranger(nullptr, "", nullptr);
  // Only the four menus owned by ZA_MerchantMenus can become current; setting any other menu
  // leaves the current one unchanged.
  EXPECT_FALSE(menus->SetCurrent(&stranger));
  ZA_SetCurrentMerchantMenu(&stranger);
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), &menus->Text());
}

TEST(MerchantMenuReplies, EveryPrefixOfEveryFormIsReadWithinItsBytes) {
  LocalServerHarness h;
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  const uint32_t squirrel = MerchantMenuSquirrel(h);
  h.Server().GetUserHuman()->SetMoney(1000);
  menus->Text().AddOption("Yes");
  menus->General().RegisterItem(1, "Heal", 1);
  const char* const forms[] = {merchant_vectors::kReplyEntry, merchant_vectors::kReplyGoodsName,
                               merchant_vectors::kReplyGoodsIndexed, merchant_vectors::kReplyTypedText,
                               "39 00 00 00 00 00 00 00 ff 61"};
  // current 0 to 4 selects text, text input, goods in list layout, general, and goods in indexed
  // layout; money of 1000 lets prefixes long enough to buy actually buy.
  for (int current = 0; current < 5; ++current) {
    for (const char* form : forms) {
      const std::vector<uint8_t> bytes = MerchantMenuBytes(form);
      for (size_t n = 1; n <= bytes.size(); ++n) {
        // The goods menu is refilled each time: a sale moves the current
        // menu to the text menu.
        ZA_ItemMerchantMenu& goods = menus->Goods();
        goods.ClearItems();
        goods.AddItem(ZA_ItemDataTable::GetInstance()->FindByName("사과"));
        goods.SetSpeaker(h.Server().FindObject(squirrel));
        goods.SetLayout(current == 4 ? ZA_ItemMerchantMenu::kIndexedLayout : ZA_ItemMerchantMenu::kListLayout);
        ZA_MerchantMenu* const menu[] = {&menus->Text(), &menus->TextInput(), &goods, &menus->General(), &goods};
        menus->SetCurrent(menu[current]);
        auto prefix = std::make_unique<uint8_t[]>(n);
        std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n), prefix.get());
        // Every prefix of a 0x39 reply, even the single opcode byte, must return 1, while the 0x3A
        // opcode above returned 0.
        EXPECT_EQ(ZA_HandleMerchantReply(prefix.get(), static_cast<uint32_t>(n)), 1u);
      }
    }
  }
}
