#pragma once
// The paper map: one picture of the numbered series "paper%d.epf" shown
// centred over the world view when the server sends 0x6B. Any key hides it;
// it takes every mouse event that reaches it. Made at the first 0x6B and
// kept for the next one.
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class SSMap : public Pane, public Singleton<SSMap> {
 public:
  DECLARE_CLASSINFO()

  // Makes the paper map when there is none, loads picture n (the file
  // numbered n + 1) and shows it.
  static void Open(uint8_t n);
  // Hides the paper map when it exists.
  static void Close();
  // Takes the paper map away for good (shutdown and tests): out of both
  // trees and deleted now.
  static void DestroyInstance();

  SSMap();
  ~SSMap() override;

  // Loads "paper%d.epf" with n + 1 unless picture n is loaded already; the
  // pane takes the picture's size. A picture that does not load leaves no
  // picture (a shown map is hidden first).
  void LoadPicture(uint8_t n);

  // Only with a picture: attached under the game screen, centred on the
  // world view (on the screen without one), registered for input. Shown
  // again while shown, it stays where it is in both trees and moves only.
  void Show() override;
  // Only with a picture: out of both trees; the pane stays for later.
  void Hide() override;
  bool OnMouseEvent(Event&) override { return true; }
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event&) override { return false; }
  void Draw() override;

  bool IsLoaded() const { return loaded_; }
  uint8_t PictureNumber() const { return pictureNumber_; }
  uint32_t Loads() const { return loads_; }

 private:
  uint8_t pictureNumber_ = 0;
  PixMap picture_;
  bool loaded_ = false;
  uint32_t loads_ = 0;  // pictures read from the archive, for the record
};
