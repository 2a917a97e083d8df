#pragma once
// The one text engine of the toolkit: every field, log, label and input line
// is a TextEditPane or holds one. The content is a styled byte string of the
// edition's code page, broken into laid-out lines, with style runs, a
// selection, limits and a change listener.
//
// The model is a flat byte string, a table of line starts with their tops,
// a table of distinct styles with reference counts and a table of runs that
// map ranges of the text to styles. Offsets are 16-bit in the interface and
// computed in 32 bits inside; a text never grows past kMaxTextBytes, so the
// sentinel run's start (length + 1) still fits.
//
// TextEditPane.cpp: the model and its primitives; TextEditPaneLayout.cpp:
// line breaking, hit tests, drawing and scrolling; TextEditPaneEditing.cpp:
// insertion, deletion, limits, keys, mouse and selection.
#include <cstdint>
#include <string>
#include <vector>

#include "core/InputMan.h"
#include "panes/ScrollablePane.h"

class Event;
class TextEditScrap;

// An object the text shows in place of its byte 0x01; it draws itself.
class TextEditObject : public LObject {
 public:
  DECLARE_CLASSINFO()

  explicit TextEditObject(uint32_t kind) : kind_(kind) {}
  ~TextEditObject() override = default;

  // Called with the pen at the object's place.
  virtual void Draw() {}
  // The user pressed the mouse on the object while it was the whole
  // selection.
  virtual void OnClick(const Event&, uint8_t /*multiClick*/, uint32_t /*time*/) {}

  uint32_t GetValue() const { return value_; }
  uint32_t GetKind() const { return kind_; }
  Point GetSize() const { return Point{height_, width_}; }
  void SetSize(int32_t height, int32_t width) {
    height_ = height;
    width_ = width;
  }

 protected:
  uint32_t value_ = 0;

 private:
  uint32_t kind_;
  int32_t height_ = 0;
  int32_t width_ = 0;
};

// One laid-out line; the table ends with a record whose start is the text
// length and whose top is the height of all lines.
struct TextLineRecord {
  int32_t start = 0;
  int32_t top = 0;
  int32_t slack = 0;  // wrap width minus the line's width, for alignment
};

struct TextStyleEntry {
  int32_t count = 0;  // runs using the entry; 0: free for reuse
  uint32_t font = 0;
  uint32_t colour = 0;
  TextEditObject* object = nullptr;  // owned
};

struct TextStyleRun {
  int32_t start = 0;
  int32_t style = 0;  // -1 in the sentinel
};

// Attributes handed to the style operations.
struct TextStyleValues {
  uint32_t font = 0;
  uint32_t colour = 0;
  TextEditObject* object = nullptr;
};

// What FindRunStyle reports.
struct TextStyleInfo {
  uint16_t runStart = 0;
  uint16_t runEnd = 0;
  uint32_t font = 0;
  uint32_t colour = 0;
  TextEditObject* object = nullptr;
};

// A style block as it travels with copied text (little-endian): i16 count,
// 2 reserved bytes, then count records of 16 bytes {i16 start, 2 reserved,
// u32 font, u32 colour, u32 object}. The editor reads it through this
// bounded view and never trusts the count.
struct TextStyleScrap {
  const uint8_t* data = nullptr;
  int32_t size = 0;
};

class TextEditPane : public ScrollablePane, public InputMan::Editor {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kMaxTextBytes = 32766;
  static constexpr int16_t kDefaultLimit = 30000;
  static constexpr int32_t kCellWidth = 6;
  static constexpr int32_t kRowHeight = 12;
  static constexpr uint32_t kDoubleClickMs = 500;
  // Marks style data after the text of a serialized block.
  static constexpr uint32_t kStyledTextTag = 0x51565354;  // "QVST"

  // Option bits (ChangeFlag takes the bit number).
  static constexpr uint32_t kKeepCaretVisible = 0x1;
  static constexpr uint32_t kTransparent = 0x2;
  static constexpr uint32_t kReadOnly = 0x4;
  static constexpr uint32_t kLayoutSuspended = 0x8;
  static constexpr uint32_t kQuietLayout = 0x10;
  static constexpr uint32_t kSingleStyle = 0x20;
  static constexpr uint32_t kIgnoreStyleColours = 0x40;
  static constexpr uint32_t kCaretShown = 0x80;
  static constexpr uint32_t kKeepFirstLines = 0x100;
  static constexpr uint32_t kWordWrap = 0x200;
  static constexpr uint32_t kPixelScroll = 0x400;
  // Style modes.
  static constexpr uint16_t kStyleFont = 1, kStyleColour = 2, kStyleObject = 4, kStyleAll = 7;
  // Hit-test sides.
  static constexpr uint8_t kSideLeft = 0xFF;
  static constexpr uint8_t kSideRight = 0;
  static constexpr uint8_t kSideObjectMiddle = 2;
  // Text alignments.
  static constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignLeftTrimmed = 3;

