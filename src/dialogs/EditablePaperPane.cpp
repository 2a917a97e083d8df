// The paper: reading its packet, building and placing it, the answer that
// sends the text back, and drawing the frame and the ruled background from
// the shared picture caches.
#include "dialogs/EditablePaperPane.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/ArchiveCaches.h"
#include "core/ByteCursor.h"
#include "core/Error.h"
#include "core/General.h"
#include "display/ImageLib.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

const ClassInfo EditablePaperPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// On the wire a tab stands for a line break; inside the pane the text uses 13 (carriage return).
// SetText turns tabs into 13 and SendText turns them back.
constexpr uint8_t kPaperTab = 9;
constexpr uint8_t kPaperLineBreak = 13;
// The paper is centred on the point (320, 240). A paper of 10 columns and 5 rows is 192 by 128, so
// SetText puts its top at 176 and its left at 224.
constexpr int32_t kPaperScreenCentreV = 240;
constexpr int32_t kPaperScreenCentreH = 320;
// There are eight frame pictures per style. The ninth frame of a style (offset 8) is the ruled
// background that LinePicture loads.
constexpr int32_t kPaperPiecesPerSet = 8;
// The frame pieces clockwise from the top-left corner.
enum PaperPiece { kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft };

// These are two round-robin caches of kCacheSets sets each, keyed by style + 1, so a zero key
// means empty. A miss overwrites the set at the next index and advances it modulo kCacheSets, so
// sets are replaced in the order they were filled, whatever their use.
struct PaperPictureCaches {
  PixMap pieces[EditablePaperPane::kCacheSets][kPaperPiecesPerSet];
  int16_t pieceKeys[EditablePaperPane::kCacheSets] = {};
  int32_t nextPieceSet = 0;
  PixMap lines[EditablePaperPane::kCacheSets];
  int16_t lineKeys[EditablePaperPane::kCacheSets] = {};
  int32_t nextLineSet = 0;
};

// This is a function-local static, built on first use and shared by every paper until
// ForgetPictures resets it.
PaperPictureCaches& ThePaperCaches() {
  static PaperPictureCaches caches;
  return caches;
}

// The lambda reports whether any set of either cache is filled, meaning it has a nonzero key.
QV_ARCHIVE_CACHE("papers' pictures", &EditablePaperPane::ForgetPictures, [] {
  const PaperPictureCaches& c = ThePaperCaches();
  return std::any_of(std::begin(c.pieceKeys), std::end(c.pieceKeys), [](int16_t key) { return key != 0; }) ||
         std::any_of(std::begin(c.lineKeys), std::end(c.lineKeys), [](int16_t key) { return key != 0; });
});

// The static text of the paper, which in a writable paper takes Enter to
// break the line rather than leaving it to the dialog.
class PaperTextControlPane : public StaticTextControlPane {
 public:
  PaperTextControlPane(const char* text, const Rect* rect, bool writable)
      : StaticTextControlPane(text, 1, EditablePaperPane::kTextColour, EditablePaperPane::kTextBack, rect,
                              writable ? 1 : 0, 4, -1) {
    if (writable) SetTakesEnter(1);
  }
};

void PaperReplace(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

}  // namespace

bool ReadPaperPacket(const uint8_t* payload, uint32_t length, int32_t mode, PaperRequest* out) {
  // Any mode other than kWritable is read as read-only. A writable packet is opcode, id, style,
  // columns, rows, u16 length, text. A read-only one drops the id and adds a centred byte after
  // the rows.
  const uint8_t opcode = mode == EditablePaperPane::kWritable ? ServerOp::Paper : ServerOp::Paper2;
  if (!payload || !out || length < 1 || payload[0] != opcode) return false;
  BEReader r(payload, length);
  r.Skip(1);
  PaperRequest p;
  p.mode = mode == EditablePaperPane::kWritable ? EditablePaperPane::kWritable : EditablePaperPane::kReadOnly;
  if (p.mode == EditablePaperPane::kWritable) p.paperId = r.ReadI8();
  p.style = r.ReadU8();
  p.columns = r.ReadI8();
  p.rows = r.ReadI8();
  if (p.mode == EditablePaperPane::kReadOnly) p.centred = r.ReadU8() != 0;
  // For example, a writable packet with id 7, style 2, columns 10, rows 5, length 3 and "abc"
  // gives that request with text "abc". A stated length past the end of the payload fails the Ok
  // check, and out is left untouched.
  const uint16_t n = r.ReadU16();
  const uint8_t* text = r.Take(n);
  if (!r.Ok()) return false;
  std::string_view view(reinterpret_cast<const char*>(text), n);
  // The text ends at its first NUL; with none, find returns npos and substr keeps the whole view.
  view = view.substr(0, view.find('\0'));
  p.text = std::string(plat::CutText(view, PaperRequest::kMaxText));
  *out = std::move(p);
  return true;
}

// ---------------------------------------------------------------- building

