#pragma once
// The help page's interface guide: a picture of the game screen with areas
// to click, each showing a title, an optional picture and a few lines of
// description. The areas come from the server table "SGUIInfo", whose rows
// form blocks: "<x>_start", then "_name", "_xywh", "_desc" (one line each)
// and "_image" rows, closed by "_end".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/info/InfoHint.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class MetaTable;
class TextEditPane;

// One area of the guide.
struct GuideRow {
  std::string name;
  Rect area;                // page coordinates, on the interface picture
  std::string description;  // lines, each ending with a line feed
  int8_t imageIndex = -1;   // into the page's pictures; -1 for none
};

class GUIInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kNoRow = -1;
  static constexpr int32_t kImageGap = 3;
  static constexpr int kHintMessage = 90;
  static constexpr uint8_t kHintColour = 255;
  static constexpr uint32_t kTextColour = 88;
  // A block that is incomplete at its "end" ends the reading of the table:
  // the blocks after it are not loaded.
  static constexpr bool kStopsAtIncompleteBlock = true;
  // The pictures an image index can name.
  static constexpr size_t kMaxImages = 127;
  // What an "xywh" number may be; larger ones are cut to it.
  static constexpr int32_t kMaxCoordinate = 65535;

  GUIInfoPane();
  ~GUIInfoPane() override;

  // Fills the rows once: a page that has rows keeps them (true). False for
  // a missing or empty table.
  bool LoadRows(const MetaTable* table);
  // The next complete block from the cursor on; none at the table's end or
  // for a block that is incomplete at its "end".
  std::optional<GuideRow> ParseRow(const MetaTable& table, uint32_t& cursor);
  // The first row whose area holds the point (page coordinates); -1 none.
  int32_t RowAtPoint(int32_t v, int32_t h) const;

  const std::vector<GuideRow>& Rows() const { return rows_; }
  const std::vector<PixMap>& Images() const { return images_; }
  int32_t SelectedRow() const { return selectedRow_; }
  const TextEditPane* Text() const { return text_; }
  const Rect& GuiRect() const { return guiRect_; }
  const Rect& DescRect() const { return descRect_; }

  bool OnMouseEvent(Event& event) override;
  void Draw() override;

 private:
  void DrawHint();
  void DrawSelected(const GuideRow& row);

  PixMap background_;
  Rect guiRect_;
  PixMap guiImage_;
  Rect descRect_;
  Rect titleRect_;
  Rect contentRect_;
  int32_t titleGap_ = 0;
  TextEditPane* text_ = nullptr;
  int32_t selectedRow_ = kNoRow;
  std::vector<GuideRow> rows_;
  // Frames of the archives, not owned.
  std::vector<PixMap> images_;
  InfoHint hint_{kHintMessage, kHintColour};
};
