// A developer's view of the pane toolkit on the sample data set (not part
// of the product): captioned buttons and frame pieces in image panes, a
// playing animation, a screen dimmer that comes and goes behind a "dialog"
// every two seconds, a 200-row list that scrolls with its bar, the arrow
// keys and the wheel, a square to drag onto two targets, a tooltip, and the
// text fields: a text box, a multi-line editor with a scroll bar, a password
// field, a number line and an argument line, focused by a click. Korean is
// composed in place through the host's input method; Ctrl+X, Ctrl+C and
// Ctrl+V go through the system clipboard (styled between the gallery's
// editors, plain text with other programs); F2 shows or hides a sample
// candidate list at the focused editor's caret (under SDL2 the host input
// method shows its own). Once the script has dragged, alerts with one and
// two buttons come and go, then a dialog with one control of each kind and
// a two-tab dialog stay, and the quantity dialog asks for a number that a
// label shows. Headless, a short script turns the wheel, presses keys,
// drags, types, composes a syllable, copies, pastes, opens the candidate
// list, answers the alerts, switches the tab and enters a quantity; at the
// end it opens and answers each kind of server message dialog and the
// character menu, printing the bytes they send, then the territory map from
// a recorded packet in travel mode, answered by a click, and in view mode,
// closed by "t", the story screens: the story dialog, the background story
// and the staff credits, and last the container window filled from
// recorded packets beside the blinking parcel and mail notice, and the
// user count window and online users list from recorded packets, and the
// papers: a writable letter that answers, a centred read-only sign and the
// paper map. F3 and F4 open the territory map in travel and view mode; F5,
// F6 and F7 the story dialog, the background story and the credits; F8 the
// container window and F9 the parcel and mail notice; F11 the user count
// window and Shift+F11 the online users list; F12 both papers with the
// paper map over them; Shift+F12 a trade window (the headless run plays a
// whole trade from recorded packets and prints what it sent); F1 the key
// help and Shift+F1 the other player's look window from a recorded packet.
// Ctrl+F5 the hired-merchant shop and Ctrl+F6 the manufacture window from
// recorded packets (the headless run plays both and prints what they sent).
// Shift+F8 the web board dialog from a recorded board packet (no browser
// can be embedded: its connecting text and the offer of the user's own
// browser).
// Alt+F5 the face menu and Alt+F6 to Alt+F9 the spell and skill menus
// from their golden packets (the headless run answers each).
// The information window's pages from test tables: Ctrl+F7 the spell and
// skill pages; Ctrl+F8 the event page, again the monster book; Ctrl+F9 steps
// through the record-of-deeds, help, keyboard and interface-guide pages and
// the stand-alone deeds window;
// Ctrl+F10 through the world halves, field maps, album with drag and drop
// and the town picture (the headless run works each).
// Ctrl+F12 the board-abuse sanction tool over a fixture article list (the
// headless run answers OK and prints the casts).
//
//   pane-gallery <data folder> [--headless] [--passes N] [--shot]
//
// --shot saves the last frame as a screenshot in the data folder. Headless,
// every pass is 10 ms of the program's clock, and without --passes the run
// ends after 300 passes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FontConverter.h"
#include "PaneGalleryBoard.h"
#include "PaneGalleryClock.h"
#include "PaneGalleryContainer.h"
#include "PaneGalleryDialogs.h"
#include "PaneGalleryInfoDeeds.h"
#include "PaneGalleryInfoEvents.h"
#include "PaneGalleryInfoMaps.h"
#include "PaneGalleryInfoSpells.h"
#include "PaneGalleryLook.h"
#include "PaneGalleryMessages.h"
#include "PaneGalleryNpcMenus.h"
#include "PaneGalleryPapers.h"
#include "PaneGallerySanction.h"
#include "PaneGalleryShop.h"
#include "PaneGalleryStory.h"
#include "PaneGalleryTextFit.h"
#include "PaneGalleryTrade.h"
#include "PaneGalleryUsers.h"
#include "PaneGalleryWorldMap.h"
#include "core/Error.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "core/InputMan.h"
#include "core/Language.h"
#include "core/memoryman.h"
#include "display/FontImageLib.h"
#include "display/ImageLib.h"
#include "display/ImageServicesBinding.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "panels/ContainerPane.h"
#include "panels/UserLookPane.h"
#include "panes/AnimationPane.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/IMECandidatePane.h"
#include "panes/ImagePane.h"
#include "panes/LineInputPane.h"
#include "panes/ListPane.h"
#include "panes/Pane.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"
#include "panes/TextBoxPane.h"
#include "panes/TextEditPane.h"
#include "panes/ToolTipPane.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "support/formats/CaptionWriter.h"

