#pragma once
// The icon view of the information window's spell and skill pages: over the
// page's background and the class picture it draws one icon per spell or
// skill of the current sub-tab at the record's place, in one of three looks
// (known, may be learnt, not yet). The pointer over an icon names it in the
// tooltip; a release over one opens its property dialog. On a grouped list
// (the monk's third sub-tab) one group is shown at a time, chosen with the
// group buttons.
//
// The icons' looks and pictures are settled once per list handed over, not
// at every redraw: the pictures come from the view's own cache, so that a
// picture is loaded once for the view's life.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class SpellSkillConstraint;
class SpellSkillPropertyPane;

class SpellSkillViewPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "llspell.txt";
  static constexpr int32_t kGroupButtons = 3;
  static constexpr int32_t kLayoutImages = 3;  // the content images 1 to 3
  static constexpr int32_t kIconSize = 32;
  static constexpr int32_t kTipBelow = 16;
  // The icon looks: the player knows it, may learn it now, may not yet.
  enum IconLook : int32_t { kKnownLook = 1, kLearnableLook = 2, kLockedLook = 3 };
  // The centre of the 640 x 480 screen the property dialog is centred on.
  static constexpr int32_t kScreenCentreV = 240;
  static constexpr int32_t kScreenCentreH = 320;

  // Fills out with a frame of an icon picture.
  using IconLoader = std::function<void(const char* name, int32_t frame, PixMap* out)>;
  // Null goes back to the image library (tests count the loads).
  static void SetIconLoader(IconLoader loader);
  // "spell00N.epf" or "skill00N.epf" for look N.
  static std::string IconImageName(bool spell, int32_t look);

  explicit SpellSkillViewPane(uint8_t isSpellView);
  ~SpellSkillViewPane() override;

  // The records to show (not owned; copied unless it is the view's own
  // list), shown one group at a time when grouped (count groups). Settles
  // each icon's look and picture.
  void SetList(const std::vector<SpellSkillConstraint*>& list, uint8_t grouped, int32_t count);
  // An empty name: no class picture.
  void SetClassBackground(const std::string& name);
  void SetContentImage(int32_t n);
  // The icon's top-left corner in the view; null (and 0, 0) for an index
  // outside the list.
  SpellSkillConstraint* GetIconPosition(int32_t index, int32_t* x, int32_t* y) const;
  // The property dialog of record index; the open one shows it instead of
  // a second dialog. Nothing for an index outside the list.
  void OpenProperty(int32_t index);

  // The tooltip it shows stands under it: it goes with the view.
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  void Draw() override;

  const std::vector<SpellSkillConstraint*>& Records() const { return records_; }
  bool IsGrouped() const { return grouped_ != 0; }
  int32_t GroupCount() const { return groupCount_; }
  int32_t CurrentGroup() const { return currentGroup_; }
  int32_t ContentImage() const { return contentImageIndex_; }
  const std::string& ClassBackgroundName() const { return classBackgroundName_; }
  const Rect& ContentRect() const { return contentRect_; }
  const Rect& GroupButtonRect(int32_t i) const { return buttonRects_[i < 0 || i >= kGroupButtons ? 0 : i]; }
  // The look settled for record index; 0 outside the list.
  int32_t IconLookOf(int32_t index) const;
  // The record whose name the tooltip shows; -1 while the view shows none.
  int32_t TipIndex() const { return tipIndex_; }
  // The open property dialog, or null.
  SpellSkillPropertyPane* Property() const;

 private:
  // Whether record index is drawn and takes the pointer.
  bool IsShown(int32_t index) const;
  bool InIcon(int32_t index, int32_t v, int32_t h) const;
  const PixMap* CachedIcon(int32_t look, int32_t frame);
  void HideTip();

  int32_t currentGroup_ = 0;
  uint8_t grouped_ = 0;
  PixMap buttonImages_[kGroupButtons][2] = {};
  Rect buttonRects_[kGroupButtons];
  int32_t groupCount_ = 0;
  std::vector<SpellSkillConstraint*> records_;
  uint8_t isSpellView_ = 0;
  int32_t contentImageIndex_ = 0;
  PixMap layoutImages_[kLayoutImages + 1] = {};
  PixMap classBackground_{};
  std::string classBackgroundName_;
  Rect contentRect_;
  Rect propertyRect_;
  int32_t layoutImageCount_ = kLayoutImages;

  // Per record, in list order: the look and picture settled by SetList.
  std::vector<int32_t> looks_;
  std::vector<const PixMap*> icons_;
  // Key: look << 16 | frame.
  std::map<uint32_t, PixMap> iconCache_;
  int32_t tipIndex_ = -1;
  LiveRef<SpellSkillPropertyPane> property_;
};
