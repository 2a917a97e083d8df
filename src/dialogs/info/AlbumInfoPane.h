#pragma once
// The information window's screenshot album page: the page's background
// and the album view at the layout's "List" rectangle. Showing the page
// reads "llalbum.txt", opens the album again and places the view.
#include <cstdint>

#include "dialogs/info/AlbumViewPane.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class AlbumInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  // owner names the player's folder, which holds the album.
  explicit AlbumInfoPane(const char* owner);
  ~AlbumInfoPane() override;

  // Attaches the page at frame under parent with the view in it, the album
  // read again; Hide undoes both.
  void Show(Pane* parent, const Rect& frame);
  using Pane::Show;
  void Hide() override;

  void Draw() override;

  AlbumViewPane* View() const { return view_; }
  const PixMap& Background() const { return background_; }

 private:
  PixMap background_;
  AlbumViewPane* view_ = nullptr;
};
