#pragma once
#include <cstdint>
#include <vector>

#include "core/LObject.h"
#include "panes/DialogPane.h"
#include "panes/ImagePane.h"

class TimerHandler;

// A picture placed over a parent pane while its tab is current.
struct LayeredImage {
  Rect frame;  // in the layer parent's coordinates
  PixMap image;
};

// A dialog whose pages are chosen by tab buttons or by keys of their own.
// Either way the switch goes through a zero-delay timer (0x10000, the tab
// index as the second value), so it runs after the event that caused it.
template <class Layer>
class TabPane : public DialogPane {
 public:
  static constexpr uint32_t kSwitchTimer = 0x10000;
  static constexpr int32_t kRecordBlock = 16;

  struct TabRecord {
    int32_t controlIndex = kNoControl;  // -1: the record holds no tab
    uint8_t enabled = 0;
    Layer layer{};
    uint8_t hasKey = 0;
    int32_t key = 0;
  };

  TabPane(const char* title, int32_t copyMode, uint8_t takesAllMouse) : DialogPane(title, copyMode, takesAllMouse) {}

  // What choosing a tab does; nothing here.
  virtual void SelectTab(int32_t) {}
  virtual void OnTabChanged(int32_t) {}
  // A tab with an image button (no standard picture) and, for a key of 0
  // or more, a key of its own; the tab's index.
  virtual int32_t AddTab(const Rect* buttonRect, const PixMap* normal, const PixMap* pressed, const PixMap* disabled,
                         const Layer* layer, int32_t key);
  // Ignored for an index that names no tab.
  void SetTabEnabled(int32_t index, uint8_t enabled);

  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnKeyEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t TabCount() const { return count_; }
  // Records are kept in blocks of 16; those past the count hold no tab.
  int32_t RecordCapacity() const { return static_cast<int32_t>(records_.size()); }
  const TabRecord* GetTab(int32_t index) const {
    return index >= 0 && index < count_ ? &records_[static_cast<size_t>(index)] : nullptr;
  }

 private:
  int32_t count_ = 0;
  std::vector<TabRecord> records_;
};

// The layer of a layered tab dialog: shows the current tab's picture and,
// while it has the keyboard, hands the tab keys on to its dialog through
// the same deferred switch.
class LayeredTabImagePane : public ImagePane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kKeys = 256;

  LayeredTabImagePane() : ImagePane(1, 1) {}

  void ClearKeys();
  // The first tab given a key keeps it.
  void SetKey(int32_t key, TimerHandler* target, uint32_t timerId, int32_t value);
  bool IsKeyUsed(int32_t key) const { return key >= 0 && key < kKeys && keys_[key].used; }

  bool IsInputTransparent() const override { return true; }
  bool OnMouseEvent(Event&) override { return false; }
  bool OnKeyEvent(Event& event) override;

 private:
  struct KeyEntry {
    uint8_t used = 0;
    LiveRef<TimerHandler> target;
    uint32_t timerId = 0;
    int32_t value = 0;
  };
  KeyEntry keys_[kKeys];
};

// The tab dialog of the information windows: for the current tab it shows
// the tab's picture as a layer over a parent pane the subclass names.
class LayeredTabPane : public TabPane<LayeredImage> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kNoBackground = "noback.epf";

  explicit LayeredTabPane(const char* title);
  ~LayeredTabPane() override;

  // frame null: an all-zero frame.
  virtual int32_t AddLayeredTab(const Rect* buttonRect, const PixMap* normal, const PixMap* pressed,
                                const PixMap* disabled, const Rect* frame, const PixMap* image, int32_t key);

  void OnTabChanged(int32_t index) override { ShowLayer(index); }

  // The pane the layer is shown over; null turns the layer off.
  void SetLayerShown(Pane* parent) { layerParent_ = LiveRef<Pane>(parent); }
  Pane* IsLayerShown() const { return layerParent_.Get(); }
  void HideLayer();
  void ShowLayer(int32_t index);

  LayeredTabImagePane* LayerPane() const { return layer_; }

 private:
  LayeredTabImagePane* layer_ = nullptr;
  LiveRef<Pane> layerParent_;
};