  TextEditPane(int32_t width, int32_t height, int32_t textWidth, int32_t textHeight, uint32_t textColour,
               uint32_t backColour, uint8_t hasHorizontal, uint8_t hasVertical, uint32_t flags);
  ~TextEditPane() override;

  // ---- The input manager's editor side.
  LObject* EditorObject() override { return static_cast<TimerHandler*>(this); }
  void EndImeInput() override;
  void UpdateImeMode() override;

  // ---- Pane and ScrollablePane.
  void Resize(const Rect& r) override;
  bool WantsImeInput() const override;
  bool OnImeEvent(Event& event) override;
  int32_t GetContentRange(uint8_t axis) override;
  int32_t GetContentPosition(uint8_t axis) override;
  int32_t GetPageStep(uint8_t axis) override;
  int32_t StepsToPixels(uint8_t axis, int32_t steps) override;
  Point GetContentSize() override;
  Point GetScrollDelta(uint8_t axis, int32_t from, int32_t to) override;
  bool OnContentMouseEvent(Event& event) override;
  bool OnContentKeyEvent(Event& event) override;
  void DrawContent() override;
  virtual int32_t GetText(char* buffer, int16_t n);

  // ---- Queries.
  int16_t GetTextLength() const { return static_cast<int16_t>(text_.size()); }
  const uint8_t* GetTextPointer() const { return text_.data(); }
  uint8_t ByteAt(int16_t offset) const;
  std::string GetString() const { return std::string(text_.begin(), text_.end()); }
  void GetSelection(int16_t* start, int16_t* end) const;
  TextEditObject* GetSelectedObject() const;
  int16_t GetLastLineIndex() const { return static_cast<int16_t>(lines_.size() - 1); }
  int16_t LineOfOffset(int16_t offset) const { return static_cast<int16_t>(LineIndexOf(offset)); }
  void GetLineRange(int16_t line, int16_t* start, int16_t* end) const;
  int16_t GetRunCount() const { return static_cast<int16_t>(runs_.size() - 1); }
  void GetRunRange(int16_t run, int16_t* start, int16_t* end) const;
  void FindRunStyle(int16_t offset, TextStyleInfo* out) const;
  uint8_t IsModified() const { return modified_; }
  void SetModified(uint8_t m) { modified_ = m; }
  bool ContinuousStyle(uint16_t* mode, TextStyleValues* values);
  bool IsPassword() const { return password_ != 0; }
  uint32_t GetFlags() const { return flags_; }
  int16_t GetMaxLength() const { return maxLength_; }
  int16_t GetMaxLines() const { return maxLines_; }
  uint8_t ClickCount() const { return clickCount_; }
  bool CaretAtStart() const { return caretAtStart_ != 0; }

  // The tables, for tests and tools.
  const std::vector<TextLineRecord>& Lines() const { return lines_; }
  const std::vector<TextStyleEntry>& Styles() const { return styles_; }
  const std::vector<TextStyleRun>& Runs() const { return runs_; }

  // ---- Settings.
  void SetEditable(uint8_t editable);
  void SetEditFlags(uint8_t editable, uint8_t caretShown);
  bool ChangeFlag(uint16_t bit, uint16_t mode);
  void SetTextColor(uint32_t index) { textColour_ = index; }
  uint32_t GetTextColor() const { return textColour_; }
  void SetBackColour(uint32_t index) { backColour_ = index; }
  void SetLineHeight(int32_t h) { lineHeight_ = h > 0 ? h : kRowHeight; }
  void SetPassword(uint8_t on) { password_ = on; }
  // How lines sit in the wrap width; read by the layout.
  void SetAlignment(int32_t a) { alignment_ = (a >= 0 && a <= 3) ? a : 0; }
  int32_t GetAlignment() const { return alignment_; }
  void SetMaxLength(int16_t n);
  void SetMaxLines(uint16_t n);
  void SetChangeListener(Pane* listener, uint32_t timerId, uint32_t parameter);
  void MuteChangeListener(uint8_t muted) { listenerMuted_ = muted; }

