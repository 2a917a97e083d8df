// The player pane's records: the own id from the appearance packet (so the
// human packet reaches the player's figure instead of making a second one),
// status values, inventory slots, spell book entries, the input lock, the
// time check, the copies and the group text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MapPacketVectors.h"
#include "core/ClientPlayerName.h"
#include "core/Edition.h"
#include "core/EventMan.h"
#include "core/LObject.h"
#include "core/memoryman.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/PopupMenuPane.h"
#include "panes/ScreenPane.h"
#include "support/FakePlayerPanels.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/UserPane.h"

namespace {

// Each test starts from this stage. It opens the map, lists the new pane before registering its
// input, runs one frame, and empties the link's sent list so that assertions see only the packets
// the test itself causes.
class UserRecordsStage {
 public:
  UserRecordsStage() {
    f.OpenMap();
    user = new UserPane(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, f.View());
    f.Run(1);
    f.Link().sent.clear();
  }
  MapViewFixture f;
  UserPane* user = nullptr;
};

// Add-item packet 0x0F carries the slot, the icon and the name, then fixed trailing fields (1, 0,
// 0, 0) that these tests never read back.
std::vector<uint8_t> UserRecordsAddItem(uint8_t slot, uint16_t icon, const std::string& name) {
  return PacketWriter(0x0F).U8(slot).U16(icon).Str8(name).U32(1).U8(0).U32(0).U32(0).Bytes();
}

// Spell packet 0x17 carries the entry, the icon, the target type, the name and the prompt, then a
// trailing zero byte.
std::vector<uint8_t> UserRecordsAddSpell(uint8_t entry, uint16_t icon, uint8_t type, const std::string& name,
                                         const std::string& prompt) {
  return PacketWriter(0x17).U8(entry).U16(icon).U8(type).Str8(name).Str8(prompt).U8(0).Bytes();
}

}  // namespace

// Appearance packet 0x05 carries the id 0x1234, direction 1 and two appearance bytes (7 and 9).
// The pane handles it, so Feed returns true, and it makes the pane the view's player.
TEST(UserPaneRecords, TheAppearanceMakesThePaneThePlayerOfTheHumanPackets) {
  UserRecordsStage s;
  // Set beforehand so the test can see the appearance packet clear it.
  s.f.Link().transfer = true;
  EXPECT_TRUE(s.f.Feed(PacketWriter(0x05).U32(0x1234).U8(1).U8(7).U8(9).Bytes()));
  EXPECT_EQ(s.user->GetId(), 0x1234u);
  EXPECT_EQ(s.user->GetDirection(), 1);
  EXPECT_EQ(s.user->GetAppearanceByte(0), 7);
  EXPECT_EQ(s.user->GetAppearanceByte(1), 9);
  EXPECT_FALSE(s.f.Link().transfer);
  EXPECT_EQ(s.f.View()->GetPlayer(), s.user);

  // The human packet with the own id dresses the player pane, no second
  // figure joins the list.
  const size_t before = s.f.View()->GetObjectList()->GetObjectCount();
  // DrawHuman carries the same id 0x1234, so it updates the existing pane and the object count
  // stays as it was.
  s.f.Feed(mapvec::DrawHuman(0x1234, 12, 12, "me"));
  EXPECT_EQ(s.f.View()->GetObjectList()->GetObjectCount(), before);
  EXPECT_EQ(s.f.View()->GetPlayer(), s.user);
  EXPECT_TRUE(s.f.View()->GetObjectList()->Contains(s.user));
}

