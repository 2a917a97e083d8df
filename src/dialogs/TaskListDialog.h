#pragma once
// The long text menus (9 entries or more) and the list frame that the item,
// spell and skill menus reuse: the one picture of "lmerd.txt" with the
// speaker, a scrolling list of entries, OK, close and (text menus) return.
// TaskListPane is the list; it answers for the selected row.
#include <cstdint>
#include <string>

#include "dialogs/MerchantDialogPane.h"
#include "dialogs/TextMenuPacket.h"
#include "panes/ListPane.h"

class TaskListDialog;

// How far the list dialogs' texts stand inside the wells they lie on: the
// question on every side, a row's text from the list's left. A glyph's cell
// begins at the top of its ascent and at its first column, so a text set at
// a well's own edge draws its top row or first column on the edge's two
// lines, where it is lost; two more pixels keep it clear of their shading.
inline constexpr int32_t kListTextMargin = 4;

class TaskListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kTextBytes = 1024;
  static constexpr int16_t kRowHeight = 16;
  static constexpr uint8_t kSelectedColour = 40;
  static constexpr uint8_t kRowColour = 255;

  // One row: the entry id and its text, zero-terminated.
  struct Task {
    uint16_t id = 0;
    char text[kTextBytes] = {};
  };

  TaskListPane(int32_t cellWidth, int32_t entryCount, uint32_t npcId, uint8_t kind);
  ~TaskListPane() override;

  void AddTask(uint16_t id, const std::string& text);
  // Answers with the selected row's id; nothing without a selection.
  void SendSelected() override;
  // The dialog that holds the list, told by the dialog itself.
  void SetOwner(TaskListDialog* owner);

  void OnItemDoubleClick() override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;

 protected:
  virtual void SendReply(uint16_t id);
  uint8_t kind_ = 0;
  uint32_t npcId_ = 0;

 private:
  LiveRef<TaskListDialog> owner_;
};

class ArgumentedTextMenuPane : public TaskListPane {
 public:
  DECLARE_CLASSINFO()

  ArgumentedTextMenuPane(int32_t cellWidth, int32_t entryCount, uint32_t npcId, uint8_t kind, std::string argument);

 protected:
  void SendReply(uint16_t id) override;

 private:
  std::string argument_;
};

class TaskListDialog : public MerchantDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kListControl = 2;
  static constexpr int32_t kOkControl = 3;
  static constexpr int32_t kCloseControl = 4;
  static constexpr int32_t kReturnControl = 5;
  // The list is this much narrower than the dialog.
  static constexpr int32_t kListMargin = 53;
  static constexpr int32_t kCreaturePortraitWidth = 56;
  static constexpr int32_t kCreaturePortraitHeight = 84;

  // rect: the dialog's size (Open places it).
  TaskListDialog(const Rect& rect, const TextMenuPacket& packet, int32_t frameStyle);

  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;
  void SetPortrait(uint16_t picture) override;
  void AddDescription(const char* text) override;
  virtual void CommitSelection();

  // The text menus' list; null in the item, spell and skill menus.
  TaskListPane* List() const;
  // The list of control 2, whatever its kind.
  ListPane* ListControl() const { return list_; }
  bool ClosesAfterCommit() const { return closeAfterCommit_; }

 protected:
  explicit TaskListDialog(int32_t frameStyle) : MerchantDialogPane(frameStyle) {}
  // Builds the frame around list (owned from now on) from the packet.
  void Build(const Rect& rect, const TextMenuPacket& packet, TaskListPane* list);
  // What every list dialog shares once its list is filled: portrait
  // (control 0), description (1), the list (2), OK (3) and close (4); focus
  // on the list, Enter on OK, Escape on close; the frame set to rect.
  void BuildFrame(const Rect& rect, uint16_t picture, const std::string& text, ListPane* list);
  void AddReturnButton();

  bool closeAfterCommit_ = false;

 private:
  ListPane* list_ = nullptr;
};

class TextMenuDialog : public TaskListDialog {
 public:
  DECLARE_CLASSINFO()

  TextMenuDialog(const Rect& rect, const TextMenuPacket& packet, int32_t frameStyle);
  void OnControlEvent(int32_t index, int32_t code) override;

 protected:
  explicit TextMenuDialog(int32_t frameStyle) : TaskListDialog(frameStyle) {}
};

class ArgumentedTextMenuDialog : public TextMenuDialog {
 public:
  DECLARE_CLASSINFO()

  ArgumentedTextMenuDialog(const Rect& rect, const TextMenuPacket& packet, int32_t frameStyle);
  const std::string& Argument() const { return argument_; }

 private:
  std::string argument_;
};
