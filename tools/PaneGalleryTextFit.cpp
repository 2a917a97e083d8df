// The pane gallery's look at its static texts (see PaneGalleryTextFit.h).
#include "PaneGalleryTextFit.h"

#include <set>

#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"

namespace gallery {
namespace {

// Sets, so a text met in many passes counts once; each key holds the holder, the text and the
// field.
struct Sweep {
  std::set<std::string> seen;
  std::set<std::string> cut;
};

Sweep& TheSweep() {
  static Sweep sweep;
  return sweep;
}

}  // namespace

void SweepStaticTexts() {
  const Screen* screen = Screen::GetInstance();
  if (!screen) return;
  for (const StaticTextRows& t : StaticTextsOf(*screen)) {
    const Rect& f = t.field;
    // The field is written as top, left, bottom, right.
    const std::string what = t.holder + " \"" + t.text + "\" {" + std::to_string(f.top) + "," + std::to_string(f.left) +
                             "," + std::to_string(f.bottom) + "," + std::to_string(f.right) + "}";
    TheSweep().seen.insert(what);
    // A text is cut when fewer whole rows fit than it needs, giving for example "... 2 of 3 rows".
    if (t.wholeRows < t.rows)
      TheSweep().cut.insert(what + " " + std::to_string(t.wholeRows) + " of " + std::to_string(t.rows) + " rows");
  }
}

// Set order is sorted, so the report lists cut texts in the same order on every run.
std::string StaticTextReport() {
  const Sweep& s = TheSweep();
  std::string out = "static texts: " + std::to_string(s.seen.size()) + " seen, ";
  if (s.cut.empty()) return out + "none cut";
  out += "cut:";
  for (const std::string& c : s.cut) out += " [" + c + "]";
  return out;
}

}  // namespace gallery
