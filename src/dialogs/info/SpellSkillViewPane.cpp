// The icon view of the spell and skill pages: layout, icon looks, drawing,
// the pointer and the property dialog.
#include "dialogs/info/SpellSkillViewPane.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/Event.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/InfoRect.h"
#include "dialogs/info/InfoTabbedPage.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "dialogs/info/SpellSkillPropertyPane.h"
#include "display/ImageLib.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"

// Draws the spell or skill icons of one list over layout images and a class picture, maps the
// pointer to icons for the tooltip and the property dialog, and caches icon pictures. SetList must
// run first: it copies the records and settles each record's look and cached picture into looks_
// and icons_, which run parallel to records_. Draw, InIcon and GetIconPosition all place a record
// at contentRect_'s top-left plus its iconX and iconY. OpenProperty refills a live dialog held
// through property_, or else creates one centred on the screen.
const ClassInfo SpellSkillViewPane::classInfo(nullptr, &Pane::classInfo);

namespace {

// One function-local static loader is shared by every view; while it is empty, CachedIcon falls
// back to ImageLib.
SpellSkillViewPane::IconLoader& SpellSkillViewLoader() {
  static SpellSkillViewPane::IconLoader loader;
  return loader;
}

// Icons stand where the table puts them: a place that would leave the
// drawing range is not drawn and takes no pointer.
constexpr int64_t kSpellSkillViewReach = 32767;

// Both coordinates must lie in -32767 to 32767 inclusive, so an icon placed at x 40000 is neither
// drawn nor hit.
bool SpellSkillViewInReach(int64_t x, int64_t y) {
  return x >= -kSpellSkillViewReach && x <= kSpellSkillViewReach && y >= -kSpellSkillViewReach &&
         y <= kSpellSkillViewReach;
}

}  // namespace

void SpellSkillViewPane::SetIconLoader(IconLoader loader) { SpellSkillViewLoader() = std::move(loader); }

std::string SpellSkillViewPane::IconImageName(bool spell, int32_t look) {
  // The look is clamped to 1 to 3, so look 0 names the look-1 file and look 7 the look-3 file; a
  // spell with look 2 gives "spell002.epf".
  return std::string(spell ? "spell00" : "skill00") + static_cast<char>('0' + std::clamp(look, 1, 3)) + ".epf";
}

SpellSkillViewPane::SpellSkillViewPane(uint8_t isSpellView) : Pane(1, 0), isSpellView_(isSpellView) {
  GUI* gui = GUI::GetInstance();
  // Without a GUI instance every rect and image keeps its default, so nothing from the layout is
  // drawn.
  if (!gui) return;
  gui->LoadLayout(kLayout);
  // Slot 0 holds the frame background. Slots 1 to 3 take frames 0 to 2 of "InContent" and match
  // contentImageIndex_ 1 to 3 in Draw.
  gui->LoadControlImage(0, &layoutImages_[0], "Noname");
  gui->GetControlRect(&contentRect_, "InContent");
  for (int32_t i = 1; i <= kLayoutImages; ++i) gui->LoadControlImage(i - 1, &layoutImages_[i], "InContent");
  gui->GetControlRect(&propertyRect_, "Property");
  for (int32_t i = 0; i < kGroupButtons; ++i) {
    const std::string name = "BTN" + std::to_string(i + 1);
    gui->GetControlRect(&buttonRects_[i], name.c_str());
    // Frame 0 is the button's normal image; Draw uses frame 1 for the current group.
    gui->LoadControlImage(0, &buttonImages_[i][0], name.c_str());
    gui->LoadControlImage(1, &buttonImages_[i][1], name.c_str());
  }
}

SpellSkillViewPane::~SpellSkillViewPane() {
  // The tip stands under the view: it must not outlive it there.
  if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
}

void SpellSkillViewPane::Detach() {
  // The view's own HideTip is used so that tipIndex_ is reset as well.
  if (ToolTipPane::GetTipOwner() == this) HideTip();
  Pane::Detach();
}

void SpellSkillViewPane::SetList(const std::vector<SpellSkillConstraint*>& list, uint8_t grouped, int32_t count) {
  grouped_ = grouped;
  // On an ungrouped list groupCount_ keeps its previous value. A grouped count is clamped to 0 to
  // 3 because only three button rects exist.
  if (grouped_) groupCount_ = std::clamp(count, 0, kGroupButtons);
  currentGroup_ = 0;
  // Passing Records() back skips the copy and only re-settles the looks and pictures of the same
  // list.
  if (&list != &records_) records_ = list;
  // Both vectors are resized to records_ and reset, so a null record keeps look 0 and no picture.
  looks_.assign(records_.size(), 0);
  icons_.assign(records_.size(), nullptr);
  const InfoPlayer* player = InfoPlayer::Installed();
  const KnownKind kind = isSpellView_ ? KnownKind::Spell : KnownKind::Skill;
  for (size_t i = 0; i < records_.size(); ++i) {
    const SpellSkillConstraint* record = records_[i];
    if (!record) continue;
    // Known outranks learnable: a known record gets look 1 even when its requirements are met.
    // With no player installed, KnownLevel is not asked and only CheckRequirements decides between
    // looks 2 and 3.
    int32_t look = kLockedLook;
    if (player && player->KnownLevel(kind, record->GetName()))
      look = kKnownLook;
    else if (record->CheckRequirements(player, nullptr))
      look = kLearnableLook;
    looks_[i] = look;
    icons_[i] = CachedIcon(look, record->iconFrame & 0xFFFF);
  }
  // The tip may name a record of the old list.
  if (tipIndex_ >= 0) HideTip();
  Invalidate(nullptr);
}

