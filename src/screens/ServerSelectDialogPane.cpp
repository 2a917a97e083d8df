// The server selection dialogs and the rows they share.
#include "screens/ServerSelectDialogPane.h"

#include <algorithm>

#include "core/Event.h"
#include "link/Socket.h"
#include "packet/SMulti.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "panes/LayoutNames.h"
#include "panes/ToolTipPane.h"
#include "platform/CodePage.h"
#include "core/Language.h"
#include "panes/AlertPane.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/TerminalPane.h"
#include "screens/MainMenu.h"

const ClassInfo ServerSelectDialogPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo ServerSelectDialogPane2::classInfo(nullptr, &DialogPane::classInfo);

namespace {
// Key codes that OnKeyEvent reads to scroll a frameless dialog by one row, up or down.
constexpr uint8_t kServerSelectArrowUp = 0x81, kServerSelectArrowDown = 0x83;
constexpr size_t kServerSelectNameMax = ServerEntry::kNameMax;

// Text within 255 bytes, never ending in half of a double-byte character.
std::string ServerSelectCut(const std::string& text) {
  // Walks the text one whole character at a time. A lead byte that has a byte after it is a
  // two-byte step, and a lead byte at the very end counts as one byte, so cut always falls on a
  // character boundary.
  size_t cut = 0;
  for (size_t i = 0; i < text.size() && i < kServerSelectNameMax;) {
    const size_t step = plat::IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
    // A step that would pass 255 bytes ends the walk. For example, with 254 single bytes followed
    // by a lead and trail pair, the step at i=254 would reach 256, so cut stays 254.
    if (i + step > kServerSelectNameMax) break;
    i += step;
    cut = i;
  }
  return text.substr(0, cut);
}

// The shown name is the part before the entry's first ';', cut to 255 bytes. ServerSelectTip takes
// the part after it, so "Alpha;Fast link" draws "Alpha" and tips "Fast link".
std::string ServerSelectShownName(const ServerEntry& e) {
  std::string name, tip;
  SplitAtSemicolon(e.name, name, tip);
  return ServerSelectCut(name);
}

// A name without ';' gives an empty tip, and ServerSelectShowTip hides the tip for that row.
std::string ServerSelectTip(const ServerEntry& e) {
  std::string name, tip;
  SplitAtSemicolon(e.name, name, tip);
  return ServerSelectCut(tip);
}

// A missing GUI or control gives an all-zero rect, so rows and frames built from it have zero size
// instead of failing.
Rect ServerSelectRect(GUI* gui, const char* name) {
  Rect r{0, 0, 0, 0};
  if (gui && gui->HasControl(name)) gui->GetControlRect(&r, name);
  return r;
}

// The output is reset first, so a missing control leaves pBaseAddr null. ServerRows::Load reads
// that as "not framed", and the picture drawer skips that piece.
void ServerSelectImage(GUI* gui, const char* name, PixMap* out) {
  *out = PixMap{};
  if (gui && gui->HasControl(name)) gui->LoadControlImage(0, out, name);
}

// Moves the frame's middle to (240, 320) on the 640×480 screen. A frame 200 tall and 300 wide at
// 0,0 becomes top 140, left 170, bottom 340, right 470.
Rect ServerSelectCentred(const Rect& f) {
  const int32_t dv = 240 - (f.bottom - f.top) / 2, dh = 320 - (f.right - f.left) / 2;
  return Rect{f.top + dv, f.left + dh, f.bottom + dv, f.right + dh};
}

// Draws entries firstVisible up to firstVisible+rows-1, each with its pen at its row rect's
// bottom-left. Rows past the end of a short list stay blank, and rows with no built rect are
// skipped.
void ServerSelectDrawNames(Canvas* canvas, const ServerRows& rows, const std::vector<ServerEntry>& entries) {
  canvas->SetForeColorIndex(255);
  const int32_t count = static_cast<int32_t>(entries.size());
  const int32_t end = std::min(rows.firstVisible + rows.rows, count);
  for (int32_t i = rows.firstVisible; i < end; ++i) {
    const size_t row = static_cast<size_t>(i - rows.firstVisible);
    if (row >= rows.rects.size()) break;
    const Rect& r = rows.rects[row];
    const std::string name = ServerSelectShownName(entries[static_cast<size_t>(i)]);
    canvas->MovePenTo(r.left, r.bottom);
    canvas->DrawText(name.c_str(), static_cast<int32_t>(name.size()), 0, 0);
  }
}

// Erases everything, then stacks the pieces downward. With topHeight 40, middleHeight 20 and
// extraRows 3, the middles go at 40, 60 and 80 and the bottom at 100. A piece with no pixel data
// is skipped but its height still counts.
void ServerSelectDrawPicture(Canvas* canvas, const ServerRows& rows) {
  Rect all;
  canvas->GetBounds(&all);
  canvas->EraseRect(&all);
  auto draw = [canvas](const PixMap& image, int32_t dv) {
    if (!image.pBaseAddr) return;
    const Rect& b = image.bounds;
    const Rect dst{b.top + dv, b.left, b.bottom + dv, b.right};
    canvas->DrawPixMap(&image, &b, &dst, 0, 0);
  };
  draw(rows.top, 0);
  int32_t v = rows.topHeight;
  for (int32_t i = 0; i < rows.extraRows; ++i, v += rows.middleHeight) draw(rows.middle, v);
  draw(rows.bottom, v);
}

// The tip for a row of a dialog, shown 20 pixels below the pointer, or
// hidden when the row has none.
void ServerSelectShowTip(Pane* dialog, const std::string& tip, const Event& event) {
  if (tip.empty()) {
    ToolTipPane::HideTip();
    return;
  }
  Rect f;
  // The event's point is dialog-relative, so the dialog frame's top-left is added to place the tip
  // on the screen.
  dialog->GetFrame(&f);
  ToolTipPane::ShowTip(ScreenPane::GetInstance(), tip.c_str(), f.top + event.v + ServerSelectDialogPane::kTipOffset,
                       f.left + event.h, nullptr, dialog);
}

// Both dialogs' counts and picks read the live list held by Config. Without a Config this returns
// an empty list, so counts are zero and every pick is refused.
const std::vector<ServerEntry>& ServerSelectList() {
  static const std::vector<ServerEntry> kNone;
  const Config* config = Config::Instance();
  return config ? config->serverList.entries : kNone;
}
}  // namespace