// Inventory slots run from 1 to 60. FindFreeInventorySlot gives the lowest unused slot, and 0 once
// every slot is taken.
TEST(UserPaneRecords, InventorySlotsAndSpellEntriesKeepTheirRanges) {
  UserRecordsStage s;
  // An empty inventory reports slot 1, so there is no slot 0.
  EXPECT_EQ(s.user->FindFreeInventorySlot(), 1);
  // Taken by the panels too: the packets are never consumed.
  EXPECT_FALSE(s.f.Feed(UserRecordsAddItem(1, 0x102, "sword")));
  // Slot 60 is the top of the range and is stored. Slots 0 and 61 on the next lines fall outside
  // it and are dropped.
  EXPECT_FALSE(s.f.Feed(UserRecordsAddItem(60, 5, "last")));
  EXPECT_FALSE(s.f.Feed(UserRecordsAddItem(0, 5, "none")));
  EXPECT_FALSE(s.f.Feed(UserRecordsAddItem(61, 5, "none")));
  EXPECT_EQ(s.user->GetInventorySlot(1).used, 1);
  EXPECT_EQ(s.user->GetInventorySlot(1).icon, 0x102);
  EXPECT_STREQ(s.user->GetInventorySlot(1).name, "sword");
  EXPECT_STREQ(s.user->GetInventorySlot(60).name, "last");
  // Slots 1 and 60 are used, so the lowest free slot is 2.
  EXPECT_EQ(s.user->FindFreeInventorySlot(), 2);
  // Remove packet 0x10 for slot 1 clears its used flag, its icon and its name.
  EXPECT_FALSE(s.f.Feed(PacketWriter(0x10).U8(1).Bytes()));
  EXPECT_EQ(s.user->GetInventorySlot(1).used, 0);
  EXPECT_EQ(s.user->GetInventorySlot(1).icon, 0);
  EXPECT_STREQ(s.user->GetInventorySlot(1).name, "");
  EXPECT_EQ(s.user->FindFreeInventorySlot(), 1);
  // Fills all sixty slots, which leaves the finder nothing to report but 0.
  for (uint8_t i = 1; i <= 60; ++i) s.f.Feed(UserRecordsAddItem(i, i, "x"));
  EXPECT_EQ(s.user->FindFreeInventorySlot(), 0);

  struct SpellCase {
    uint8_t entry;
    uint8_t type;
    bool kept;
  };
  // Entries 1 to 72 with target types 1 to 8 are kept. Entry 0, entry 73, type 0 and type 9 are
  // each rejected.
  const SpellCase spells[] = {{1, 1, true}, {72, 8, true}, {0, 1, false}, {73, 1, false}, {2, 0, false}, {3, 9, false}};
  for (const SpellCase& c : spells) {
    // The trace value is entry times 100 plus type, so {72, 8} shows as 7208.
    SCOPED_TRACE(static_cast<int>(c.entry) * 100 + c.type);
    EXPECT_FALSE(s.f.Feed(UserRecordsAddSpell(c.entry, 9, c.type, "fire", "whom?")));
    // Only in-range entries can be read back. For {2, 0} and {3, 9} the rejected type leaves the
    // entry unused.
    if (c.entry >= 1 && c.entry <= 72) {
      EXPECT_EQ(s.user->GetSpellBookEntry(c.entry).used, c.kept ? 1 : 0);
    }
  }
  EXPECT_STREQ(s.user->GetSpellBookEntry(72).prompt, "whom?");
  EXPECT_EQ(s.user->GetSpellBookEntry(72).targetType, 8);
  // Remove packet 0x18 clears entry 72. The out-of-range 0 that follows changes nothing, so entry
  // 1 stays used.
  EXPECT_FALSE(s.f.Feed(PacketWriter(0x18).U8(72).Bytes()));
  EXPECT_FALSE(s.f.Feed(PacketWriter(0x18).U8(0).Bytes()));
  EXPECT_EQ(s.user->GetSpellBookEntry(72).used, 0);
  EXPECT_STREQ(s.user->GetSpellBookEntry(72).name, "");
  EXPECT_EQ(s.user->GetSpellBookEntry(1).used, 1);
}

TEST(UserPaneRecords, CopiesRoundTripTheSlotsAndTheEntries) {
  UserRecordsStage s;
  s.f.Feed(UserRecordsAddItem(7, 77, "ring"));
  s.f.Feed(UserRecordsAddSpell(5, 55, 3, "heal", "on?"));
  // The copies are taken before the removals. Their indexes start at 0, so items[6] is slot 7 and
  // spells[4] is entry 5.
  InventorySlot* items = s.user->CopyInventory();
  SpellBookEntry* spells = s.user->CopySpellSkillBooks();
  ASSERT_NE(items, nullptr);
  ASSERT_NE(spells, nullptr);
  EXPECT_STREQ(items[6].name, "ring");
  EXPECT_STREQ(spells[4].prompt, "on?");
  s.f.Feed(PacketWriter(0x10).U8(7).Bytes());
  s.f.Feed(PacketWriter(0x18).U8(5).Bytes());
  // Loading the copies brings back the slot and the entry that the 0x10 and 0x18 packets cleared.
  s.user->SetInventory(items);
  s.user->SetSpellSkillBooks(spells);
  EXPECT_EQ(s.user->GetInventorySlot(7).icon, 77);
  EXPECT_STREQ(s.user->GetSpellBookEntry(5).name, "heal");
  // The test frees both copies itself with MemoryMan::Free.
  MemoryMan::Free(items);
  MemoryMan::Free(spells);
}

