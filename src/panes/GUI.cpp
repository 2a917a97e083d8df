// The layout manager: the cache of layout files and the lookups by name.
#include "panes/GUI.h"

#include <climits>
#include <cstdio>

#include "core/Error.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "display/epfutil.h"
#include "panes/ButtonControlPane.h"
#include "panes/LayoutData.h"
#include "panes/LayoutFileIO.h"

// For v from 1 to 14 the entry is 3 × (v - 1), so v 5 gives frame 12. Index 0 holds 255, and
// GetButtonSpec reads only 1 to 14.
const int32_t GUI::StandardButtonFrames[15] = {255, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39};

std::string GUI::ImageName;
int32_t GUI::ImageFrame = 0;
int32_t GUI::ButtonNumber = 0;
Rect GUI::ControlRect;
PixMap GUI::ButtonNormal;
PixMap GUI::ButtonPressed;
PixMap GUI::ButtonDisabled;
int32_t GUI::Color0 = 0;
int32_t GUI::Color1 = 0;

namespace {
// snprintf cuts the message to kMessageSize. The error is thrown as a pointer to a new
// GeneralError, so handlers must catch the pointer type.
[[noreturn]] void Fail(const char* format, const char* name) {
  char text[Error::kMessageSize];
  std::snprintf(text, sizeof text, format, name);
  throw new GeneralError(text);
}

// Only a leading '-' marks "no image"; an empty name does not.
bool IsNoImage(const std::string& name) { return !name.empty() && name[0] == '-'; }
}  // namespace

GUI::GUI() = default;

GUI::~GUI() { UnloadAll(); }

// If LoadLayout throws, construction never finishes and the destructor does not run. That is
// harmless, because LoadLayout changes current_ only after the file is found.
LayoutScope::LayoutScope(const char* file) : gui_(GUI::GetInstance()) {
  if (!gui_) return;
  previous_ = gui_->CurrentLayout();
  loaded_ = gui_->LoadLayout(file);
}

LayoutScope::~LayoutScope() {
  if (gui_) gui_->RestoreLayout(previous_);
}

// Pointers are compared against the cache by linear search, so a layout freed by UnloadAll is
// refused.
bool GUI::RestoreLayout(const LayoutData* layout) {
  if (!layout) {
    current_ = nullptr;
    return true;
  }
  for (auto& [name, held] : cache_)
    if (held.get() == layout) {
      current_ = held.get();
      return true;
    }
  return false;
}

bool GUI::LoadLayout(const char* fileName) {
  // A null name is cached and looked up under the empty key. A cache hit makes the layout current
  // without reading any archive.
  const std::string key = fileName ? fileName : "";
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    current_ = it->second.get();
    return true;
  }
  uint32_t size = 0;
  const uint8_t* data = nullptr;
  // The archives are tried in order, and the first one that has the entry wins; an absent or
  // closed archive is skipped.
  for (FastFile* archive : {GetAdvGArchive(), GetSetoaArchive()}) {
    data = archive && archive->IsOpen() ? archive->FindEntryData(key.c_str(), &size) : nullptr;
    if (data) break;
  }
  if (!data) Fail("GUI layout '%s' was not found... invalid data file", key.c_str());
  ++archiveReads_;
  auto table = std::make_unique<LayoutData>();
  LayoutFromMem stream;
  // The reader takes an int length, so the size is clamped at INT32_MAX.
  stream.SetBuffer(data, size > INT32_MAX ? INT32_MAX : static_cast<int>(size));
  LayoutControl work;
  while (stream.ReadControl(work)) table->Append(work);
  current_ = table.get();
  // Moving the unique_ptr into the map moves ownership, not the table, so current_ stays valid.
  cache_[key] = std::move(table);
  return true;
}

void GUI::UnloadAll() {
  cache_.clear();
  current_ = nullptr;
  // control_ points into a cached table, so it is cleared together with the cache.
  control_ = nullptr;
}

bool GUI::LayoutExists(const char* fileName) {
  if (!fileName) return false;
  for (FastFile* archive : {GetAdvGArchive(), GetSetoaArchive()}) {
    if (!archive || !archive->IsOpen()) continue;
    // The entry is only probed, then closed at once without being read.
    if (FastFileHandle* h = archive->OpenEntry(fileName)) {
      FastFile::CloseEntry(h);
      return true;
    }
  }
  return false;
}

// Unlike FindControl, these lookups never throw and leave control_ unchanged.
bool GUI::HasControl(const char* name) const { return current_ && name && current_->FindControl(name); }

LayoutControl* GUI::GetControl(const char* name) const {
  return current_ && name ? current_->FindControl(name) : nullptr;
}

