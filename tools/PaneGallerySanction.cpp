// The pane gallery's sanction tool (see PaneGallerySanction.h).
#include "PaneGallerySanction.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bulletin/BanList.h"
#include "bulletin/BulletinBangModerator.h"
#include "bulletin/BulletinBangNotifyDialog.h"
#include "bulletin/BulletinBangUserBatchSession.h"
#include "bulletin/StringListPane.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panes/AlertPane.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "support/FakeLink.h"
#include "support/formats/SanctionSampleData.h"

namespace gallery {
namespace {

// The server name both the ban list's file name and the installed name source are built from, so
// the tool reads back the fixture list this file writes.
constexpr const char* kGallerySanctionServer = "Gallery World";
// 2026-12-15 10:00 UTC, so the fixture's dates read the same every run.
constexpr int64_t kGallerySanctionNow = 1797328800;
// The same day as kGallerySanctionNow in the digit form Record takes; Mira's record carries it, so
// it reads as today's under the fixed wall clock.
constexpr uint32_t kGallerySanctionToday = 20261215;

// The authors of the fixture article list, newest article first: a fifth
// warning, a new author, one sanctioned today and the first again.
const char* const kGallerySanctionAuthors[] = {"Brann", "Oskar", "Mira", "Brann"};

// The moderator's spell page: the two sanction spells among others.
std::string GallerySanctionSpell(int32_t slot) {
  // Only slots 0, 2 and 5 have names; every other slot returns an empty string.
  switch (slot) {
    case 0:
      return "화염";
    case 2:
      return "게시판쓰기제재";
    case 5:
      return "구속";
    default:
      return "";
  }
}

// Writes the fixture ban list over whatever an earlier run left.
void GallerySanctionList() {
  // Two records: Brann with '5' on an earlier day and Mira with today's date. Oskar has no record,
  // so he is the new author.
  const std::string bytes =
      sanction_sample::Record("Brann", '5', 20261120) + sanction_sample::Record("Mira", '2', kGallerySanctionToday);
  // If PathForWrite gives an empty path, nothing is written.
  const std::string path = plat::PathForWrite(ban_list::SystemPath(ban_list::FileServerName(kGallerySanctionServer)));
  if (!path.empty()) plat::AtomicWriteFile(path, bytes);
}

// A function-local static, so Open, Close and the key pane all reach one moderator that lives for
// the whole run.
BulletinBangModerator& GallerySanctionTool() {
  static BulletinBangModerator tool;
  return tool;
}

// The moderator's step over the fixture, as the article list takes it.
void OpenGallerySanction() {
  // The name sources are installed before the list is written and the authors handed over. Notify
  // comes last, after every author has been added.
  ban_list::SetServerNameSource([] { return std::string(kGallerySanctionServer); });
  BulletinBangUserBatchSession::SetSpellNameSource(&GallerySanctionSpell);
  GallerySanctionList();
  BulletinBangModerator& tool = GallerySanctionTool();
  // The fixture names Brann twice, so the tool is given the same author twice.
  for (const char* author : kGallerySanctionAuthors) tool.AddUser(author);
  tool.Notify();
}

// Reverses OpenGallerySanction: the tool is closed before the sources it was given are cleared.
void CloseGallerySanction() {
  GallerySanctionTool().Close();
  BulletinBangUserBatchSession::SetSpellNameSource(nullptr);
  ban_list::SetServerNameSource(nullptr);
}

// A key-only pane. Its destructor closes the tool, which is why the caller's destroying it ends
// the tool.
class GallerySanctionKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF12 = 0x90;
  GallerySanctionKeys() : Pane(kNeverComposed, 0) {}
  ~GallerySanctionKeys() override { CloseGallerySanction(); }
  bool OnKeyEvent(Event& event) override {
    // It needs a key-down of F12 with Ctrl held. Anything else returns false, leaving the event to
    // other panes.
    if (event.kind != kKeyDown || event.keyCode != kKeyF12 || !(event.modifiers & kModCtrl)) return false;
    OpenGallerySanction();
    return true;
  }
};

// Each pass moves the fake clock 10 before one dispatcher run, so n = 2 advances it by 20.
void GallerySanctionPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

// Depth-first in child order, returning the first match; the parent itself is never tested.
template <class T>
T* GallerySanctionChild(Pane* parent) {
  for (Pane* p : Screen::GetInstance()->ChildPanes(parent)) {
    if (auto* t = dynamic_cast<T*>(p)) return t;
    if (T* below = GallerySanctionChild<T>(p)) return below;
  }
  return nullptr;
}

}  // namespace

// Attached as a 1×1 pane under the root and registered for input; ownership passes to the caller.
Pane* CreateSanctionKeys(Pane* root) {
  auto* keys = new GallerySanctionKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunSanction(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  FakeLink link;  // keeps the casts instead of sending them
  // The previous link is put back on both return paths, so the socket never keeps a pointer to the
  // local FakeLink.
  Socket* before = Socket::GetLink();
  Socket::SetLink(&link);
  // A fixed wall clock makes the fixture's dates reproducible; both exits switch back to the host
  // clock.
  plat::HeadlessSetWallClock(kGallerySanctionNow, 0);
  std::string summary = "sanction:";
  OpenGallerySanction();
  // The confirmation is looked for under the root. Without it, everything set up above is undone
  // and the run ends early.
  auto* dialog = GallerySanctionChild<BulletinBangNotifyDialog>(root);
  if (!dialog) {
    CloseGallerySanction();
    Socket::SetLink(before);
    plat::HeadlessUseHostWallClock();
    return summary + " no confirmation";
  }
  char count[48];
  // For example, " 4 lines" when the dialog's list holds four items.
  std::snprintf(count, sizeof count, " %d lines", static_cast<int>(dialog->List()->GetItemCount()));
  summary += count;
  // An alert pane under the root is taken to mean the spells could not be found.
  if (GallerySanctionChild<AlertPane>(root)) summary += ", spells missing";
  GallerySanctionPasses(dispatcher, 2);
  if (shot) root->SaveScreenshot();
  // OK is pressed through the control event. The four passes after it let the jobs run and send
  // their packets.
  dialog->OnControlEvent(BulletinBangNotifyDialog::kOk, 7);
  GallerySanctionPasses(dispatcher, 4);
  summary += "; casts";
  for (const auto& packet : link.sent) {
    // Packets shorter than two bytes, or whose first byte is not 0x0F, are skipped. Byte 1 is
    // printed as the slot and the rest as text, so {0x0F, 2, 'a', 'b'} gives [slot 2 "ab"].
    if (packet.size() < 2 || packet[0] != 0x0F) continue;
    summary += " [slot ";
    summary += std::to_string(static_cast<int>(packet[1]));
    summary += " \"";
    summary.append(packet.begin() + 2, packet.end());
    summary += "\"]";
  }
  // The tool is closed and given one pass while the fake link is still installed; only then is the
  // old link restored.
  CloseGallerySanction();
  GallerySanctionPasses(dispatcher, 1);
  Socket::SetLink(before);
  plat::HeadlessUseHostWallClock();
  return summary;
}

}  // namespace gallery
