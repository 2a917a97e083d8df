// The name rules of the GUI images' palette classes.
#include "display/GuiPaletteClass.h"

#include <cstddef>
#include <cstring>

namespace {
// A lowercase rule text and how many of its characters must match the start of a name; the whole
// text when compared is 0.
struct Rule {
  const char* text;
  size_t compared;  // 0: the whole name
  int32_t cls;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only the name is folded to lowercase, so rule texts must be lowercase. A prefix rule fails on a
// name shorter than the prefix, because the name's terminator is checked first: "BW_X" matches
// {"bw_", 3}, while "bw" does not.
bool Matches(const char* name, const Rule& rule) {
  if (rule.compared == 0) {
    const char* a = name;
    const char* b = rule.text;
    for (; *a && *b; ++a, ++b)
      if (Lower(*a) != *b) return false;
    return *a == 0 && *b == 0;
  }
  for (size_t i = 0; i < rule.compared; ++i)
    if (name[i] == 0 || Lower(name[i]) != rule.text[i]) return false;
  return true;
}

// The rules are tried in array order and the first match returns its class. A null name gets
// otherwise.
template <size_t N>
int32_t Classify(const char* name, const Rule (&rules)[N], int32_t otherwise) {
  if (!name) return otherwise;
  for (const Rule& r : rules)
    if (Matches(name, r)) return r.cls;
  return otherwise;
}

// Order matters: exact names come before the prefixes that would also match them, so
// "bw_check.epf" gives -1 rather than 13, and "lsshelpe" gives 10 rather than the 6 of "lsshelp".
const Rule kGuiRules[] = {
    {"bw_flag.epf", 0, 16},  {"bw_check.epf", 0, -1}, {"bw_", 3, 13},         {"dlgcre01.epf", 0, 8},
    {"dlgcre", 6, 4},        {"gbicon01.epf", 0, 2},  {"gbicon03.epf", 0, 2}, {"gbicon12.epf", 0, 1},
    {"key", 3, 14},          {"kdesc", 5, 14},        {"khotkey.epf", 0, 14}, {"qorvins.epf", 0, 3},
    {"loading", 7, 2},       {"daz0", 4, 4},          {"zymbk", 5, 7},        {"lback", 5, 4},
    {"leicon", 6, 10},       {"lsback.", 7, 10},      {"lsback2", 7, 10},     {"lsshelpe", 8, 10},
    {"lsshelp", 7, 6},       {"lsspsk2", 7, 10},      {"lss", 3, 10},         {"lsu", 3, 0},
    {"lpopup", 6, 0},        {"ldi", 3, 11},          {"lwmap.epf", 0, 12},   {"lg_", 3, 15},
    {"mouse.epf", 0, 3},     {"mail.epf", 0, 3},      {"manufac.epf", 0, 0},  {"manuprev.epf", 0, -1},
    {"manunext.epf", 0, -1}, {"nation.epf", 0, 5},    {"orb001.epf", 0, 1},   {"orb002.epf", 0, 1},
    {"statcon.epf", 0, 2},   {"setup0", 6, 4},        {"spell0", 6, 6},       {"skill0", 6, 6},
    {"staff.epf", 0, 9},     {"tmapv", 5, 12},
};

const Rule kAvatarRules[] = {
    {"daz00_av.epf", 0, 0},
    {"dlg00_av.epf", 0, 1},
    {"av0", 3, 0},
};
}  // namespace

int32_t GuiImagePaletteClass(const char* imageFileName) { return Classify(imageFileName, kGuiRules, 0); }

int32_t GuiAvatarImageClass(const char* imageFileName) { return Classify(imageFileName, kAvatarRules, -2); }