// One choice for the whole program, created on first use and overwritten by each SelectEntry.
ServerChoice& GetServerChoice() {
  static ServerChoice choice;
  return choice;
}

// ---- The rows.

void ServerRows::Load(GUI* gui) {
  // A layout with a "Noname" background image is framed. It keeps its own row places and Up/Down
  // buttons and never loads the three row pictures.
  PixMap background;
  ServerSelectImage(gui, "Noname", &background);
  framed = background.pBaseAddr != nullptr;
  const Rect first = ServerSelectRect(gui, "ServerTop");
  const Rect second = ServerSelectRect(gui, "ServerBottom");
  // The row step is the offset from ServerTop to ServerBottom. Only its top and left are used, and
  // RowStep returns the top.
  step = Rect{second.top - first.top, second.left - first.left, 0, 0};
  // Only the first row is stored here; BuildRects spreads it out into the remaining rows.
  rects.assign(1, first);
  if (framed) return;
  ServerSelectImage(gui, "ServerTopImage", &top);
  ServerSelectImage(gui, "ServerMidImage", &middle);
  ServerSelectImage(gui, "ServerBotImage", &bottom);
  // Heights come from each picture's bounds, so a missing picture counts as zero. MaxRows guards
  // against a zero middle height.
  topHeight = top.bounds.bottom - top.bounds.top;
  middleHeight = middle.bounds.bottom - middle.bounds.top;
  bottomHeight = bottom.bounds.bottom - bottom.bounds.top;
  topWidth = top.bounds.right - top.bounds.left;
}

// Row i is the first rect moved i steps down. First {10,20,30,200} with step top 25 gives row 2 as
// {60,20,80,200}. One rect is always kept, even for count 0.
void ServerRows::BuildRects(int32_t count) {
  const Rect first = rects.empty() ? Rect{0, 0, 0, 0} : rects[0];
  rects.assign(static_cast<size_t>(std::max(count, 1)), first);
  for (int32_t i = 1; i < count; ++i)
    rects[static_cast<size_t>(i)] =
        Rect{first.top + i * step.top, first.left + i * step.left, first.bottom + i * step.top, first.right + i * step.left};
}