TEST(UserPaneRecords, TheStatusPacketStoresEachBlockPresent) {
  UserRecordsStage s;
  int redraws = 0;
  // The hook counts counter redraws. It is reset after each feed so later tests see no stray
  // calls.
  UserPane::SetCounterRedrawHook([&redraws] { ++redraws; });
  // Flags: kind 1 (0x40), base, health and counters blocks.
  PacketWriter p(0x08);
  p.U8(0x40 | 0x20 | 0x10 | 0x08);
  // Base block: class 3, two bytes, level 17, one byte, maximum hit points 500 and maximum mana
  // 300.
  p.U8(3).U8(4).U8(5).U8(17).U8(6).U32(500).U32(300);
  // Attributes 11 to 15, then the level-up points as two bytes read high byte first (0x01, 0x02
  // gives 0x0102), then further values 7 and 8 and base value 9.
  p.U8(11).U8(12).U8(13).U8(14).U8(15).U8(0x01).U8(0x02).U32(7).U32(8).U32(9);
  // Health block: hit points 450 and mana 250.
  p.U32(450).U32(250);
  // Counters block: experience 1000, four zero values, then money 4242.
  p.U32(1000).U32(0).U32(0).U32(0).U32(0).U32(4242);
  EXPECT_FALSE(s.f.Feed(p.Bytes()));
  UserPane::SetCounterRedrawHook(nullptr);
  const UserStatusValues& v = s.user->GetStatusValues();
  EXPECT_EQ(s.user->GetStatusKind(), 1u);
  EXPECT_EQ(v.characterClass, 3);
  EXPECT_EQ(v.level, 17);
  EXPECT_EQ(v.maxHitPoints, 500u);
  EXPECT_EQ(v.maxMana, 300u);
  EXPECT_EQ(v.strength, 11);
  EXPECT_EQ(v.intelligence, 12);
  EXPECT_EQ(v.wisdom, 13);
  EXPECT_EQ(v.constitution, 14);
  EXPECT_EQ(v.dexterity, 15);
  EXPECT_EQ(v.levelUpPoints, 0x0102);
  EXPECT_EQ(v.furtherValues[0], 7u);
  EXPECT_EQ(v.furtherValues[1], 8u);
  EXPECT_EQ(v.baseValue, 9u);
  EXPECT_EQ(v.hitPoints, 450u);
  EXPECT_EQ(v.mana, 250u);
  EXPECT_EQ(v.experience, 1000u);
  EXPECT_EQ(v.money, 4242u);
  // The full packet redraws the counters exactly once.
  EXPECT_EQ(redraws, 1);

  // Only the health block: the base values stay, no redraw.
  UserPane::SetCounterRedrawHook([&redraws] { ++redraws; });
  // Flag 0x10 alone carries only the health block. Without 0x40 the kind reads back as 0, so the
  // kind follows each packet's flags.
  s.f.Feed(PacketWriter(0x08).U8(0x10).U32(1).U32(2).Bytes());
  UserPane::SetCounterRedrawHook(nullptr);
  EXPECT_EQ(s.user->GetStatusKind(), 0u);
  // v refers to the pane's own values, so it shows the update without being fetched again.
  EXPECT_EQ(v.hitPoints, 1u);
  EXPECT_EQ(v.maxHitPoints, 500u);
  EXPECT_EQ(redraws, 1);
}

TEST(UserPaneRecords, TheInputLockGoesWithThePane) {
  UserRecordsStage s;
  UserRecordsStage* stage = &s;
  EventMan* events = stage->f.Harness().Events();
  ASSERT_NE(events, nullptr);
  // The lock is left to the windows and alerts as well: not handled.
  EXPECT_FALSE(stage->f.Feed(PacketWriter(0x51).U8(0).U8(0).Bytes()));
  EXPECT_TRUE(events->IsInputLocked());
  EXPECT_FALSE(stage->f.Feed(PacketWriter(0x51).U8(1).Bytes()));
  EXPECT_FALSE(events->IsInputLocked());
  EXPECT_FALSE(stage->f.Feed(PacketWriter(0x51).U8(0).U8(0).Bytes()));
  EXPECT_TRUE(events->IsInputLocked());
  // Taking the pane out of the list and purging it from the bin releases a lock that is still set.
  s.f.View()->GetObjectList()->Remove(s.user);
  s.f.Harness().Bin()->ThrowPane(s.user);
  s.f.Harness().Bin()->Purge();
  EXPECT_FALSE(events->IsInputLocked());
}