namespace {

constexpr uint32_t kHeadlessPassMs = 10;
// Headless, without --passes, the run ends here: the script and what it
// opens are done well before.
constexpr long kHeadlessPasses = 300;

struct Options {
  std::string folder;
  bool headless = false;
  long passes = 0;  // 0: until the window closes (headless: kHeadlessPasses)
  bool shot = false;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      o->headless = true;
    } else if (a == "--shot") {
      o->shot = true;
    } else if (a == "--passes" && i + 1 < argc) {
      o->passes = std::strtol(argv[++i], nullptr, 10);
      if (o->passes <= 0) return false;
    } else if (o->folder.empty() && a[0] != '-') {
      o->folder = a;
    } else {
      return false;
    }
  }
  return !o->folder.empty();
}

// A picture of a GUI image in a pane of its own; false when it is missing.
bool AddPicture(std::vector<ImagePane*>& panes, const char* name, int32_t frame, int32_t v, int32_t h, Pane* parent) {
  PixMap map;
  ImageLib::GetGuiImage(name, frame, &map);
  if (!map.pBaseAddr) return false;
  auto* pane = new ImagePane(static_cast<uint8_t>(panes.size() + 1), 1);
  pane->SetPixMap(map, 0);
  pane->Attach(Rect{v, h, v + map.bounds.bottom, h + map.bounds.right}, nullptr, parent);
  pane->RegisterInput(nullptr, parent);
  panes.push_back(pane);
  return true;
}

// The dimmer toggles on a timer of its own, so the gallery runs on the
// dispatcher like the program does.
class DimmerSwitch : public Pane {
 public:
  static constexpr uint32_t kToggle = 1;
  static constexpr uint32_t kInterval = 2000;
  explicit DimmerSwitch(Pane* dialog) : Pane(kNeverComposed, 0), dialog_(dialog) {}
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t) override {
    if (id != kToggle) return false;
    if (dimmer_) {
      BlackHole::GetInstance()->ThrowPane(dimmer_);
      dimmer_ = nullptr;
    } else {
      dimmer_ = new ScreenDimmer(5);
      // The dialog goes in front of the dimmer it opened.
      dialog_->Detach();
      Rect frame;
      dialog_->GetFrame(&frame);
      dialog_->Attach(frame, dimmer_, nullptr);
    }
    SetTimer(kToggle, kInterval);
    return true;
  }
  void Stop() {
    KillAllTimers();
    if (dimmer_) BlackHole::DestroyPaneNow(dimmer_);
    dimmer_ = nullptr;
  }

 private:
  Pane* dialog_;
  ScreenDimmer* dimmer_ = nullptr;
};

// 200 rows, each its number in a cell; the selected one inverted.
class NumberList : public ListPane {
 public:
  NumberList() : ListPane(4, 8, 160, 14, 0, 1, 1) {
    for (int32_t i = 0; i < 200; ++i) AppendItem(&i);
  }
  void DrawItem(int32_t index, void* item, const Rect& cell) override {
    int32_t n = 0;
    std::memcpy(&n, item, sizeof n);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "row %d", static_cast<int>(n));
    SetForeColorRGB(230, 230, 230);
    MovePenTo(cell.left + 4, cell.top + 12);
    DrawText(text, length, 0, 0);
    if (index == Selection()) InvertRect(&cell);
  }
};

// A target that lights up while the square hovers over it and counts drops.
class DropTarget : public Pane {
 public:
  explicit DropTarget(uint16_t colour) : Pane(1, 1), colour_(colour) {}
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override {
    const Rect* b = BoundsRect();
    const bool over = drop->v >= b->top && drop->v < b->bottom && drop->h >= b->left && drop->h < b->right;
    if (over && !hovering) ++drops;
    if (lit_ != (over && hovering)) {
      lit_ = over && hovering;
      Invalidate(nullptr);
    }
    return over;
  }
  void Draw() override {
    SetForeColor(lit_ ? 0xFFFF : colour_);
    FillRect(BoundsRect());
  }
  int32_t drops = 0;

 private:
  uint16_t colour_;
  uint8_t lit_ = 0;
};

// The square itself stays; a press on it starts a DraggedPane whose picture
// is a copy of it.
class Square : public Pane {
 public:
  Square() : Pane(1, 0) {}
  void Draw() override {
    SetForeColor(0xF800);
    FillRect(BoundsRect());
  }
  bool OnMouseEvent(Event& event) override;
  // The press hands the mouse to the dragged pane: the square takes none.
  void TrackMouseCapture(const Event&) override {}
};

class SquareDrag : public DraggedPane {
 public:
  explicit SquareDrag(Square* source) : DraggedPane(source, kPressDragRelease), square_(source) {
    auto* picture = new Square;
    picture->SetCopyMode(3);
    SetPicture(picture);
  }
  void BeginDrag(int32_t v, int32_t h) override {
    Rect frame;
    square_->GetFrame(&frame);
    Attach(frame, nullptr, ScreenPane::GetInstance());
    RegisterInput(nullptr, ScreenPane::GetInstance());
    SetGrabOffset(v, h);
  }
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) override {
    DropRecord record{1, Source(), v, h};
    return target->AcceptDrop(&record, hovering);
  }

 private:
  Square* square_;
};

