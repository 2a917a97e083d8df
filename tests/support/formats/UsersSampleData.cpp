/*
 * Builds the user count window's sample files and the users list's sample files and packets.
 * UsersLayout refers to frames of "luser.epf" by number, so UsersPictures must push its frames in
 * the order the header's frame constants give: the window as frame 0, nine highlighted buttons as
 * 1 to 9, the close button's two looks as 10 and 11, and eight icons as 12 to 19.
 * UsersListBackground is a separate single-frame picture. The two packets carry nine sample users:
 * one is built with PacketWriter under opcode 0x36, the other is written byte by byte.
 */
#include "support/formats/UsersSampleData.h"

#include <algorithm>
#include <utility>

#include "support/formats/CaptionWriter.h"
#include "support/formats/LayoutWriter.h"
#include "support/formats/PacketWriter.h"

namespace users_sample {
namespace {

namespace ink = qvfmt::ink;

// One caption for each of the nine category buttons, indexed like UsersButton(i) and the
// highlighted frames.
const char* const kUsersCategoryCaptions[9] = {"All",     "Group",   "Class 1",   "Class 2", "Class 3",
                                               "Class 4", "Class 5", "Class 6+0", "Marked+7"};
// Icon frame i is filled with colour i.
constexpr uint8_t kUsersIconColours[8] = {ink::kGreen, ink::kBlue, ink::kGold, ink::kRed,
                                          ink::kLight, ink::kShadow, ink::kHighlight, ink::kDark};

// Button i lies i steps of kButtonStep below button 0. For i = 1 that gives rows 48 to 66, which
// is the "MasterBtn" rectangle.
Rect UsersButton(int i) {
  return Rect{kFirstButton.top + i * kButtonStep, kFirstButton.left, kFirstButton.bottom + i * kButtonStep,
              kFirstButton.right};
}

// Sizes the picture to the widest and tallest frame. Here that is the 384 x 280 window, since the
// buttons, the close looks and the icons are all smaller.
std::vector<uint8_t> UsersBuild(const std::vector<qvfmt::EpfFrame>& frames) {
  uint16_t w = 0, h = 0;
  for (const qvfmt::EpfFrame& f : frames) {
    w = std::max<uint16_t>(w, static_cast<uint16_t>(f.right - f.left));
    h = std::max<uint16_t>(h, static_cast<uint16_t>(f.bottom - f.top));
  }
  return qvfmt::BuildEpf(frames, w, h);
}

}  // namespace

std::string UsersLayout() {
  qvfmt::LayoutText t;
  // Each Image call names a frame of "luser.epf". The whole-window control shows frame 0.
  t.Control("Noname", Rect{0, 0, kUsersHeight, kUsersWidth}).Image(kUsersImage, 0);
  t.Control("Close", kClose).Image(kUsersImage, kCloseFrame).Image(kUsersImage, kCloseFrame + 1);
  // Only the first two category buttons get controls. Their second image is their own highlighted
  // frame, 1 and 2.
  t.Control("CountryBtn", kFirstButton).Image(kUsersImage, 0).Image(kUsersImage, kHighlightFrame);
  t.Control("MasterBtn", UsersButton(1)).Image(kUsersImage, 0).Image(kUsersImage, kHighlightFrame + 1);
  t.Control("CountryNum", kFirstCount);
  t.Control("TotalNum", kTotal);
  t.Control("UsersList", kList);
  // The icon control sits at the origin with the 12 x 12 icon size. Its two images are the first
  // two icon frames, 12 and 13.
  t.Control("Emoticon", Rect{0, 0, kIconSize, kIconSize})
      .Image(kUsersImage, kIconFrame)
      .Image(kUsersImage, kIconFrame + 1);
  return t.Text();
}

std::vector<uint8_t> UsersPictures() {
  std::vector<qvfmt::EpfFrame> frames;
  // The window: a title, the nine category buttons raised, a well for each
  // count, the total's line and the list's well.
  qvfmt::EpfFrame w = qvfmt::BlankFrame(kUsersWidth, kUsersHeight);
  qvfmt::DrawBevel(w, 0, 0, kUsersHeight, kUsersWidth, false, ink::kShadow);
  qvfmt::DrawCentredText(w, 6, 0, 22, kUsersWidth, "Users online", ink::kHighlight);
  for (int i = 0; i < 9; ++i) {
    const Rect b = UsersButton(i);
    qvfmt::DrawBevel(w, b.top, b.left, b.bottom, b.right, false, ink::kFace);
    qvfmt::DrawCentredText(w, b.top, b.left, b.bottom, b.right, kUsersCategoryCaptions[i], ink::kBlack);
    // Each count's well starts 2 pixels outside kFirstCount so that the bevel frames the count,
    // and each well moves down by kButtonStep along with its button.
    const int top = kFirstCount.top + i * kButtonStep;
    qvfmt::DrawBevel(w, top - 2, kFirstCount.left - 2, kFirstCount.bottom + 2, kFirstCount.right + 2, true,
                     ink::kBlack);
  }
  qvfmt::DrawText(w, kTotal.top + 1, 10, "Total", ink::kHighlight);
  qvfmt::DrawBevel(w, kTotal.top - 2, kTotal.left - 2, kTotal.bottom + 2, kTotal.right + 2, true, ink::kBlack);
  qvfmt::DrawBevel(w, kList.top - 2, kList.left - 2, kList.bottom + 2, kList.right + 2, true, ink::kBlack);
  frames.push_back(std::move(w));
  // The highlighted buttons: pressed, the caption in gold.
  for (int i = 0; i < 9; ++i) {
    // Frame 1 + i is button i's pressed look, drawn at the button's own 76 x 18 size, so
    // kHighlightFrame + i always matches caption i.
    qvfmt::EpfFrame f = qvfmt::BlankFrame(kFirstButton.Width(), kFirstButton.Height());
    qvfmt::DrawBevel(f, 0, 0, kFirstButton.Height(), kFirstButton.Width(), true, ink::kShadow);
    qvfmt::DrawCentredText(f, 0, 0, kFirstButton.Height(), kFirstButton.Width(), kUsersCategoryCaptions[i], ink::kGold,
                           true);
    frames.push_back(std::move(f));
  }
  // Frames 10 and 11 are look 0 and then look 1, in the order the Close control's two images
  // expect.
  for (int look = 0; look < 2; ++look) {
    qvfmt::EpfFrame f = qvfmt::BlankFrame(kClose.Width(), kClose.Height());
    qvfmt::DrawCaption(f, "Close", look);
    frames.push_back(std::move(f));
  }
  // The icons: a framed square of its own colour with a dot per number.
  for (int i = 0; i < 8; ++i) {
    qvfmt::EpfFrame f = qvfmt::BlankFrame(kIconSize, kIconSize);
    qvfmt::FillBox(f, 0, 0, kIconSize, kIconSize, ink::kBlack);
    qvfmt::FillBox(f, 1, 1, kIconSize - 1, kIconSize - 1, kUsersIconColours[i]);
    // Icon i gets i + 1 dots in lines of four, and dot d is placed at offsets 3 + 2 (d / 4) and 3
    // + 2 (d % 4). Icon 7's eight dots therefore fill two lines.
    for (int d = 0; d <= i; ++d) qvfmt::PutPixel(f, 3 + 2 * (d / 4), 3 + 2 * (d % 4), ink::kBlack);
    frames.push_back(std::move(f));
  }
  return UsersBuild(frames);
}

std::vector<uint8_t> UsersListBackground() {
  constexpr int kWidth = 608, kHeight = 373;
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kWidth, kHeight);
  qvfmt::DrawBevel(f, 0, 0, kHeight, kWidth, false, ink::kShadow);
  qvfmt::DrawText(f, 22, 460, "Total", ink::kHighlight);
  qvfmt::DrawBevel(f, 18, 507, 38, 575, true, ink::kBlack);
  qvfmt::DrawBevel(f, 80, 6, 339, 602, true, ink::kBlack);
  // Five rules one pixel thick, 72 apart, at 80, 152, 224, 296 and 368, spanning 60 to 78.
  for (int c = 1; c < 6; ++c) qvfmt::FillBox(f, 60, 8 + 72 * c, 78, 9 + 72 * c, ink::kLight);
  return qvfmt::BuildEpf({f}, kWidth, kHeight);
}