EditablePaperPane::EditablePaperPane(const uint8_t* payload, uint32_t length, int32_t mode) : DialogPane("", 1, 1) {
  PaperRequest request;
  // On an unreadable packet the paper closes at once and the fields keep their defaults.
  if (!ReadPaperPacket(payload, length, mode, &request)) {
    Close();
    return;
  }
  style_ = request.style;
  columns_ = request.columns;
  rows_ = request.rows;
  paperId_ = request.paperId;
  mode_ = request.mode;
  centred_ = request.centred;
  if (mode_ == kWritable) {
    // What the player sees is what can go back: the editor holds no more.
    request.text = std::string(plat::CutText(request.text, kMaxAnswer));
  }
  SetText(request.text.c_str());
}

EditablePaperPane::~EditablePaperPane() {
  // The flags are checked so that a paper already closed, or never attached, is not detached or
  // unregistered a second time.
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
}

// There is one piece of margin on each side. Ten columns give 10*16 + 32 = 192, and -3 columns
// count as 0, giving 32. The height has a third extra piece: five rows give 128.
int32_t EditablePaperPane::Width() const { return std::max<int32_t>(columns_, 0) * kPiece + 2 * kPiece; }
int32_t EditablePaperPane::Height() const { return std::max<int32_t>(rows_, 0) * kPiece + 3 * kPiece; }

void EditablePaperPane::SetText(const char* text) {
  std::string body = text ? text : "";
  PaperReplace(body, static_cast<char>(kPaperTab), static_cast<char>(kPaperLineBreak));
  const int32_t W = Width(), H = Height();

  // The cancel button must be added first and the text control second, so their indices match
  // kCancelControl (0) and kTextControl (1). It is a 2-by-2 button that never takes focus.
  const Rect cancel{0, 0, 2, 2};
  auto* button = new ButtonControlPane(&cancel);
  AddControl(button);
  button->SetFocusable(0);
  if (GetFatalError() != 0) {
    RecordFailure();
    return;
  }

  // The rectangle is top, left, bottom, right. With 5 rows and W = 192 it is {26, 16, 116, 176}.
  Rect textRect{26, 16, std::max<int32_t>(rows_, 0) * kPiece + 36, W - 16};
  if (mode_ == kReadOnly && centred_) {
    const int32_t L = static_cast<int32_t>(body.size());
    // For example, with W = 192, H = 128 and a 20-byte line, h = 58 and left = 36, so the
    // rectangle is {68, 36, 90, 156}. A 40-byte line gives left = -24, which is clamped to {.., 0,
    // .., 192}.
    const int32_t h = (H - 12) / 2;
    const int32_t left = (W - kCharWidth * L) / 2;
    // A line wider than the paper is cut to it: the control never grows
    // past the sheet it stands on.
    textRect = Rect{h + 10, std::max(left, 0), h + 32, std::min(left + kCharWidth * L, W)};
  }
  AddControl(new PaperTextControlPane(body.c_str(), &textRect, mode_ == kWritable));
  if (GetFatalError() != 0) {
    RecordFailure();
    return;
  }
  // A writable paper opens with the cursor in the text, capped at what can go back. A read-only
  // one focuses the cancel button.
  if (mode_ == kWritable) {
    if (auto* edit = dynamic_cast<StaticTextControlPane*>(GetControl(kTextControl))) edit->SetMaxLength(kMaxAnswer);
    SetFocusControl(kTextControl);
  } else {
    SetFocusControl(kCancelControl);
  }
  // Escape reaches OnControlEvent as the cancel control, which sends the answer of a writable
  // paper and closes.
  SetCancelControl(kCancelControl);

  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  const int32_t top = kPaperScreenCentreV - H / 2, left = kPaperScreenCentreH - W / 2;
  Attach(Rect{top, left, top + H, left + W}, nullptr, parent);
  // Input is registered only after the attach succeeded. A failed attach records the failure and
  // leaves the paper unregistered.
  if (GetFatalError() != 0 || Status() != 0) {
    RecordFailure();
    return;
  }
  RegisterInput(nullptr, parent);
  if (GetFatalError() != 0) RecordFailure();
}

// ---------------------------------------------------------------- the answer and closing

void EditablePaperPane::OnControlEvent(int32_t index, int32_t) {
  // The closed_ guard keeps a second cancel from sending the answer twice.
  if (index != kCancelControl || closed_) return;
  if (mode_ == kWritable) SendText();
  Close();
}

void EditablePaperPane::SendText() {
  // The text control is a static text that the writable paper lets the
  // player edit: its editor holds the text as it stands now.
  std::vector<char> text(kMaxAnswer + 1, 0);
  if (auto* control = dynamic_cast<StaticTextControlPane*>(GetControl(kTextControl))) {
    if (const TextEditPane* editor = control->Editor()) {
      const std::string now = editor->GetString();
      std::copy_n(now.data(), std::min<size_t>(now.size(), kMaxAnswer), text.data());
    }
  }
  // Never half of a double-byte character at the cut.
  const int32_t n = static_cast<int32_t>(TruncateText(text.data(), kMaxAnswer) - text.data());
  // There are four header bytes: opcode, paper id and a u16 length. "ab", a line break and "c"
  // make an 8-byte packet whose text goes out as 'a', 'b', 9, 'c'. At most 8004 bytes, so the
  // int16_t size cannot overflow.
  std::vector<uint8_t> packet(4 + static_cast<size_t>(n));
  BEWriter w(packet.data(), packet.size());
  w.PutU8(ClientOp::PaperAnswer);
  w.PutU8(static_cast<uint8_t>(paperId_));
  w.PutU16(static_cast<uint16_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const auto c = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
    w.PutU8(c == kPaperLineBreak ? kPaperTab : c);
  }
  // With no link, nothing is sent and the paper still closes.
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet.data(), static_cast<int16_t>(packet.size()));
}

