// The NPC menu dialogs' common base, the human portrait lookup and the
// menu answers.
#include "dialogs/MerchantDialogPane.h"

#include <algorithm>
#include <cstring>

#include "core/Event.h"
#include "core/Preference.h"
#include "core/Seams.h"
#include "dialogs/MerchantSession.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/pck_writer.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PaneRoles.h"
#include "panes/PortraitControlPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

// Builds the NPC menu dialogs' shared base and the free functions around it. The client answers
// all go through one path: MerchantReplyHead writes the opcode, kind and speaker id into a stack
// buffer, each Send function appends its own fields, and MerchantSendBytes puts the bytes on the
// link only when the writer has not failed. The dialog itself places its frame from the screen
// centre plus the drag offset kept in two Preference entries, and OnMouseEvent updates that offset
// after each drag. A human speaker's portrait is found through a lookup the application installs,
// stored in one process-wide slot.
const ClassInfo MerchantDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// Where the last left press found an NPC dialog, shared by all of them as
// only one can be dragged at a time.
Point g_merchantDragStart;

constexpr uint8_t kMerchantPictureControl = 5;
constexpr int32_t kMerchantDescriptionColour = 20;

// Returns the frame's top-left corner, so two readings subtract into the distance a drag moved the
// dialog.
Point MerchantDialogPosition(const Pane* pane) {
  Rect f;
  pane->GetFrame(&f);
  return Point{f.top, f.left};
}

// Null when no Preference exists, which every caller treats as an offset of 0.
int32_t* MerchantOffsetValue(int32_t entry) { return g_preference ? g_preference->GetValue(entry) : nullptr; }

// Inside [0, room] when the dialog fits, else at 0.
int32_t MerchantKeptOnScreen(int64_t at, int32_t size, int32_t screen) {
  // Example: a 400-wide dialog on a 640 screen gives room 240, so an asked-for x of 1120 becomes
  // 240 and -50 becomes 0; a dialog wider than the screen gets room 0 and always sits at 0.
  const int64_t room = std::max<int64_t>(0, int64_t{screen} - size);
  return static_cast<int32_t>(std::clamp<int64_t>(at, 0, room));
}

// The speaking human's figure, drawn from the look copied when the dialog
// was built.
class MerchantHumanPortraitPane : public ControlPane {
 public:
  MerchantHumanPortraitPane(const Rect* rect, const HumanAppearance* look)
      : ControlPane(kMerchantPictureControl, rect), hasLook_(look != nullptr) {
    // The look is copied, so the figure keeps drawing after the lookup's source changes or goes
    // away.
    if (look) look_ = *look;
  }
  void Draw() override {
    EraseAll();
    HumanImageLib* lib = HumanImageLib::GetInstance();
    // With no look or no image library only the erased box remains.
    if (!hasLook_ || !lib) return;
    lib->DrawHuman(1, look_, 0, 5, this, nullptr, -1, 0, 0, 0);
  }

 private:
  HumanAppearance look_{};
  bool hasLook_ = false;
};

merchant_portrait::HumanLookup& MerchantHumanLookupSlot() {
  // Built on first use, so a lookup installed during static initialisation still finds the slot
  // constructed.
  static merchant_portrait::HumanLookup lookup;
  return lookup;
}

bool MerchantSendBytes(const pck_writer& w, const uint8_t* buffer) {
  Socket* link = Socket::GetLink();
  // A failed writer means the fields overran the buffer; nothing is sent and the caller sees
  // false.
  if (!link || w.Failed()) return false;
  // The length is cast to 16 bits; the largest reply stays far below that.
  link->SendPacket(buffer, static_cast<int16_t>(w.Length()));
  return true;
}

// The opcode, kind and speaker id that open every answer; the writer's room
// covers the longest form (a 255-byte argument and a 255-byte typed text)
// and the zero behind it.
constexpr uint32_t kMerchantReplyCapacity = 16 + 2 * 255;

std::string MerchantCut255(const std::string& text) {
  std::string cut = text;
  CutMerchantText(cut, 255);
  return cut;
}

void MerchantReplyHead(pck_writer& w, uint8_t kind, uint32_t npcId) {
  w.PutU8(ClientOp::MerchantAnswer);
  w.PutU8(kind);
  w.PutU32(npcId);
}

}  // namespace

