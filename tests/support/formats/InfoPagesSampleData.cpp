// The event and monster pages' fixtures (see InfoPagesSampleData.h).
#include "support/formats/InfoPagesSampleData.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"
#include "support/formats/MonsterSampleData.h"
#include "support/formats/MpfWriter.h"

namespace info_pages_sample {
namespace {

// Shifts a rectangle v pixels down and h pixels right; kFirstGroupCell {4, 70, 40, 140} moved by
// (0, 75) becomes {4, 145, 40, 215}, the TOPRIGHT cell.
Rect InfoSampleMoved(const Rect& r, int32_t v, int32_t h) {
  return Rect{r.top + v, r.left + h, r.bottom + v, r.right + h};
}

// The frame's top-left stays at zero and bottom and right take the size, so every one of width x
// height pixels (counted in size_t) holds the one palette index.
qvfmt::EpfFrame InfoSampleBlock(int width, int height, uint8_t index) {
  qvfmt::EpfFrame f;
  f.bottom = static_cast<int16_t>(height);
  f.right = static_cast<int16_t>(width);
  f.pixels.assign(static_cast<size_t>(width) * height, index);
  return f;
}

// A button of width x height with its caption, raised (look 0) or pressed (1).
qvfmt::EpfFrame InfoSampleButton(int width, int height, const std::string& caption, int look) {
  // Starts from a blank frame of the size and draws the caption over it in the chosen look.
  qvfmt::EpfFrame f = qvfmt::BlankFrame(width, height);
  qvfmt::DrawCaption(f, caption, look);
  return f;
}

// The picture's size is the largest right and bottom among the frames, so frames of different
// sizes share one EPF; an empty list gives a 0 x 0 picture.
std::vector<uint8_t> InfoSamplePicture(const std::vector<qvfmt::EpfFrame>& frames) {
  uint16_t width = 0, height = 0;
  for (const qvfmt::EpfFrame& f : frames) {
    width = std::max<uint16_t>(width, static_cast<uint16_t>(f.right));
    height = std::max<uint16_t>(height, static_cast<uint16_t>(f.bottom));
  }
  return qvfmt::BuildEpf(frames, width, height);
}

}  // namespace

// For example, 3 gives "Group 3"; tests can compare captions against the same text.
std::string GroupCaption(int n) { return "Group " + std::to_string(n); }

// Each Control opens a block and the Image calls after it attach to that block; EventIcon's frames
// 0 to 2 of "levicon.epf" match the three discs Entries writes.
std::string EventLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kContent).Image("levback.epf", 0);
  t.Control("List", kEventList);
  t.Control("EventBase", kEventBase).Image("levrow.epf", 0);
  t.Control("EventIcon", kEventIcon).Image("levicon.epf", 0).Image("levicon.epf", 1).Image("levicon.epf", 2);
  t.Control("EventTitle", kEventTitle);
  t.Control("EventDesc", kEventDesc);
  return t.Text();
}

std::string MonsterLayout(int32_t descWidth) {
  const Rect& c = kMonsterContent;
  // A column is 12 pixels tall at the top of the monster content; with the default width CDESC is
  // {130, 184, 142, 484} and CLEV, starting where CDESC ends, is {130, 484, 142, 564}.
  auto column = [](int32_t x, int32_t width) { return Rect{c.top, c.left + x, c.top + 12, c.left + x + width}; };
  qvfmt::LayoutText t;
  t.Control("Noname", kContent).Image("ldiback.epf", 0);
  // The three images per button are frames raised, pressed, raised: PREV uses 0, 1, 0 and NEXT 2,
  // 3, 2 of the four frames "ldibutt.epf" holds.
  t.Control("PREV", Rect{50, 4, 70, 60}).Image("ldibutt.epf", 0).Image("ldibutt.epf", 1).Image("ldibutt.epf", 0);
  t.Control("NEXT", Rect{50, 516, 70, 572}).Image("ldibutt.epf", 2).Image("ldibutt.epf", 3).Image("ldibutt.epf", 2);
  t.Control("TOPLEFT", kFirstGroupCell);
  // TOPRIGHT and BOTTOMLEFT are the first cell shifted by one column step and one row step, so the
  // three cells together give the grid's origin and both steps.
  t.Control("TOPRIGHT", InfoSampleMoved(kFirstGroupCell, 0, kGroupColumnStep));
  t.Control("BOTTOMLEFT", InfoSampleMoved(kFirstGroupCell, kGroupRowStep, 0));
  t.Control("CONTENT", c);
  t.Control("CNAME", column(kNameX, kNameWidth));
  t.Control("CPIC", column(kPictureX, kPictureWidth));
  t.Control("CDESC", column(kDescX, descWidth));
  t.Control("CLEV", column(kDescX + descWidth, 80));
  t.Control("LINE", Rect{0, 0, 2, 560}).Image("ldiline.epf", 0);
  return t.Text();
}

