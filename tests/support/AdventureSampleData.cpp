/*
 * Builds the sample adventure's data in memory. The item text is parsed row by row into typed item
 * objects, and the binary table is written from those objects. The character text holds a full
 * player block and a shorter second one, and the player's items name rows of the item text. The
 * start map draws a path, a pond, a walled house with a door, a torch and trees. The static tile
 * flags cover those same tile numbers.
 */
#include "support/AdventureSampleData.h"

#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_TextColumns.h"
#include "support/CharacterTextWriter.h"
#include "support/MapFileWriter.h"

namespace adventure_sample {

// Rows end in CRLF and columns are split at '_'. Kinds with more columns add them after the price,
// so rows differ in length.
std::string ItemTableText() {
  // Columns: sprite, name, display name, pooled text, free text, number,
  // code A, code B, price, then the kind's own.
  return
      "; item definitions of the sample adventure\r\n"
      "Weapon_101_목검^Wooden Sword_목검_weapon_\"A practice sword\"_1_0_0_120_"
      "1000/100_3/0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "3m7_2m4_1_1A_0_x\r\n"
      "Projectile_102_화살_화살_arrow_\"Arrows\"_2_0_0_5_"
      "500_0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "2m5_1m3_2_2B_0_x\r\n"
      "Staff_103_지팡이_지팡이_staff_\"A wooden staff\"_3_0_0_300_"
      "800_1_0_0_0_10_0_0_2_0_0_0_0_1/0_3/0_0_0_"
      "1m4_1m2_3_3C_0_x_5_6_7_\"Glows faintly\"\r\n"
      "Armor_201_가죽갑옷_가죽 갑옷_armor_\"Leather armour\"_4_0_0_200_"
      "900/100_4/0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "-_2_5_3_-1_0_0_0_0\r\n"
      "Item_301_사과_사과_food_\"A red apple\"_5_0_0_10\r\n"
      "Potion_302_빨간물약_빨간 물약_potion_\"Heals a little\"_6_0_0_30_50_1\r\n"
      "Drugs_303_약초_약초_drug_\"Bitter\"_7_0_0_15_20_5_10_\"Tastes bad\"\r\n"
      "Money_304_금화_금화_money_\"Coins\"_8_0_0_1_0\r\n";
}

std::vector<uint8_t> ItemTableBytes() {
  // Built row by row rather than through a table object, so that making the
  // sample never replaces the process's published table.
  std::vector<std::unique_ptr<ZA_ItemData>> rows;
  const std::string text = ItemTableText();
  ZA_TextColumns lines(text, "\r\n");
  // The line splitter ignores quotes, so a line holding quoted text still ends at its CRLF.
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, "_");
    // The first column chooses the item kind, and the rest of the row is handed to that kind's
    // importer.
    auto d = ZA_ItemDataTable::CreateByTypeName(columns.NextToken(255));
    // Rows for which no item object is made, such as the leading ';' line if its kind is unknown,
    // are left out of the table.
    if (!d) continue;
    d->ImportTextRow(columns.Rest());
    rows.push_back(std::move(d));
  }
  std::vector<uint8_t> bytes;
  // The second argument is 1 << 20, that is 1048576.
  ZA_ByteWriter out(bytes, 1 << 20);
  // The row count is written before the rows, and each row carries its kind's name so the reader
  // can rebuild the object.
  za_table::WriteCount(out, static_cast<int32_t>(rows.size()));
  for (const auto& d : rows) za_table::WriteRow(out, d->GetTypeName(), *d);
  return bytes;
}

// Inventory and equipment use the item name column, for example "빨간물약" rather than the display
// name "빨간 물약".
std::string HumanText() {
  CharacterTextWriter w;
  w.Start()
      .Field("name", "용사")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "1")
      .Field("color", "0")
      .Field("str", "5")
      .Field("dex", "5")
      .Field("int", "5")
      .Field("wis", "5")
      .Field("con", "5")
      .Field("hit", "50,50")
      .Field("mana", "10,10")
      .Field("exp", "0")
      .Field("lev", "1")
      .Field("levupPt", "0")
      .List("inventory", {{0, "빨간물약"}, {1, "사과"}})
      .List("equipment", {{0, "목검"}, {0, "가죽갑옷"}})
      .End();
  // The second character's name is written within quotes and contains a blank. It sets only a few
  // fields.
  w.Start()
      .Field("name", "\"마을 사람\"")
      .Field("gender", "1")
      .Field("class", "0")
      .Field("hit", "30,30")
      .Field("mana", "0,0")
      .Field("lev", "1")
      .End();
  return w.Text();
}

std::vector<uint8_t> StartMap() {
  qvfmt::MapFileWriter map(kStartMapWidth, kStartMapHeight);
  map.FillFloor(kFieldFloorTile);
  // The path: north from the start, then east to the door.
  for (uint16_t y = kHouseDoor.y; y <= kPlayerStart.y; ++y) map.At(kPlayerStart.x, y).floor = kPathFloorTile;
  // The east leg runs on the row just below the door, to the door's own column.
  for (uint16_t x = kPlayerStart.x; x <= kHouseDoor.x; ++x) map.At(x, kHouseDoor.y + 1).floor = kPathFloorTile;
  map.At(kHouseDoor.x, kHouseDoor.y).floor = kPathFloorTile;
  for (uint16_t y = kPondTopLeft.y; y <= kPondBottomRight.y; ++y)
    for (uint16_t x = kPondTopLeft.x; x <= kPondBottomRight.x; ++x) map.At(x, y).floor = kWaterFloorTile;
  for (uint16_t x = kHouseTopLeft.x; x <= kHouseBottomRight.x; ++x) {
    map.SetStatic1(x, kHouseTopLeft.y, kWallTile);
    // The door's column is left open in the bottom wall, then gets the open-door tile below.
    if (x != kHouseDoor.x) map.SetStatic1(x, kHouseBottomRight.y, kWallTile);
  }
  for (uint16_t y = kHouseTopLeft.y; y <= kHouseBottomRight.y; ++y) {
    map.SetStatic1(kHouseTopLeft.x, y, kWallTile);
    map.SetStatic1(kHouseBottomRight.x, y, kWallTile);
  }
  map.SetStatic1(kHouseDoor.x, kHouseDoor.y, kDoorOpenTile);
  // Torch, trees and canopy go in the second static layer, above any wall.
  map.At(kTorch.x, kTorch.y).static2 = kTorchTile;
  static const Cell kTrees[] = {{3, 4},   {4, 4},   {5, 9},   {8, 20},  {30, 30}, {31, 30},
                                {32, 31}, {35, 15}, {6, 35},  {22, 33}, {28, 5},  {36, 25}};
  for (const Cell& t : kTrees) map.At(t.x, t.y).static2 = kTreeTile;
  for (uint16_t y = 25; y <= 26; ++y) map.At(kPlayerStart.x, y).static2 = kCanopyTile;
  return map.Bytes();
}

std::vector<uint8_t> StaticTileFlags() {
  // Pairs of tile number and flag byte. The length reaches six pictures past the torch tile.
  return qvfmt::StaticTileFlagBytes(
      {{1, 0x01}, {2, 0x02}, {3, 0x04}, {4, 0x08}, {5, 0x10}, {kWallTile, 0x0F}, {kTreeTile, 0x0F}, {kCanopyTile, 0x40},
       {kDoorOpenTile, 0}, {kTorchTile, 0}},
      kTorchTile + 6);  // the torch's whole row of pictures
}

}  // namespace adventure_sample