// Only rows in use are tested. Top and left edges count as inside, bottom and right as outside.
// The result is relative to firstVisible, not a list index.
int32_t ServerRows::RowAt(int32_t v, int32_t h) const {
  for (int32_t i = 0; i < rows && static_cast<size_t>(i) < rects.size(); ++i) {
    const Rect& r = rects[static_cast<size_t>(i)];
    if (v >= r.top && v < r.bottom && h >= r.left && h < r.right) return i;
  }
  return -1;
}

// Each row beyond five adds one middle piece, fitted into what 480 lines leave after the top and
// bottom. Top 100, bottom 80 and middle 20 give 300/20 = 15, so 20 rows. A zero middle height
// counts as 1 to avoid dividing by zero.
int32_t ServerRows::MaxRows() const {
  const int32_t grow = middleHeight > 0 ? middleHeight : 1;
  const int32_t room = kScreenHeight - topHeight - bottomHeight;
  return kMinRows + (room > 0 ? room / grow : 0);
}

// Keeps firstVisible within 0..count-rows, and at 0 when the list fits. For example, 12 entries in
// 5 rows allow 0 to 7.
void ServerRows::Clamp(int32_t count) {
  const int32_t last = std::max(0, count - rows);
  firstVisible = std::clamp(firstVisible, 0, last);
}

// ---- The first dialog.

ServerSelectDialogPane::ServerSelectDialogPane(Pane* parent, bool requestList) : DialogPane("Select Server", 1, 1) {
  // The rows are loaded before the frame because a frameless frame is sized from the picture
  // heights.
  GUI* gui = GUI::GetInstance();
  if (gui) gui->LoadLayout(layout_file::kServers);
  rows_.Load(gui);
  Rect frame{0, 0, 0, 0};
  if (rows_.framed && gui) {
    gui->GetImageName(0, "Noname");
    SetGuiBackground(GUI::ImageName.c_str());
    frame = ServerSelectRect(gui, "Noname");
    AddControl(gui->CreateImageButton("UpBtn"));
    AddControl(gui->CreateImageButton("DnBtn"));
  } else {
    // The frameless branch adds only one disabled button. UpdateControls never looks up controls
    // in this mode, and Up/Down presses are ignored by OnControlEvent.
    const Rect placeholder{0, 0, 10, 10};
    auto* button = new ImageButtonControlPane(255, &placeholder, nullptr, nullptr, nullptr);
    button->Disable();
    AddControl(button);
    frame = Rect{0, 0, rows_.topHeight + rows_.bottomHeight, rows_.topWidth};
  }
  // Starts with five rows. For a frameless layout, UpdateControls below resizes them to fit the
  // list.
  rows_.rows = ServerRows::kMinRows;
  rows_.BuildRects(rows_.rows);
  parent_ = parent;
  Attach(ServerSelectCentred(frame), nullptr, parent);
  UpdateControls();
  RegisterInput(nullptr, parent);
  // When asked, sends the list request and arms the edition's time-out. A list that arrives first
  // clears waitingForList_, so the timer then does nothing.
  if (requestList) {
    RequestList();
    waitingForList_ = true;
    SetTimer(kListTimeoutTimer, GetEditionSettings().serverListTimeoutMs);
  }
}

ServerSelectDialogPane::~ServerSelectDialogPane() {
  ToolTipPane::HideTip();
  UnregisterInput();
  Detach();
}

void ServerSelectDialogPane::RequestList() {
  // Form 1 of packet 0x57 asks for the list: opcode, form, then a zero byte.
  const uint8_t packet[3] = {kChoiceOpcode, 0x01, 0x00};
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet, 3);
}

void ServerSelectDialogPane::SendChoice(uint8_t serverId) {
  // Form 0 carries the chosen id. The dialog is then handed to BlackHole::ThrowPane, and
  // SelectEntry calls this as its last step.
  const uint8_t packet[4] = {kChoiceOpcode, 0x00, serverId, 0x00};
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet, 4);
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

bool ServerSelectDialogPane::HandlePacket(Event& event) {
  // Takes only server-list packets that are really SMulti objects. Anything else is reported as
  // not handled.
  if (!event.packet || event.packet->GetOpcode() != SMulti::kOpcode) return false;
  const auto* list = dynamic_cast<const SMulti*>(event.packet);
  if (!list) return false;
  OnServerList(*list);
  return true;
}

void ServerSelectDialogPane::OnServerList(const SMulti& packet) {
  // SetFromPacket's result is ignored. A refused list leaves the old entries in place, but the
  // waiting still ends and the rows refresh.
  if (Config* config = Config::Instance()) config->serverList.SetFromPacket(packet);
  waitingForList_ = false;
  UpdateControls();
  Invalidate(nullptr);
}