TEST(UserPaneRecords, TheTimeCheckIsAnsweredInDoubleByteEditionsOnly) {
  UserRecordsStage s;
  // In edition 0 the pane answers time check 0x68 with packet 0x75. The answer is nine bytes long,
  // and bytes 1 to 4 echo the check value.
  SetEditionCode(0);
  EXPECT_TRUE(s.f.Feed(PacketWriter(0x68).U32(0x01020304).Bytes()));
  const auto answers = s.f.Sent(0x75);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_EQ(answers[0].size(), 9u);
  EXPECT_EQ(std::vector<uint8_t>(answers[0].begin() + 1, answers[0].begin() + 5),
            (std::vector<uint8_t>{1, 2, 3, 4}));
  SetEditionCode(1);
  // In edition 1 the check goes unhandled, so the answer count stays at 1.
  EXPECT_FALSE(s.f.Feed(PacketWriter(0x68).U32(5).Bytes()));
  // Restores edition 0 so later tests don't run under edition 1.
  SetEditionCode(0);
  EXPECT_EQ(s.f.Sent(0x75).size(), 1u);
}

TEST(UserPaneRecords, TheGroupTextGivesMembersAndStopsAtSixtyFour) {
  UserRecordsStage s;
  // A line starting "* " names the leader and one starting with two spaces names a member. The
  // marker is stripped from the stored name.
  s.user->SetGroupMembers("* one\n  two\n");
  ASSERT_EQ(s.user->GetGroupMemberCount(), 2);
  EXPECT_STREQ(s.user->GetGroupMember(0).name, "one");
  EXPECT_EQ(s.user->GetGroupMember(0).leader, 1);
  EXPECT_STREQ(s.user->GetGroupMember(1).name, "two");
  EXPECT_EQ(s.user->GetGroupMember(1).leader, 0);

  // Lines that are no members, and a name cut at its field.
  const std::string odd = "hello\n*x\n* " + std::string(100, 'a') + "\n";
  s.user->SetGroupMembers(odd.c_str());
  ASSERT_EQ(s.user->GetGroupMemberCount(), 1);
  EXPECT_EQ(std::strlen(s.user->GetGroupMember(0).name), 63u);

  std::string many;
  // Eighty member lines stop at 64 members, so m63 is the last one kept.
  for (int i = 0; i < 80; ++i) many += "  m" + std::to_string(i) + "\n";
  s.user->SetGroupMembers(many.c_str());
  EXPECT_EQ(s.user->GetGroupMemberCount(), 64);
  EXPECT_STREQ(s.user->GetGroupMember(63).name, "m63");
}

namespace {

// A menu target with a fixed object id 0x501 and the name it is given. It serves as its own
// character pane.
class UserRecordsMenuTarget : public Pane, public PopupCharacter {
 public:
  explicit UserRecordsMenuTarget(std::string name) : Pane(1, 0), name_(std::move(name)) {}
  Pane* CharacterPane() override { return this; }
  uint32_t ObjectId() const override { return 0x501; }
  std::string Name() const override { return name_; }

 private:
  std::string name_;
};

}  // namespace

TEST(UserPaneRecords, AnOpenCharacterMenuFollowsTheGroupTextAndWhispersThroughThePlayer) {
  UserRecordsStage s;
  GUI gui;
  FakePlayerPanels panels;
  // "hero" is the name of the leader line fed below, so the player counts as the group's leader.
  SetClientPlayerName("hero");
  std::vector<std::string> whispers;
  UserPane::SetWhisperInputOpener([&whispers](const char* name) { whispers.push_back(name ? name : "(last)"); });
  UserRecordsMenuTarget two("two");
  PopupMenuPane::Open(&two, s.f.Harness().Root(), Point{10, 20}, nullptr);
  PopupMenuPane* menu = PopupMenuPane::GetInstance();
  ASSERT_NE(menu, nullptr);
  // With no group text yet, the open menu's group item offers an invitation.
  EXPECT_EQ(menu->GroupItemMessage(), PopupMenuPane::kInviteMessage);
  s.user->SetGroupMembers("* hero\n  two\n");
  // The open menu picks up new group text without being reopened. With the player as leader and
  // "two" as a member, the item shows the leader message.
  EXPECT_EQ(menu->GroupItemMessage(), PopupMenuPane::kLeaderMessage);
  // Item 2 opens a whisper to the menu's target through the pane's whisper opener.
  menu->DoItem(2);
  EXPECT_EQ(whispers, (std::vector<std::string>{"two"}));
  // Opening asked for the profile (a fresh group list); the whisper keeps
  // the name among the recent ones.
  EXPECT_EQ(panels.calls, (std::vector<std::string>{"self look", "recent two"}));
  // Closes the menu, throws it into the bin and runs a frame, then resets the hook and the player
  // name so other tests start without them.
  PopupMenuPane::CloseMenu();
  s.f.Harness().Bin()->ThrowPane(menu);
  s.f.Run(1);
  UserPane::SetWhisperInputOpener(nullptr);
  SetClientPlayerName(nullptr);
}
