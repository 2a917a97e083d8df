// The pane gallery's user count window and online users list (see
// PaneGalleryUsers.h).
#include "PaneGalleryUsers.h"

#include <cstdio>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/GameScreenPanes.h"
#include "panels/ShowUsersPane.h"
#include "panels/UsersList.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/formats/UsersSampleData.h"

namespace gallery {
namespace {

// The window's place on the game screen, from the sample "lback.txt".
Rect GalleryUsersPlace() {
  // Without a GUI instance the place stays a default Rect, and the window is made there.
  Rect place;
  GUI* gui = GUI::GetInstance();
  if (!gui) return place;
  // The current layout is kept and restored after the lookup, so reading "ShowUserRect" from the
  // sample layout does not leave the GUI on that layout.
  const LayoutData* previous = gui->CurrentLayout();
  gui->LoadLayout("lback.txt");
  gui->GetControlRect(&place, "ShowUserRect");
  gui->RestoreLayout(previous);
  return place;
}

// The window, made hidden as the window row makes it, filled from the
// recorded packet and sliding in.
ShowUsersPane* OpenGalleryUserCounts(Pane* root) {
  // A count window that is already live is reused and refilled rather than a second one made; only
  // a newly made window is hidden first.
  ShowUsersPane* window = ShowUsersPane::Live();
  if (!window) {
    window = new ShowUsersPane(root, GalleryUsersPlace());
    window->Hide();
  }
  const std::vector<uint8_t> packet = users_sample::UserCountsPacket();
  // Open runs only when the packet reads; otherwise the window comes back unopened.
  if (window->ReadUserCounts(packet.data(), static_cast<uint32_t>(packet.size()))) window->Open();
  return window;
}

UsersListDialogPane* OpenGalleryUsersList() {
  const std::vector<uint8_t> packet = users_sample::UsersListPacket();
  return new UsersListDialogPane(packet.data(), static_cast<uint32_t>(packet.size()));
}

class GalleryUsersKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF11 = 0x8F;
  explicit GalleryUsersKeys(Pane* root) : Pane(kNeverComposed, 0), root_(root) {}
  // Destroying the keys pane also destroys any live count window, then calls game_screen::Forget.
  ~GalleryUsersKeys() override {
    BlackHole::DestroyPaneNow(ShowUsersPane::Live());
    game_screen::Forget();
  }
  bool OnKeyEvent(Event& event) override {
    // Only a key-down of F11 is taken; other events return false and go on to other panes.
    if (event.kind != kKeyDown || event.keyCode != kKeyF11) return false;
    if (event.modifiers & kModShift)
      OpenGalleryUsersList();
    else
      OpenGalleryUserCounts(root_);
    return true;
  }

 private:
  Pane* root_;
};

void GalleryUsersPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    // Each pass moves the fake clock on by 50 before one dispatcher pass, so six passes move it
    // 300.
    plat::AdvanceFakeClock(50);
    dispatcher->RunOnce();
  }
}

}  // namespace

Pane* CreateUsersKeys(Pane* root) {
  auto* keys = new GalleryUsersKeys(root);
  // A 1 by 1 pane under the root; RegisterInput lets it receive the key events.
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunUsers(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  std::string summary = "users:";
  ShowUsersPane* window = OpenGalleryUserCounts(root);
  // The second category: the users in groups.
  window->OnControlEvent(2, 7);
  // The passes let the window slide in before its frame width and shown rows are read.
  GalleryUsersPasses(dispatcher, 6);
  Rect frame;
  window->GetFrame(&frame);
  char counts[160];
  // The counts are the records read against the packet's total, then the rows the list shows for
  // the chosen category.
  std::snprintf(counts, sizeof counts, " %d of %d listed, %d in groups shown, %d wide;",
                static_cast<int>(window->AllRecords().size()), static_cast<int>(window->Total()),
                static_cast<int>(window->List()->GetItemCount()), static_cast<int>(frame.Width()));
  summary += counts;
  if (shot) root->SaveScreenshot();
  UsersListDialogPane* list = OpenGalleryUsersList();
  std::snprintf(counts, sizeof counts, " list of %d columns, %d rows;", static_cast<int>(list->Columns().columns.size()),
                static_cast<int>(list->List()->GetItemCount()));
  summary += counts;
  GalleryUsersPasses(dispatcher, 2);
  if (shot) root->SaveScreenshot();
  list->Close();
  // The window is closed through its close control, and the passes after it decide whether it
  // reports shown or hidden.
  window->OnControlEvent(ShowUsersPane::kCloseControl, 7);
  GalleryUsersPasses(dispatcher, 6);
  summary += window->IsShown() ? " window still shown" : " window hidden";
  return summary;
}

}  // namespace gallery
