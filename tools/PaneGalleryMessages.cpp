// The pane gallery's server dialogs (see PaneGalleryMessages.h).
#include "PaneGalleryMessages.h"

#include <cstdio>
#include <vector>

#include "PaneGalleryTextFit.h"
#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "panes/MessageDialogBase.h"
#include "panes/MessageDialogFactory.h"
#include "panes/PopupMenuPane.h"
#include "support/FakeLink.h"

namespace gallery {
namespace {

class GalleryPopupCharacter : public PopupCharacter {
 public:
  explicit GalleryPopupCharacter(Pane* pane) : pane_(pane) {}
  Pane* CharacterPane() override { return pane_; }
  uint32_t ObjectId() const override { return 0x0A0B0C0D; }
  std::string Name() const override { return "Bora"; }

 private:
  Pane* pane_;
};

class GalleryPopupWorld : public PopupMenuWorld {
 public:
  bool HasPlayer() const override { return true; }
  std::string PlayerName() const override { return "Ayla"; }
  std::vector<Member> GroupMembers() const override { return {}; }
  void OpenWhisperInput(const std::string&) override {}
  void AddRecentWhisperName(const std::string&) override {}
  void RequestSelfLook() override {}
};

// The header every kind shares: type, an object 0x01020304, dialog 0x1234,
// page 0x0056, a previous button and no portrait.
void GalleryDialogHeader(std::vector<uint8_t>& b, uint8_t type) {
  const uint8_t header[] = {0x30, type, 0xFE, 1, 2, 3, 4, 0, 0x40, 0x07, 0, 0, 0, 0, 0, 0x12, 0x34, 0x00, 0x56, 1, 0};
  b.assign(header, header + sizeof header);
}

void GalleryStr(std::vector<uint8_t>& b, const char* s, bool wide) {
  size_t n = 0;
  while (s[n]) ++n;
  if (wide) b.push_back(static_cast<uint8_t>(n >> 8));
  b.push_back(static_cast<uint8_t>(n));
  b.insert(b.end(), s, s + n);
}

std::vector<uint8_t> GalleryDialogPacket(uint8_t type) {
  std::vector<uint8_t> b;
  GalleryDialogHeader(b, type);
  switch (type) {
    case 2:
    case 6:
      GalleryStr(b, "Which way?", true);
      b.push_back(2);
      GalleryStr(b, "North", false);
      GalleryStr(b, "South", false);
      break;
    case 3:
      b.push_back(2);
      GalleryStr(b, "North", false);
      GalleryStr(b, "South", false);
      break;
    case 4:
      GalleryStr(b, "Your name?", true);
      GalleryStr(b, "I am", false);
      b.push_back(6);
      GalleryStr(b, "!", false);
      break;
    case 5:
      GalleryStr(b, "I am", false);
      b.push_back(6);
      GalleryStr(b, "!", false);
      break;
    case 1:
      break;
    default:
      GalleryStr(b, "A page of text.", true);
      break;
  }
  return b;
}

// The control each kind is answered with: next for the pages, close for
// the questions with a text, the first answer, send for the text kinds.
constexpr int32_t kGalleryAnswer[7] = {1, 1, 1, 2, 1, 1, 1};

void GalleryPrintSent(const char* what, const std::vector<std::vector<uint8_t>>& sent, size_t from) {
  std::string line;
  for (size_t i = from; i < sent.size(); ++i) {
    if (!line.empty()) line += " |";
    for (uint8_t byte : sent[i]) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", byte);
      line += hex;
    }
  }
  std::printf("pane-gallery: %s sent%s\n", what, line.empty() ? " nothing" : line.c_str());
}

}  // namespace

std::string RunMessageDialogs(Pane* root) {
  FakeLink link;  // keeps what the dialogs send instead of sending it
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  int opened = 0, answered = 0;
  for (uint8_t type = 0; type <= 6; ++type) {
    const std::vector<uint8_t> packet = GalleryDialogPacket(type);
    const size_t from = link.sent.size();
    MessageDialogBase* d = OpenMessageDialog(packet.data(), packet.size());
    if (!d) {
      std::printf("pane-gallery: dialog type %d did not open\n", type);
      continue;
    }
    ++opened;
    // Answered at once, the dialog never sees a pass: its texts are
    // measured here.
    SweepStaticTexts();
    d->OnControlEvent(kGalleryAnswer[type], 0);
    if (link.sent.size() > from) ++answered;
    char what[24];
    std::snprintf(what, sizeof what, "dialog type %d", type);
    GalleryPrintSent(what, link.sent, from);
    // An answered dialog is already on its way out through the bin.
    if (LObject::IsAlive(d) && !d->IsClosed()) BlackHole::DestroyPaneNow(d);
  }

  // The menu over a stand-in character: its click item.
  GalleryPopupWorld world;
  auto* figure = new Pane(1, 0);
  figure->Attach(Rect{100, 100, 140, 130}, nullptr, root);
  GalleryPopupCharacter character(figure);
  PopupMenuPane::SetWorld(&world);
  PopupMenuPane::Open(&character, root, Point{100, 130}, nullptr);
  PopupMenuPane* menu = PopupMenuPane::GetInstance();
  const bool menuOpen = menu && menu->IsOpen();
  const size_t from = link.sent.size();
  if (menu) menu->DoItem(0);
  GalleryPrintSent(menuOpen ? "popup menu click" : "popup menu (closed)", link.sent, from);
  const bool clicked = link.sent.size() > from;
  delete PopupMenuPane::GetInstance();
  PopupMenuPane::SetWorld(nullptr);
  BlackHole::DestroyPaneNow(figure);
  Socket::SetLink(before);

  char summary[96];
  std::snprintf(summary, sizeof summary, "message dialogs opened %d, answered %d; popup menu %s, click %s", opened,
                answered, menuOpen ? "open" : "closed", clicked ? "sent" : "not sent");
  return summary;
}

}  // namespace gallery
