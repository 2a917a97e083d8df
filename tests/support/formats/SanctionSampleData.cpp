/*
 * Produces the sanction tool's dialog layout text and single ban-list records.
 */
#include "support/formats/SanctionSampleData.h"

#include <cstdio>

#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"

namespace sanction_sample {

std::string NotifyLayout() {
  qvfmt::LayoutText t;
  // The first control holds the whole dialog's size; each button takes two pictures of the friend
  // list image.
  t.Control("Noname", Rect{0, 0, kNotifyHeight, kNotifyWidth});
  t.Control("Title", kTitle).Color(20).Color(255);
  t.Control("Text", kText);
  t.Control("OK", kOk).Image(gui_sample::kFriendImage, 1).Image(gui_sample::kFriendImage, 2);
  t.Control("CANCEL", kCancel).Image(gui_sample::kFriendImage, 3).Image(gui_sample::kFriendImage, 4);
  return t.Text();
}

std::string Record(const std::string& name, char count, uint32_t date) {
  std::string key = name;
  key.resize(32, '-');
  char digits[16];
  // Name "Ann", count '2' and date 12345 give "-Ann" with 29 dashes, then "2000012345\r\n"; names
  // over 32 bytes are cut.
  std::snprintf(digits, sizeof digits, "%c%09u", count, date);
  return "-" + key + digits + "\r\n";
}

}  // namespace sanction_sample