std::vector<qvfmt::ArchiveEntry> Entries(int32_t descWidth) {
  const std::string event = EventLayout(), monster = MonsterLayout(descWidth);
  // The layouts go in as raw text bytes; the row picture is two pixels less high than kEventBase
  // (74 of 76).
  std::vector<qvfmt::ArchiveEntry> out = {
      {"llevent.txt", std::vector<uint8_t>(event.begin(), event.end())},
      {"lldi.txt", std::vector<uint8_t>(monster.begin(), monster.end())},
      {"levback.epf", InfoSamplePicture({InfoSampleBlock(kContent.Width(), kContent.Height(), kEventBackColour)})},
      {"levrow.epf", InfoSamplePicture({InfoSampleBlock(kEventBase.Width(), kEventBase.Height() - 2, kRowColour)})},
      {"levicon.epf",
       InfoSamplePicture({qvfmt::DiscFrame(20, 20, kIconColours[0]), qvfmt::DiscFrame(20, 20, kIconColours[1]),
                          qvfmt::DiscFrame(20, 20, kIconColours[2])})},
      {"ldiback.epf", InfoSamplePicture({InfoSampleBlock(kContent.Width(), kContent.Height(), kMonsterBackColour)})},
      {"ldibutt.epf",
       InfoSamplePicture({InfoSampleButton(56, 20, "< Prev", 0), InfoSampleButton(56, 20, "< Prev", 1),
                          InfoSampleButton(56, 20, "Next >", 0), InfoSampleButton(56, 20, "Next >", 1)})},
      {"ldiline.epf", InfoSamplePicture({InfoSampleBlock(560, 2, kLineColour)})},
  };
  // Thirteen group buttons "ldi001.epf" to "ldi013.epf", each with a raised and a pressed frame
  // the size of the first group cell (70 x 36).
  for (int k = 1; k <= 13; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "ldi%03d.epf", k);
    const int w = kFirstGroupCell.Width(), h = kFirstGroupCell.Height();
    out.push_back({name, InfoSamplePicture({InfoSampleButton(w, h, GroupCaption(k), 0),
                                            InfoSampleButton(w, h, GroupCaption(k), 1)})});
  }
  // Frames alternate raised and pressed per group, so group n sits at 2(n-1) and 2(n-1)+1; seven
  // groups give fourteen frames.
  std::vector<qvfmt::EpfFrame> tabs;
  for (int n = 1; n <= kEventGroups; ++n) {
    tabs.push_back(InfoSampleButton(kEventTabWidth, kEventTabHeight, GroupCaption(n), 0));
    tabs.push_back(InfoSampleButton(kEventTabWidth, kEventTabHeight, GroupCaption(n), 1));
  }
  out.push_back({kEventTabPicture, InfoSamplePicture(tabs)});
  return out;
}

// Two frames with one walk step from frame 0; facing 0 is filled with index 50 and facing 1 with
// 51, and the hot spot for width 40 and height 60 is (20, 60); number 7 gives "mns007.mpf".
qvfmt::ArchiveEntry SpriteEntry(uint16_t number, int height, int width) {
  qvfmt::MpfLayout layout;
  layout.walkStart = 0;
  layout.walkLength = 1;
  for (uint8_t facing = 0; facing < 2; ++facing) {
    qvfmt::MpfFrame f;
    f.right = static_cast<int16_t>(width);
    f.bottom = static_cast<int16_t>(height);
    f.originX = static_cast<int16_t>(width / 2);
    f.originY = static_cast<int16_t>(height);
    f.pixels.assign(static_cast<size_t>(width) * height, static_cast<uint8_t>(50 + facing));
    layout.frames.push_back(f);
  }
  char name[32];
  std::snprintf(name, sizeof name, "mns%03u.mpf", static_cast<unsigned>(number));
  return {name, qvfmt::BuildMpf(layout)};
}