  // ---- Text and style changes (the model).
  void Clear();
  void DeleteRange(int16_t start, int16_t end);
  void RemoveText(int16_t start, int16_t end);
  void InsertBytes(int16_t offset, const uint8_t* bytes, int16_t count);
  void SetStyleRange(int16_t start, int16_t end, uint16_t mode, const TextStyleValues* values);
  void SetStyle(uint16_t mode, const TextStyleValues* values);
  void ReplaceText(const char* text);
  void InsertObject(TextEditObject* object, int32_t height, int32_t width);
  void ReleaseStyleObjects();
  // Plain text only: style data, which would carry raw object addresses,
  // is refused (false, nothing changed).
  bool LoadStyledText(const uint8_t* block, int16_t length);
  void CaptureInsertionStyle();

  // ---- Layout and drawing (TextEditPaneLayout.cpp).
  void RecalcLines(int16_t from, int16_t to);
  int32_t GetLinesHeight(int16_t a, int16_t b) const;
  int16_t PointToOffset(int32_t v, int32_t h, uint8_t* side);
  Point OffsetToPoint(int16_t offset);
  void CaretRect(int16_t offset, Rect* out);
  void SelectionRects(int16_t a, int16_t b, std::vector<Rect>* out);
  bool ScrollToOffset(int16_t offset);
  void ScrollToCaret();
  void DragScroll(int32_t v, int32_t h);
  void SetTextRect(const Rect& r) { content_ = r; }
  void GetTextRect(Rect* out) const { *out = content_; }
  void GetViewRect(Rect* out) const { *out = view_; }
  void SetViewRect(const Rect& r) { view_ = r; }
  void Activate();
  void Deactivate();
  uint8_t IsActive() const { return active_; }
  void InvalidateCaret();
  void InvalidateRange(int16_t a, int16_t b);
  void InvertRange(int16_t a, int16_t b);
  // The breaker's answer for the line starting at start, in bytes.
  int32_t MeasureLine(int32_t start);

  // ---- Clipboard (TextEditPaneClipboard.cpp).
  static constexpr const char* kClipboardFormatName = "Velko.Text";
  // The private format's identifier; 0 while it is not registered.
  static uint32_t ClipboardFormat() { return clipboardFormat_; }
  // Forgets the registration, so that the next editor registers again
  // (tests of the unregistered path).
  static void ForgetClipboardFormat() { clipboardFormat_ = 0; }
  // Whether the player may paste: editions 1 and 15, or a character of
  // privilege 1 or more.
  static bool MayPaste();
  void CopyToScrap(TextEditScrap* scrap);
  int16_t CopySelectedText(int16_t a, int16_t b, uint8_t** out);
  int32_t GetStyleScrap(int16_t a, int16_t b, uint8_t** out);
  void ApplyStyleScrap(int16_t start, int16_t end, const TextStyleScrap* styles);
  void Cut(TextEditScrap* scrap);
  // False, with the clipboard as it was, when nothing could be written.
  bool WriteClipboard(const TextEditScrap* scrap);
  bool IsClipboardEmpty() const;
  void ReadClipboard(TextEditScrap* scrap);
  void PasteScrap(const TextEditScrap* scrap);

  // ---- Input method (TextEditPaneIme.cpp).
  bool IsComposing() const { return composing_ != 0; }
  int32_t ResultStart() const { return resultStart_; }
  bool IsKeyPending() const { return keyPending_ != 0; }

  // ---- Editing (TextEditPaneEditing.cpp).
  void InsertText(const char* text);
  void InsertStyledText(const uint8_t* text, int16_t length, const TextStyleScrap* styles, TextEditObject* object);
  void InsertTextSelected(const uint8_t* text, int16_t length);
  void InsertTextCore(const uint8_t* text, int32_t length, const TextStyleScrap* styles, TextEditObject* object,
                      uint8_t selectInserted);
  void InsertKeyChar(uint8_t c, uint8_t modifiers);
  void DeleteBackward();
  void DeleteForward();
  void DeleteSelection();
  void EnforceMaxLines();
  void SetSelection(int16_t a, int16_t b);
  void HandleArrowKey(const Event& event);
  void MoveCaretByKey(uint8_t keyCode);
  void WordRange(int16_t offset, uint8_t side, int16_t* start, int16_t* end) const;
  void LineRangeAt(int16_t offset, uint8_t side, int16_t* start, int16_t* end) const;