namespace merchant_portrait {
// Installing a new lookup replaces any earlier one.
void SetHumanLookup(HumanLookup lookup) { MerchantHumanLookupSlot() = std::move(lookup); }
bool FindHuman(uint32_t npcId, HumanAppearance* out) {
  const HumanLookup& lookup = MerchantHumanLookupSlot();
  // Without an installed lookup every speaker counts as not found.
  return lookup && lookup(npcId, out);
}
}  // namespace merchant_portrait

namespace merchant_reply {

bool SendEntry(uint8_t kind, uint32_t npcId, uint16_t entryId) {
  uint8_t buffer[kMerchantReplyCapacity];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU16(entryId);
  return MerchantSendBytes(w, buffer);
}

bool SendEntryWithArgument(uint8_t kind, uint32_t npcId, uint16_t entryId, const std::string& argument) {
  uint8_t buffer[kMerchantReplyCapacity];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU16(entryId);
  w.PutString8(MerchantCut255(argument));
  return MerchantSendBytes(w, buffer);
}

bool SendNpcClick(uint32_t npcId) {
  // Sixteen bytes is enough here: opcode, kind and a 4-byte id take six.
  uint8_t buffer[16];
  pck_writer w(buffer);
  w.PutU8(ClientOp::Click);
  w.PutU8(1);
  w.PutU32(npcId);
  return MerchantSendBytes(w, buffer);
}

bool SendName(uint8_t kind, uint32_t npcId, uint16_t menuId, const std::string& name) {
  uint8_t buffer[kMerchantReplyCapacity];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU16(menuId);
  w.PutString8(name);
  return MerchantSendBytes(w, buffer);
}

// Sixteen bytes covers the longest form: the 6-byte head, the 2-byte menu id and up to three slot
// bytes make 11.
bool SendSlot(uint8_t kind, uint32_t npcId, uint16_t menuId, uint8_t slot, bool priced) {
  uint8_t buffer[16];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU16(menuId);
  if (priced) w.PutU8(1);
  w.PutU8(slot);
  if (priced) w.PutU8(1);
  return MerchantSendBytes(w, buffer);
}

// The fixed fields come to 14 bytes, inside the 16-byte buffer.
bool SendIdCount(uint8_t kind, uint32_t npcId, uint16_t menuId, uint32_t id, uint8_t count) {
  uint8_t buffer[16];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU16(menuId);
  w.PutU8(1);
  w.PutU32(id);
  w.PutU8(count);
  return MerchantSendBytes(w, buffer);
}

bool SendTypedTextWithArgument(uint8_t kind, uint32_t npcId, uint16_t menuId, const std::string& argument,
                               const std::string& text) {
  uint8_t buffer[kMerchantReplyCapacity];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU16(menuId);
  w.PutString8(MerchantCut255(argument));
  w.PutString8(MerchantCut255(text));
  return MerchantSendBytes(w, buffer);
}

bool SendFace(uint8_t kind, uint32_t npcId, uint8_t hair, uint8_t genderCode, uint8_t colour) {
  uint8_t buffer[16];
  pck_writer w(buffer);
  MerchantReplyHead(w, kind, npcId);
  w.PutU8(hair);
  w.PutU8(genderCode);
  w.PutU8(colour);
  return MerchantSendBytes(w, buffer);
}

}  // namespace merchant_reply

MerchantDialogPane::MerchantDialogPane(int32_t frameStyle) : DialogPane("", 1, 1), frameStyle_(frameStyle) {}

// The dimmer is handed to the BlackHole instead of being deleted here, and only when one was made.
MerchantDialogPane::~MerchantDialogPane() {
  if (ScreenDimmer* dimmer = dimmer_.Get())
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(dimmer);
}

void MerchantDialogPane::CreateDimmer() {
  // A second call keeps the existing dimmer, so a dialog never stacks two shades.
  if (dimmer_.Get()) return;
  dimmer_ = LiveRef<ScreenDimmer>(new ScreenDimmer(kDimmerShade));
}

void MerchantDialogPane::GetTextAreaSize(int32_t* width, int32_t* height) {
  if (width) *width = kTextAreaWidth;
  if (height) *height = kTextAreaHeight;
}

void MerchantDialogPane::MeasureText(const char* text, int32_t* width, int32_t* height) const {
  const int32_t perLine = HasPortrait() ? kLineCharsBesidePortrait : kLineChars;
  const auto length = static_cast<int64_t>(text ? std::strlen(text) : 0);
  // An empty text still takes one line.
  const auto lines = static_cast<int32_t>((length - 1) / perLine);
  if (width) *width = kCharCell * perLine;
  if (height) *height = kCharCell * (lines + 1);
}

