#pragma once

// Golden NPC menu packets, as lowercase hex bytes: server packet 0x2F as the
// local server writes it and client packet 0x39 in each form the client
// answers with. The server's menu tests produce and read them; the client's
// NPC menu dialogs read and answer them. Every menu is described beside its
// bytes so that either side can build it.
namespace merchant_vectors {

// ---- server packet 0x2F ----

// Text menu (type 0), no speaker, title "Pick", options "Yes" (index 0) and
// "No" (index 1).
inline constexpr const char* kTextMenu =
    "2f 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 04 50 69 63 6b "
    "02 03 59 65 73 00 00 02 4e 6f 00 01";

// Text menu with a prompt (type 1): spoken by the human 0x10000002
// (kind 254, picture 0), title "Pick", prompt "Q?", options "Yes", "No".
inline constexpr const char* kTextMenuWithPrompt =
    "2f 01 fe 10 00 00 02 00 00 00 00 00 00 00 00 00 04 50 69 63 6b "
    "02 51 3f 02 03 59 65 73 00 00 02 4e 6f 00 01";

// Text input (type 2), no speaker, title "Name?".
inline constexpr const char* kTextInput = "2f 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 4e 61 6d 65 3f 00 00";

// Text input with a prompt (type 3): title "Name?", prompt "Q?".
inline constexpr const char* kTextInputWithPrompt =
    "2f 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 4e 61 6d 65 3f 02 51 3f 00 00";

// General menu (type 6), no speaker, empty title, entries {number 300,
// "Heal", value 7} and {number 5, "Bolt", value 0x0102}: the number travels
// as its low byte (300 -> 0x2c).
inline constexpr const char* kGeneralMenu =
    "2f 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 02 2c 00 07 00 04 48 65 61 6c 05 01 02 00 04 42 6f 6c 74";

// The spell and skill menus that only other servers send, spoken by the
// monster 0x20000001 (picture 0x400c). Spells offered (type 6), title
// "Learn", menu id 5: "Fire", "Ice" and "Wind", spell icons 1 to 3 (picture
// kind 2).
inline constexpr const char* kSpellOffer =
    "2f 06 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 05 4c 65 61 72 6e 00 05 00 03 "
    "02 00 01 00 04 46 69 72 65 02 00 02 00 03 49 63 65 02 00 03 00 04 57 69 6e 64";

// Skills offered (type 7), title "Learn", menu id 5: "Kick" (skill icon
// 4, kind 3), "Lamp" (item picture 0x8007, kind 1) and "Squirrel" (the
// creature 0x400c, kind 4).
inline constexpr const char* kSkillOffer =
    "2f 07 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 05 4c 65 61 72 6e 00 05 00 03 "
    "03 00 04 00 04 4b 69 63 6b 01 80 07 00 04 4c 61 6d 70 04 40 0c 00 08 53 71 75 69 72 72 65 6c";

// The player's spells (type 8), title "Forget", menu id 6, count 0: every
// slot.
inline constexpr const char* kOwnSpells =
    "2f 08 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 06 46 6f 72 67 65 74 00 06 00";

// The player's skills (type 9), title "Forget", menu id 6, the slots 0, 1,
// 73 and 2.
inline constexpr const char* kOwnSkills =
    "2f 09 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 06 46 6f 72 67 65 74 00 06 04 00 01 49 02";

// The face menu, which no type leads to (its type byte is not read):
// title "Face", genders 1 to 2, hair 1 to 8, colours 1 to 8, menu id 120.
inline constexpr const char* kFaceMenu =
    "2f 00 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 04 46 61 63 65 01 02 01 08 01 08 00 78";

// Goods (type 4), list layout 0, spoken by the monster 0x20000001 whose
// picture is 0x400c, title "Buy"; goods "등불" (sprite 7, price 40,
// description "A lamp") and "약초" (sprite 8, price 5, description "Herb").
// Pictures travel with 0x8000 added.
inline constexpr const char* kGoodsList =
    "2f 04 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 03 42 75 79 "
    "00 00 00 02 "
    "80 07 00 00 00 28 04 b5 ee ba d2 06 41 20 6c 61 6d 70 "
    "80 08 00 00 00 05 04 be e0 c3 ca 04 48 65 72 62";

// The same goods in the indexed layout 75, no speaker: index, picture
// without 0x8000, price, the largest stack (1 for the lamp, 20 for the
// herb), name.
inline constexpr const char* kGoodsIndexed =
    "2f 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 42 75 79 "
    "00 4b 00 02 "
    "00 00 00 00 00 07 00 00 00 28 01 04 b5 ee ba d2 "
    "00 00 00 01 00 08 00 00 00 05 14 04 be e0 c3 ca";

// The outcome of buying the lamp from the goods menu above: a text menu
// (type 0) from the same speaker, the title "등불을 구입하셨습니다" and no
// options.
inline constexpr const char* kBoughtLamp =
    "2f 00 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 15 "
    "b5 ee ba d2 c0 bb 20 b1 b8 c0 d4 c7 cf bc cc bd c0 b4 cf b4 d9 00";

// The outcome when the money does not cover the price: "돈이 모자랍니다.".
inline constexpr const char* kNotEnoughMoney =
    "2f 00 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 10 "
    "b5 b7 c0 cc 20 b8 f0 c0 da b6 f8 b4 cf b4 d9 2e 00";

// The outcome when the inventory takes none or not all of the purchase:
// "아이템을 더 이상 가질 수 없습니다".
inline constexpr const char* kNoRoom =
    "2f 00 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 21 "
    "be c6 c0 cc c5 db c0 bb 20 b4 f5 20 c0 cc bb f3 20 b0 a1 c1 fa 20 bc f6 20 be f8 bd c0 b4 cf b4 d9 00";

// What the sample adventure sends when the potion merchant "시약상인" (the
// human 0x10000005) is clicked: the goods menu of the Merchant operation,
// titled "어느 것을 사시겠습니까?", with six goods of the sample item table.
inline constexpr const char* kSampleMerchantGoods =
    "2f 04 fe 10 00 00 05 00 00 00 00 00 00 00 00 00 17 "
    "be ee b4 c0 20 b0 cd c0 bb 20 bb e7 bd c3 b0 da bd c0 b4 cf b1 ee 3f "
    "00 00 00 06 "
    "81 2e 00 00 00 1e 08 bb a1 b0 a3 b9 b0 be e0 0e 48 65 61 6c 73 20 61 20 6c 69 74 74 6c 65 "
    "81 32 00 00 00 28 06 c7 d8 b5 b6 c1 a6 0c 43 75 72 65 73 20 70 6f 69 73 6f 6e "
    "81 3a 00 00 00 08 02 bb a7 13 46 72 65 73 68 20 66 72 6f 6d 20 74 68 65 20 6f 76 65 6e "
    "81 3b 00 00 00 19 04 c8 b6 ba d2 1a 4c 69 67 68 74 73 20 74 68 65 20 77 61 79 20 69 6e 20 74 68 65 20 64 61 72 "
    "6b "
    "81 3c 00 00 00 28 04 b9 e5 c1 d9 15 41 20 63 6f 69 6c 20 6f 66 20 73 74 72 6f 6e 67 20 72 6f 70 65 "
    "81 3d 00 00 00 0c 02 be a6 13 41 20 62 75 6e 64 6c 65 20 6f 66 20 6d 75 67 77 6f 72 74";

// Its answer after buying "해독제": "해독제를 구입하셨습니다" from the
// merchant.
inline constexpr const char* kSampleMerchantBought =
    "2f 00 fe 10 00 00 05 00 00 00 00 00 00 00 00 00 17 "
    "c7 d8 b5 b6 c1 a6 b8 a6 20 b1 b8 c0 d4 c7 cf bc cc bd c0 b4 cf b4 d9 00";

// A recorded text question (type 2, menu id 0) in the name of the sample
// sage "현자" (the human 0x10000006): "수수께끼를 하나 내지. 아침에는 네
// 발, 낮에는 두 발, 저녁에는 세 발로 걷는 것은?".
inline constexpr const char* kRecordedRiddle =
    "2f 02 fe 10 00 00 06 00 00 00 00 00 00 00 00 00 4f "
    "bc f6 bc f6 b2 b2 b3 a2 b8 a6 20 c7 cf b3 aa 20 b3 bb c1 f6 2e 20 be c6 c4 a7 bf a1 b4 c2 20 b3 d7 20 b9 df 2c "
    "20 b3 b7 bf a1 b4 c2 20 b5 ce 20 b9 df 2c 20 c0 fa b3 e1 bf a1 b4 c2 20 bc bc 20 b9 df b7 ce 20 b0 c8 b4 c2 20 "
    "b0 cd c0 ba 3f 00 00";
// The server's word on any typed answer to it: the message "Correct
// Answer!" (server packet 0x0A, type 3).
inline constexpr const char* kCorrectAnswer = "0a 03 00 0f 43 6f 72 72 65 63 74 20 41 6e 73 77 65 72 21";

// ---- client packet 0x39: opcode, kind, speaker id, then the form ----

// Entry: answer id 1 of a text menu spoken by the monster 0x20000001.
inline constexpr const char* kReplyEntry = "39 00 20 00 00 01 00 01";
// Goods in the list layout: the chosen item's name, "등불".
inline constexpr const char* kReplyGoodsName = "39 00 20 00 00 01 00 00 04 b5 ee ba d2";
// Goods in the indexed layout: u8 1, entry index 1, quantity 1.
inline constexpr const char* kReplyGoodsIndexed = "39 00 20 00 00 01 00 00 01 00 00 00 01 01";
// Typed text: menu id 0, the text "abc".
inline constexpr const char* kReplyTypedText = "39 00 00 00 00 00 00 00 03 61 62 63";
// Typed text with answer id 1.
inline constexpr const char* kReplyTypedTextWrongId = "39 00 00 00 00 00 00 01 03 61 62 63";

}  // namespace merchant_vectors
