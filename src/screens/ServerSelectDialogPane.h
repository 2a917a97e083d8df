#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/DialogPane.h"
#include "screens/ServerList.h"

class SMulti;
class ServerSelectDialogPane2;

// The chosen game server, read by the log-in and the game screen.
struct ServerChoice {
  std::string worldName;  // the entry's name up to its first ';'
  uint8_t serverId = 0;
  uint8_t targetId = 0;  // the server to play on (a gateway's pick)
  bool gateway = false;
};
ServerChoice& GetServerChoice();

// The rows of a server dialog: their places from the layout, the optional
// three-piece picture that grows with the list, the first entry shown, and
// the drawing and hit-testing of entry names. Names are drawn and tipped
// within their 255 bytes, cut on a character boundary.
struct ServerRows {
  static constexpr int32_t kMinRows = 5;
  static constexpr int32_t kScreenHeight = 480;

  bool framed = false;
  int32_t rows = kMinRows;
  int32_t extraRows = 0;
  int32_t firstVisible = 0;
  std::vector<Rect> rects;
  Rect step{0, 0, 0, 0};  // ServerTop and ServerBottom, for the row step
  PixMap top, middle, bottom;
  int32_t topHeight = 0, middleHeight = 0, bottomHeight = 0, topWidth = 0;

  // Loads the places (and, frameless, the pictures) of the current layout.
  void Load(class GUI* gui);
  void BuildRects(int32_t count);
  int32_t RowStep() const { return step.top; }
  // The row under a dialog-relative point, or -1.
  int32_t RowAt(int32_t v, int32_t h) const;
  // The largest row count whose growing picture fits on the screen.
  int32_t MaxRows() const;
  // Clamps firstVisible for count entries.
  void Clamp(int32_t count);
};

// The game-server choice over the main menu. It asks the server for its
// list when told to (client packet 0x57, form 1) and follows every server
// list (0x56) that arrives; a double click chooses (0x57, form 0), records
// the choice and sets the menu waiting for the server's answer. A gateway
// entry opens the second dialog first, whose pick comes back through timer
// kGatewayTimer with the pick's index.
//
// Framed (the layout has a background): five rows with Up and Down.
// A list that was asked for and does not come within the edition's
// time-out ends the selection: an alert over the terminal the menu goes
// back to (the dialog has no cancel of its own).
//
// Frameless: a picture that grows with the list, capped at the screen's
// height; what does not fit scrolls with the wheel and the arrow keys.
class ServerSelectDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kGatewayTimer = 0x1001;
  static constexpr uint32_t kListTimeoutTimer = 0x1002;
  static constexpr int kListTimeoutMessage = 7;
  static constexpr uint8_t kChoiceOpcode = 0x57;
  static constexpr int32_t kUp = 0, kDown = 1;
  static constexpr int32_t kTipOffset = 20;

  ServerSelectDialogPane(Pane* parent, bool requestList);
  ~ServerSelectDialogPane() override;

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void OnServerList(const SMulti& packet);
  void RequestList();
  // What a double click on the entry at a list index does; nothing past
  // the list or once a choice is made.
  void PickEntry(size_t index);
  // Chooses the entry at a list index to play on the server targetId (the
  // entry's own id, or a gateway's pick), as a gateway pick does.
  void SelectEntry(size_t index, uint8_t targetId);

  const ServerRows& Rows() const { return rows_; }
  bool IsChoiceMade() const { return choiceMade_ != 0; }
  ServerSelectDialogPane2* SecondDialog() const { return second_.Get(); }

  // What the pointer at a dialog-relative point would show as a tip.
  std::string TipAt(int32_t v, int32_t h) const;

 private:
  void SendChoice(uint8_t serverId);
  void Scroll(int32_t by);
  void GiveUpWaiting();

  ServerRows rows_;
  uint32_t choiceMade_ = 0;
  bool waitingForList_ = false;
  Pane* parent_ = nullptr;
  LiveRef<ServerSelectDialogPane2> second_;
};

// The servers a gateway leads to: every ordinary entry of the list, four
// rows. A pick arms the owner's gateway timer with the pick's index into
// this dialog's copies; the owner checks the dialog is still there.
class ServerSelectDialogPane2 : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kRows = 4;

  ServerSelectDialogPane2(Pane* parent, ServerSelectDialogPane* owner, uint32_t timerId, int32_t gatewayIndex);
  ~ServerSelectDialogPane2() override;

  bool OnMouseEvent(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void AddEntry(const ServerEntry& entry);
  void PickRow(int32_t row);

  const std::vector<ServerEntry>& Entries() const { return entries_; }
  int32_t GatewayIndex() const { return gatewayIndex_; }

 private:
  std::vector<ServerEntry> entries_;
  LiveRef<ServerSelectDialogPane> owner_;
  uint32_t timerId_ = 0;
  ServerRows rows_;
  int32_t gatewayIndex_ = 0;
};