void MerchantDialogPane::SetSession(MerchantSession* session) { session_ = LiveRef<MerchantSession>(session); }

MerchantSession* MerchantDialogPane::GetSession() const { return session_.Get(); }

bool MerchantDialogPane::ParseHeader(MerchantMenuReader& r) {
  MerchantMenuHeader h;
  // Only a complete header changes the fields; a short one leaves them all as they were.
  if (!ReadMerchantMenuHeader(r, &h)) return false;
  kind_ = h.kind;
  npcId_ = h.npcId;
  picture_ = h.picture;
  text_ = h.text;
  return true;
}

bool MerchantDialogPane::HandlePacket(Event& event) {
  // Empty events and other opcodes are declined, so only a menu packet reaches OnMenuPacket.
  if (!event.buffer || event.length <= 0) return false;
  if (event.buffer[0] != ServerOp::MerchantMenu) return false;
  return OnMenuPacket(event.buffer, static_cast<uint32_t>(event.length));
}

bool MerchantDialogPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown) {
    // Every left press records a start, so the release after a drag measures from the position it
    // began at.
    g_merchantDragStart = MerchantDialogPosition(this);
  } else if (event.kind == kLeftUp && IsDragging()) {
    const Point now = MerchantDialogPosition(this);
    // The sums saturate: a long run of drags never wraps the offset.
    auto add = [](int32_t entry, int32_t d) {
      if (int32_t* v = MerchantOffsetValue(entry))
        *v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{*v} + d, INT32_MIN, INT32_MAX));
    };
    add(kOffsetXEntry, now.h - g_merchantDragStart.h);
    add(kOffsetYEntry, now.v - g_merchantDragStart.v);
  }
  // The base handler runs for every event after the offset update, so it still does the dragging
  // itself.
  return DialogPane::OnMouseEvent(event);
}

void MerchantDialogPane::Draw() {
  if (frameStyle_ != 0) {
    DialogPane::Draw();
    return;
  }
  const NpcDialogLayout& l = GetNpcDialogLayout();
  EraseRect(BoundsRect());
  // Without a loaded back picture the dialog stays an erased rectangle.
  if (l.backImage.pBaseAddr) DrawPixMap(&l.backImage, &l.backImage.bounds, &l.backImage.bounds, 1, 0);
}

void MerchantDialogPane::Open() {
  Rect built;
  GetFrame(&built);
  const int32_t w = built.Width(), h = built.Height();
  const int32_t* ox = MerchantOffsetValue(kOffsetXEntry);
  const int32_t* oy = MerchantOffsetValue(kOffsetYEntry);
  // An offset remembered from another screen size, or edited by hand, never
  // puts the dialog out of reach.
  const int32_t x = MerchantKeptOnScreen(int64_t{ox ? *ox : 0} + kScreenWidth / 2 - w / 2, w, kScreenWidth);
  const int32_t y = MerchantKeptOnScreen(int64_t{oy ? *oy : 0} + kScreenHeight / 2 - h / 2, h, kScreenHeight);
  // The first parent found wins: the session, then the back pane, then the screen.
  Pane* parent = GetSession();
  if (!parent) parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(Rect{y, x, y + h, x + w}, nullptr, parent);
  // A failed attach skips input registration; a failed registration detaches again so no
  // half-opened dialog stays on screen.
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
  if (GetFatalError()) Detach();
}

