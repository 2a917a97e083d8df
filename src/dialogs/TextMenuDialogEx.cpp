// The short text menus.
#include "dialogs/TextMenuDialogEx.h"

#include "panes/ButtonControlPane.h"
#include "panes/NpcDialogLayout.h"
#include "panes/TextButtonControlPane.h"

// The argumented short menu's class info names the plain short menu as its parent.
const ClassInfo TextMenuDialogEx::classInfo(nullptr, &MerchantDialogPane::classInfo);
const ClassInfo ArgumentedTextMenuDialogEx::classInfo(nullptr, &TextMenuDialogEx::classInfo);

namespace {
Rect TextMenuExMovedDown(const Rect& r, int32_t dy) { return Rect{r.top + dy, r.left, r.bottom + dy, r.right}; }
}  // namespace

TextMenuDialogEx::TextMenuDialogEx(const TextMenuPacket& packet) : MerchantDialogPane(kFrameStyle) {
  // The plain menu shows ShortShown(kind, count) rows, while the argumented one shows all count
  // rows.
  Build(packet, TextMenuPacket::ShortShown(packet.header.kind, packet.count));
}

TextMenuDialogEx::~TextMenuDialogEx() = default;

ArgumentedTextMenuDialogEx::ArgumentedTextMenuDialogEx(const TextMenuPacket& packet)
    : TextMenuDialogEx(Bare{}), argument_(packet.argument) {
  Build(packet, packet.count);
}

void TextMenuDialogEx::Build(const TextMenuPacket& packet, uint32_t shown) {
  SetSpeaker(packet.header.kind, packet.header.npcId);
  const NpcDialogLayout& l = GetNpcDialogLayout();
  uint32_t c = shown;
  // The shown count is the smallest of shown, the entries read and kMaxEntries. For example, shown
  // 8 with 5 entries read gives 5.
  if (c > packet.entries.size()) c = static_cast<uint32_t>(packet.entries.size());
  if (c > static_cast<uint32_t>(kMaxEntries)) c = kMaxEntries;
  count_ = static_cast<int16_t>(c);
  SetTitle(packet.header.text.c_str());
  width_ = static_cast<int16_t>(l.topWidth);
  // Each row adds one middle height: 3 rows give top + bottom + 3 middle heights.
  height_ = static_cast<int16_t>(l.topHeight + l.botHeight + count_ * l.midHeight);
  SetPortrait(packet.header.picture);
  AddDescription(packet.header.text.c_str());
  // The buttons sit below the last row.
  const int32_t buttonsDown = l.topHeight + count_ * l.midHeight;
  const Rect back = TextMenuExMovedDown(l.buttons[1], buttonsDown);
  AddControl(new ImageButtonControlPane(kReturnButton, &back, nullptr, nullptr, nullptr));
  const Rect close = TextMenuExMovedDown(l.buttons[2], buttonsDown);
  AddControl(new ImageButtonControlPane(kCloseButton, &close, nullptr, nullptr, nullptr));
  // Entry buttons are added after return and close. ids_[i] keeps row i's id, which EntryId maps
  // back from OnControlEvent's index minus kFirstEntry.
  for (int32_t i = 0; i < count_; ++i) {
    ids_[i] = packet.entries[static_cast<size_t>(i)].id;
    AddEntry(packet.entries[static_cast<size_t>(i)].text.c_str(), i);
  }
  // Focus, Enter and Escape all go to close, so no key picks an entry.
  SetFocusControl(kCloseControl);
  SetDefaultControl(kCloseControl);
  SetCancelControl(kCloseControl);
  // The frame is centred with integer halves. right is left plus the full width, so an odd width
  // such as 301 keeps all its columns.
  SetFrame(Rect{kScreenHeight / 2 - height_ / 2, kScreenWidth / 2 - width_ / 2,
                kScreenHeight / 2 - height_ / 2 + height_, kScreenWidth / 2 - width_ / 2 + width_});
}

void TextMenuDialogEx::AddEntry(const char* text, int32_t index) {
  const NpcDialogLayout& l = GetNpcDialogLayout();
  // Row i lies i middle rows below the top section.
  const Rect r = TextMenuExMovedDown(l.textButton, l.topHeight + index * l.midHeight);
  AddControl(new TextButtonExControlPane(text, &r));
}

void TextMenuDialogEx::Draw() {
  const NpcDialogLayout& l = GetNpcDialogLayout();
  EraseRect(BoundsRect());
  SetForeColorIndex(kPenColour);
  auto put = [this](const PixMap& p, int32_t dy) {
    if (!p.pBaseAddr) return;
    const Rect dst = TextMenuExMovedDown(p.bounds, dy);
    DrawPixMap(&p, &p.bounds, &dst, 1, 0);
  };
  put(l.topImage, 0);
  // One middle picture is drawn per row, matching the height Build computed.
  for (int32_t i = 0; i < count_; ++i) put(l.midImage, l.topHeight + i * l.midHeight);
  put(l.botImage, l.topHeight + count_ * l.midHeight);
}

void TextMenuDialogEx::OnControlEvent(int32_t index, int32_t) {
  if (index == kCloseControl) {
    Close();
  } else if (index == kReturnControl) {
    SendNpcClick();
    Close();
  } else if (index >= kFirstEntry && index < kFirstEntry + count_) {
    SendReply(index - kFirstEntry);
    Close();
  }
}

// The row index is turned into the entry id the packet gave.
void TextMenuDialogEx::SendReply(int32_t index) { merchant_reply::SendEntry(Kind(), NpcId(), EntryId(index)); }

void ArgumentedTextMenuDialogEx::SendReply(int32_t index) {
  // The argumented menu sends its argument along with the chosen id.
  merchant_reply::SendEntryWithArgument(Kind(), NpcId(), EntryId(index), argument_);
}