bool GUI::FindControl(const char* name) {
  if (name) {
    // After a failed lookup control_ is null, so a later null name also throws. On return control_
    // is never null, which the accessors below rely on.
    control_ = current_ ? current_->FindControl(name) : nullptr;
    if (!control_) Fail("cannot find control '%s' : GUI data file is invalid", name);
  } else if (!control_) {
    throw new GeneralError("GUI control <null> read before initializing...");
  }
  return true;
}

Rect* GUI::GetControlRect(Rect* out, const char* name) {
  FindControl(name);
  control_->GetRect(out);
  return out;
}

int32_t GUI::GetControlType(const char* name) {
  FindControl(name);
  return control_->GetType();
}

bool GUI::GetControlValue(int32_t index, int32_t* out, const char* name) {
  FindControl(name);
  return control_->GetValue(static_cast<uint32_t>(index), out);
}

bool GUI::GetControlColor(int32_t index, int32_t* out, const char* name) {
  FindControl(name);
  return control_->GetColor(static_cast<uint32_t>(index), out);
}

bool GUI::GetControlRectAndColors(const char* name, Rect* rect, int32_t* color0, int32_t* color1) {
  FindControl(name);
  control_->GetRect(rect);
  *color0 = 0;
  *color1 = 0;
  control_->GetColor(0, color0);
  control_->GetColor(1, color1);
  return true;
}

bool GUI::LoadControlRectAndColors(const char* name) {
  return GetControlRectAndColors(name, &ControlRect, &Color0, &Color1);
}

bool GUI::GetControlImageName(int32_t index, std::string* nameOut, int32_t* frameOut, const char* name) {
  FindControl(name);
  LayoutImage image;
  if (!control_->GetImage(static_cast<uint32_t>(index), &image)) return false;
  *nameOut = image.name;
  *frameOut = image.frame;
  return !IsNoImage(image.name);
}

bool GUI::GetImageName(int32_t index, const char* name) {
  return GetControlImageName(index, &ImageName, &ImageFrame, name);
}

void GUI::LoadGuiFrame(const char* imageName, int64_t frame, PixMap* out) {
  // The range is checked before narrowing to int32_t; -1 or 70000 give an empty picture.
  if (frame < 0 || frame > 65535) {
    ClearEpfFields(out);
    return;
  }
  ImageLib::GetGuiImage(imageName, static_cast<int32_t>(frame), out);
}

bool GUI::LoadControlImage(int32_t index, PixMap* out, const char* name) {
  if (!GetImageName(index, name)) return false;
  LoadGuiFrame(ImageName.c_str(), ImageFrame, out);
  return true;
}

bool GUI::GetButtonSpec(const char* name, int32_t* number, Rect* rect, PixMap* normal, PixMap* pressed,
                        PixMap* disabled) {
  FindControl(name);
  control_->GetRect(rect);
  *number = 255;
  int32_t value = 0;
  // For a standard button the three picture outputs are left untouched. The rectangle becomes
  // frame 0's bounds placed at the control's top-left corner, so a control at (100, 200) with
  // bounds 0,0,20,60 gives 100,200,120,260.
  if (control_->GetValue(0, &value) && value >= 1 && value <= 14) {
    *number = StandardButtonFrames[value];
    // The standard button's size at the control's own top-left corner.
    PixMap frame0;
    ImageLib::GetGuiImage(kButtonImage, 0, &frame0);
    const Rect b = frame0.bounds;
    *rect = Rect{b.top + rect->top, b.left + rect->left, b.bottom + rect->top, b.right + rect->left};
    return true;
  }
  PixMap* looks[3] = {normal, pressed, disabled};
  for (uint32_t i = 0; i < 3; ++i) {
    // Each base address is cleared first, so a missing or '-' image (slots 0, 1, 2 are normal,
    // pressed and disabled) leaves that picture empty.
    looks[i]->pBaseAddr = nullptr;
    LayoutImage image;
    if (control_->GetImage(i, &image) && !IsNoImage(image.name)) LoadGuiFrame(image.name.c_str(), image.frame, looks[i]);
  }
  return true;
}

bool GUI::LoadButtonSpec(const char* name) {
  return GetButtonSpec(name, &ButtonNumber, &ControlRect, &ButtonNormal, &ButtonPressed, &ButtonDisabled);
}

ImageButtonControlPane* GUI::CreateImageButton(const char* name) {
  LoadButtonSpec(name);
  // The button is built from the shared static fields that LoadButtonSpec has just filled.
  return new ImageButtonControlPane(ButtonNumber, &ControlRect, &ButtonNormal, &ButtonPressed, &ButtonDisabled);
}
