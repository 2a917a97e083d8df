// The album page: its background, placing the view and taking it away.
#include "dialogs/info/AlbumInfoPane.h"

#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"

const ClassInfo AlbumInfoPane::classInfo(nullptr, &Pane::classInfo);

// The view is made with the page and destroyed at once through the bin when the page goes.
AlbumInfoPane::AlbumInfoPane(const char* owner) : Pane(1, 0) { view_ = new AlbumViewPane(owner); }

AlbumInfoPane::~AlbumInfoPane() { BlackHole::DestroyPaneNow(view_); }

void AlbumInfoPane::Show(Pane* parent, const Rect& frame) {
  Rect list;
  GUI* gui = GUI::GetInstance();
  // If the GUI or the layout is missing, the background stays unloaded and list keeps its initial
  // value, but the page still attaches.
  if (gui && gui->LoadLayout(AlbumViewPane::kLayout)) {
    if (gui->GetImageName(0, "Noname")) ImageLib::GetGuiImage(GUI::ImageName.c_str(), 0, &background_);
    gui->GetControlRect(&list, "List");
  }
  Attach(frame, nullptr, parent);
  // A fatal error here stops before input is registered and before the view is placed.
  if (GetFatalError() != 0) return;
  RegisterInput(nullptr, parent);
  // The album is read again before the view attaches, so a page shown again shows any change to
  // the file.
  view_->ReloadAlbum();
  view_->Attach(list, nullptr, this);
  if (GetFatalError() != 0) return;
  view_->RegisterInput(nullptr, this);
}

void AlbumInfoPane::Hide() {
  // Undoes Show in reverse order: the view's input and tree first, then the page's.
  view_->UnregisterInput();
  view_->Detach();
  UnregisterInput();
  Detach();
}

void AlbumInfoPane::Draw() {
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &background_.bounds, 0, 0);
}