void EditablePaperPane::Close() {
  // closed_ is set before anything else, so a Close reached again while closing returns at once.
  // The pane is detached and unregistered before it is handed to the BlackHole.
  if (closed_) return;
  closed_ = true;
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

// ---------------------------------------------------------------- drawing

int16_t EditablePaperPane::FramePieceKey(int32_t set) {
  // A set index out of range reads as 0, the same as an empty set.
  return set >= 0 && set < kCacheSets ? ThePaperCaches().pieceKeys[set] : 0;
}
int16_t EditablePaperPane::LinePictureKey(int32_t set) {
  return set >= 0 && set < kCacheSets ? ThePaperCaches().lineKeys[set] : 0;
}
int32_t EditablePaperPane::NextFramePieceSet() { return ThePaperCaches().nextPieceSet; }
int32_t EditablePaperPane::NextLinePictureSet() { return ThePaperCaches().nextLineSet; }
void EditablePaperPane::ForgetPictures() { ThePaperCaches() = PaperPictureCaches{}; }

const PixMap* EditablePaperPane::LinePicture() {
  PaperPictureCaches& c = ThePaperCaches();
  // The key is style + 1 so style 0 does not look empty. Style 2 gives key 3, its line picture is
  // frame 54 + 8 + 18 = 80, and its pieces are frames 72 to 79.
  const auto key = static_cast<int16_t>(style_ + 1);
  for (int32_t i = 0; i < kCacheSets; ++i)
    if (c.lineKeys[i] == key) return &c.lines[i];
  const int32_t set = c.nextLineSet;
  ImageLib::GetImage(kImage, kFirstFrame + kPaperPiecesPerSet + kFramesPerStyle * style_, &c.lines[set]);
  c.lineKeys[set] = key;
  c.nextLineSet = (set + 1) % kCacheSets;
  return &c.lines[set];
}

const PixMap* EditablePaperPane::FramePieces() {
  PaperPictureCaches& c = ThePaperCaches();
  const auto key = static_cast<int16_t>(style_ + 1);
  for (int32_t i = 0; i < kCacheSets; ++i)
    if (c.pieceKeys[i] == key) return c.pieces[i];
  const int32_t set = c.nextPieceSet;
  for (int32_t p = 0; p < kPaperPiecesPerSet; ++p)
    ImageLib::GetImage(kImage, kFirstFrame + kFramesPerStyle * style_ + p, &c.pieces[set][p]);
  c.pieceKeys[set] = key;
  c.nextPieceSet = (set + 1) % kCacheSets;
  return c.pieces[set];
}

void EditablePaperPane::Draw() {
  DrawFrame();
  DrawFramePieces();
}

void EditablePaperPane::DrawFrame() {
  const PixMap* line = LinePicture();
  const Rect* b = BoundsRect();
  const Rect inside{b->top + kPiece, b->left + kPiece, b->bottom - kPiece, b->right - kPiece};
  penMode = 1;
  // A picture without pixels, or a paper too small to have an inside, draws no background.
  if (line->pBaseAddr && !inside.IsEmpty()) TilePixMap(&inside, line);
}

void EditablePaperPane::DrawFramePieces() {
  const PixMap* pieces = FramePieces();
  const int32_t W = BoundsRect()->Width(), H = BoundsRect()->Height();
  const auto put = [this, pieces](int32_t piece, int32_t v, int32_t h) {
    const PixMap& p = pieces[piece];
    if (!p.pBaseAddr) return;
    const Rect at{v, h, v + kPiece, h + kPiece};
    DrawPixMap(&p, &p.bounds, &at, 1, 0);
  };
  // For W = 192 the top and bottom pieces go at 16, 32, ... 160, and the loop stops when x reaches
  // 176, the corner column. The do-while draws at least one edge piece even on the smallest paper;
  // the corners, drawn last, cover any overlap.
  int32_t x = kPiece;
  do {
    put(kTop, 0, x);
    put(kBottom, H - kPiece, x);
    x += kPiece;
  } while (x + kPiece < W - 1);
  int32_t y = kPiece;
  do {
    put(kLeft, y, 0);
    put(kRight, y, W - kPiece);
    y += kPiece;
  } while (y + kPiece < H - 1);
  // The corners are drawn after the edges so they lie on top of them.
  put(kTopLeft, 0, 0);
  put(kTopRight, 0, W - kPiece);
  put(kBottomLeft, H - kPiece, 0);
  put(kBottomRight, H - kPiece, W - kPiece);
}
