// The information window's door as the application joins it: the own
// character's values from the status packet (whose statistics come in
// another order than the requirements take them), the equipment window's
// profile bytes from the own-look packet, and the side panel's skills and
// spells by base name with the level their slot shows; and the bottom
// bar's portrait reader and profile store that the record of deeds uses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/InfoPlayerJoin.h"
#include "core/ClientPlayerName.h"
#include "core/Preference.h"
#include "panels/EquipPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelHooks.h"
#include "panels/PortraitProfile.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/InfoDeedsSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"

namespace {

PanelHarness::Options InfoJoinOptions() {
  PanelHarness::Options o;
  const std::string layout = gui_sample::EquipLayout();
  o.map.harness.advgEntries.push_back({"lequip.txt", std::vector<uint8_t>(layout.begin(), layout.end())});
  return o;
}

TEST(InfoPlayerJoin, ReadsTheCharacterTheEquipmentWindowAndTheSidePanel) {
  PanelHarness h(InfoJoinOptions());
  ResetPanelHooks();
  ResetMainScreenLayout();
  auto gui = std::make_unique<GUI>();
  LoadMainScreenLayout();
  Preference preference{"info.prf"};
  g_preference = &preference;
  SetClientPlayerName("Hero");
  PanelInfoPlayer player;
  EXPECT_FALSE(player.Profile());
  EXPECT_FALSE(player.KnownLevel(KnownKind::Skill, "Kick"));

  // Base block: nation, two bytes, level 17, second level 6, health, mana,
  // then strength, intelligence, wisdom, constitution, dexterity.
  PacketWriter status(0x08);
  status.U8(0x20).U8(3).U8(4).U8(5).U8(17).U8(6).U32(500).U32(300);
  status.U8(11).U8(12).U8(13).U8(14).U8(15).U8(0).U8(0).U32(0).U32(0).U32(0);
  h.Feed(status.Bytes());
  const std::optional<InfoCharacter> c = player.Character();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->level, 17);
  EXPECT_EQ(c->secondLevel, 6);
  EXPECT_EQ((std::vector<int32_t>{c->strength, c->intelligence, c->wisdom, c->dexterity, c->constitution}),
            (std::vector<int32_t>{11, 12, 13, 15, 14}));

  auto* equipment = new EquipPane;
  PacketWriter look(0x39);
  look.U8(2).Str8("").Str8("").Str8("").U8(0).U8(3).U8(2).U8(1).Str8("Wizard").Str8("").U8(0);
  h.Feed(look.Bytes());
  const std::optional<InfoProfile> p = player.Profile();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->characterClass, 3);
  EXPECT_EQ(p->grade, 2);
  EXPECT_EQ(p->secondPath, 1);

  h.MakeSidePanel();
  h.Feed(PacketWriter(0x2C).U8(4).U16(3).Str8("Kick (3/5)"));
  h.Feed(PacketWriter(0x17).U8(2).U16(2).U8(5).Str8("Light").Str8("").U8(0));
  EXPECT_EQ(player.KnownLevel(KnownKind::Skill, "Kick"), 3);
  EXPECT_EQ(player.KnownLevel(KnownKind::Spell, "Light"), -1);
  EXPECT_FALSE(player.KnownLevel(KnownKind::Spell, "Kick"));

  BlackHole::DestroyPaneNow(equipment);
  h.Panes().Bin()->Purge();
  game_screen::Forget();
  ResetPanelHooks();
  ResetMainScreenLayout();
  SetClientPlayerName(nullptr);
  g_preference = nullptr;
}

TEST(InfoPlayerJoin, ThePortraitMovesIntoThePageAndTheProfileIsStored) {
  PanelHarness h;
  PanelInfoPlayer player;
  PixMap portrait;
  std::string text;
  const std::vector<uint8_t> face = info_deeds_sample::PortraitBlock(true, "Hi");
  ASSERT_TRUE(player.ReadPortraitAndProfile(face.data(), face.size(), &portrait, &text, 370));
  ASSERT_TRUE(portrait.pBaseAddr);
  EXPECT_EQ(portrait.bounds, (Rect{0, 0, 56, 48}));
  EXPECT_EQ(text, "Hi");
  // A block that lies keeps both; an empty one frees the picture.
  std::vector<uint8_t> lie = face;
  lie[0] ^= 0x01;
  EXPECT_FALSE(player.ReadPortraitAndProfile(lie.data(), lie.size(), &portrait, &text, 370));
  EXPECT_TRUE(portrait.pBaseAddr);
  const std::vector<uint8_t> none = info_deeds_sample::PortraitBlock(false, "");
  ASSERT_TRUE(player.ReadPortraitAndProfile(none.data(), none.size(), &portrait, &text, 370));
  EXPECT_FALSE(portrait.pBaseAddr);
  EXPECT_EQ(text, "");

  h.WriteAdventureFile("profile.txt", "old");
  EXPECT_TRUE(player.StoreProfile("new\nlines"));
  EXPECT_EQ(portrait::ReadProfileText(), "new\nlines");
  player.OnProfileEdited("new\nlines");  // without a bar: nothing
  player.SendProfile();
  EXPECT_TRUE(h.Sent().empty());
}

}  // namespace