std::vector<qvfmt::MetaRowContents> EventTable(int n) {
  std::string p = "E";
  p += std::to_string(n);
  std::vector<qvfmt::MetaRowContents> rows;
  // Each event is eight rows keyed by its id plus a suffix, bracketed by "_start" and "_end";
  // group 3's ids are "E3a", "E3b" and "E3c".
  auto event = [&rows](const std::string& id, const std::string& title, const std::string& qual,
                       const std::string& classes, const std::string& sum, const std::string& result) {
    rows.push_back({id + "_start", {}});
    rows.push_back({id + "_title", {title}});
    rows.push_back({id + "_id", {id}});
    rows.push_back({id + "_qual", {qual, classes}});
    rows.push_back({id + "_sum", {sum}});
    rows.push_back({id + "_result", {result}});
    rows.push_back({id + "_sub", {}});
    rows.push_back({id + "_end", {}});
  };
  event(p + "a", "The lost ring of group " + std::to_string(n), "12345", "12345",
        "Find the ring the miller lost$by the river.$Bring it back to him.", "The miller has his ring again.");
  event(p + "b", "The wolves in the north", "2345", "12345", "Drive the wolves out$of the northern wood.",
        "The wood is safe.");
  event(p + "c", "A task for the brave", "5", "1", "Only for the most seasoned$of warriors.", "Done.");
  return rows;
}

// Wraps greedily on single blanks, dropping empty words from repeated blanks; when a word won't
// fit, the current line is padded to exactly columns bytes. With 10 columns "aaa bbb cccccc"
// becomes "aaa bbb   cccccc", so a cut every 10 bytes lands between words; a word longer than a
// line stays whole here.
std::string FitToLines(const std::string& text, int32_t columns) {
  std::string out, line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // The separating blank counts only when the line already holds a word.
    const size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
    if (!line.empty() && needed > static_cast<size_t>(columns)) {
      // The line is filled to its end, so the next one starts with the word.
      line.resize(static_cast<size_t>(columns), ' ');
      out += line;
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return out + line;
}

std::vector<qvfmt::MetaRowContents> MonsterTable(int n, int first) {
  static const char* const kNames[] = {"Squirrel", "Bandit", "Herbalist", "Wolf", "King"};
  static const char* const kTexts[] = {
      "A bushy-tailed beast that steals nuts and bites the unwary.",
      "Hooded and masked, he waits by the road with a dagger for travellers who walk alone.", "Sells herbs.",
      "A grey wolf of the northern woods; it hunts in packs at night.",
      "The old king in his purple robe, who rules from the hill and rewards the brave."};
  static_assert(std::size(kNames) == std::size(monster_sample::kSprites));
  // At 6 pixels per byte the 300-pixel default column holds 50 bytes per line.
  const int32_t columns = kDefaultDescWidth / 6;
  std::vector<qvfmt::MetaRowContents> rows;
  // A negative first starts at the squirrel; a first of 5 or more leaves only the Note row.
  for (int kind = std::max(first, 0); kind < static_cast<int>(std::size(kNames)); ++kind) {
    // Two bounds per monster: for n 2 and the wolf (kind 3) low is 21 and, the kind being odd, the
    // second is 25; even kinds repeat low.
    const int low = n * 5 + kind * 3;
    std::string name = kNames[kind];
    if (n > 1) name.append(" ").append(std::to_string(n));
    rows.push_back({name,
                    {std::to_string(monster_sample::kSprites[kind]), std::to_string(low),
                     std::to_string(kind % 2 ? low + 4 : low), FitToLines(kTexts[kind], columns)}});
  }
  // The last row has three fields where monsters have four.
  rows.push_back({"Note", {"a row of three fields", "is", "no monster"}});
  return rows;
}

}  // namespace info_pages_sample