bool Square::OnMouseEvent(Event& event) {
  const Rect* b = BoundsRect();
  if (event.kind != kLeftDown || event.v < b->top || event.v >= b->bottom || event.h < b->left || event.h >= b->right)
    return false;
  (new SquareDrag(this))->BeginDrag(event.v, event.h);
  return true;
}

// The text fields take the keys only while one of them has the focus, which
// a click on it gives (the list keeps its arrow keys otherwise). Input lines
// close on Enter; the router forgets them then.
class FieldRouter : public Pane {
 public:
  FieldRouter() : Pane(kNeverComposed, 0) {}
  struct Field {
    LiveRef<Pane> pane;        // what gets the events: the editor or the line
    LiveRef<Pane> editor;      // what takes the focus
    TextEditPane* editorPtr = nullptr;
  };
  void AddField(Pane* pane, TextEditPane* editor) { fields_.push_back(Field{pane, editor, editor}); }

  bool OnMouseEvent(Event& event) override {
    Field* f = FieldAt(event.v, event.h);
    if (event.kind == kLeftDown) {
      InputMan* input = InputMan::GetInstance();
      if (input) input->SetTextEditPane(f ? f->editorPtr : nullptr);
    }
    if (!f) return false;
    Pane* pane = f->pane.Get();
    Rect frame;
    pane->GetFrame(&frame);
    Rect mine;
    GetFrame(&mine);
    const int32_t dv = frame.top - mine.top, dh = frame.left - mine.left;
    event.v -= dv;
    event.h -= dh;
    const bool handled = pane->OnMouseEvent(event);
    event.v += dv;
    event.h += dh;
    return handled;
  }
  bool OnKeyEvent(Event& event) override {
    if (event.kind == kKeyDown && event.keyCode == kKeyF2) {
      ToggleCandidates();
      return true;
    }
    Field* f = Focused();
    if (!f) return false;
    if (event.kind == kKeyDown && event.keyCode == 27 && f->pane.Get() == f->editor.Get()) {
      InputMan::GetInstance()->SetTextEditPane(nullptr);  // Escape leaves a plain editor
      return true;
    }
    return f->pane.Get()->OnKeyEvent(event);
  }
  // Composition start and end belong to the focused editor.
  bool OnImeEvent(Event& event) override {
    Field* f = Focused();
    return f ? f->editorPtr->OnImeEvent(event) : false;
  }
  int32_t candidateShows = 0;
  static constexpr uint8_t kKeyF2 = 0x86;

