#pragma once
// The base of every board and mail dialog. A dialog belongs to the board
// session once pushed onto its history (owner), hangs under it in both trees
// while it is the current one, and offers the session's replies to its own
// OnReply first. Its keys: F12 takes a screenshot, Ctrl keys go to the
// focused control, and the window buttons' keys (E, Q, R, W) and the mail
// key (F7) close the whole session and open their own windows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/DialogPane.h"
#include "panes/GUI.h"

class BulletinSession;
class GUI;
class LayoutData;

class BulletinDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kKeyF7 = 0x8B;
  static constexpr uint8_t kKeyF12 = 0x90;
  static constexpr uint8_t kKeyDelete = 0x84;
  static constexpr uint8_t kWaitShade = 5;

  explicit BulletinDialogPane(uint8_t transient);
  // Its own wait indicator goes with it.
  ~BulletinDialogPane() override;

  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;

  // Attaches the dialog at its frame under its owner (the game screen's
  // back pane without one) and registers it there; the board frame becomes
  // its drag area.
  virtual void Open();
  // A board reply (the whole 0x31 payload); true when the dialog took it,
  // false to leave it to the session.
  virtual bool OnReply(const uint8_t* /*payload*/, uint32_t /*length*/) { return false; }

  // Closes the owner session, or, without one, the dialog alone.
  void Close();
  // The dialog's own wait indicator: one at most, thrown away by the reply
  // that ends the dialog's request.
  void ShowWaitIndicator();
  void ThrowWaitIndicator();
  bool HasWaitIndicator() const { return wait_.Get() != nullptr; }
  void GoBack();

  BulletinSession* Owner() const;
  void SetOwner(BulletinSession* owner);
  bool IsTransient() const { return transient_ != 0; }
  // Whether the constructor built the whole dialog (its layout was there).
  bool IsBuilt() const { return built_; }
  bool IsMail() const { return mail_ != 0; }

 protected:
  // A delete answer's text; a malformed one is logged and ends the wait
  // instead (false).
  bool ReadDeleteReply(const uint8_t* body, size_t size, std::string* text);
  // The keys a mail dialog leaves to the dialog framework alone: no
  // screenshot key and no window hotkeys there.
  bool OnMailKeyEvent(Event& event);

  void SetMail(uint8_t on) { mail_ = on; }
  void MarkBuilt() { built_ = true; }

 private:
  LiveRef<Pane> owner_;  // a BulletinSession
  uint8_t transient_;
  uint8_t mail_ = 0;
  LiveRef<Pane> wait_;
  bool built_ = false;
};