const PixMap* SpellSkillViewPane::CachedIcon(int32_t look, int32_t frame) {
  // Look 2 with frame 5 gives key 0x20005. The frame keeps only 16 bits, so it cannot spill into
  // the look.
  const uint32_t key = static_cast<uint32_t>(look) << 16 | static_cast<uint32_t>(frame & 0xFFFF);
  const auto found = iconCache_.find(key);
  // std::map keeps element addresses stable while entries are added, so the pointers stored in
  // icons_ stay valid for the view's life.
  if (found != iconCache_.end()) return &found->second;
  // The entry is created before loading, so a picture left empty by the loader is cached as it is
  // and never loaded again.
  PixMap& picture = iconCache_[key];
  picture = PixMap{};
  const std::string name = IconImageName(isSpellView_ != 0, look);
  if (const IconLoader& loader = SpellSkillViewLoader())
    loader(name.c_str(), frame, &picture);
  else
    ImageLib::GetGuiImage(name.c_str(), frame, &picture);
  return &picture;
}

void SpellSkillViewPane::SetClassBackground(const std::string& name) {
  classBackgroundName_ = name;
  classBackground_ = PixMap{};
  // The previous picture is dropped first, so an empty name leaves no class picture.
  if (!name.empty()) ImageLib::GetGuiImage(name.c_str(), 0, &classBackground_);
  Invalidate(nullptr);
}

void SpellSkillViewPane::SetContentImage(int32_t n) {
  // There is no range check here: Draw ignores indices outside 1 to layoutImageCount_.
  if (n == contentImageIndex_) return;
  contentImageIndex_ = n;
  Invalidate(nullptr);
}

SpellSkillConstraint* SpellSkillViewPane::GetIconPosition(int32_t index, int32_t* x, int32_t* y) const {
  *x = 0;
  *y = 0;
  if (index < 0 || static_cast<size_t>(index) >= records_.size() || !records_[static_cast<size_t>(index)])
    return nullptr;
  SpellSkillConstraint* record = records_[static_cast<size_t>(index)];
  // The sums are taken in 64 bits and clamped to the int32 range, so a far-off iconX cannot
  // overflow. Unlike InIcon, no reach check applies here.
  const int64_t px = static_cast<int64_t>(contentRect_.left) + record->iconX;
  const int64_t py = static_cast<int64_t>(contentRect_.top) + record->iconY;
  *x = static_cast<int32_t>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX));
  *y = static_cast<int32_t>(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX));
  return record;
}

int32_t SpellSkillViewPane::IconLookOf(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < looks_.size() ? looks_[static_cast<size_t>(index)] : 0;
}

bool SpellSkillViewPane::IsShown(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= records_.size()) return false;
  const SpellSkillConstraint* record = records_[static_cast<size_t>(index)];
  // A null record is never shown. On a grouped list, only records whose iconGroup equals
  // currentGroup_ are shown.
  return record && (!grouped_ || record->iconGroup == currentGroup_);
}

bool SpellSkillViewPane::InIcon(int32_t index, int32_t v, int32_t h) const {
  if (!IsShown(index)) return false;
  const SpellSkillConstraint* record = records_[static_cast<size_t>(index)];
  const int64_t x = static_cast<int64_t>(contentRect_.left) + record->iconX;
  const int64_t y = static_cast<int64_t>(contentRect_.top) + record->iconY;
  // The hit box is half-open: an icon at 100,50 takes h 100 to 131 and v 50 to 81.
  return SpellSkillViewInReach(x, y) && h >= x && h < x + kIconSize && v >= y && v < y + kIconSize;
}

SpellSkillPropertyPane* SpellSkillViewPane::Property() const {
  SpellSkillPropertyPane* open = property_.Get();
  // A dialog that has already closed counts as none, even while property_ still refers to it.
  return open && !open->IsClosed() ? open : nullptr;
}