  // A sample candidate list, as the input method would hand it over, at the
  // focused editor's caret (or under the fields when none has the focus).
  void ToggleCandidates() {
    IMECandidatePane* list = IMECandidatePane::GetInstance();
    EventMan* events = EventMan::GetInstance();
    if (!list || !events) return;
    if (list->IsListShown()) {
      events->PostCloseCandidates(plat::TickCount());
      list->SetCaretPos(-1, -1);
      return;
    }
    int32_t h = 200, v = 300;
    if (Field* f = Focused()) {
      int16_t a = 0, b = 0;
      f->editorPtr->GetSelection(&a, &b);
      const Point p = f->editorPtr->OffsetToPoint(b);
      Point origin;
      Screen::GetInstance()->GetPaneOrigin(origin, f->editorPtr);
      h = origin.h + p.h;
      v = origin.v + p.v;
    }
    list->SetCaretPos(h, v);
    static const char* const kWords[] = {"한", "함", "합", "항", "해"};
    std::vector<uint8_t> block(24 + 4 * 5);
    auto put = [&](size_t at, uint32_t value) {
      for (int i = 0; i < 4; ++i) block[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(8, 5);   // count
    put(12, 1);  // selection
    put(20, 9);  // page size
    for (size_t i = 0; i < 5; ++i) {
      put(24 + 4 * i, static_cast<uint32_t>(block.size()));
      block.insert(block.end(), kWords[i], kWords[i] + std::strlen(kWords[i]) + 1);
    }
    put(0, static_cast<uint32_t>(block.size()));
    void* copy = MemoryMan::Alloc(block.size());
    std::memcpy(copy, block.data(), block.size());
    events->PostCandidateList(copy, static_cast<uint32_t>(block.size()), plat::TickCount());
    ++candidateShows;
  }

 private:
  Field* Focused() {
    InputMan* input = InputMan::GetInstance();
    if (!input) return nullptr;
    for (Field& f : fields_)
      if (f.pane.Get() && f.editor.Get() && input->GetTextEditPane() == f.editorPtr) return &f;
    return nullptr;
  }
  Field* FieldAt(int32_t v, int32_t h) {
    Rect mine;
    GetFrame(&mine);
    for (Field& f : fields_) {
      Pane* pane = f.pane.Get();
      if (!pane || !f.editor.Get()) continue;
      Rect frame;
      pane->GetFrame(&frame);
      const int32_t sv = v + mine.top, sh = h + mine.left;
      if (sv >= frame.top && sv < frame.bottom && sh >= frame.left && sh < frame.right) return &f;
    }
    return nullptr;
  }
  std::vector<Field> fields_;
};

// Palette indices of the fields' text and background: near black on light
// grey (index 0 is the transparent pixel of the composition).
constexpr uint32_t kFieldText = 1, kFieldBack = 29;

// The number line of the gallery remembers what it submitted.
int32_t g_submittedNumber = -1;

// The headless script: window events at given passes, done before the
// dimmer first comes up (pass 200) and swallows the input.
struct Scripted {
  long pass;
  plat::WindowEventKind kind;
  int32_t v, h;
  int32_t wheel;
  uint16_t scan;
  const char* text = nullptr;
};
constexpr uint16_t kScanDown = 0x50 + 0x80;
constexpr uint16_t kScanEnter = 0x1C, kScanBackspace = 0x0E, kScanS = 0x1F, kScanE = 0x12, kScanC = 0x2E;
constexpr uint16_t kScanEscape = 0x01;
constexpr uint16_t kScanTwo = 0x03;
// Passes at which the dialogs open.
constexpr long kFirstAlertPass = 182;
constexpr long kSecondAlertPass = 186;
constexpr long kControlsPass = 192;
constexpr long kQuantityPass = 200;
constexpr uint16_t kScanShift = 0x2A, kScanCtrl = 0x1D, kScanLeft = 0x4B + 0x80, kScanRight = 0x4D + 0x80,
                   kScanV = 0x2F, kScanF2 = 0x3C;
const Scripted kScript[] = {
    // The text fields: the editor takes two sentences, a line break and a
    // Backspace; the password field three keys and a paste; the number
    // line "12a3" and Enter; the argument line "1, 2"; a click on the label
    // ends the focus, so the list has its keys again.
    {5, plat::WindowEventKind::MouseDown, 220, 250, 0, 0},
    {6, plat::WindowEventKind::MouseUp, 220, 250, 0, 0},
    {7, plat::WindowEventKind::TextInput, 220, 250, 0, 0, "Hello, 가나다 world. "},
    {8, plat::WindowEventKind::TextInput, 220, 250, 0, 0, "A longer sentence that wraps in the editor."},
    {9, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanEnter},
    {9, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanEnter},
    // A syllable composed in place, then committed.
    {10, plat::WindowEventKind::TextEditing, 220, 250, 0, 0, "ㅎ"},
    {10, plat::WindowEventKind::TextEditing, 220, 250, 0, 0, "하"},
    {10, plat::WindowEventKind::TextEditing, 220, 250, 0, 0, "한"},
    {10, plat::WindowEventKind::TextInput, 220, 250, 0, 0, "한"},
    {10, plat::WindowEventKind::TextInput, 220, 250, 0, 0, "Next line!"},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanBackspace},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanBackspace},
    // "line" selected with Shift+Left and copied; the candidate list opens
    // at the caret (the focus moving on hides it).
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanShift},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanLeft},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanLeft},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanLeft},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanLeft},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanLeft},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanShift},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanCtrl},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanC},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanC},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanCtrl},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanRight},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanRight},
    {11, plat::WindowEventKind::KeyDown, 220, 250, 0, kScanF2},
    {11, plat::WindowEventKind::KeyUp, 220, 250, 0, kScanF2},
    {12, plat::WindowEventKind::MouseDown, 262, 220, 0, 0},
    {12, plat::WindowEventKind::MouseUp, 262, 220, 0, 0},
    {13, plat::WindowEventKind::KeyDown, 262, 220, 0, kScanS},
    {13, plat::WindowEventKind::KeyUp, 262, 220, 0, kScanS},
    {14, plat::WindowEventKind::KeyDown, 262, 220, 0, kScanE},
    {14, plat::WindowEventKind::KeyUp, 262, 220, 0, kScanE},
    {15, plat::WindowEventKind::KeyDown, 262, 220, 0, kScanC},
    {15, plat::WindowEventKind::KeyUp, 262, 220, 0, kScanC},
    // The copied word pasted into the password field.
    {15, plat::WindowEventKind::KeyDown, 262, 220, 0, kScanCtrl},
    {15, plat::WindowEventKind::KeyDown, 262, 220, 0, kScanV},
    {15, plat::WindowEventKind::KeyUp, 262, 220, 0, kScanV},
    {15, plat::WindowEventKind::KeyUp, 262, 220, 0, kScanCtrl},
    {16, plat::WindowEventKind::MouseDown, 262, 380, 0, 0},
    {16, plat::WindowEventKind::MouseUp, 262, 380, 0, 0},
    {17, plat::WindowEventKind::TextInput, 262, 380, 0, 0, "12a3"},
    {18, plat::WindowEventKind::KeyDown, 262, 380, 0, kScanEnter},
    {18, plat::WindowEventKind::KeyUp, 262, 380, 0, kScanEnter},
    {19, plat::WindowEventKind::MouseDown, 280, 300, 0, 0},
    {19, plat::WindowEventKind::MouseUp, 280, 300, 0, 0},
    {20, plat::WindowEventKind::TextInput, 280, 300, 0, 0, "1, 2"},
    {21, plat::WindowEventKind::MouseDown, 195, 300, 0, 0},
    {21, plat::WindowEventKind::MouseUp, 195, 300, 0, 0},
    {40, plat::WindowEventKind::MouseMove, 250, 80, 0, 0},
    {41, plat::WindowEventKind::Wheel, 250, 80, -3 * 120, 0},
    {60, plat::WindowEventKind::MouseDown, 250, 80, 0, 0},
    {61, plat::WindowEventKind::MouseUp, 250, 80, 0, 0},
    {62, plat::WindowEventKind::KeyDown, 250, 80, 0, kScanDown},
    {63, plat::WindowEventKind::KeyUp, 250, 80, 0, kScanDown},
    {80, plat::WindowEventKind::MouseDown, 350, 173, 0, 0},  // the bar's track after the thumb
    {95, plat::WindowEventKind::MouseUp, 350, 173, 0, 0},
    {120, plat::WindowEventKind::MouseMove, 215, 535, 0, 0},
    {121, plat::WindowEventKind::MouseDown, 215, 535, 0, 0},
    {130, plat::WindowEventKind::MouseMove, 280, 470, 0, 0},
    {140, plat::WindowEventKind::MouseMove, 320, 460, 0, 0},
    {150, plat::WindowEventKind::MouseUp, 320, 460, 0, 0},
    // Elsewhere on the square, so the second press is no double click.
    {160, plat::WindowEventKind::MouseMove, 205, 525, 0, 0},
    {161, plat::WindowEventKind::MouseDown, 205, 525, 0, 0},
    {170, plat::WindowEventKind::MouseMove, 320, 550, 0, 0},
    {180, plat::WindowEventKind::MouseUp, 320, 550, 0, 0},
    // The alerts: Enter answers the first, Escape the second's No.
    {184, plat::WindowEventKind::KeyDown, 320, 550, 0, kScanEnter},
    {185, plat::WindowEventKind::KeyUp, 320, 550, 0, kScanEnter},
    {188, plat::WindowEventKind::KeyDown, 320, 550, 0, kScanEscape},
    {189, plat::WindowEventKind::KeyUp, 320, 550, 0, kScanEscape},
    // The second tab by its key.
    {196, plat::WindowEventKind::KeyDown, 320, 550, 0, kScanTwo},
    {197, plat::WindowEventKind::KeyUp, 320, 550, 0, kScanTwo},
    // The quantity: the text "35" and Enter.
    {212, plat::WindowEventKind::TextInput, 320, 550, 0, 0, "35"},
    {216, plat::WindowEventKind::KeyDown, 320, 550, 0, kScanEnter},
    {217, plat::WindowEventKind::KeyUp, 320, 550, 0, kScanEnter},
};