void MerchantDialogPane::Close() {
  // The flag makes a second Close do nothing, so the pane is never thrown away twice.
  if (closed_) return;
  closed_ = true;
  if (MerchantSession* s = GetSession()) {
    // With a session, closing is left entirely to the session, and the dialog does not detach
    // itself here.
    s->Close();
    return;
  }
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void MerchantDialogPane::SendNpcClick() {
  // Without a session nothing is sent.
  if (MerchantSession* s = GetSession()) s->SendNpcClick(npcId_);
}

void MerchantDialogPane::GetPortraitSize(uint16_t picture, int32_t* width, int32_t* height) const {
  *width = 10;
  *height = 0;
  // With no speaker and no picture the portrait takes no height, only the 10-pixel margin.
  if (npcId_ == 0 && picture == 0) return;
  // A human's figure has a fixed size, with no margin added.
  if (kind_ == portrait::kHumanSpeaker) {
    *width = kHumanPortraitWidth;
    *height = kHumanPortraitHeight;
    return;
  }
  int32_t fw = 0, fh = 0;
  portrait::Size(kind_, npcId_, picture, &fw, &fh);
  // When the size lookup raised a fatal error the width drops to 0 and the height stays 0.
  if (GetFatalError()) {
    *width = 0;
    return;
  }
  *width = fw + 10;
  *height = fh;
}

Rect MerchantDialogPane::PortraitRect(const Rect& seller, int32_t width, int32_t height) const {
  // Example: seller {top 10, left 20, bottom 110, right 220} with a 100 by 50 portrait gives left
  // 120 - 50 = 70 and top 60 - 25 = 35.
  const int32_t left = (seller.left + seller.right) / 2 - width / 2;
  const int32_t top = (seller.top + seller.bottom) / 2 - height / 2;
  return Rect{top, left, top + height, left + width};
}

bool MerchantDialogPane::DrawHumanPortrait() {
  HumanAppearance look{};
  if (!merchant_portrait::FindHuman(npcId_, &look)) return false;
  // The look is stored only when found, so a failed lookup leaves any earlier appearance and ready
  // flag as they were.
  appearance_ = look;
  portraitReady_ = true;
  return true;
}

void MerchantDialogPane::AddPortraitControl(uint16_t picture, const Rect& r) {
  if (kind_ == portrait::kHumanSpeaker) {
    // Without the human on the map the place stays empty, and the controls
    // after it keep their indices.
    const bool found = DrawHumanPortrait();
    AddControl(new MerchantHumanPortraitPane(&r, found ? &appearance_ : nullptr));
    return;
  }
  // The final flag is on only when there is a speaker or a picture to show.
  AddControl(new MonsterImageControlPane(picture, &r, 1, npcId_ != 0 || picture != 0));
}

void MerchantDialogPane::SetPortrait(uint16_t picture) {
  int32_t w = 0, h = 0;
  GetPortraitSize(picture, &w, &h);
  // The rectangle comes from the layout's seller box, so it is measured before the control is
  // added.
  AddPortraitControl(picture, PortraitRect(GetNpcDialogLayout().seller, w, h));
}

void MerchantDialogPane::AddDescription(const char* text) {
  const Rect& r = GetNpcDialogLayout().description;
  AddControl(new StaticTextControlPane(text, 1, kMerchantDescriptionColour, 255, &r, 0, 4, -1));
}

namespace {
constexpr Rect kNpcDialogDefaultRect{20, 160, 420, 480};

Rect MerchantMovedByOffset(const Rect& r) {
  const int32_t* ox = MerchantOffsetValue(MerchantDialogPane::kOffsetXEntry);
  const int32_t* oy = MerchantOffsetValue(MerchantDialogPane::kOffsetYEntry);
  const int32_t dx = ox ? *ox : 0, dy = oy ? *oy : 0;
  // Unlike Open, this adds the offset with no clamping to the screen; a missing entry counts as 0.
  return Rect{r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}
}  // namespace

Rect GetNpcMenuDialogRect() {
  const NpcDialogLayout& l = GetNpcDialogLayout();
  const Rect& b = l.backImage.bounds;
  // Example: a back picture 400 wide gives dx = 320 - 200 = 120, moving its bounds to the screen's
  // centre.
  const int32_t dx = MerchantDialogPane::kScreenWidth / 2 - l.backWidth / 2;
  return MerchantMovedByOffset(Rect{b.top, b.left + dx, b.bottom, b.right + dx});
}

Rect GetNpcDialogDefaultRect() { return MerchantMovedByOffset(kNpcDialogDefaultRect); }

Rect GetTextInputMenuRect() {
  const NpcDialogLayout& l = GetNpcDialogLayout();
  const int32_t left = MerchantDialogPane::kScreenWidth / 2 - l.topWidth / 2;
  // The height is the three stacked pictures' heights added together, starting 20 from the top.
  return MerchantMovedByOffset(Rect{20, left, 20 + l.topHeight + l.midHeight + l.botHeight, left + l.topWidth});
}

// The seam reports whether the application has installed a human lookup yet.
QV_SEAM("merchant_portrait.HumanLookup", [] { return bool(MerchantHumanLookupSlot()); });
