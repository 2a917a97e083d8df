// The palette classes of GUI images, both rule tables in full.
#include "display/GuiPaletteClass.h"
#include "display/ImageServicesBinding.h"

#include <gtest/gtest.h>

#include "display/ImageLib.h"

namespace {

// Each case pairs a name with the class GuiImagePaletteClass must return; neighbouring names such
// as gbicon01 and gbicon02, khotkey and khotkey2, or lwmap and lwmap2 sit side by side so that a
// rule matching too much or too little shows up as a wrong number. The last four cases expect 0
// for an unmatched name, the empty string, a one-letter name and a null pointer.
TEST(GuiPaletteClass, EveryRuleInOrder) {
  struct Case {
    const char* name;
    int32_t cls;
  } cases[] = {
      {"bw_flag.epf", 16},   {"BW_CHECK.EPF", -1},  {"bw_check.epf2", 13}, {"bw_anything", 13},
      {"dlgcre01.epf", 8},   {"dlgcre02.epf", 4},   {"gbicon01.epf", 2},   {"gbicon03.epf", 2},
      {"gbicon02.epf", 0},   {"gbicon12.epf", 1},   {"key01.epf", 14},     {"kdesc1.epf", 14},
      {"khotkey.epf", 14},   {"khotkey2.epf", 0},   {"qorvins.epf", 3},    {"loading1.epf", 2},
      {"daz01.epf", 4},      {"zymbk.epf", 7},      {"lback01.epf", 4},    {"leicon.epf", 10},
      {"lsback.epf", 10},    {"lsback2.epf", 10},   {"lsback2x", 10},      {"LSSHELPE.epf", 10},
      {"lsshelp1.epf", 6},   {"lsspsk2.epf", 10},   {"lssx.epf", 10},      {"lsu1.epf", 0},
      {"lpopup.epf", 0},     {"ldi1.epf", 11},      {"lwmap.epf", 12},     {"lwmap2.epf", 0},
      {"lg_1.epf", 15},      {"mouse.epf", 3},      {"MAIL.epf", 3},       {"manufac.epf", 0},
      {"manuprev.epf", -1},  {"manunext.epf", -1},  {"nation.epf", 5},     {"orb001.epf", 1},
      {"orb002.epf", 1},     {"orb003.epf", 0},     {"statcon.epf", 2},    {"setup01.epf", 4},
      {"spell01.epf", 6},    {"skill01.epf", 6},    {"staff.epf", 9},      {"tmapv1.epf", 12},
      {"zzz.epf", 0},        {"", 0},               {"b", 0},              {nullptr, 0},
  };
  for (const Case& c : cases) {
    // The null case needs a printable label of its own, since a null char pointer cannot be
    // streamed into the trace message.
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(GuiImagePaletteClass(c.name), c.cls);
  }
}

// The expectations give -2 for any name not taken as an avatar image, such as "av1.epf",
// "mouse.epf" or "daz00_av" without its extension, while "av0"-prefixed names in either case give
// 0.
TEST(GuiPaletteClass, AvatarRules) {
  struct Case {
    const char* name;
    int32_t cls;
  } cases[] = {{"daz00_av.epf", 0}, {"DLG00_AV.EPF", 1}, {"dlg00_av.epf", 1}, {"av0", 0},
               {"AV0x.epf", 0},     {"av1.epf", -2},     {"daz00_av", -2},     {"mouse.epf", -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GuiAvatarImageClass(c.name), c.cls);
  }
}

// One matching and one unmatched name per lookup check that the display's ImageServices table
// reaches both functions and passes their results through unchanged.
TEST(GuiPaletteClass, TheDisplayBindsBoth) {
  ImageServices* s = DisplayImageServices();
  EXPECT_EQ(s->GuiImagePaletteClass("bw_flag.epf"), 16);
  EXPECT_EQ(s->GuiImagePaletteClass("zzz.epf"), 0);
  EXPECT_EQ(s->GuiAvatarImageClass("dlg00_av.epf"), 1);
  EXPECT_EQ(s->GuiAvatarImageClass("zzz.epf"), -2);
}

}  // namespace