void ServerSelectDialogPane::UpdateControls() {
  // Framed layouts only enable or disable the buttons. Down stays on while entries remain below
  // the last row, so 8 entries in 5 rows enable it for firstVisible 0, 1 and 2.
  const int32_t count = static_cast<int32_t>(ServerSelectList().size());
  if (rows_.framed) {
    if (ControlPane* up = GetControl(kUp)) rows_.firstVisible > 0 ? up->Enable() : up->Disable();
    if (ControlPane* down = GetControl(kDown))
      count != 0 && rows_.firstVisible < count - rows_.rows ? down->Enable() : down->Disable();
    Invalidate(nullptr);
    return;
  }
  GUI* gui = GUI::GetInstance();
  // The layout is reloaded because the shared GUI may have loaded another one since, such as the
  // second dialog's kServersB. Load also resets the rects to a single row.
  if (gui) gui->LoadLayout(layout_file::kServers);
  rows_.Load(gui);
  // A long list would grow past the screen: the rows stop at what fits
  // and the rest scrolls.
  rows_.rows = std::min(std::max(count, ServerRows::kMinRows), rows_.MaxRows());
  rows_.BuildRects(rows_.rows);
  // extraRows counts the middle pieces. The frame grows by RowStep per extra row: top 40 plus
  // bottom 60 with 3 extra rows of step 20 gives a height of 160.
  rows_.extraRows = rows_.rows - ServerRows::kMinRows;
  rows_.Clamp(count);
  const Rect frame{0, 0, rows_.topHeight + rows_.bottomHeight + rows_.extraRows * rows_.RowStep(), rows_.topWidth};
  SetFrame(ServerSelectCentred(frame));
  Invalidate(nullptr);
}

void ServerSelectDialogPane::Draw() {
  // Framed dialogs draw their layout background and frameless ones paint the stacked picture. The
  // names go on top in both cases.
  if (rows_.framed)
    DialogPane::Draw();
  else
    ServerSelectDrawPicture(this, rows_);
  ServerSelectDrawNames(this, rows_, ServerSelectList());
}

std::string ServerSelectDialogPane::TipAt(int32_t v, int32_t h) const {
  // The row under the point becomes a list index through firstVisible. An empty string means no
  // tip.
  const int32_t row = rows_.RowAt(v, h);
  const auto& list = ServerSelectList();
  if (row < 0 || static_cast<size_t>(rows_.firstVisible + row) >= list.size()) return {};
  return ServerSelectTip(list[static_cast<size_t>(rows_.firstVisible + row)]);
}

bool ServerSelectDialogPane::OnMouseEvent(Event& event) {
  // Once a choice is made, every mouse event is swallowed.
  if (choiceMade_) return true;
  if (event.kind == kLeftDoubleClick) {
    const int32_t row = rows_.RowAt(event.v, event.h);
    // A double click outside every row falls through to DialogPane.
    if (row >= 0) {
      PickEntry(static_cast<size_t>(rows_.firstVisible + row));
      return true;
    }
  } else if (event.kind == kMouseMove) {
    ServerSelectShowTip(this, TipAt(event.v, event.h), event);
  } else if (event.kind == kWheel && !rows_.framed) {
    Scroll(-event.wheelSteps);
    return true;
  }
  return DialogPane::OnMouseEvent(event);
}

bool ServerSelectDialogPane::OnKeyEvent(Event& event) {
  if (choiceMade_) return true;
  // Arrow keys scroll only frameless dialogs; framed ones pass them on to DialogPane.
  if (event.kind == kKeyDown && !rows_.framed &&
      (event.keyCode == kServerSelectArrowUp || event.keyCode == kServerSelectArrowDown)) {
    Scroll(event.keyCode == kServerSelectArrowUp ? -1 : 1);
    return true;
  }
  return DialogPane::OnKeyEvent(event);
}

void ServerSelectDialogPane::Scroll(int32_t by) {
  const int32_t before = rows_.firstVisible;
  rows_.firstVisible += by;
  // Clamping after the move keeps scrolling past either end from changing anything. Redrawing
  // happens only on a real change.
  rows_.Clamp(static_cast<int32_t>(ServerSelectList().size()));
  if (rows_.firstVisible != before) Invalidate(nullptr);
}

