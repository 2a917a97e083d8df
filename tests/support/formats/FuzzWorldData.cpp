/*
 * Assembles a small adventure archive for fuzzing from the shared sample tables: item, skill,
 * spell and monster tables cut down to the rows this world names, a character file, a start script
 * and one map. Entries builds both variants; with others false the character file holds only the
 * player, the monster and pattern entries are empty and the item rows are only the goods, while
 * the start script is the same text in both. StaticTileFlags flags the wall and tree tiles that
 * Map places.
 */
#include "support/formats/FuzzWorldData.h"

#include <initializer_list>
#include <string>

#include "support/formats/CharacterTextWriter.h"
#include "support/formats/MapFileWriter.h"

namespace fuzz_world {

namespace {

using adventure_sample::Cell;

// The rows of a sample table text whose name column is one of the names
// (the name stands between separators, or before "^" and its English).
std::string Rows(const std::string& text, char separator, std::initializer_list<const char*> names) {
  // Works line by line, keeping each kept line's newline; a last line without one is kept as it
  // is. A line is added once, on the first matching name. With separator '\t' and name X, a line
  // containing "\tX\t" or "\tX^" is kept, but X at the very start of a line is not, since the key
  // needs the separator before it.
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    at = end;
    for (const char* name : names) {
      const std::string key = separator + std::string(name);
      if (line.find(key + separator) != std::string::npos || line.find(key + '^') != std::string::npos) {
        out += line;
        break;
      }
    }
  }
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Cells print as "x y": Cell{13, 10} gives "13 10", the form the script's position arguments take.
std::string At(Cell c) { return std::to_string(c.x) + " " + std::to_string(c.y); }

// The player's record always comes first; with others the villager, merchant and elder follow
// under the same names the start script uses.
std::string HumanText(bool others) {
  CharacterTextWriter w;
  w.Start()
      .Field("name", "용사")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "1")
      .Field("str", "5")
      .Field("dex", "5")
      .Field("int", "5")
      .Field("wis", "5")
      .Field("con", "5")
      .Field("hit", "50,50")
      .Field("mana", "30,30")
      .Field("lev", "1")
      .List("skill", {{0, "기본공격"}})
      .List("spell", {{0, "공격마법"}, {1, "쿠로"}})
      .List("inventory", {{0, "빨간물약"}, {1, "사과"}, {2, "금화"}})
      .List("equipment", {{0, "목검"}})
      .End();
  if (!others) return w.Text();
  w.Start().Field("name", "\"마을 사람\"").Field("gender", "1").Field("hit", "30,30").Field("lev", "1");
  w.List("equipment", {{0, "가죽모자"}}).End();
  w.Start().Field("name", "시약상인").Field("gender", "1").Field("hit", "40,40").Field("lev", "2").End();
  w.Start().Field("name", "촌장").Field("hit", "40,40").Field("mana", "20,20").Field("lev", "5").End();
  return w.Text();
}

// Lines end in CR LF. The villager's click block branches on the menu answer; the merchant sells
// three items, of which 빵 is in the item rows only when others is set.
std::string StartScriptText() {
  const Cell person{13, 10}, monster{10, 13}, merchant{12, 8}, companion{8, 11};
  std::string script;
  auto line = [&script](const std::string& text) { script += text + "\r\n"; };
  line("TILE_MOVIE_START 1");
  line("CreateCreature 0 " + At(person) + " W \"마을 사람\"");
  line("ImportUser 0 " + At(kPlayerStart) + " N");
  line("CreateCreature 0 " + At(monster) + " N \"다람쥐\"");
  line("DoAI \"다람쥐\" 0 \"들짐승\"");
  line("WaitDie \"다람쥐\" 0 0 {");
  line("  CHAT \"User\" 0 SYSTEM_MSG \"다람쥐를 물리쳤습니다.\"");
  line("  CreateGVal 0 #SAVED 1");
  line("  Save 0");
  line("}");
  line("AddItem \"User\" 0 \"해독제\" 3");
  line("AddSkill \"User\" 0 \"독찌르기\"");
  line("AddSpell \"User\" 0 \"회복\"");
  line("SetCommand \"User\" 0 SET_ATTRIBUTE 12 500");
  line("WaitDie \"User\" 0 0 {");
  line("  GameOver 1w");
  line("}");
  line("WaitClicked \"마을 사람\" 0 1 {");
  line("  AskMenu \"마을 사람\" 1w \"마을로 가겠나?\" \"가겠습니다.\" \"조금 더 둘러보겠습니다.\"");
  line("  Do 2w #LAST_ASK_MENU_ANSWER == 1 {");
  line("    ZidedWindow \"마을 사람\" 0 DM_NEXT 0 \"동쪽으로 가게.\"");
  line("  } else {");
  line("    CHAT \"마을 사람\" 0 NORMAL_MSG \"준비가 되면 다시 오게.\"");
  line("  }");
  line("}");
  line("CreateCreature 0 " + At(merchant) + " S \"시약상인\"");
  line("WaitClicked \"시약상인\" 0 2 {");
  line("  Merchant \"시약상인\" 0 \"빨간물약\" \"해독제\" \"빵\"");
  line("}");
  line("CreateCreature 0 " + At(companion) + " E \"촌장\"");
  return script;
}

// Two trees go into static2, at kTree and at 16,14, and a wall at 12,12 goes into static1; these
// are the two tiles StaticTileFlags marks.
std::vector<uint8_t> Map() {
  qvfmt::MapFileWriter map(kWidth, kHeight);
  map.FillFloor(adventure_sample::kFieldFloorTile);
  map.At(kTree.x, kTree.y).static2 = adventure_sample::kTreeTile;
  map.At(16, 14).static2 = adventure_sample::kTreeTile;
  map.SetStatic1(12, 12, adventure_sample::kWallTile);
  return map.Bytes();
}

std::vector<qvfmt::ArchiveEntry> Entries(bool others) {
  namespace sample = adventure_sample;
  // What the people wear and carry, and what the merchant sells; the coin
  // heaps are the squirrel's drop.
  const std::string goods =
      Rows(sample::ItemTableText(), '_', {"목검", "가죽모자", "사과", "빨간물약", "해독제", "금화"});
  const std::string items =
      others ? goods + Rows(sample::ItemTableText(), '_', {"빵", "금전더미", "은전더미", "동전더미", "동전"}) : goods;
  const std::string skills = Rows(sample::SkillTableText(), '\t', {"기본공격", "독찌르기"});
  const std::string spells = Rows(sample::SpellTableText(), '\t', {"공격마법", "쿠로", "회복", "기술중독"});
  // The player alone meets no monster.
  const std::string monsters = others ? Rows(sample::MonsterTableText(), '\t', {"다람쥐"}) : "";
  std::string patterns = sample::PatternText();
  // Keeps the pattern text from the beast pattern's header to the end, dropping any pattern before
  // it; without others the file is empty.
  patterns = others ? patterns.substr(patterns.find(std::string("MON_PATTERN_NAME ") + sample::kBeastPattern)) : "";
  // Tables first, then the character file, patterns, start script and the start map under its
  // numbered entry name.
  return {
      {"bi_item.daz", sample::ItemTableBytes(items)},    {"bi_mon.daz", sample::MonsterTableBytes(monsters)},
      {"bi_skill.daz", sample::SkillTableBytes(skills)}, {"bi_spell.daz", sample::SpellTableBytes(spells)},
      {"human1.txt", Bytes(HumanText(others))},          {"pattern.txt", Bytes(patterns)},
      {"START.txt", Bytes(StartScriptText())},           {qvfmt::MapEntryName(sample::kStartMapNumber), Map()},
  };
}

}  // namespace

std::vector<qvfmt::ArchiveEntry> AdvEntries() { return Entries(true); }

std::vector<qvfmt::ArchiveEntry> PlayerOnlyAdvEntries() { return Entries(false); }

// Both tiles get the same flag value 0x0F; every other tile keeps the writer's default.
std::vector<uint8_t> StaticTileFlags() {
  return qvfmt::StaticTileFlagBytes({{adventure_sample::kWallTile, 0x0F}, {adventure_sample::kTreeTile, 0x0F}});
}

}  // namespace fuzz_world
