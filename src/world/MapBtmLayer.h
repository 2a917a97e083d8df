#pragma once
// A map's bottom layer: free-standing pictures placed at pixel positions of
// the whole map and painted over the floor tiles, below every map object.
// The placements come from the server table "daz%d.mbl" named after the map
// (rows "%d %d %d": picture, x, y after a first row with the count). The
// layer keeps the placements that meet the window around the player in a
// visible list, updated only when the player's cell changes, and paints
// them into the map view's ground surface.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/TimerHandler.h"
#include "world/MapBtmImageLib.h"
#include "world/MapGeometry.h"

class Canvas;
class InputHandler;
class MetaTable;

struct MapBtmRecord {
  // The picture number as read; once the pictures are loaded, its index in
  // the library (-1: the picture is missing and the record is not drawn).
  int32_t picture = 0;
  // Layer pixels.
  Rect rect;
};

class MapBtmLayer : public TimerHandler {
 public:
  // The table manager's answer (a: 0 ready at index b, other: no table).
  static constexpr uint32_t kTableAnswerTimer = 5012;
  // The map view's timer that repaints the whole view with its ground.
  static constexpr uint32_t kViewRedrawTimer = 7;
  // The window around the player's cell, in layer pixels.
  static constexpr int32_t kWindowWidth = 728;
  static constexpr int32_t kWindowHeight = 364;
  // Loose layer files hold at most this many bytes.
  static constexpr size_t kLooseFileLimit = 4u << 20;

  // view: the pane whose timer 7 repaints the map (null: none).
  explicit MapBtmLayer(InputHandler* view = nullptr) : view_(view) {}
  ~MapBtmLayer() override;
  MapBtmLayer(const MapBtmLayer&) = delete;
  MapBtmLayer& operator=(const MapBtmLayer&) = delete;

  // Back to a new layer; an answer still on its way for the old map is
  // dropped.
  void Clear();
  void SetMapSize(uint16_t width, uint16_t height);
  // Asks the table manager for "daz%d.mbl"; the answer is timer 5012.
  void Request(uint16_t mapNumber);
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // Builds the layer from the table's rows; false when the table is
  // missing or has fewer than two rows.
  bool BuildFromTable(const MetaTable* table);
  // The same from ".\maps\daz%d.mbl" (whitespace-separated numbers).
  bool LoadFile(uint16_t mapNumber);
  // Builds from a loose layer text; false for a count below 1.
  bool BuildFromText(const uint8_t* data, size_t size);

  // The window of the view cell in layer pixels.
  Rect GetViewRect(Cell viewCell) const;
  // Paints the visible records; an empty rect paints the canvas's clip.
  // viewOffset: where the view pixels shown by rect lie relative to rect
  // (nonzero on a canvas that holds the view turned, as the ground does).
  void Draw(Canvas* canvas, const Rect& rect, Cell viewCell, Point viewOffset = {});
  void UpdateVisible(const Rect& window);
  void DrawVisible(Canvas* canvas, const Rect& rect, Point origin);

  bool IsLoaded() const { return loaded_ != 0; }
  int32_t AnnouncedCount() const { return recordCount_; }
  uint16_t MapWidth() const { return mapWidth_; }
  uint16_t MapHeight() const { return mapHeight_; }
  const MapBtmImageLib& Pictures() const { return pictures_; }
  // The records of each list, in list order.
  std::vector<MapBtmRecord> VisibleRecords() const;
  std::vector<MapBtmRecord> OutsideRecords() const;
  // How often the visible list was recomputed (tests).
  int32_t VisibleUpdates() const { return visibleUpdates_; }

 private:
  // Appends a record read from the data; the picture number joins the
  // distinct numbers.
  void AddRecord(int32_t picture, int32_t x, int32_t y);
  // Loads the pictures of every record and marks the layer loaded.
  bool LoadPictures(bool fromArchive);
  // Empties the records and pictures before a build.
  void ResetRecords();
  static std::string TableName(uint16_t mapNumber);

  // The map pane that holds this layer as a member: it outlives the layer.
  InputHandler* view_ = nullptr;
  uint8_t loaded_ = 0;
  uint16_t mapWidth_ = 0, mapHeight_ = 0;
  Cell lastViewCell_{-1, -1};
  int32_t recordCount_ = 0;
  MapBtmImageLib pictures_;
  // Every record is in exactly one of the two lists (indexes into records_).
  std::vector<MapBtmRecord> records_;
  std::vector<int32_t> outside_;
  std::vector<int32_t> visible_;
  // The table this layer waits for; answers for any other are ignored.
  std::string requested_;
  // The picture numbers the records name (by the number's u16 bits), and
  // how many distinct ones.
  std::vector<bool> seenNumbers_;
  int32_t distinctNumbers_ = 0;
  int32_t visibleUpdates_ = 0;
};

// The first three "%d" numbers of a layer row; false when it holds fewer.
// A number beyond the i32 range stops at its end.
bool ReadMapBtmRow(const char* text, int32_t* picture, int32_t* x, int32_t* y);
