// Legible text on the sample data set: every text the sample pictures carry
// and every text colour the dialogs (those of the game and those the pane
// gallery opens) draw on a sample picture or a colour of their own stands
// out from the colours under it by a contrast ratio of at least 4.5:1,
// computed from the sample palette (relative luminance of sRGB colours).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Adventure/story/BkStoryPane.h"
#include "Adventure/story/StaffPane.h"
#include "Adventure/story/StoryPane.h"
#include "FontConverter.h"
#include "PaneGalleryDialogs.h"
#include "bulletin/BulletinBangNotifyDialog.h"
#include "bulletin/StringListPane.h"
#include "core/General.h"
#include "dialogs/EditablePaperPane.h"
#include "dialogs/EmployeeDialogPane.h"
#include "dialogs/info/EventListPane.h"
#include "dialogs/info/GUIInfoPane.h"
#include "dialogs/info/KeyboardInfoPane.h"
#include "dialogs/info/MonsterListPane.h"
#include "dialogs/info/QorvinListPane.h"
#include "dialogs/info/SpellSkillPropertyPane.h"
#include "display/epfutil.h"
#include "panels/BlockListenInputPane.h"
#include "panels/BrowserControlPane.h"
#include "panels/ChatInputPane.h"
#include "panels/ChattingPane.h"
#include "panels/CommandLineInputPane.h"
#include "panels/EquipDrawing.h"
#include "panels/GameMessagePane.h"
#include "panels/GoldDialogPane.h"
#include "panels/HelpDialog.h"
#include "panels/ShowUsersPane.h"
#include "panels/SpellSkillBook.h"
#include "panels/SystemMessagePane.h"
#include "panels/UsersList.h"
#include "panes/AlertPane.h"
#include "panes/TextButtonControlPane.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/InfoDeedsSampleData.h"
#include "support/formats/InfoPagesSampleData.h"
#include "support/formats/SpellSkillSampleData.h"
#include "support/formats/StorySampleData.h"
#include "support/formats/TerritorySampleData.h"
#include "support/formats/TownMapSampleData.h"
#include "support/formats/UsersSampleData.h"
#include "world/BalloonPane.h"
#include "world/GameMessage.h"
#include "world/NameObjectPane.h"
#include "world/UserPane.h"

