// The pane gallery's web board dialog (see PaneGalleryBoard.h).
#include "PaneGalleryBoard.h"

#include <cstdio>
#include <cstring>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "packet/SWebBoard.h"
#include "panels/BrowserControlPane.h"
#include "panels/BrowserDialogPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/Headless.h"

namespace gallery {
namespace {

// Copies text into a 256-byte packet field, at most 255 bytes, so this call never writes the last
// byte; longer text is cut at 255 bytes without error.
void GalleryBoardText(uint8_t (&field)[256], const char* text) {
  std::strncpy(reinterpret_cast<char*>(field), text, sizeof field - 1);
}

// The dialog's place, read from the sample "lback.txt" when the gallery has
// not loaded the main layout.
void GalleryBoardPlace() {
  // A reference, so the rect read below goes straight into the main layout and later reads see it.
  // A width above zero means the rect is already set; with no GUI instance it is also left alone.
  Rect& place = MainLayout().boardDialogRect;
  GUI* gui = GUI::GetInstance();
  if (place.Width() > 0 || !gui) return;
  // The sample layout replaces the current one only long enough to read the "BulletinRect"
  // control's rect. The previous layout is then restored so the gallery's own screen keeps its
  // controls.
  const LayoutData* previous = gui->CurrentLayout();
  gui->LoadLayout("lback.txt");
  gui->GetControlRect(&place, "BulletinRect");
  gui->RestoreLayout(previous);
}

void OpenGalleryBoard() {
  // Runs first so the main layout's board rect is filled before the dialog is opened from the
  // packet.
  GalleryBoardPlace();
  SWebBoard board;
  board.boardKind = 1;
  GalleryBoardText(board.address, "http://board.harrowen.example/bbs");
  GalleryBoardText(board.secondText, "http://board.harrowen.example/bbs/list");
  GalleryBoardText(board.queryText, "domain=harrowen.example&user=Brann&level=1");
  // The dialog is not returned; callers find it through BrowserDialogPane::GetInstance.
  BrowserDialogPane::OpenFromPacket(board);
}

class GalleryBoardKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF8 = 0x8C;
  GalleryBoardKeys() : Pane(kNeverComposed, 0) {}
  // Closes any open board dialog, so destroying the key pane does not leave the dialog standing.
  ~GalleryBoardKeys() override {
    if (BrowserDialogPane* open = BrowserDialogPane::GetInstance()) open->Close();
  }
  bool OnKeyEvent(Event& event) override {
    // Only a key-down of F8 with Shift held is taken. Anything else returns false, so the event
    // stays free for other panes.
    if (event.kind != kKeyDown || event.keyCode != kKeyF8 || !(event.modifiers & kModShift)) return false;
    OpenGalleryBoard();
    return true;
  }
};

// Each pass moves the fake clock 50 ms and then runs the dispatcher once, so timers due in that
// step can fire; n = 2 covers 100 ms.
void GalleryBoardPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(50);
    dispatcher->RunOnce();
  }
}

}  // namespace

// The pane is attached as 1x1 at the root's corner and registered for input under the root, so key
// events reach OnKeyEvent. The caller owns it.
Pane* CreateBoardKeys(Pane* root) {
  auto* keys = new GalleryBoardKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunWebBoard(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  std::string summary = "web board:";
  // Clears the recorded addresses, so the summary lists only those opened during this run.
  plat::ClearHeadlessOpenedUrls();
  OpenGalleryBoard();
  BrowserDialogPane* dialog = BrowserDialogPane::GetInstance();
  if (!dialog || !dialog->Browser()) return summary + " not opened";
  // Later checks go through live.Get() rather than dialog, because the Escape below may destroy
  // the dialog.
  LiveRef<Pane> live(dialog);
  GalleryBoardPasses(dispatcher, 2);
  Rect frame;
  dialog->GetFrame(&frame);
  const Point pen = dialog->Browser()->TextPen();
  char line[200];
  std::snprintf(line, sizeof line, " %dx%d, %s, text at %d,%d, close button %s;", static_cast<int>(frame.Width()),
                static_cast<int>(frame.Height()), dialog->Browser()->HasBrowser() ? "a browser" : "no browser",
                static_cast<int>(pen.h), static_cast<int>(pen.v),
                dialog->GetControl(BrowserDialogPane::kCloseControl)->IsShown() ? "shown" : "hidden");
  summary += line;
  if (shot) root->SaveScreenshot();
  // When an offer alert exists, hitting its control 0 takes the offer. The next pass lets it act,
  // so the headless opener can record the address that the loop below reads.
  if (BoardBrowserOfferAlert* offer = dialog->Offer()) offer->OnControlEvent(0, ControlPane::kHitButton);
  GalleryBoardPasses(dispatcher, 1);
  for (const std::string& url : plat::HeadlessOpenedUrls()) summary += " opened " + url + ";";
  Event escape;
  escape.kind = kKeyDown;
  escape.keyCode = DialogPane::kKeyEscape;
  // Escape is handed straight to the dialog, not dispatched; one more pass lets the close complete
  // before live is checked.
  dialog->OnKeyEvent(escape);
  GalleryBoardPasses(dispatcher, 1);
  summary += live.Get() ? " still open" : " closed by Escape";
  return summary;
}

}  // namespace gallery