void SpellSkillViewPane::OpenProperty(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= records_.size() || !records_[static_cast<size_t>(index)]) return;
  const SpellSkillConstraint* record = records_[static_cast<size_t>(index)];
  if (SpellSkillPropertyPane* open = Property()) {
    open->Fill(isSpellView_, record);
    return;
  }
  // The dialog takes the size of the layout's "Property" rect, centred on 320,240: a 200-high,
  // 300-wide rect gives top 140 and left 170.
  const int32_t height = propertyRect_.Height();
  const int32_t width = propertyRect_.Width();
  const int32_t top = kScreenCentreV - height / 2;
  const int32_t left = kScreenCentreH - width / 2;
  auto* dialog = new SpellSkillPropertyPane(isSpellView_, record);
  // A dialog that failed to build goes to ThrowInfoPane without being attached, and property_
  // keeps its previous value.
  if (GetFatalError()) {
    ThrowInfoPane(dialog);
    return;
  }
  Pane* parent = pane_roles::BackPane();
  // The back pane is preferred as parent; the screen pane is used only when there is none.
  if (!parent) parent = ScreenPane::GetInstance();
  dialog->Attach(Rect{top, left, top + height, left + width}, nullptr, parent);
  dialog->RegisterInput(nullptr, parent);
  property_ = LiveRef<SpellSkillPropertyPane>(dialog);
}

void SpellSkillViewPane::HideTip() {
  ToolTipPane::HideTip();
  tipIndex_ = -1;
}

bool SpellSkillViewPane::OnMouseEvent(Event& event) {
  // A pointer outside the view's bounds hides the tip and leaves the event unhandled. Every event
  // inside the bounds is reported as handled.
  if (!InfoRectHolds(*BoundsRect(), event.v, event.h)) {
    HideTip();
    return false;
  }
  const int32_t count = static_cast<int32_t>(records_.size());
  switch (event.kind) {
    case kLeftDown:
      // Group buttons act on press and icons on release. Only the first button of the groupCount_
      // that holds the point selects its group.
      if (!grouped_ || groupCount_ < 1) break;
      for (int32_t i = 0; i < groupCount_; ++i) {
        if (!InfoRectHolds(buttonRects_[i], event.v, event.h)) continue;
        currentGroup_ = i;
        Invalidate(nullptr);
        break;
      }
      break;
    case kLeftUp:
      // On release, the first matching record in list order opens, while the tooltip names the
      // last match, so with overlapping icons the two can differ.
      for (int32_t i = 0; i < count; ++i) {
        if (!InIcon(i, event.v, event.h)) continue;
        OpenProperty(i);
        break;
      }
      break;
    case kMouseMove: {
      // Overlapping icons: the later record names itself.
      int32_t hit = -1;
      for (int32_t i = 0; i < count; ++i)
        if (InIcon(i, event.v, event.h)) hit = i;
      if (hit < 0) {
        HideTip();
        break;
      }
      // The tip stands 16 pixels below the pointer. hit is set only for shown records, and shown
      // records are never null.
      ToolTipPane::ShowTip(this, records_[static_cast<size_t>(hit)]->GetName().c_str(), event.v + kTipBelow, event.h,
                           nullptr, this);
      tipIndex_ = hit;
      break;
    }
    default:
      break;
  }
  return true;
}

void SpellSkillViewPane::Draw() {
  // The painting order sets the layers: the frame background, the chosen content image, the class
  // picture, the icons, and the group buttons on top.
  EraseRect(nullptr);
  auto draw = [this](const PixMap& picture, int64_t h, int64_t v, int32_t mode) {
    // Empty pictures and places out of reach are skipped. Otherwise the picture's own bounds are
    // shifted by h and v, so a picture whose bounds start at 0,0 lands with its top-left corner at
    // h,v.
    if (!picture.pBaseAddr || !SpellSkillViewInReach(h, v)) return;
    const Rect& b = picture.bounds;
    const int32_t dh = static_cast<int32_t>(h), dv = static_cast<int32_t>(v);
    const Rect to{b.top + dv, b.left + dh, b.bottom + dv, b.right + dh};
    DrawPixMap(&picture, &b, &to, mode, 0);
  };
  draw(layoutImages_[0], 0, 0, 0);
  if (contentImageIndex_ >= 1 && contentImageIndex_ <= layoutImageCount_)
    draw(layoutImages_[contentImageIndex_], contentRect_.left, contentRect_.top, 0);
  draw(classBackground_, contentRect_.left, contentRect_.top, 1);
  for (size_t i = 0; i < records_.size(); ++i) {
    // Entries of icons_ left null, which belong to null records, are skipped.
    if (!IsShown(static_cast<int32_t>(i)) || !icons_[i]) continue;
    const SpellSkillConstraint* record = records_[i];
    draw(*icons_[i], static_cast<int64_t>(contentRect_.left) + record->iconX,
         static_cast<int64_t>(contentRect_.top) + record->iconY, 1);
  }
  if (!grouped_) return;
  for (int32_t i = 0; i < groupCount_; ++i)
    draw(buttonImages_[i][i == currentGroup_ ? 1 : 0], buttonRects_[i].left, buttonRects_[i].top, 1);
}
