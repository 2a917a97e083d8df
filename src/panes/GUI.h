#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"

class ImageButtonControlPane;
class LayoutControl;
class LayoutData;

// The layout manager. A screen makes its layout file current, then asks for
// the rectangles, images, values and colours of its controls by name; a
// null name asks about the control of the last lookup. Each file is read
// from the archives once ("advg.dat" before "setoa.dat") and kept until
// shutdown. A missing file or control is a broken data set and is thrown.
//
// The shared result fields are filled by the lookups named beside them and
// read by the caller before its next lookup of the same kind.
class GUI : public Singleton<GUI> {
 public:
  // StandardButtonFrames[v] for a control's first value v: 255 no standard
  // button, else the first frame of the button in "butt001.epf".
  static const int32_t StandardButtonFrames[15];
  static constexpr const char* kButtonImage = "butt001.epf";

  GUI();
  ~GUI();
  GUI(const GUI&) = delete;
  GUI& operator=(const GUI&) = delete;

  bool LoadLayout(const char* fileName);
  void UnloadAll();
  static bool LayoutExists(const char* fileName);
  bool HasControl(const char* name) const;
  LayoutControl* GetControl(const char* name) const;
  bool FindControl(const char* name);
  Rect* GetControlRect(Rect* out, const char* name);
  int32_t GetControlType(const char* name);
  bool GetControlValue(int32_t index, int32_t* out, const char* name);
  bool GetControlColor(int32_t index, int32_t* out, const char* name);
  bool GetControlRectAndColors(const char* name, Rect* rect, int32_t* color0, int32_t* color1);
  bool LoadControlRectAndColors(const char* name);
  // False when the control has no image number index (outputs untouched)
  // and when the name copied out begins with '-'.
  bool GetControlImageName(int32_t index, std::string* nameOut, int32_t* frameOut, const char* name);
  bool GetImageName(int32_t index, const char* name);
  bool LoadControlImage(int32_t index, PixMap* out, const char* name);
  bool GetButtonSpec(const char* name, int32_t* number, Rect* rect, PixMap* normal, PixMap* pressed,
                     PixMap* disabled);
  bool LoadButtonSpec(const char* name);
  // A button made from the control's spec (LoadButtonSpec); the pane copies
  // the three picture descriptors.
  ImageButtonControlPane* CreateImageButton(const char* name);

  // A frame of a GUI image; a frame outside 0..65535 gives an empty picture.
  static void LoadGuiFrame(const char* imageName, int64_t frame, PixMap* out);

  // How many layout files were read from the archives (the cache answers
  // the rest).
  int32_t ArchiveReads() const { return archiveReads_; }
  const LayoutData* CurrentLayout() const { return current_; }
  // Makes a layout read before current again (null: none); a layout this
  // manager does not hold is refused.
  bool RestoreLayout(const LayoutData* layout);
  const LayoutControl* CurrentControl() const { return control_; }

  static std::string ImageName;
  static int32_t ImageFrame;
  static int32_t ButtonNumber;
  static Rect ControlRect;
  static PixMap ButtonNormal;
  static PixMap ButtonPressed;
  static PixMap ButtonDisabled;
  static int32_t Color0;
  static int32_t Color1;

 private:
  LayoutData* current_ = nullptr;
  LayoutControl* control_ = nullptr;
  std::map<std::string, std::unique_ptr<LayoutData>> cache_;
  int32_t archiveReads_ = 0;
};

// Makes a layout file current while a window is built from it and the
// layout that was current before current again when the scope ends, on
// every way out: building one window never changes the layout its caller
// goes on reading. Gui() is null without a layout manager.
class LayoutScope {
 public:
  explicit LayoutScope(const char* file);
  ~LayoutScope();
  LayoutScope(const LayoutScope&) = delete;
  LayoutScope& operator=(const LayoutScope&) = delete;
  GUI* Gui() const { return gui_; }
  // Whether the file was read (LoadLayout's answer).
  bool Loaded() const { return loaded_; }

 private:
  GUI* gui_;
  const LayoutData* previous_ = nullptr;
  bool loaded_ = false;
};
