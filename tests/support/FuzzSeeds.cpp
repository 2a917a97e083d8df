// Seed inputs of the fuzz targets, built with the format writers.
#include "support/FuzzSeeds.h"

#include <cstring>

#include "display/jpegutil.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/CompressedBufferWriter.h"
#include "support/formats/EfaWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LightMapWriter.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/MetaTableWriter.h"
#include "support/formats/MpfWriter.h"
#include "support/formats/PcxWriter.h"
#include "support/PeerCodec.h"
#include "support/formats/TileAnimationWriter.h"
#include "support/formats/TileStoreWriter.h"

namespace fuzzseeds {
namespace {

// Copies the characters without the terminating zero.
Input Text(const char* s) { return Input(s, s + std::strlen(s)); }

// Builds `frames` frames whose values all derive from the index. Frame 2 is {2, 12, 4, 15, 2, -2}
// with six bytes of 3, so frames differ and a decoder that mixes them up shows it.
qvfmt::MpfLayout Monster(int frames) {
  qvfmt::MpfLayout s;
  s.word = -2;
  for (int i = 0; i < frames; ++i) {
    const auto n = static_cast<int16_t>(i);
    s.frames.push_back({n, static_cast<int16_t>(10 + n), static_cast<int16_t>(n + 2), static_cast<int16_t>(13 + n), n,
                        static_cast<int16_t>(-n), std::vector<uint8_t>(6, static_cast<uint8_t>(i + 1))});
  }
  return s;
}

// A mask exists only when maskKind is not 6. EfaFrame(3, 2, ..., 7) gets maskPitch 3 and six 0x80
// mask bytes, while the default kind 6 gets none.
qvfmt::EfaFrame EfaFrame(uint16_t width, uint16_t height, uint16_t pixel, uint32_t maskKind = 6) {
  qvfmt::EfaFrame f;
  f.left = 3;
  f.top = 4;
  f.width = width;
  f.height = height;
  f.pixels.assign(static_cast<size_t>(width) * height, pixel);
  f.maskKind = maskKind;
  f.hotX = 11;
  f.hotY = 12;
  if (maskKind != 6) {
    f.maskPitch = width;
    f.mask.assign(static_cast<size_t>(width) * height, 0x80);
  }
  return f;
}

// 768 bytes, three per entry for 256 entries. The third byte wraps, so entry 40 gives 280 mod 256
// = 24.
std::vector<uint8_t> PcxPalette() {
  std::vector<uint8_t> p(768, 0);
  for (int i = 0; i < 256; ++i) {
    p[i * 3] = static_cast<uint8_t>(i);
    p[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    p[i * 3 + 2] = static_cast<uint8_t>(i * 7);
  }
  return p;
}

// Wraps qvfmt::BuildArchive with null as its fourth argument and returns the bytes.
Input BuildArchive(const std::vector<qvfmt::ArchiveEntry>& entries, qvfmt::ArchiveLayout layout, size_t perBlock) {
  Input out;
  qvfmt::BuildArchive(entries, layout, out, nullptr, perBlock);
  return out;
}

}  // namespace

Inputs Epf() {
  qvfmt::EpfFrame a{1, 2, 3, 5, {0, 7, 7, 7, 7, 0}};
  qvfmt::EpfFrame b{0, 0, 2, 2, {9, 9, 9, 9}};
  // The second file is a single disc frame, next to the two plain frames of the first.
  return {qvfmt::BuildEpf({a, b}, 40, 30), qvfmt::BuildEpf({qvfmt::DiscFrame(9, 7, 3)}, 9, 7)};
}

// Two layouts: one sets the walk and idle lengths, the other a motion block of three pairs and
// palette number 3.
Inputs Mpf() {
  qvfmt::MpfLayout a = Monster(5);
  a.walkLength = 2;
  a.idleLength = 1;
  qvfmt::MpfLayout b = Monster(3);
  b.motionBlock = std::vector<std::pair<uint8_t, uint8_t>>{{0, 1}, {1, 1}, {2, 1}};
  b.paletteNumber = 3;
  return {qvfmt::BuildMpf(a), qvfmt::BuildMpf(b)};
}

// Covers mask kinds 7, 4 and the unmasked default in one effect, plus a one-frame effect with
// default header fields.
Inputs Efa() {
  qvfmt::EfaLayout effect;
  effect.interval = 80;
  effect.blendKind = 3;
  effect.flags = 0x11;
  effect.frames = {EfaFrame(3, 2, 0x07E0, 7), EfaFrame(2, 2, 0xFFFF, 4), EfaFrame(1, 1, 0x1234)};
  qvfmt::EfaLayout one;
  one.frames = {EfaFrame(4, 3, 0x1111, 5)};
  return {qvfmt::BuildEfa(effect), qvfmt::BuildEfa(one)};
}

// A 3x3 image of nine distinct bytes, and a 64x2 image whose 128 bytes are all 0xC1.
Inputs Pcx() {
  return {qvfmt::BuildPcx(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, PcxPalette()),
          qvfmt::BuildPcx(64, 2, std::vector<uint8_t>(128, 0xC1), PcxPalette())};
}

// A 16x16 image of four 8x8 blocks. The colour is colours[(y / 8) * 2 + x / 8], so the pixel at x
// 10, y 3 takes index 1, which is 0x07E0.
Inputs Jpeg() {
  std::vector<uint16_t> px(16 * 16);
  static const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) px[y * 16 + x] = colours[(y / 8) * 2 + x / 8];
  Inputs out(2);
  EncodeJpeg(px.data(), 16, 16, 32, &out[0]);
  // Encodes only 5x3 from the same buffer with the same 32, for a size that is not a multiple of
  // 8.
  EncodeJpeg(px.data(), 5, 3, 32, &out[1]);
  return out;
}

// Mixes CRLF and LF, a blank line, a comma and a value of 300.
Inputs EffectTable() { return {Text("4\r\n3, 4 5\r\n\r\n7 255 9\n300\n"), Text("2\n1 2 3 4 5 6 7 8 9\n")}; }

// The names cover a DBCS name, an entry with no bytes and one-letter names, and the same seven
// entries are written in both layouts.
Inputs Archive() {
  const std::vector<qvfmt::ArchiveEntry> entries = {
      {"Skill.tbl", Text("skills")}, {"abc", Text("1")},   {"a_b", Text("333")},        {"empty", {}},
      {"twelve_chars", Text("12")},  {"Z", Text("last")}, {"\xB0\xA1.txt", Text("dbcs")},
  };
  // A tiny archive whose one directory block claims 16 MiB of raw bytes.
  Input claim = BuildArchive({{"one", Text("x")}}, qvfmt::ArchiveLayout::Scrambled, 64);
  qvfmt::PutU32At(claim, 20, 1u << 24);
  return {BuildArchive(entries, qvfmt::ArchiveLayout::Plain, 64),
          BuildArchive(entries, qvfmt::ArchiveLayout::Scrambled, 3),
          BuildArchive({{"one", Text("x")}}, qvfmt::ArchiveLayout::Scrambled, 64), claim};
}

// Compressed texts of different shapes, including an empty one, raw text given as is, and a stream
// written without its end.
Inputs CompressedBuffer() {
  auto encode = [](const char* s) {
    return qvfmt::CompressBuffer(reinterpret_cast<const uint8_t*>(s), std::strlen(s));
  };
  // Sixty-four copies of 'a'.
  const char* repeated = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  return {encode("hello, compressed world"), encode(repeated), encode(""), Text("plain bytes pass through"),
          qvfmt::CompressBufferWithoutEnd(reinterpret_cast<const uint8_t*>("cut"), 3)};
}

// Maps of three sizes, two extra argument variants of b and c, an empty input and a two-byte
// input.
Inputs MapEntry() {
  qvfmt::MapFileWriter a(3, 2), b(7, 5), c(1, 1);
  a.FillFloor(0x0102).SetStatic1(2, 1, 0x0304);
  b.FillFloor(9);
  c.FillFloor(1);
  return {a.Bytes(), b.Bytes(), b.Bytes(2, 9), c.Bytes(0xFFFF, 0xFFFF), {}, {0, 3}};
}

// The ranges include a single value, a reversed pair {3, 1} and one reaching 65535.
Inputs TileAttrText() {
  qvfmt::TileAttrSet water;
  water.name = "Water";
  water.shades = {{10, 20, 200, 0, 1}, {1, 2, 3, 4, 0}};
  water.ranges = {{5, 5}, {7, 7}, {100, 140}, {1000, 1100}};
  qvfmt::TileAttrSet plain;
  plain.shades = {{0, 0, 0, 1, 3}};
  plain.ranges = {{65000, 65535}, {3, 1}};
  auto bytes = [](const std::string& s) { return Input(s.begin(), s.end()); };
  return {bytes(qvfmt::TileAttrText({water, plain})), bytes(qvfmt::TileAttrText({plain}))};
}

// Keys and fields include one with more digits than 32 bits hold, signed fields "-5" and "+9", and
// rows with fewer fields than others.
Inputs LightTable() {
  return {qvfmt::BuildMetaTableBody({{"12", {"dusk"}},
                                     {"dusk_1", {"0", "10", "20", "1", "2", "3"}},
                                     {"dusk_2", {"5", "24", "21", "4", "5", "6", "D"}},
                                     {"short", {"1", "2", "3"}},
                                     {"99999999999", {"short"}}}),
          qvfmt::BuildMetaTableBody({{"x_", {"-5", "+9", "300"}}, {"1", {}}})};
}

// One table-body form, the same kind of rows as raw text with negative and oversized numbers, and
// a single line with no line break.
Inputs MapBottomRows() {
  auto bytes = [](const std::string& s) { return Input(s.begin(), s.end()); };
  return {qvfmt::BuildMetaTableBody({{"3", {}}, {"12 100 40", {}}, {"7 -5 9", {}}, {"12 1", {}}}),
          bytes("3\n12 100 40\n7 0 0\n-1 99999999999 -3\n"), bytes("2 1 2 3 4 5")};
}

// A short line, a commented record with every field, and a line whose fields are all numbers.
Inputs MapBackDescriptions() {
  auto bytes = [](const std::string& s) { return Input(s.begin(), s.end()); };
  return {bytes("Type S back.pcx\n"), bytes("# sea\nType C 100 50 10 20 30 2 a.pcx b.pcx 2 0 0 0 1 - 5 7\n"),
          bytes("Type C 1 1 0 0 0 0 3 0 0 0 0 0 0 0 0 0")};
}

// A 12x12 disc, and a 300x2 file whose two rows hold different numbers of runs.
Inputs LightAlphaFile() {
  return {qvfmt::BuildLightAlphaFile(12, 12, qvfmt::LightDiscRows(12, 5, 30, 10)),
          qvfmt::BuildLightAlphaFile(300, 2, {{qvfmt::AlphaRun(255, 3), qvfmt::AlphaRun(45, 9)}, {qvfmt::AlphaRun(0, 1)}})};
}

// Key "12" appears three times, and the values reach 255, 300 and 65535, with a "-1" in the second
// table.
Inputs StaticEffectRows() {
  return {qvfmt::BuildMetaTableBody(
              {{"12", {"3", "4", "6"}}, {"12", {"5", "5"}}, {"7", {"250", "255", "65535"}}, {"12", {"0", "9", "300"}}}),
          qvfmt::BuildMetaTableBody({{"1", {"0", "0", "1"}}, {"65535", {"-1", "2"}}})};
}

// The first text declares six records, with a comment on the count line, and mixes distance and
// time records; the second declares two.
Inputs MovingEffectTables() {
  return {Text("6  # records\n0 0 1 distance 40 50\n1 1 3 distance 30 100 1 0 2\n4 0 0 distance 40 50\n"
               "7 0 1 distance 40 50\n2 0 1 time 50 % 200 % % 0 % % t % % 10 % % 300 % % 0 % % t % % 10 %\n"
               "3 0 1 distance 40 50\n"),
          Text("2\n0 0 1 distance 40 50\n1 0 1 time 50 % 1000000 % % 0 % % t % % 0 %\n")};
}

Inputs TileAnimationList() {
  auto bytes = [](const std::string& s) { return Input(s.begin(), s.end()); };
  // The second list passes false as the extra argument, and the third input is raw text with no
  // final line break.
  return {bytes(qvfmt::TileAnimationText({{{5, 6, 7}, 3}, {{9}, 4}, {{0, 30}, 1}})),
          bytes(qvfmt::TileAnimationText({{{65535, 65534}, 0}, {{2, 5, 6}, 5}}, false)), bytes("1 2\n3")};
}

// Empty stores under layout bytes 0 and 1 check the empty case for each layout.
Inputs TileStore() {
  // The layout byte first: BMP tiles, packed ones, RGB565 ones.
  const std::vector<uint8_t> one = qvfmt::BmpTile([](int x, int y) { return static_cast<uint8_t>(x + y); });
  std::vector<uint16_t> pixels(qvfmt::kPackedTilePixels);
  // The product wraps to 16 bits, so the pixels spread over the whole range.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 83);
  auto layout = [](uint8_t first, const Input& store) {
    Input in{first};
    in.insert(in.end(), store.begin(), store.end());
    return in;
  };
  const Input packed = qvfmt::PackTile(one);
  return {layout(0, qvfmt::TileStore({one, one})), layout(1, qvfmt::TileStore({packed, packed})),
          layout(2, qvfmt::DtfTile(pixels)), layout(0, {}), layout(1, {})};
}

// Quoted escapes, a line continuation, nested braces, operators and an unterminated quote at the
// end of the third text.
Inputs ScriptTexts() {
  return {
      Text("Say \"hello\\\n  \\world\" 3w\nIf #a == 1 {\n  Do _f(1, #b) E_WEAPON\n} Else {\n  Wait 2\n}\n"),
      Text("@REPEAT 1 + 2 (3) Attack #x || !_g()\n@ADJUST_FRAME 4\r\nEnd // done\n"),
      Text("A {\nB {\nC 1 & 2 | 3 >= 4\n}\n}\n\"\xB0\xA1\\\""),
  };
}

// Two command scripts covering waits with bodies, repeats, a Do-else, value creation and a
// division by zero.
Inputs ScriptRunTexts() {
  return {
      Text("ImportUser 0 1 1 N\nCreateCreature 0 2 2 S \"orc\"\nWaitClicked \"User\" 0 1 {\n  AskMenu 1 0 \"q\" \"a\" "
           "\"b\"\n  CHAT 1 1w NORMAL_MSG \"x\" + #t\n  CancelWaitGroup 2w 1\n}\nWaitDie 2 0 2 {\n  TILE_MOVIE_END 0 "
           "\"next\"\n}\n@REPEAT 1 0 SetCommand 2 0 EFFECT_POS 1 2 3\nDo 0 _abs(0 - 1) {\n  ShowMovie 0 \"m\"\n  "
           "ScreenFadeOut 1w\n} else {\n  Wait 0 until #LAST_ASK_MENU_ANSWER\n}\nCreateGVal 3w #t \"a\"\nSetVal 4 #t "
           "#t + #t\n"),
      Text("CreateLVal 0 #n 0\n@REPEAT 1 0 ShowEmoticon 1 0 #n / 0\nRemoveObj 1 2\nZidedWindow 1 0 1 1 \"w\"\n"
           "WaitSpelled 1 0 3 \"Fire\" {\n  SetCommand 1 0 SET_ATTRIBUTE 1 _GetName(1)\n}\nShowWorldMap 0 \"a\" 1 2\n"),
  };
}

// One 22-byte state blob, reused whole by SaveFiles.
Inputs ScriptStateBlobs() {
  return {{1, 2, 0, 'a', 0, 1, 5, 0, 0, 0, 1, 2, 0, 'b', 0, 2, 3, 0, 'h', 'i', 0, 0}};
}

// Both saves share the header text, four version bytes, 'S', 255 zero bytes, and the blob's size
// as one byte followed by three zeros (22, 0, 0, 0), then the blob itself.
Inputs SaveFiles() {
  // A save of no human record, then one with a short human record.
  Input file = Text("ZYMADV SAVEDATA");
  const uint8_t version[4] = {0x3A, 0x02, 0, 0};
  file.insert(file.end(), version, version + 4);
  file.push_back('S');
  file.resize(file.size() + 255, 0);
  const Input blob = ScriptStateBlobs()[0];
  file.push_back(static_cast<uint8_t>(blob.size()));
  file.insert(file.end(), 3, 0);
  file.insert(file.end(), blob.begin(), blob.end());
  // `none` ends with four zero bytes, while `one` ends with the 16-byte record.
  Input none = file;
  none.insert(none.end(), 4, 0);
  Input one = file;
  const uint8_t record[] = {1, 0, 0, 0, 8, 0, 0, 0, 2, 'p', 'q', 0, 0, 0, 0, 0};
  one.insert(one.end(), record, record + sizeof record);
  return {none, one};
}

Inputs PatternTexts() {
  // The sample pattern text, a text with every key and with duplicate and unfinished patterns, and
  // one with unterminated quotes.
  const std::string sample = adventure_sample::PatternText();
  return {
      Input(sample.begin(), sample.end()),
      Text("x\nMON_PATTERN_NAME a\r\nSPEED 100\nSET_INIT_TARGET \"a b\"\nFIRST_ATTACK t\nTARGET_CHANGEABLE Y\n"
           "NOWANDERING T\nUNMOVABLE F\nRETURNHOME T\nUN_NORMAL_ATTACK T\nDESPELL_CURSE T\nDESPELL_SLEEP T\n"
           "DESPELL_FROZEN T\nDESPELL_POISON T\nDESPELL_BLIND T\nTARGET_SIGHT_RANGE 300\nCHASE_SIGHT_RANGE -1\n"
           "DROP_ITEM 5 a 1 b 2 c 3 d 4 e 5\nDROP_MONEY 10 20\nSKILL_ATTACK 2 bash 50 kick 20\n"
           "MAGIC_ATTACK 1 fire 30\nDEFENCE_MAGIC 1 heal 40\nOTHER_TARGET_MATTACK 3 fire 1 heal 2\n"
           "DANGER_ITEM potion 20\nDANGER_MESSAGE \"help me\" 30\nCHASE_GROUP_LEADER 4\nHELP_GROUP_LEADER 50\n"
           "HEAL_GROUP 60\nDECOMA_GROUP T\n// SPEED 700\n/SPEED 700\nMON_PATTERN_NAME b\nMON_PATTERN_END\n"
           "MON_PATTERN_NAME a\nMON_PATTERN_END\nMON_PATTERN_NAME c\nSPEED 9"),
      Text("MON_PATTERN_NAME \"\xB0\xA1\xB0\xA1 \xB0\xA1\nDANGER_MESSAGE \"\xB0\xA1\xB0\nMON_PATTERN_END"),
  };
}

Inputs TextEditEvents() {
  // Code page, set-up, max length, max lines, then steps: typed text,
  // Enter, arrows with Shift, a click and a drag, Backspace, a restyle.
  Inputs out;
  // Each vector follows the layout named above; the three differ in every set-up byte.
  out.push_back({0, 0x20, 200, 8, 1, 5, 'a', 'b', ' ', 0xB0, 0xA1, 0, 13, 0, 0, 0x80, 4, 0, 0x82, 4,
                 2, 0, 45, 50, 2, 1, 46, 90, 0, 8, 0, 4, 1, 2});
  out.push_back({1, 0xC0, 40, 2, 1, 4, 0xB1, 0x82, 0xA0, 'x', 0, 8, 0, 0, 0x84, 0, 3, 2, 7, 4, 0});
  out.push_back({0, 0x05, 255, 15, 4, 0, 4, 0, 4, 2, 3, 0, 0, 1, 0, 0x81, 2, 0, 0x83, 1, 22, 0, 1, 0});
  return out;
}

// The first byte picks the stream kind: 0 for binary frames, 1 for armoured lines. Each input
// carries the same three payloads in turn.
Inputs WireStreams() {
  using peer_codec::Bytes;
  peer_codec::PeerScrambler scrambler;
  const Bytes plain = {0x00, 0x41, 0x42};
  const Bytes scrambled = scrambler.Scramble({0x05, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0);
  Bytes longPayload(70, 0x40);
  // The bytes after the first are i * 7 wrapped, so byte 40 holds 24.
  for (size_t i = 1; i < longPayload.size(); ++i) longPayload[i] = static_cast<uint8_t>(i * 7);
  const Bytes* const payloads[] = {&plain, &scrambled, &longPayload};
  Inputs out;
  Input binary = {0};
  for (const Bytes* p : payloads) {
    const Bytes frame = peer_codec::BinaryFrame(*p);
    binary.insert(binary.end(), frame.begin(), frame.end());
  }
  out.push_back(binary);
  Input armour = {1};
  // ArmourLines updates `digit` through the pointer, so it carries on across the three payloads.
  int digit = 0;
  for (const Bytes* p : payloads) {
    const std::string lines = peer_codec::ArmourLines(*p, &digit);
    armour.insert(armour.end(), lines.begin(), lines.end());
  }
  out.push_back(armour);
  return out;
}

Inputs TextClipboardBlocks() {
  // A styled block of two records over Hangul text, an empty one, plain
  // text with no styles, and a candidate block of two candidates.
  Inputs out;
  out.push_back({4, 0, 0, 0, 'a', 0xB0, 0xA1, 'b', 36, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0,
                 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x28, 0, 0, 0, 0, 0, 0, 0});
  // Eight zero bytes, for the empty block.
  out.push_back({0, 0, 0, 0, 0, 0, 0, 0});
  out.push_back({2, 0, 0, 0, 'h', 'i', 0, 0, 0, 0});
  out.push_back({38, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 32, 0, 0, 0, 35, 0, 0, 0,
                 0xB0, 0xA1, 0, 'x', 'y', 0});
  return out;
}

// The directory lists "Light" under the body's own CRC and "SEffect" under 7.
Inputs MetaTablePackets() {
  // A table of two rows (one with an empty key), a table of one row with no
  // fields, a directory of two lines, an empty directory and a bare body.
  const Input body = qvfmt::BuildMetaTableBody({{"12", {"dusk"}}, {"", {"x", "y"}}, {"dusk_1", {"0", "6", "20", "1"}}});
  const Input small = qvfmt::BuildMetaTableBody({{"k", {}}});
  return {qvfmt::BuildMetaTablePacket("Light", body), qvfmt::BuildMetaTablePacket("SItemDes", small),
          qvfmt::BuildMetaDirectoryPacket({{"Light", qvfmt::MetaBodyCrc(body)}, {"SEffect", 7}}),
          qvfmt::BuildMetaDirectoryPacket({}), body};
}

// Each packet is prefixed by its length byte, and the packets are grouped three to a seed. The 25
// packets give eight seeds of three and one of one, so {0x13} appears as {1, 0x13}.
Inputs ClientPacketSequences() {
  const Inputs packets = {
      {0x06, 0x00, 0x01}, {0x11, 0x01}, {0x13}, {0x0E, 0x00, 0x02, 'h', 'i'}, {0x43, 0x01, 0x10, 0x00, 0x00, 0x02},
      {0x07, 0x01, 0x00, 0x0a, 0x00, 0x1d}, {0x08, 0x01, 0x00, 0x0a, 0x00, 0x1d, 0, 0, 0, 1}, {0x1C, 0x01},
      {0x24, 0, 0, 0, 5, 0x00, 0x0a, 0x00, 0x1d}, {0x30, 0x00, 0x01, 0x02}, {0x38}, {0x3F, 0x00, 0x01},
      {0x44, 0x01}, {0x47, 0x08}, {0x4D, 0x02}, {0x4E, 0x02, 'o', 'm'}, {0x7B, 0x01}, {0x96, 0, 0, 0, 1},
      {0x0F, 0x01, 0x10, 0, 0, 1, 0, 10, 0, 30}, {0x19, 0x02, 'a', 'b', 0x01, 'c'}, {0x0B, 0x01}, {0x05},
      {0x3A, 0xFE, 0x10, 0, 0, 2, 0, 2, 0, 3}, {0x3A, 0xFE, 0x10, 0, 0, 2, 0, 2, 0, 3, 1, 1},
      {0x3A, 0, 0, 0, 0, 0, 0, 2, 0, 2}};
  Inputs seeds;
  for (size_t i = 0; i < packets.size(); i += 3) {
    Input seed;
    for (size_t k = i; k < i + 3 && k < packets.size(); ++k) {
      seed.push_back(static_cast<uint8_t>(packets[k].size()));
      seed.insert(seed.end(), packets[k].begin(), packets[k].end());
    }
    seeds.push_back(seed);
  }
  // The merchant of the fuzz world (FuzzWorldData.h) clicked, an item
  // bought by name, then an answer to the outcome menu.
  const Inputs merchant = {{0x43, 0x01, 0x10, 0x00, 0x00, 0x03},
                           {0x39, 0xFE, 0x10, 0x00, 0x00, 0x03, 0x00, 0x00, 0x06, 0xC7, 0xD8, 0xB5, 0xB6, 0xC1, 0xA6},
                           {0x39, 0xFE, 0x10, 0x00, 0x00, 0x03, 0x00, 0x00}};
  // The merchant's three packets go into one more seed, in order, so the tenth seed replays the
  // whole purchase.
  Input seed;
  for (const Input& packet : merchant) {
    seed.push_back(static_cast<uint8_t>(packet.size()));
    seed.insert(seed.end(), packet.begin(), packet.end());
  }
  seeds.push_back(seed);
  return seeds;
}

// Fills out and answers true for a known target name. For an unknown name it answers false and
// leaves out as it was.
bool ForTarget(const std::string& name, Inputs* out) {
  struct Entry {
    const char* name;
    Inputs (*make)();
  };
  static const Entry kTargets[] = {
      {"epf", Epf},
      {"mpf", Mpf},
      {"efa", Efa},
      {"pcx", Pcx},
      {"jpeg", Jpeg},
      {"effect_table", EffectTable},
      {"archive", Archive},
      {"compressed_buffer", CompressedBuffer},
      {"map_entry", MapEntry},
      {"tile_attr_text", TileAttrText},
      {"tile_animation_list", TileAnimationList},
      {"tile_store", TileStore},
      {"light_table", LightTable},
      {"map_bottom_rows", MapBottomRows},
      {"map_back_description", MapBackDescriptions},
      {"light_alpha_file", LightAlphaFile},
      {"static_effect_rows", StaticEffectRows},
      {"moving_effect_table", MovingEffectTables},
      {"script_compile", ScriptTexts},
      {"script_state_blob", ScriptStateBlobs},
      {"pattern_file", PatternTexts},
      {"text_edit", TextEditEvents},
      {"frame_receiver", WireStreams},
      {"text_clipboard", TextClipboardBlocks},
      {"meta_table", MetaTablePackets},
      {"client_packets", ClientPacketSequences},
      {"save_file", SaveFiles},
  };
  for (const Entry& e : kTargets)
    if (name == e.name) {
      *out = e.make();
      return true;
    }
  // Handled apart because its inputs are extended after being built.
  if (name == "script_run") {
    // The text, its end, then the bytes that choose the events between ticks.
    *out = ScriptRunTexts();
    for (Input& in : *out) {
      in.push_back(0);
      // Appends 48 bytes of b * 37 + 1, wrapped to a byte: b = 0 gives 1, and b = 7 gives 260 mod
      // 256 = 4.
      for (uint8_t b = 0; b < 48; ++b) in.push_back(static_cast<uint8_t>(b * 37 + 1));
    }
    return true;
  }
  return false;
}

}  // namespace fuzzseeds