void PushScript(long pass) {
  for (const Scripted& s : kScript) {
    if (s.pass != pass) continue;
    plat::WindowEvent e;
    e.kind = s.kind;
    e.x = s.h;
    e.y = s.v;
    e.wheel = s.wheel;
    e.scan = s.scan;
    if (s.text) e.text = s.text;
    e.time = plat::TickCount();
    plat::PushScriptedEvent(e);
  }
}

int Run(const Options& o) {
  plat::SelectBackend(o.headless ? plat::Backend::Headless : plat::Backend::Sdl);
  // Headless, time is the passes': each one moves the clock on by 10 ms,
  // so a run shows the same frames on every machine.
  if (o.headless) plat::UseFakeClock(1000);
  plat::ForceWindowed(true);
  plat::WindowConfig window;
  window.fullScreen = false;
  window.title = "pane gallery";
  std::string why;
  if (!plat::OpenMainWindow(window, &why)) {
    std::fprintf(stderr, "pane-gallery: %s\n", why.c_str());
    return 1;
  }
  plat::SetProgramFolder(o.folder);
  // The pictures the gallery draws itself caption their buttons in the
  // sample font, as the sample-data builder does.
  qvfmt::SetCaptionFont(fontconv::SampleGlyphs(fontconv::kLatinFontPath, fontconv::kHangulFontPath, nullptr));
  auto* memory = new MemoryMan;
  OpenArchives();
  // The message table: the labels of the information pages' lines.
  auto* language = new Language;
  gallery::AddPaperPictures();
  gallery::AddInfoMapsData();
  gallery::AddInfoSpellPictures();
  auto* video = new VideoSystem;
  if (video->Init(640, 480, VideoSystem::kFullScreen) < 0) {
    std::fprintf(stderr, "pane-gallery: the display could not be set up\n");
    return 1;
  }
  video->SetActive(true);
  auto* gui = new GUI;
  auto* bin = new BlackHole;
  auto* dispatcher = new EventDispatcher;
  EventDispatcher::Hooks dispatcherHooks = dispatcher->GetHooks();
  // Each pass also measures the static texts of whatever stands then.
  dispatcherHooks.purge = [] {
    BlackHole::PurgeInstance();
    gallery::SweepStaticTexts();
  };
  dispatcher->SetHooks(std::move(dispatcherHooks));
  auto* events = new EventMan;
  auto* input = new InputMan;
  InputMan::Hooks inputHooks;
  inputHooks.moveCursor = &ScreenPane::FollowMouse;
  input->SetHooks(std::move(inputHooks));
  auto* palettes = new PaletteMan;
  SetImageServices(DisplayImageServices());
  Canvas::SetHooks(DisplayCanvasHooks());
  auto* images = new ImageLib;
  // The figures of the face menu and the look window.
  auto* humans = new HumanImageLib;
  auto* fonts = new FontImageLib;
  Pane::LoadFrameImages();
  auto* screen = new Screen;
  auto* root = new ScreenPane(640, 480, 8, "Qorvin.pal");
  root->Attach(Rect{0, 0, 480, 640}, nullptr, nullptr);
  root->RegisterInput(nullptr, nullptr);
  root->MoveCursor(Point{240, 320});
  root->ShowCursor();
  LoadPaletteFile(0, "qorvin.pal", nullptr);
  root->Start();

  // The standard buttons in their three looks, the eight frame pieces, the
  // scroll-bar pieces and the bottom bar.
  std::vector<ImagePane*> pictures;
  for (int32_t button = 0; button < 14; ++button)
    for (int32_t look = 0; look < 3; ++look)
      AddPicture(pictures, GUI::kButtonImage, 3 * button + look, 12 + 24 * (button % 7), 12 + 200 * (button / 7) + 64 * look,
                 root);
  static const int kPieceAt[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (int32_t i = 0; i < Pane::kFramePieces; ++i) {
    if (!Pane::frameImages[i].pBaseAddr) continue;
    auto* piece = new ImagePane(0, 1);
    piece->SetPixMap(Pane::frameImages[i], 0);
    piece->Attach(Rect{190 + 20 * kPieceAt[i][0], 420 + 20 * kPieceAt[i][1], 206 + 20 * kPieceAt[i][0],
                       436 + 20 * kPieceAt[i][1]},
                  nullptr, root);
    pictures.push_back(piece);
  }
  for (int32_t i = 0; i < Pane::kScrollPieces; ++i) {
    if (!Pane::scrollBarImages[i].pBaseAddr) continue;
    auto* piece = new ImagePane(0, 1);
    piece->SetPixMap(Pane::scrollBarImages[i], 0);
    piece->Attach(Rect{270, 420 + 18 * i, 270 + Pane::scrollBarThickness, 420 + 18 * i + Pane::scrollBarThickness},
                  nullptr, root);
    pictures.push_back(piece);
  }
  // The bar picture carries its place on the screen in its own rectangle.
  AddPicture(pictures, "lback01.epf", 0, 0, 0, root);
  AddPicture(pictures, "status.epf", 0, 0, 480, root);

  // The animation, and a "dialog" (the OK button) that the dimmer falls
  // behind.
  auto* anim = new AnimationPane;
  if (anim->OpenAnimation("anim01.epf", GetMainArchive(), 0, 120, 0, 200, 300, nullptr, root) == 0) anim->Start();
  std::vector<ImagePane*> dialog;
  AddPicture(dialog, GUI::kButtonImage, 15, 300, 200, root);
  auto* toggler = new DimmerSwitch(dialog.empty() ? static_cast<Pane*>(root) : dialog[0]);
  if (!dialog.empty()) toggler->SetTimer(DimmerSwitch::kToggle, DimmerSwitch::kInterval);

  // The list in its scrollable pane, the square and its two targets, and a
  // tooltip over the square.
  auto* list = new NumberList;
  list->Attach(Rect{190, 12, 380, 184}, nullptr, root);
  list->RegisterInput(nullptr, root);
  auto* square = new Square;
  square->Attach(Rect{200, 520, 230, 550}, nullptr, root);
  square->RegisterInput(nullptr, root);
  auto* left = new DropTarget(0x07E0);
  left->Attach(Rect{300, 420, 340, 500}, nullptr, root);
  auto* right = new DropTarget(0x001F);
  right->Attach(Rect{300, 510, 340, 590}, nullptr, root);
  ToolTipPane::ShowTip(root, "Drag the red square onto a target.", 232, 470, nullptr, nullptr);

  // The candidate list, and a player who may paste.
  auto* candidates = new IMECandidatePane;
  pane_roles::Hooks roles = pane_roles::GetHooks();
  roles.ownPrivilegeLevel = [] { return 1; };
  pane_roles::SetHooks(std::move(roles));

  // The text fields and the pane that hands them the keys.
  auto* router = new FieldRouter;
  router->Attach(Rect{190, 196, 288, 410}, nullptr, root);
  router->RegisterInput(nullptr, root);
  auto* label = new TextBoxPane(214, 12, 1, kFieldText, 0, "A text box: a read-only label");
  label->Attach(Rect{190, 196, 202, 410}, nullptr, root);
  auto* editor = new TextEditPane(214, 48, 202 - 6, 48, kFieldText, kFieldBack, 0, 1, TextEditPane::kWordWrap);
  editor->Attach(Rect{204, 196, 252, 410}, nullptr, root);
  router->AddField(editor, editor);
  auto* password = new TextEditPane(104, 14, 104, 14, kFieldText, kFieldBack, 0, 0, 0);
  password->SetPassword(1);
  password->SetMaxLength(12);
  password->Attach(Rect{256, 196, 270, 300}, nullptr, root);
  router->AddField(password, password);
  auto* number = new NumLineInputPane(104, 14, kFieldText, kFieldBack, "No:");
  number->SetValueCallback([](int32_t v) { g_submittedNumber = v; });
  number->Attach(Rect{256, 306, 270, 410}, nullptr, root);
  number->Editor()->SetMaxLength(9);
  router->AddField(number, number->Editor());
  auto* args = new ArgsLineInputPane(214, 14, kFieldText, kFieldBack, "Args:");
  args->Attach(Rect{274, 196, 288, 410}, nullptr, root);
  router->AddField(args, args->Editor());
  input->SetTextEditPane(nullptr);
  const LiveRef<Pane> numberRef(number), argsRef(args);
  // F3 and F4 open the territory map in its two modes.
  Pane* mapKeys = gallery::CreateWorldMapKeys(root);
  // F5, F6 and F7 the story dialog, the background story and the credits.
  Pane* storyKeys = gallery::CreateStoryKeys(root);
  // F8 the container window, F9 the parcel and mail notice.
  Pane* containerKeys = gallery::CreateContainerKeys(root);
  // F10 the wait clock, for three seconds.
  Pane* clockKeys = gallery::CreateClockKeys(root);
  // F11 the user count window, Shift+F11 the online users list.
  Pane* usersKeys = gallery::CreateUsersKeys(root);
  // F12 the papers with the paper map over them.
  Pane* paperKeys = gallery::CreatePaperKeys(root);
  // Shift+F12 a trade window; a second Shift+F12 the server's cancellation.
  Pane* tradeKeys = gallery::CreateTradeKeys(root);
  // F1 the key help, Shift+F1 the other player's look window.
  Pane* lookKeys = gallery::CreateLookKeys(root);
  // Ctrl+F5 the hired-merchant shop, Ctrl+F6 the manufacture window.
  Pane* shopKeys = gallery::CreateShopKeys(root);
  // Shift+F8 the web board dialog.
  Pane* boardKeys = gallery::CreateBoardKeys(root);
  // Alt+F5 the face menu, Alt+F6 to Alt+F9 the spell and skill menus.
  Pane* npcMenuKeys = gallery::CreateNpcMenuKeys(root);
  // Ctrl+F10 the world and town map pages and the album.
  Pane* infoMapsKeys = gallery::CreateInfoMapsKeys(root);
  // Ctrl+F7 the information window's spell and skill pages.
  Pane* infoSpellKeys = gallery::CreateInfoSpellKeys(root);
  // Ctrl+F12 the board-abuse sanction tool.
  Pane* sanctionKeys = gallery::CreateSanctionKeys(root);
  // Ctrl+F9 the record-of-deeds and help pages, one after another.
  Pane* infoDeedsKeys = gallery::CreateInfoDeedsKeys(root);
  // Ctrl+F8 the event page, again the monster book.
  Pane* infoEventKeys = gallery::CreateInfoEventKeys(root);

  const long passLimit = o.passes ? o.passes : (o.headless ? kHeadlessPasses : 0);
  long passes = 0;
  bool quit = false;
  while (!quit) {
    if (o.headless) PushScript(passes);
    // A key hides the tip; it comes back once the script is done.
    if (passes == 190) ToolTipPane::ShowTip(root, nullptr, 232, 470, nullptr, nullptr);
    if (passes == kFirstAlertPass || passes == kSecondAlertPass) gallery::OpenAlert(root, passes == kSecondAlertPass);
    if (passes == kControlsPass) gallery::OpenControlDialogs(root);
    if (passes == kQuantityPass) gallery::OpenQuantity();
    // The candidate list again, below the fields, for the screenshot (the
    // list pane takes F2 while no field has the focus).
    if (o.headless && passes == 280) router->ToggleCandidates();
    plat::WindowEvent event;
    while (plat::PollWindowEvent(&event)) {
      if (event.kind == plat::WindowEventKind::Quit) quit = true;
      input->HandleWindowEvent(event);
    }
    if (o.headless) plat::AdvanceFakeClock(kHeadlessPassMs);
    dispatcher->RunOnce();
    ++passes;
    if (passLimit && passes >= passLimit) quit = true;
  }
  if (o.shot) root->SaveScreenshot();
  if (o.headless)
    std::printf("pane-gallery: list at row %d, row %d selected; drops %d and %d\n",
                static_cast<int>(list->GetScrollPosition(ScrollablePane::kVertical)), static_cast<int>(list->Selection()),
                static_cast<int>(left->drops), static_cast<int>(right->drops));
  if (o.headless) {
    std::string clip;
    if (!plat::ReadClipboardText(&clip)) clip = "<none>";
    std::printf("pane-gallery: clipboard \"%s\"; candidate list shown %d time(s), %s now\n",
                clip.c_str(), static_cast<int>(router->candidateShows), candidates->IsListShown() ? "shown" : "hidden");
  }
  if (o.headless) {
    char argText[64];
    if (argsRef.Get()) args->GetText(argText, 63);
    else argText[0] = 0;
    std::printf("pane-gallery: editor \"%s\" in %d lines; password of %d bytes; number %d; arguments \"%s\"\n",
                editor->GetString().c_str(), static_cast<int>(editor->GetLastLineIndex()),
                static_cast<int>(password->GetTextLength()), static_cast<int>(g_submittedNumber), argText);
  }
  input->SetTextEditPane(nullptr);
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::DialogReport().c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunMessageDialogs(root).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunWorldMaps(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunStoryScreens(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunContainer(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunWaitClock(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunTrade(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunLookWindows(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunWebBoard(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunNpcMenus(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunInfoSpells(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunInfoDeeds(dispatcher, root, o.shot).c_str());
  if (ContainerPane* open = ContainerPane::GetOpen()) open->Close();
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunUsers(dispatcher, root, o.shot).c_str());
  BlackHole::DestroyPaneNow(usersKeys);
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunPapers(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunShop(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunManufacture(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunInfoMaps(dispatcher, root, o.shot).c_str());
  gallery::CloseInfoMaps();
  BlackHole::DestroyPaneNow(infoMapsKeys);
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunSanction(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::RunInfoEvents(dispatcher, root, o.shot).c_str());
  if (o.headless) std::printf("pane-gallery: %s\n", gallery::StaticTextReport().c_str());
  gallery::ClosePapers();
  BlackHole::DestroyPaneNow(paperKeys);
  BlackHole::DestroyPaneNow(tradeKeys);
  BlackHole::DestroyPaneNow(shopKeys);
  UserLookPane::CloseOpen();
  BlackHole::DestroyPaneNow(lookKeys);
  BlackHole::DestroyPaneNow(boardKeys);
  BlackHole::DestroyPaneNow(npcMenuKeys);
  BlackHole::DestroyPaneNow(infoSpellKeys);
  BlackHole::DestroyPaneNow(sanctionKeys);
  BlackHole::DestroyPaneNow(infoDeedsKeys);
  BlackHole::DestroyPaneNow(infoEventKeys);
  BlackHole::DestroyPaneNow(clockKeys);
  BlackHole::DestroyPaneNow(containerKeys);
  BlackHole::DestroyPaneNow(storyKeys);
  BlackHole::DestroyPaneNow(mapKeys);
  gallery::CloseDialogs();
  ToolTipPane::DestroyInstance();
  if (numberRef.Get()) BlackHole::DestroyPaneNow(number);
  if (argsRef.Get()) BlackHole::DestroyPaneNow(args);
  BlackHole::DestroyPaneNow(password);
  BlackHole::DestroyPaneNow(editor);
  BlackHole::DestroyPaneNow(label);
  BlackHole::DestroyPaneNow(router);
  BlackHole::DestroyPaneNow(candidates);
  BlackHole::DestroyPaneNow(list);
  BlackHole::DestroyPaneNow(square);
  BlackHole::DestroyPaneNow(left);
  BlackHole::DestroyPaneNow(right);

  toggler->Stop();
  BlackHole::DestroyPaneNow(toggler);
  BlackHole::DestroyPaneNow(anim);
  for (ImagePane* p : dialog) BlackHole::DestroyPaneNow(p);
  for (ImagePane* p : pictures) BlackHole::DestroyPaneNow(p);
  bin->Purge();
  BlackHole::DestroyPaneNow(root);
  delete screen;
  Pane::ReleaseFrameImages();
  delete input;
  delete events;
  delete dispatcher;
  delete fonts;
  delete humans;
  delete images;
  delete bin;
  delete palettes;
  delete gui;
  delete language;
  DeleteArchives();
  delete video;
  delete memory;
  pane_roles::Reset();
  plat::CloseMainWindow();
  if (o.headless) plat::UseFakeClock(0);
  std::printf("pane-gallery: %ld passes\n", passes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fprintf(stderr, "usage: pane-gallery <data folder> [--headless] [--passes N] [--shot]\n");
    return 2;
  }
  try {
    return Run(o);
  } catch (Error* e) {
    std::fprintf(stderr, "pane-gallery: %s\n", e->Text().c_str());
    delete e;
    return 1;
  }
}