// Each user is written in field order: flags, colour and icon as bytes, then the label as a Str8,
// the group as a byte, and the name as a Str8.
std::vector<uint8_t> UserCountsPacket() {
  struct SampleUser {
    uint8_t flags, colour, icon;
    const char* label;
    uint8_t group;
    const char* name;
  };
  // Names in light colours on the list's dark well; Haldor's rank gives his.
  static const SampleUser kUsers[] = {
      {0x01, 30, 0, "Lv 12 Knight", 1, "Arden"},   {0x02, 152, 1, "Lv 30 Sage", 0, "Brisk"},
      {0x03, 92, 2, "Lv 7 Archer", 1, "Corwin"},   {0x04, 119, 3, "Lv 44 Monk", 0, "Dalla"},
      {0x05, 26, 4, "Lv 19 Thief", 0, "Essa"},     {0x06, 60, 5, "Lv 2 Bard", 0, "Fenn"},
      {0x00, 26, 6, "Newcomer", 0, "Gale"},        {0x07, 31, 7, "Lv 60 Warden", 0, "1:Haldor"},
      {0x0B, 152, 9, "Lv 25 Knight", 0, "Isolde"},
  };
  PacketWriter w(0x36);
  // Two 16-bit fields lead the payload: 128, then the number of users, which is nine here.
  w.U16(128).U16(static_cast<uint32_t>(std::size(kUsers)));
  for (const SampleUser& u : kUsers) w.U8(u.flags).U8(u.colour).U8(u.icon).Str8(u.label).U8(u.group).Str8(u.name);
  return w.Bytes();
}

std::vector<uint8_t> UsersListPacket() {
  // No opcode: the bytes are written here rather than by the packet writer.
  std::vector<uint8_t> bytes;
  bytes.reserve(128);
  // A string is written as a one-byte length followed by its characters, so "Users" becomes 5 and
  // then its five letters.
  const auto text = [&bytes](const std::string& s) {
    bytes.push_back(static_cast<uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  };
  // Numbers are 16-bit and high byte first, so kListNames (9) becomes 0x00 0x09.
  const auto number = [&bytes](int n) {
    bytes.push_back(static_cast<uint8_t>(n >> 8));
    bytes.push_back(static_cast<uint8_t>(n & 0xFF));
  };
  text("Users");
  number(kListNames);
  // The group sizes 4, 3 and 2 add up to kListNames. Each group is written as its name, its count
  // and then its names.
  const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
      {"Seo", {"Arden", "Brisk", "Corwin", "Dalla"}}, {"Khan", {"Essa", "Fenn", "Gale"}}, {"Hades", {"Haldor", "Isolde"}}};
  for (const auto& [group, names] : groups) {
    text(group);
    number(static_cast<int>(names.size()));
    for (const std::string& name : names) text(name);
  }
  return bytes;
}

}  // namespace users_sample