namespace {

constexpr double kLeastContrast = 4.5;
// A colour under a text counts when it covers this share of the text's
// cell; thinner marks (a rule, a bevel's edge) do not hide the text.
constexpr double kCountingShare = 0.15;

const std::vector<uint8_t>& SamplePalette() {
  static const std::vector<uint8_t> palette = image_sample::DefaultPalette();
  return palette;
}

double LuminanceRgb(const int32_t rgb[3]) {
  double channel[3];
  for (int c = 0; c < 3; ++c) {
    const double v = rgb[c] / 255.0;
    channel[c] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

double Luminance(uint8_t index, const std::vector<uint8_t>& p = SamplePalette()) {
  int32_t rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = p[static_cast<size_t>(index) * 3 + c];
  return LuminanceRgb(rgb);
}

double Contrast(uint8_t a, uint8_t b, const std::vector<uint8_t>& palette = SamplePalette()) {
  const double la = Luminance(a, palette), lb = Luminance(b, palette);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours that cover a counting share of the pixels, with their ratio
// against the ink, for those below the least contrast.
std::string Illegible(uint8_t ink, const std::map<uint8_t, int>& under) {
  int total = 0;
  for (const auto& [index, count] : under) total += count;
  std::string out;
  for (const auto& [index, count] : under) {
    if (count < kCountingShare * total) continue;
    const double ratio = Contrast(ink, index);
    if (ratio >= kLeastContrast) continue;
    char line[96];
    std::snprintf(line, sizeof line, " colour %d on %d (%.2f:1, %d%%)", ink, index, ratio, 100 * count / total);
    out += line;
  }
  return out;
}

// A text colour as the panes set it: a palette number, or an RGB colour
// of their own (the rank colours, the notices).
struct Ink {
  int32_t rgb[3] = {};
  std::string name;
  static Ink Index(uint32_t index) {
    Ink ink;
    for (int c = 0; c < 3; ++c) ink.rgb[c] = SamplePalette()[static_cast<size_t>(index & 0xFF) * 3 + c];
    ink.name = "colour " + std::to_string(index);
    return ink;
  }
  static Ink Rgb(int32_t r, int32_t g, int32_t b) {
    Ink ink;
    ink.rgb[0] = r, ink.rgb[1] = g, ink.rgb[2] = b;
    ink.name = "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
    return ink;
  }
  static Ink Rank(int32_t rank) {
    int32_t r = 0, g = 0, b = 0;
    GetIndexColor(rank, &r, &g, &b);
    return Rgb(r, g, b);
  }
};

// The inks below the least contrast on the colours that cover a counting
// share of the pixels under them.
std::string IllegibleInks(const std::vector<Ink>& inks, const std::map<uint8_t, int>& under) {
  int total = 0;
  for (const auto& [index, count] : under) total += count;
  std::string out;
  for (const Ink& ink : inks)
    for (const auto& [index, count] : under) {
      if (count < kCountingShare * total) continue;
      const double a = LuminanceRgb(ink.rgb), b = Luminance(index);
      const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
      if (ratio >= kLeastContrast) continue;
      char line[128];
      std::snprintf(line, sizeof line, " %s on colour %d (%.2f:1, %d%%)", ink.name.c_str(), index, ratio,
                    100 * count / total);
      out += line;
    }
  return out;
}

// The rank colours a text view takes by number, and a pane draws directly.
std::vector<Ink> RankLevels() {
  std::vector<Ink> out;
  for (int32_t rank = 0; rank <= 3; ++rank) {
    int32_t level = 0;
    GetIndexLevel(rank, &level);
    out.push_back(Ink::Index(static_cast<uint32_t>(level)));
  }
  return out;
}
std::vector<Ink> RankColours() {
  std::vector<Ink> out;
  for (int32_t rank = 0; rank <= 3; ++rank) out.push_back(Ink::Rank(rank));
  return out;
}
std::vector<Ink> Inks(std::initializer_list<uint32_t> indices, std::vector<Ink> more = {}) {
  for (const uint32_t i : indices) more.push_back(Ink::Index(i));
  return more;
}

std::vector<uint8_t> EntryBytes(const std::vector<qvfmt::ArchiveEntry>& entries, const std::string& name) {
  for (const qvfmt::ArchiveEntry& e : entries)
    if (e.name == name) return e.data;
  return {};
}

// The pixels of one frame of a picture inside the area (frame coordinates;
// empty: the whole frame), transparent ones left out.
std::map<uint8_t, int> PictureColours(const std::vector<uint8_t>& epf, int32_t frame, const Rect& area) {
  std::map<uint8_t, int> out;
  EpfView view;
  PixMap map;
  if (!ParseEpf(epf.data(), epf.size(), &view) || !GetEpfFrame(view, frame, &map)) return out;
  const Rect b = map.bounds;
  const Rect a = area.IsEmpty() ? Rect{0, 0, b.Height(), b.Width()} : area;
  for (int32_t r = std::max(a.top, 0); r < std::min(a.bottom, b.Height()); ++r)
    for (int32_t c = std::max(a.left, 0); c < std::min(a.right, b.Width()); ++c)
      if (const uint8_t index = map.pBaseAddr[static_cast<size_t>(r) * map.rowBytes + c]) ++out[index];
  return out;
}

class SampleContrast : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!qvfmt::HasCaptionFont()) qvfmt::SetCaptionFont(fontconv::SampleGlyphs(fontconv::kLatinFontPath, "", nullptr));
  }
};

// The texts drawn into the interface pictures: captions, titles, labels.
TEST_F(SampleContrast, TextsOfTheSamplePictures) {
  std::vector<qvfmt::DrawnText> drawn;
  qvfmt::RecordDrawnTexts(&drawn);
  for (const char* archive : {"Qorvin.dat", "advg.dat", "setoa.dat", "national.dat", "adv.dat", "seo.dat", "ia.dat"}) {
    gui_sample::Entries(archive);
    story_sample::Entries(archive);
    territory_sample::Entries(archive);
    info_deeds_sample::Entries(archive);
  }
  qvfmt::RecordDrawnTexts(nullptr);
  ASSERT_GT(drawn.size(), 50u);
  for (const qvfmt::DrawnText& t : drawn) {
    const std::string bad = Illegible(t.ink, t.under);
    EXPECT_TRUE(bad.empty()) << "\"" << t.text << "\":" << bad;
  }
}

// The text colours of the dialogs on the pictures they are drawn over.
TEST_F(SampleContrast, DialogTextColoursOnTheirPictures) {
  const std::vector<qvfmt::ArchiveEntry> advg = gui_sample::Entries("advg.dat");
  const std::vector<uint8_t> dialogBack = EntryBytes(advg, "DlgBack.epf");
  const std::vector<uint8_t> book = EntryBytes(advg, gui_sample::kBookImage);
  const std::vector<uint8_t> paper = town_map_sample::PaperPictures().data;
  const std::vector<uint8_t> terms = EntryBytes(advg, "lagre.epf");
  const std::vector<uint8_t> npc = EntryBytes(advg, "npcdlg.epf");
  const std::vector<uint8_t> npcList = EntryBytes(advg, "npclist.epf");
  const std::vector<uint8_t> help = EntryBytes(advg, "help.epf");
  const std::vector<uint8_t> property = EntryBytes(spell_skill_sample::Entries(), "lssprop.epf");
  const std::vector<qvfmt::ArchiveEntry> infoPages = info_pages_sample::Entries();
  const std::vector<uint8_t> monsterBack = EntryBytes(infoPages, "ldiback.epf");
  const std::vector<uint8_t> eventRow = EntryBytes(infoPages, "levrow.epf");
  const std::vector<uint8_t> users = users_sample::UsersPictures();
  const std::vector<uint8_t> equip = gui_sample::EquipBackground();
  const std::vector<uint8_t> staff = EntryBytes(story_sample::Entries("advg.dat"), StaffPane::kPictureName);
  // The story dialog's text runs inside its frame over the picture drawn
  // from the frame's corner.
  const Rect storyText{StoryPane::kInset, StoryPane::kInset, 360 - StoryPane::kInset, 400 - StoryPane::kInset};
  // The face menu's label column, from its first row to its last.
  const int32_t w = gui_sample::kNpcListWidth, h = gui_sample::kNpcListHeight;
  const Rect faceRows{h - 185, 270, h - 52, w - 270};
  struct Case {
    const char* where;
    int32_t ink;
    const std::vector<uint8_t>* picture;
    int32_t frame;
    Rect area;
  };
  const Case cases[] = {
      // The woven back of every dialog without a picture of its own: the
      // alerts and the face menu's labels (255), the labels and the
      // trade's names and sums (20), the options menu's dialogs (30), the
      // face menu's description.
      {"alert", AlertPane::kTextColour, &dialogBack, 0, {}},
      {"dialog label", 20, &dialogBack, 0, {}},
      {"options dialog", gui_sample::kDialogTextColour, &dialogBack, 0, {}},
      // The spell and skill books: name and level on the top, the cast
      // lines on the rows.
      {"book name", CastLineBookDialog::kTextColour, &book, 0, gui_sample::kBookName},
      {"book level", CastLineBookDialog::kTextColour, &book, 0, gui_sample::kBookLevel},
      {"book line", CastLineBookDialog::kTextColour, &book, 1, gui_sample::kBookText},
      // The announcement (its editor and note line draw in colour 20).
      {"announcement", 20, &terms, 0, gui_sample::kTermsText},
      {"announcement note", 20, &terms, 0, gui_sample::kTermsNote},
      // The NPC dialogs: the text in its well, a text question's prompt in
      // the groove of a middle row.
      {"npc dialog text", 20, &npc, 0, gui_sample::kNpcDescription},
      {"text question prompt", 255, &npc, 1, gui_sample::kNpcAnswer},
      // The page dialog's text in its own top's well.
      {"page dialog text", 20, &npc, 3, gui_sample::kMessageText},
      // A letter's text on its ruled background.
      {"letter", EditablePaperPane::kTextColour, &paper, 62, {}},
      // The text button's caption on the woven back it tiles, the key help
      // on its page's well.
      {"text button caption", ButtonCaption::kTextColour, &dialogBack, 0, {}},
      {"key help", static_cast<int32_t>(HelpDialog::kTextColour), &help, 0, HelpDialog::kTextRect},
      // The NPC list picture: the list menus' description in its well, the
      // face menu's row labels between their buttons.
      {"list menu description", 20, &npcList, 0, Rect{10, 124, 90, gui_sample::kNpcListWidth - 10}},
      {"face menu labels", 255, &npcList, 0, faceRows},
      // The information pages: a spell's lines (unmet ones red) in the
      // property dialog's well, the monster book's rows, the event rows.
      {"spell property line", spell_skill_sample::kTextInk, &property, 0, spell_skill_sample::kDescriptionRect},
      {"spell property unmet line", SpellSkillPropertyPane::kUnmetColour, &property, 0,
       spell_skill_sample::kDescriptionRect},
      {"monster book", MonsterListPane::kTextPen, &monsterBack, 0, {}},
      {"event row", EventListPane::kTextPen, &eventRow, 0, {}},
      // The online users window: its counts, and the list's labels.
      {"user counts", ShowUsersPane::kNumberColour, &users, 0, users_sample::kTotal},
      {"user counts row", ShowUsersPane::kNumberColour, &users, 0, users_sample::kFirstCount},
      {"users list labels", ShowUsersListPane::kLabelColour, &users, 0, users_sample::kList},
      // The look window: the name and the emoticon's description (colour
      // 20) in their wells, the title, class and clan lines in the
      // layout's colour on theirs.
      {"look name", equip_drawing::kTextColour, &equip, 0, gui_sample::kEquipName},
      {"look state", equip_drawing::kTextColour, &equip, 0, gui_sample::kEquipState},
      {"look title line", qvfmt::ink::kBlack, &equip, 0, gui_sample::kEquipTexts[0]},
      {"look clan rank line", qvfmt::ink::kBlack, &equip, 0, gui_sample::kEquipTexts[3]},
      // The shop's title, money, status and counts, the item property's
      // "Sell" label, the manufacture window's labels (colour 20 of its
      // layout, no paper of their own), all on the woven back.
      {"shop texts", EmployeeDialogPane::kTextColour, &dialogBack, 0, {}},
      {"manufacture labels", 20, &dialogBack, 0, {}},
      // The web board's connecting line, on the woven back while no page
      // covers it.
      {"web board connecting", BrowserControlPane::kTextColour, &dialogBack, 0, {}},
      // The sanction notice: its question and its list of names.
      {"sanction question", BulletinBangNotifyDialog::kTextColour, &dialogBack, 0, {}},
      {"sanction list", StringListPane::kPen, &dialogBack, 0, {}},
      // The story dialog's text over its picture.
      {"story dialog", StoryPane::kTextColour, &staff, 0, storyText},
  };
  for (const Case& c : cases) {
    const std::map<uint8_t, int> under = PictureColours(*c.picture, c.frame, c.area);
    ASSERT_FALSE(under.empty()) << c.where;
    const std::string bad = Illegible(static_cast<uint8_t>(c.ink), under);
    EXPECT_TRUE(bad.empty()) << c.where << ":" << bad;
  }
}

// The texts the dialogs draw on a colour of their own, no picture.
TEST_F(SampleContrast, DialogTextColoursOnPaintedColours) {
  const struct {
    const char* where;
    int32_t ink, paper;
  } cases[] = {
      // The gallery's radio labels on the plate it paints under them.
      {"radio label", 31, gallery::kRadioPlateColour},
      // The text fields of the gallery's controls dialog, light on dark.
      {"text field", 30, 31},
      // The container's item name line, the shop's quantity prompt and
      // field and the item property's name, count and price (the layouts'
      // colours 20 on 31).
      {"container name line", 20, 31},
      {"shop fields", 20, 31},
      // The staff credits on the cleared screen beside their banner.
      {"staff credits", StaffPane::kTextColour, 0},
  };
  for (const auto& c : cases) {
    const double ratio = Contrast(static_cast<uint8_t>(c.ink), static_cast<uint8_t>(c.paper));
    EXPECT_GE(ratio, kLeastContrast) << c.where << ": colour " << c.ink << " on " << c.paper;
  }
}

// The text colours the panels and dialogs write with, as their own
// constants give them, on the sample pictures under them: the chat and
// input lines on the bar's well, the chat log and the message box on the
// bar's dark ground, the user windows' names, the deed lines, the
// interface guide and the key help, the gold dialogs' question and amount.
TEST_F(SampleContrast, PanelTextColoursOnTheirPictures) {
  const std::vector<qvfmt::ArchiveEntry> advg = gui_sample::Entries("advg.dat");
  const std::vector<uint8_t> bar = EntryBytes(advg, "lback01.epf");
  const std::vector<uint8_t> purse = EntryBytes(advg, gui_sample::kGoldImage);
  const std::vector<uint8_t> users = users_sample::UsersPictures();
  const std::vector<uint8_t> usersList = users_sample::UsersListBackground();
  const std::vector<qvfmt::ArchiveEntry> info = info_deeds_sample::Entries("advg.dat");
  const std::vector<uint8_t> deedsPage = EntryBytes(info, "lqorvin2.epf");
  const std::vector<uint8_t> keyPage = EntryBytes(info, "lkey.epf");
  const std::vector<uint8_t> guidePage = EntryBytes(info, "llgui.epf");

  // The names of the sample user counts (those without a rank prefix,
  // which draw in the rank's colour) and the deeds in their own colours.
  UserCountsPacket counts;
  const std::vector<uint8_t> countsBytes = users_sample::UserCountsPacket();
  ASSERT_TRUE(UserCountsPacket::Read(countsBytes.data(), static_cast<uint32_t>(countsBytes.size()), &counts));
  std::vector<Ink> userNames = RankColours();
  for (const ShowUserRecord& r : counts.records)
    if (GetDigitPrefix(r.name) < 0) userNames.push_back(Ink::Index(r.colour));
  userNames.push_back(Ink::Index(ShowUsersPane::kFriendColour));
  userNames.push_back(Ink::Index(ShowUsersPane::kFamilyColour));
  std::vector<DeedEntry> deeds;
  const std::vector<uint8_t> deedBytes = info_deeds_sample::DeedsList();
  ReadDeedList(deedBytes.data(), deedBytes.size(), &deeds);
  ASSERT_FALSE(deeds.empty());
  std::vector<Ink> deedLines;
  for (const DeedEntry& d : deeds) deedLines.push_back(Ink::Index(d.colour));

  const Rect& k = info_deeds_sample::kKeyContent;
  // The key help's hint: a line centred between the content's top and the
  // keyboard's.
  const int32_t hintBaseline = k.top + (info_deeds_sample::kHotkeyRect.top - 12) / 2;
  const Rect keyHint{hintBaseline - 12, k.left, hintBaseline, k.right};
  const Rect usersTitle{UsersListDialogPane::kTitleTop, UsersListDialogPane::kTitleLeft,
                        UsersListDialogPane::kTitleBottom, UsersListDialogPane::kTitleLeft + 8 * 14};
  struct Case {
    const char* where;
    std::vector<Ink> inks;
    const std::vector<uint8_t>* picture;
    Rect area;
  };
  const Case cases[] = {
      // The say, shout, whisper, console and block lines open over the
      // bar's well without a ground of their own.
      {"chat lines",
       Inks({UserPane::kSayColour, UserPane::kShoutColour, chat_lines::kWhisperColour, command_console::kLineColour,
             BlockListenInputPane::kTextColour}),
       &bar, chat_lines::kLineFrame},
      // The chat log and the message box are see-through over the bar's
      // dark ground below the map.
      {"chat log",
       Inks({ChattingPane::kDefaultColour, ChattingPane::kSayColour, ChattingPane::kNoticeColour,
             ChattingPane::kWorldColour, ChattingPane::kGuideColour, ChattingPane::kRecordingColour},
            RankLevels()),
       &bar, gui_sample::kPageArea},
      {"message box", Inks({SystemMessagePane::kTextColour}), &bar, gui_sample::kSeparatorInit},
      {"user count names", userNames, &users, users_sample::kList},
      {"online users list", Inks({UsersListPane::kTextColour}, RankColours()), &usersList,
       UsersListDialogPane::kListRect},
      {"online users total", Inks({UsersListDialogPane::kTextColour}), &usersList, UsersListDialogPane::kTotalRect},
      {"online users title", Inks({UsersListDialogPane::kTextColour}), &usersList, usersTitle},
      {"deed lines", deedLines, &deedsPage, info_deeds_sample::kListRect},
      {"interface guide", Inks({GUIInfoPane::kHintColour, GUIInfoPane::kTextColour}), &guidePage,
       info_deeds_sample::kGuideDescRect},
      {"key help hint", Inks({KeyboardInfoPane::kHintColour}), &keyPage, keyHint},
      {"gold question", Inks({static_cast<uint32_t>(GoldDialogPane::kTextColour)}), &purse, gui_sample::kGoldTitle},
      {"gold amount", Inks({static_cast<uint32_t>(GoldDialogPane::kTextColour)}), &purse, gui_sample::kGoldText},
  };
  for (const Case& c : cases) {
    const std::map<uint8_t, int> under = PictureColours(*c.picture, 0, c.area);
    ASSERT_FALSE(under.empty()) << c.where;
    const std::string bad = IllegibleInks(c.inks, under);
    EXPECT_TRUE(bad.empty()) << c.where << ":" << bad;
  }
}

// The texts drawn on a colour the pane paints itself: the chat log's
// ground, names over figures on their edge, speech on the balloon's body,
// the notices on their shadow.
TEST_F(SampleContrast, PanelTextColoursOnTheirPaintedGrounds) {
  using album_notice::kFailed;
  using album_notice::kNote;
  using album_notice::kWait;
  struct Case {
    const char* where;
    std::vector<Ink> inks;
    uint8_t ground;
  };
  const Case cases[] = {
      {"chat log",
       Inks({ChattingPane::kDefaultColour, ChattingPane::kSayColour, ChattingPane::kNoticeColour,
             ChattingPane::kWorldColour, ChattingPane::kGuideColour, ChattingPane::kRecordingColour},
            RankLevels()),
       static_cast<uint8_t>(ChattingPane::kBackColour)},
      {"names over figures", Inks({NameObjectPane::kTextColour, NameObjectPane::kPinnedColour}, RankColours()),
       NameObjectPane::kEdgeColour},
      {"balloon speech", Inks({BalloonPane::kInkColour}, RankLevels()), BalloonPane::kBodyColour},
      // The album's stored-picture line keeps the blue its notice is
      // given; the others stand out from their shadow.
      {"notices",
       {Ink::Rgb(kNote.red, kNote.green, kNote.blue), Ink::Rgb(kWait.red, kWait.green, kWait.blue),
        Ink::Rgb(kFailed.red, kFailed.green, kFailed.blue)},
       GameMessagePane::kShadowColour},
  };
  for (const Case& c : cases) {
    const std::string bad = IllegibleInks(c.inks, {{c.ground, 1}});
    EXPECT_TRUE(bad.empty()) << c.where << ":" << bad;
  }
}

// The background story's settled lines on the outline drawn round them,
// in each chapter's own palette.
TEST_F(SampleContrast, BackgroundStoryLinesOnTheirOutline) {
  for (int chapter = 1; chapter <= story_sample::kStoryChapters; ++chapter) {
    const double ratio = Contrast(BkStoryPane::kSettledText, BkStoryPane::kSettledOutline,
                                  story_sample::BackgroundPalette(chapter));
    EXPECT_GE(ratio, kLeastContrast) << "chapter " << chapter;
  }
}

// The wide answer buttons' gold rule keeps a clear row between itself and
// the caption the button writes over it, raised or pressed (the caption
// then moves a pixel down).
TEST_F(SampleContrast, WideButtonRulesKeepClearOfTheirCaptions) {
  const std::vector<qvfmt::ArchiveEntry> advg = gui_sample::Entries("advg.dat");
  for (const char* name : {TextButtonExControlPane::kNarrowImage, TextButtonExControlPane::kWideImage}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> picture = EntryBytes(advg, name);
    EpfView view;
    PixMap map;
    ASSERT_TRUE(ParseEpf(picture.data(), picture.size(), &view) && GetEpfFrame(view, 0, &map));
    const int32_t width = map.bounds.Width();
    const Rect caption = ButtonCaption::CaptionRect(1, Rect{0, 0, gui_sample::kNpcAnswer.Height(), width});
    int ruled = 0;
    for (int32_t r = 0; r < map.bounds.Height(); ++r) {
      int gold = 0;
      for (int32_t c = 0; c < width; ++c)
        gold += map.pBaseAddr[static_cast<size_t>(r) * map.rowBytes + c] == qvfmt::ink::kGold;
      if (gold == 0) continue;
      ++ruled;
      EXPECT_TRUE(r < caption.top - 1 || r > caption.bottom + 1)
          << "the rule's row " << r << " touches the caption's rows " << caption.top << " to " << caption.bottom;
    }
    EXPECT_GT(ruled, 0) << "the button lost its rule";
  }
}

// A ranked name on the look window, in its rank's own colour (not the
// palette's), on the name's well.
TEST_F(SampleContrast, RankedNamesOnTheLookWindow) {
  const std::map<uint8_t, int> under = PictureColours(gui_sample::EquipBackground(), 0, gui_sample::kEquipName);
  ASSERT_FALSE(under.empty());
  int total = 0;
  for (const auto& [index, count] : under) total += count;
  for (int32_t rank = 0; rank <= 3; ++rank) {
    int32_t rgb[3] = {};
    ASSERT_TRUE(GetIndexColor(rank, &rgb[0], &rgb[1], &rgb[2]));
    const double ink = LuminanceRgb(rgb);
    for (const auto& [index, count] : under) {
      if (count < kCountingShare * total) continue;
      const double paper = Luminance(index);
      const double ratio = (std::max(ink, paper) + 0.05) / (std::min(ink, paper) + 0.05);
      EXPECT_GE(ratio, kLeastContrast) << "rank " << rank << " on colour " << static_cast<int>(index);
    }
  }
}

}  // namespace
