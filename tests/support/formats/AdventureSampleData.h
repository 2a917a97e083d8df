#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The adventure's share of the sample data set: the item, monster, skill
// and spell definitions in their text forms and as the table files
// "bi_item.daz", "bi_mon.daz", "bi_skill.daz" and "bi_spell.daz" (written by the program's own Store code from those rows),
// and the starting character file "human1.txt" with the player's block
// (wearing a weapon, armour and shoes, carrying potions and money), one
// other character wearing one piece and one wearing two, every piece a row
// of the item table;
// the start map "000001.map", the village map "000002.map" and the static
// tile flags "SOTP.DAT".
namespace adventure_sample {

// The start map: 100 x 100 cells, the size the town map's fixed table gives
// map 1, so that its marker stands where the player is. The village lies
// in the north-west corner: field with a walled house (its door a gap in
// the south wall) and blocking trees; the woods thin out towards the rest.
constexpr int kStartMapNumber = 1;
constexpr uint16_t kStartMapWidth = 100;
constexpr uint16_t kStartMapHeight = 100;
// The village's corner of the map, where the story plays.
constexpr uint16_t kVillageSide = 40;
// Floor tiles are the sample tile store's (floor number = store index + 1):
// grass everywhere with patches in flower, a path from the player's start
// to the house door, flagstones inside the house and a pond east of it.
constexpr uint16_t kFieldFloorTile = 1;
constexpr uint16_t kWaterFloorTile = 2;
constexpr uint16_t kPathFloorTile = 3;
constexpr uint16_t kFlowerFloorTile = 4;
constexpr uint16_t kStoneFloorTile = 7;
// Static tiles: 1 to 4 close one side each and 5 carries only 0x10 (test
// tiles, none on the map); the wall and the tree close all four sides; the
// canopy closes none and is drawn half-transparent (bit 6), hanging over
// the path. Numbers up to 12 stand for no picture, so these start at 13.
constexpr uint16_t kWallTile = 13;
constexpr uint16_t kTreeTile = 14;
constexpr uint16_t kCanopyTile = 15;
constexpr uint16_t kLastSampleTile = 20;
// The house door stands open (the open picture of the door pair 1994/1997;
// no flags, so it can be walked through) and a torch, the first picture of
// an animated row, burns beside it.
constexpr uint16_t kDoorClosedTile = 1994;
constexpr uint16_t kDoorOpenTile = 1997;
constexpr uint16_t kTorchTile = 6842;
// Free cells where the story puts the player, the person and the monster,
// a few steps apart: the villager three cells east of the player, the
// squirrel four cells south, facing him. A tree stands right west of the
// player, so that his first step that way is refused.
struct Cell {
  uint16_t x, y;
};
constexpr Cell kPlayerStart{10, 30};
constexpr Cell kPersonStart{13, 30};
constexpr Cell kMonsterStart{10, 34};
constexpr Cell kMerchantStart{12, 28};
// The smith, wearing a sword and armour, stands west of the path north.
constexpr Cell kSmithStart{6, 28};
// The sage stands beside the path north, in the player's first view.
constexpr Cell kSageStart{9, 27};
constexpr Cell kTreeBesideStart{9, 30};
// The house: walls around x 14..25, y 12..21, the door at (19, 21).
constexpr Cell kHouseTopLeft{14, 12};
constexpr Cell kHouseBottomRight{25, 21};
constexpr Cell kHouseDoor{19, 21};
constexpr Cell kTorch{20, 22};
// The pond, inclusive corners.
constexpr Cell kPondTopLeft{28, 17};
constexpr Cell kPondBottomRight{33, 22};

std::vector<uint8_t> StartMap();
std::vector<uint8_t> StaticTileFlags();

// The village, the second map, where the field map's travel leads: 40 x 40
// cells of autumn meadow around a cobbled square with a well, timber houses
// on its west, north and east sides, fenced gardens, crates and round leafy
// trees; a dirt lane comes in from the south, where the travel lands.
// Its floors and objects are its own, none of the start map's: floor tiles
// 8 to 10 of the tile store, static tiles 16 to 20 (the houses' timber
// walls and the fences, which run along a row, on the first layer, the rest
// on the second), each closing all four sides.
constexpr int kVillageMapNumber = 2;
constexpr uint16_t kVillageMapWidth = 40;
constexpr uint16_t kVillageMapHeight = 40;
constexpr uint16_t kMeadowFloorTile = 8;
constexpr uint16_t kCobbleFloorTile = 9;
constexpr uint16_t kLaneFloorTile = 10;
constexpr uint16_t kTimberWallTile = 16;
constexpr uint16_t kFenceTile = 17;
constexpr uint16_t kWellTile = 18;
constexpr uint16_t kCratesTile = 19;
constexpr uint16_t kLeafTreeTile = 20;
// The square, inclusive corners, and its well.
constexpr Cell kSquareTopLeft{18, 12};
constexpr Cell kSquareBottomRight{25, 21};
constexpr Cell kWell{22, 19};
// Where the travel puts the player, on the lane at the square's south
// edge facing north (the well, a house and the gardens in his first view),
// and the innkeeper two cells east of him.
constexpr Cell kVillageArrival{20, 24};
constexpr Cell kInnkeeperStart{22, 24};
std::vector<uint8_t> VillageMap();

std::string ItemTableText();
// The number of definitions in the sample item table.
inline constexpr int32_t kItemTableRows = 29;
std::vector<uint8_t> ItemTableBytes();
// The same tables made of other rows in the text forms above.
std::vector<uint8_t> ItemTableBytes(const std::string& text);
std::vector<uint8_t> MonsterTableBytes(const std::string& text);
std::vector<uint8_t> SkillTableBytes(const std::string& text);
std::vector<uint8_t> SpellTableBytes(const std::string& text);
// Five monsters as tab rows: a squirrel, a wolf of nature 1 (whose blows
// bite the player's nature 0 hard), the king "루딘왕", and the band of the
// bandit "도적" and the herbalist "약초꾼"; and as the table "bi_mon.daz".
std::string MonsterTableText();
inline constexpr int32_t kMonsterTableRows = 5;
inline constexpr const char* kBandAttacker = "도적";
inline constexpr const char* kBandHealer = "약초꾼";
inline constexpr Cell kBandHealerStart{33, 35};
inline constexpr Cell kBandAttackerStart{34, 35};
std::vector<uint8_t> MonsterTableBytes();
// Skills and spells as tab rows and as "bi_skill.daz" and "bi_spell.daz":
// "기본공격" (the plain attack), a kick, "몬스터감지" (the monster sense),
// "바람칼날" (a wind blade over the view range that strikes monsters only,
// never the villagers), "등찌르기" (a back stab for
// the monsters), the skills that cast the skill freeze, sleep and poison (the
// poison stab "독찌르기" is the start's gift), the
// self thaw and the physical immunity, and "잠행" (the sneak move); the
// player holds the plain attack, the blade, the sense and the sneak. The
// spells: the stun, an
// attack spell, "쿠로" (heal), curse, sleep, poison, "디베노모" (cure poison),
// "디나르콜리" (wake) and recover; the sleep, freeze and poison of the skills,
// the physical immunity a skill casts on its user, bless and shield.
std::string SkillTableText();
inline constexpr int32_t kSkillTableRows = 11;
std::vector<uint8_t> SkillTableBytes();
std::string SpellTableText();
inline constexpr int32_t kSpellTableRows = 21;
std::vector<uint8_t> SpellTableBytes();
// The player knows "기본공격", the attack spell "공격마법" and "쿠로". After
// the player the villager "마을 사람" and three more characters, the smith
// "대장장이" (curly hair 2, colour 2, wearing the wooden sword and the
// leather armour), the elder "촌장" (long hair 3,
// colour 1), the potion merchant "시약상인", the sage "현자" and the
// village's innkeeper "주막 주인" (hair 1, colour 2); the part images of the
// player, the villager, the smith and the elder are FigureSampleData.h's.
std::string HumanText();
// The behaviour patterns "pattern.txt": an attacker (the plain attack,
// first to strike, drops and a danger message in quotes), a group healer
// (heals and wakes its group with "코마디움", cures its own poison, casts the
// attack spell, stays where it stands, leaves its herbs), a guard that
// returns home, and an escort that keeps near its leader, never strikes
// first, drinks "비상약" when hurt and leaves a red potion and coins; and
// the wild beast of the start, which stays where it
// stands, never strikes first, strikes back at whoever hits it and always
// leaves an apple and a few coins; and the den keeper, which stays by its
// den, falls on whoever comes within three cells, chases him up to six and
// goes home when he is gone. Every skill, spell and item they name is a row
// of the sample tables.
std::string PatternText();
inline constexpr int32_t kPatternRecords = 6;
inline constexpr const char* kAttackerPattern = "습격자";
inline constexpr const char* kHealerPattern = "치유사";
inline constexpr const char* kGuardPattern = "문지기";
inline constexpr const char* kEscortPattern = "호위병";
inline constexpr const char* kBeastPattern = "들짐승";
inline constexpr const char* kDenPattern = "굴지기";
inline constexpr const char* kBeastDropItem = "사과";
// A drop of 2 to 99 coins is the copper heap, which holds its price, 10.
inline constexpr uint32_t kBeastDropMoney = 10;
inline constexpr int32_t kHumanCount = 7;

// The story: "START.txt" (the script a new game starts) sets the story's
// progress to its beginning in global variables and hands over to
// "FIELD.txt", the story itself, which a loaded game starts again from its
// first line with the progress the save holds. Each event of the story keeps
// a variable of its own, so that the order in which a player meets them
// changes none: kStartedFlag (the intro, the greeting and the gifts given),
// one "down" flag per creature of the story (StoryFoe), the player's cell on
// the field (kSavedX, kSavedY) and the experience the story has given
// (kExperienceTally; nothing else gives any). The story shows map 1 and
// plays its music, puts the villager on it, and far from the player's view
// the band: the herbalist (healer pattern) leading the bandit (escort
// pattern); brings the player in; a new game shows the intro, gives him
// antidotes, the poison stab, the recover spell, a cap and gold and greets
// him and saves, a returning player (back from the village, or continuing)
// is greeted with kFieldReturnMessage and saved there. Until it has
// fallen, a lone squirrel (the wild beast's pattern) stands near him. It
// waits for a click on the villager, who greets back and asks in a menu
// whether to go: the first answer is told the way in a text page and, after
// the field map's travel, handed over to the second script, "TOWN" (below);
// the second is told to come back when ready and leaves the player where he
// is, to click again. Every creature of the story that falls is answered
// alike: its message in the message box, a sound, its experience, its flag
// (it does not come back), its pattern's drop, and a save with the player's
// cell. The potion merchant
// stands at kMerchantStart and offers his goods (potions, bread, a torch,
// rope, mugwort) each time he is clicked. The smith stands at kSmithStart
// wearing two pieces. The sage stands at kSageStart and says his saying
// each time he is clicked; the smith and the elder answer a click with a
// line of their own, the elder's pointing to his character menu.
// The elder stands at kCompanionStart, in no group: the player may invite
// him from his character menu and take him out again.
// The wolf keeps its den at kWolfStart, south of the village and out of the
// first walk's way (the den keeper's pattern): a level-1 player who stays to
// fight it dies there, and the story's game-over follows.
inline constexpr const char* kWolf = "늑대";
inline constexpr Cell kWolfStart{11, 44};
inline constexpr const char* kCompanion = "촌장";
inline constexpr Cell kCompanionStart{7, 32};
inline constexpr const char* kSecondScriptName = "TOWN";
// "TOWN" shows the village map, puts the innkeeper there and the player on
// kVillageArrival, plays the village's own tune (kVillageMusic), tells him
// where he is, and saves with kFieldReturn as the
// cell where he will come back to the field; the rest of the progress stays
// as the field left it. A continued game starts "TOWN" again, on the
// village map. A click on the innkeeper asks whether to go back: the first
// answer gets his farewell and, once it has been read, the field map's
// travel back and "FIELD"; the second gets a line and leaves the player in
// the village.
inline constexpr const char* kInnkeeper = "주막 주인";
// The music numbers of the field's tune and the village's ("music\N.mus").
inline constexpr int kFieldMusic = 1;
inline constexpr int kVillageMusic = 2;
inline constexpr const char* kVillageArrivalMessage = "마을 입구입니다.";
inline constexpr const char* kVillageQuestion = "들판으로 돌아가겠나?";
inline constexpr const char* kVillageFirstAnswer = "돌아가겠습니다.";
inline constexpr const char* kVillageSecondAnswer = "조금 더 머물겠습니다.";
inline constexpr const char* kVillageReply = "천천히 쉬어 가게. 우물물이 시원하다네.";
inline constexpr const char* kVillageFarewell = "조심해서 가게.";
// Script ticks (half seconds) the farewell stands before the travel covers it.
inline constexpr int kVillageFarewellTicks = 5;
// The return lands where a new game begins, on the road's end in the field.
inline constexpr Cell kFieldReturn = kPlayerStart;
inline constexpr const char* kPerson = "마을 사람";
inline constexpr const char* kSmith = "대장장이";
inline constexpr const char* kSmithLine = "좋은 검은 좋은 쇠에서 나오는 법이지.";
inline constexpr const char* kCompanionLine = "함께 가려거든 Ctrl을 누른 채 나를 눌러 일행으로 청하게.";
inline constexpr const char* kSage = "현자";
inline constexpr const char* kSaying = "서두르지 말게. 길은 걷는 자에게 열리는 법이지.";
inline constexpr const char* kMonster = "다람쥐";
inline constexpr const char* kGreeting = "모험을 시작합니다. 마을 사람을 두 번 눌러 말을 걸어 보세요.";
inline constexpr const char* kQuestion = "마을로 가겠나?";
inline constexpr const char* kFirstAnswer = "가겠습니다.";
inline constexpr const char* kSecondAnswer = "조금 더 둘러보겠습니다.";
inline constexpr const char* kFirstReply = "좋네, 길을 알려 주지.";
inline constexpr const char* kWayPage = "이 길을 따라 동쪽으로 가면 마을이 나온다네.";
inline constexpr const char* kSecondReply = "준비가 되면 다시 오게.";
inline constexpr const char* kMonsterDeathMessage = "다람쥐를 물리쳤습니다.";
inline constexpr const char* kFieldReturnMessage = "들판으로 돌아왔습니다.";
// What the start gives the player beside his character's own.
inline constexpr const char* kGivenItem = "해독제";
inline constexpr int32_t kGivenItemCount = 3;
// A poisoned stab, which the wooden sword the player wears can give.
inline constexpr const char* kGivenSkill = "독찌르기";
inline constexpr const char* kGivenSpell = "회복";
inline constexpr uint32_t kGivenGold = 500;
inline constexpr const char* kStoryScriptName = "FIELD";
inline constexpr const char* kStartedFlag = "STARTED";
inline constexpr const char* kSavedX = "SAVED_X";
inline constexpr const char* kSavedY = "SAVED_Y";
inline constexpr const char* kExperienceTally = "EXP";
// A creature of the story that can fall, and how the story answers it.
struct StoryFoe {
  const char* name;
  const char* downFlag;
  const char* deathMessage;
  uint32_t experience;
};
inline constexpr StoryFoe kStoryFoes[] = {
    {kMonster, "SQUIRREL_DOWN", kMonsterDeathMessage, 100},
    {kBandHealer, "HERBALIST_DOWN", "약초꾼을 물리쳤습니다.", 120},
    {kBandAttacker, "BANDIT_DOWN", "도적을 물리쳤습니다.", 150},
    {kWolf, "WOLF_DOWN", "늑대를 물리쳤습니다.", 500},
};
// The story's creature of that name; any other name is a mistake in the
// sample's own lines and throws std::invalid_argument naming it.
const StoryFoe& SampleFoe(const char* name);
// The sound of a fall.
inline constexpr int kFallSound = 2;
std::string StartScriptText();
std::string StoryScriptText();
std::string SecondScriptText();

// "SkillBook.cfg" of the adventure folder as the skill book writes it: the
// header line, then per skill its base name and "Skill:" with the line the
// character says: the player's plain attack and the poison stab given.
std::string SkillBookText();
// "SpellBook.cfg" beside it, as the spell book writes it: the header line,
// then the attack spell "공격마법" and its ten "Spell%d:" lines, the first
// three of them with a line to say.
std::string SpellBookText();

}  // namespace adventure_sample