 protected:
  // The position of a 32-bit offset among the records, clamped.
  int32_t LineIndexOf(int32_t offset) const;
  int32_t RunIndexOf(int32_t offset) const;
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }
  int32_t ClampOffset(int32_t o) const { return o < 0 ? 0 : (o > Length() ? Length() : o); }
  // Length of the character at i (1 or 2, 0 at the end) and the start of
  // the character before i, both by the edition's lead-byte test.
  int32_t CharLengthAt(int32_t i) const;
  int32_t PreviousCharStart(int32_t i) const;
  int32_t CharStartAtOrBefore(int32_t i) const;
  void NotifyChange();
  void ApplyLengthLimit();
  void ClampSelection();
  void ReportCaret();

 private:
  // Segments of a line: one per run part inside it.
  struct Segment {
    int32_t start = 0;
    int32_t length = 0;
    const TextStyleEntry* style = nullptr;
    bool last = false;  // no segment of this line follows
  };
  void LineSegments(int32_t line, std::vector<Segment>* out) const;
  int32_t LineIndent(int32_t line) const;
  int32_t TotalHeight() const { return content_.bottom - content_.top; }
  int32_t WrapSegment(int32_t lineStart, int32_t remaining, int32_t s, int32_t e, int32_t* w, int32_t* outLength);
  void ReflowLines(int32_t firstLine, int32_t lastLine);
  void ComputeLineSlack(int32_t firstLine, int32_t lastLine);
  int32_t LineAtY(int32_t y) const;
  void DrawLine(int32_t line, const Rect& clip);
  void ClearArea(const Rect* r);
  void InvalidateSelectionArea();
  void Select(int32_t a, int32_t b);
  void Collapse(int32_t at) { Select(at, at); }
  void DragStep(const Event& event);
  int32_t ArrowTarget(uint8_t key, uint8_t modifiers, int32_t pos);
  int32_t PageTarget(bool down, int32_t pos);
  int32_t FindOrAddStyle(const TextStyleEntry& style);
  void RetainStyle(int32_t index) { ++styles_[static_cast<size_t>(index)].count; }
  void ReleaseStyle(int32_t index);
  void ResetRunsAndLines(int32_t keepStyle);
  void DeleteAllStyleObjects();
  void ApplyColour(int32_t from, int32_t to, uint32_t colour);

  std::vector<uint8_t> text_;
  std::vector<TextLineRecord> lines_;
  std::vector<TextStyleEntry> styles_;
  std::vector<TextStyleRun> runs_;
  int32_t selStart_ = 0;
  int32_t selEnd_ = 0;
  int32_t wordAnchorStart_ = 0;
  int32_t wordAnchorEnd_ = 0;
  TextStyleValues insertion_;
  uint8_t caretAtStart_ = 0;
  uint8_t insertionValid_ = 0;
  uint8_t active_ = 0;
  uint8_t heightChanged_ = 0;
  uint32_t flags_ = 0;
  uint32_t lastClickTime_ = 0;
  int32_t lastClickOffset_ = 0;
  uint8_t lastClickSide_ = 0;
  uint8_t clickCount_ = 0;
  uint8_t modified_ = 0;
  uint8_t password_ = 0;
  uint32_t textColour_ = 0;
  uint32_t backColour_ = 0;
  int16_t maxLength_ = kDefaultLimit;
  int16_t maxLines_ = kDefaultLimit;
  uint32_t composing_ = 0;
  int32_t resultStart_ = -1;
  int32_t resultEnd_ = -1;
  int32_t lineHeight_ = kRowHeight;
  uint32_t keyPending_ = 0;
  uint32_t pendingKey_ = 0;
  LiveRef<Pane> listener_;
  uint32_t changeTimerId_ = 0;
  uint32_t changeParameter_ = 0;
  uint8_t listenerMuted_ = 0;
  int32_t alignment_ = kAlignLeft;
  bool hasClicked_ = false;

  bool HandleClipboardKey(uint8_t key);
  bool HandleImeText(const Event& event);
  void InsertFittingText(const char* text, int32_t length, uint8_t selectInserted);

  static uint32_t clipboardFormat_;
  // The fixed end of a mouse selection; one mouse drags at a time.
  static int32_t dragAnchor_;
};