void ServerSelectDialogPane::OnControlEvent(int32_t index, int32_t) {
  // Up and Down buttons act only in framed dialogs that have no choice yet. Each press moves one
  // row.
  if (!rows_.framed || choiceMade_) return;
  const int32_t count = static_cast<int32_t>(ServerSelectList().size());
  if (index == kUp && rows_.firstVisible > 0) {
    --rows_.firstVisible;
    Invalidate(nullptr);
  } else if (index == kDown && rows_.firstVisible < count) {
    ++rows_.firstVisible;
    Invalidate(nullptr);
  }
}

void ServerSelectDialogPane::PickEntry(size_t index) {
  const auto& list = ServerSelectList();
  if (choiceMade_ || index >= list.size()) return;
  const ServerEntry& entry = list[index];
  // An ordinary entry is chosen at once with its own id as the target.
  if (!entry.gateway) {
    SelectEntry(index, static_cast<uint8_t>(entry.id));
    return;
  }
  // At most one gateway dialog is open at a time. Its list is every non-gateway entry, added one
  // by one after construction.
  if (second_.Get()) return;
  // The second dialog hangs from the main menu when there is one, otherwise from this dialog's
  // parent.
  auto* second = new ServerSelectDialogPane2(MainMenuPane::GetInstance() ? MainMenuPane::GetInstance() : parent_, this,
                                             kGatewayTimer, static_cast<int32_t>(index));
  for (const ServerEntry& e : list)
    if (!e.gateway) second->AddEntry(e);
  second_ = second;
}

void ServerSelectDialogPane::SelectEntry(size_t index, uint8_t targetId) {
  const auto& list = ServerSelectList();
  if (choiceMade_ || index >= list.size()) return;
  // The choice ends the selection: a gateway's list still open goes too.
  if (ServerSelectDialogPane2* second = second_.Get())
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(second);
  second_ = nullptr;
  const ServerEntry entry = list[index];
  ServerChoice& choice = GetServerChoice();
  choice.worldName = ServerSelectShownName(entry);
  choice.serverId = static_cast<uint8_t>(entry.id);
  choice.targetId = targetId;
  choice.gateway = entry.gateway != 0;
  if (Config* config = Config::Instance()) config->serverList.selected = static_cast<uint8_t>(index);
  // Once set, choiceMade_ makes every later input, pick and timer do nothing.
  choiceMade_ = 1;
  if (MainMenuPane* menu = MainMenuPane::GetInstance()) menu->SetAwaitingServer(1);
  SendChoice(static_cast<uint8_t>(entry.id));
}

bool ServerSelectDialogPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id == kListTimeoutTimer) {
    // The time-out acts only while a requested list has not come and nothing has been chosen.
    if (waitingForList_ && !choiceMade_) GiveUpWaiting();
    return true;
  }
  if (id != kGatewayTimer) return false;
  // The pick is an index into the second dialog's copies; that dialog may
  // have gone since it armed the timer.
  ServerSelectDialogPane2* second = second_.Get();
  if (choiceMade_ || !second) return true;
  const auto& picks = second->Entries();
  const auto& list = ServerSelectList();
  if (a >= picks.size() || b >= list.size() || !list[b].gateway) return true;
  // The gateway's own id is what gets sent, and the pick is kept only as targetId. A gateway with
  // id 7 at index 3 and a pick with id 2 give SelectEntry(3, 2): serverId 7, targetId 2, and 7 in
  // the packet.
  const uint8_t target = static_cast<uint8_t>(picks[a].id);
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(second);
  second_ = nullptr;
  SelectEntry(b, target);
  return true;
}

// Setting choiceMade_ first blocks input during the teardown. Both dialogs are thrown away, the
// menu's menu quits, and message 7 appears over the terminal, or over the screen if there is no
// terminal.
void ServerSelectDialogPane::GiveUpWaiting() {
  waitingForList_ = false;
  choiceMade_ = 1;
  if (ServerSelectDialogPane2* second = second_.Get())
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(second);
  second_ = nullptr;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
  MainMenuPane* menu = MainMenuPane::GetInstance();
  if (menu && menu->Menu()) menu->Menu()->Quit();
  Pane* owner = TerminalPane::GetInstance();
  if (!owner) owner = ScreenPane::GetInstance();
  new AlertPane(Language::GetMessage(kListTimeoutMessage), owner, 15,
                AlertPane::kNoSecondButton, static_cast<const Rect*>(nullptr));
}

// ---- The second dialog.

