#pragma once
#include <cstdint>

#include "core/LObject.h"
#include "panes/DialogPane.h"

class TextEditPane;

// A long text the player accepts before going on: the server's terms on the
// main menu, and the announcement the start terminal shows as it hands
// over. The text is read-only and scrolls; OK closes the dialog, CANCEL
// closes it and leaves the main menu as QUIT does.
class AgreementDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control { kOk = 0, kCancel = 1, kText = 2, kControlNote = 3 };
  static constexpr int32_t kEditorWidth = 400;
  static constexpr int32_t kEditorHeight = 380;
  static constexpr int32_t kFrameDown = 30;
  static constexpr int32_t kFrameRight = 95;

  // owner is the main menu pane.
  AgreementDialogPane(const char* text, Pane* owner);
  ~AgreementDialogPane() override;

  static AgreementDialogPane* GetInstance() { return instance_; }

  void OnControlEvent(int32_t index, int32_t code) override;

  TextEditPane* Editor() const { return editor_; }

 private:
  void Close();

  static AgreementDialogPane* instance_;
  LiveRef<Pane> owner_;
  TextEditPane* editor_ = nullptr;
  bool closed_ = false;
};