ServerSelectDialogPane2::ServerSelectDialogPane2(Pane* parent, ServerSelectDialogPane* owner, uint32_t timerId,
                                                 int32_t gatewayIndex)
    : DialogPane("Select Server", 1, 1), owner_(owner), timerId_(timerId), gatewayIndex_(gatewayIndex) {
  GUI* gui = GUI::GetInstance();
  // Uses the kServersB layout with the same framed or frameless split. It has no placeholder
  // button, and its rows stay fixed at four and never grow.
  if (gui) gui->LoadLayout(layout_file::kServersB);
  rows_.Load(gui);
  Rect frame{0, 0, 0, 0};
  if (rows_.framed && gui) {
    gui->GetImageName(0, "Noname");
    SetGuiBackground(GUI::ImageName.c_str());
    frame = ServerSelectRect(gui, "Noname");
    AddControl(gui->CreateImageButton("UpBtn"));
    AddControl(gui->CreateImageButton("DnBtn"));
  } else {
    frame = Rect{0, 0, rows_.topHeight + rows_.bottomHeight, rows_.topWidth};
  }
  rows_.rows = kRows;
  rows_.BuildRects(kRows);
  Attach(ServerSelectCentred(frame), nullptr, parent);
  UpdateControls();
  RegisterInput(nullptr, parent);
}

ServerSelectDialogPane2::~ServerSelectDialogPane2() {
  ToolTipPane::HideTip();
  UnregisterInput();
  Detach();
}

void ServerSelectDialogPane2::AddEntry(const ServerEntry& entry) {
  // Each added entry updates the buttons and redraws, so the dialog stays right as PickEntry fills
  // it.
  entries_.push_back(entry);
  UpdateControls();
  Invalidate(nullptr);
}

void ServerSelectDialogPane2::UpdateControls() {
  const int32_t count = static_cast<int32_t>(entries_.size());
  // The same rule as the first dialog's, but with kRows: 6 entries enable Down at firstVisible 0
  // and 1. A frameless layout has no controls, so both lookups find nothing.
  if (ControlPane* up = GetControl(ServerSelectDialogPane::kUp)) rows_.firstVisible > 0 ? up->Enable() : up->Disable();
  if (ControlPane* down = GetControl(ServerSelectDialogPane::kDown))
    count != 0 && rows_.firstVisible < count - kRows ? down->Enable() : down->Disable();
  Invalidate(nullptr);
}

void ServerSelectDialogPane2::Draw() {
  if (rows_.framed)
    DialogPane::Draw();
  else
    ServerSelectDrawPicture(this, rows_);
  ServerSelectDrawNames(this, rows_, entries_);
}

void ServerSelectDialogPane2::OnControlEvent(int32_t index, int32_t) {
  // Unlike the first dialog, buttons are handled in both layouts and no choice flag is checked.
  const int32_t count = static_cast<int32_t>(entries_.size());
  if (index == ServerSelectDialogPane::kUp && rows_.firstVisible > 0) {
    --rows_.firstVisible;
    Invalidate(nullptr);
  } else if (index == ServerSelectDialogPane::kDown && rows_.firstVisible < count) {
    ++rows_.firstVisible;
    Invalidate(nullptr);
  }
}

// The dialog never chooses on its own. It arms the owner's timer and lets the owner check
// everything. Nothing happens if the owner is gone.
void ServerSelectDialogPane2::PickRow(int32_t row) {
  if (row < 0) return;
  const size_t index = static_cast<size_t>(rows_.firstVisible + row);
  if (index >= entries_.size()) return;
  if (ServerSelectDialogPane* owner = owner_.Get())
    owner->SetTimer(timerId_, 0, index, static_cast<uintptr_t>(gatewayIndex_));
}

bool ServerSelectDialogPane2::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDoubleClick) {
    const int32_t row = rows_.RowAt(event.v, event.h);
    if (row >= 0) {
      PickRow(row);
      return true;
    }
  } else if (event.kind == kMouseMove) {
    const int32_t row = rows_.RowAt(event.v, event.h);
    const size_t index = static_cast<size_t>(rows_.firstVisible + row);
    // row is tested before the index is used, so the wrapped index from a row of -1 is never read.
    ServerSelectShowTip(this, row >= 0 && index < entries_.size() ? ServerSelectTip(entries_[index]) : std::string(),
                        event);
  }
  return DialogPane::OnMouseEvent(event);
}
