// A developer's view of the pane toolkit on the sample data set (not part
// of the product): captioned buttons and frame pieces in image panes, a
// playing animation, and a screen dimmer that comes and goes behind a
// "dialog" every two seconds.
//
//   pane-gallery <data folder> [--headless] [--passes N] [--shot]
//
// --shot saves the last frame as a screenshot in the data folder. Headless,
// every pass is 10 ms of the program's clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/memoryman.h"
#include "display/ImageLib.h"
#include "display/ImageServicesBinding.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "panes/AnimationPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/ImagePane.h"
#include "panes/Pane.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Window.h"

namespace {

constexpr uint32_t kHeadlessPassMs = 10;

struct Options {
  std::string folder;
  bool headless = false;
  long passes = 0;  // 0: until the window closes
  bool shot = false;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      o->headless = true;
    } else if (a == "--shot") {
      o->shot = true;
    } else if (a == "--passes" && i + 1 < argc) {
      o->passes = std::strtol(argv[++i], nullptr, 10);
      if (o->passes <= 0) return false;
    } else if (o->folder.empty() && a[0] != '-') {
      o->folder = a;
    } else {
      return false;
    }
  }
  return !o->folder.empty();
}

// A picture of a GUI image in a pane of its own; false when it is missing.
bool AddPicture(std::vector<ImagePane*>& panes, const char* name, int32_t frame, int32_t v, int32_t h, Pane* parent) {
  PixMap map;
  ImageLib::GetGuiImage(name, frame, &map);
  if (!map.pBaseAddr) return false;
  auto* pane = new ImagePane(static_cast<uint8_t>(panes.size() + 1), 1);
  pane->SetPixMap(map, 0);
  pane->Attach(Rect{v, h, v + map.bounds.bottom, h + map.bounds.right}, nullptr, parent);
  pane->RegisterInput(nullptr, parent);
  panes.push_back(pane);
  return true;
}

// The dimmer toggles on a timer of its own, so the gallery runs on the
// dispatcher like the program does.
class DimmerSwitch : public Pane {
 public:
  static constexpr uint32_t kToggle = 1;
  static constexpr uint32_t kInterval = 2000;
  explicit DimmerSwitch(Pane* dialog) : Pane(kNeverComposed, 0), dialog_(dialog) {}
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t) override {
    if (id != kToggle) return false;
    if (dimmer_) {
      BlackHole::GetInstance()->ThrowPane(dimmer_);
      dimmer_ = nullptr;
    } else {
      dimmer_ = new ScreenDimmer(5);
      // The dialog goes in front of the dimmer it opened.
      dialog_->Detach();
      Rect frame;
      dialog_->GetFrame(&frame);
      dialog_->Attach(frame, dimmer_, nullptr);
    }
    SetTimer(kToggle, kInterval);
    return true;
  }
  void Stop() {
    KillAllTimers();
    if (dimmer_) BlackHole::DestroyPaneNow(dimmer_);
    dimmer_ = nullptr;
  }

 private:
  Pane* dialog_;
  ScreenDimmer* dimmer_ = nullptr;
};

int Run(const Options& o) {
  plat::SelectBackend(o.headless ? plat::Backend::Headless : plat::Backend::Sdl);
  // Headless, time is the passes': each one moves the clock on by 10 ms,
  // so a run shows the same frames on every machine.
  if (o.headless) plat::UseFakeClock(1000);
  plat::ForceWindowed(true);
  plat::WindowConfig window;
  window.fullScreen = false;
  window.title = "pane gallery";
  std::string why;
  if (!plat::OpenMainWindow(window, &why)) {
    std::fprintf(stderr, "pane-gallery: %s\n", why.c_str());
    return 1;
  }
  plat::SetProgramFolder(o.folder);
  auto* memory = new MemoryMan;
  OpenArchives();
  auto* video = new VideoSystem;
  if (video->Init(640, 480, VideoSystem::kFullScreen) < 0) {
    std::fprintf(stderr, "pane-gallery: the display could not be set up\n");
    return 1;
  }
  video->SetActive(true);
  auto* gui = new GUI;
  auto* bin = new BlackHole;
  auto* dispatcher = new EventDispatcher;
  EventDispatcher::Hooks dispatcherHooks = dispatcher->GetHooks();
  dispatcherHooks.purge = &BlackHole::PurgeInstance;
  dispatcher->SetHooks(std::move(dispatcherHooks));
  auto* palettes = new PaletteMan;
  SetImageServices(DisplayImageServices());
  Canvas::SetHooks(DisplayCanvasHooks());
  auto* images = new ImageLib;
  Pane::LoadFrameImages();
  auto* screen = new Screen;
  auto* root = new ScreenPane(640, 480, 8, "Qorvin.pal");
  root->Attach(Rect{0, 0, 480, 640}, nullptr, nullptr);
  root->RegisterInput(nullptr, nullptr);
  root->MoveCursor(Point{240, 320});
  root->ShowCursor();
  LoadPaletteFile(0, "qorvin.pal", nullptr);
  root->Start();

  // The standard buttons in their three looks, the eight frame pieces, the
  // scroll-bar pieces and the bottom bar.
  std::vector<ImagePane*> pictures;
  for (int32_t button = 0; button < 14; ++button)
    for (int32_t look = 0; look < 3; ++look)
      AddPicture(pictures, GUI::kButtonImage, 3 * button + look, 12 + 24 * (button % 7), 12 + 200 * (button / 7) + 64 * look,
                 root);
  static const int kPieceAt[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (int32_t i = 0; i < Pane::kFramePieces; ++i) {
    if (!Pane::frameImages[i].pBaseAddr) continue;
    auto* piece = new ImagePane(0, 1);
    piece->SetPixMap(Pane::frameImages[i], 0);
    piece->Attach(Rect{190 + 20 * kPieceAt[i][0], 420 + 20 * kPieceAt[i][1], 206 + 20 * kPieceAt[i][0],
                       436 + 20 * kPieceAt[i][1]},
                  nullptr, root);
    pictures.push_back(piece);
  }
  for (int32_t i = 0; i < Pane::kScrollPieces; ++i) {
    if (!Pane::scrollBarImages[i].pBaseAddr) continue;
    auto* piece = new ImagePane(0, 1);
    piece->SetPixMap(Pane::scrollBarImages[i], 0);
    piece->Attach(Rect{270, 420 + 18 * i, 270 + Pane::scrollBarThickness, 420 + 18 * i + Pane::scrollBarThickness},
                  nullptr, root);
    pictures.push_back(piece);
  }
  AddPicture(pictures, "lback01.epf", 0, 384, 0, root);
  AddPicture(pictures, "status.epf", 0, 0, 480, root);

  // The animation, and a "dialog" (the OK button) that the dimmer falls
  // behind.
  auto* anim = new AnimationPane;
  if (anim->OpenAnimation("anim01.epf", GetMainArchive(), 0, 120, 0, 200, 300, nullptr, root) == 0) anim->Start();
  std::vector<ImagePane*> dialog;
  AddPicture(dialog, GUI::kButtonImage, 15, 300, 200, root);
  auto* toggler = new DimmerSwitch(dialog.empty() ? static_cast<Pane*>(root) : dialog[0]);
  if (!dialog.empty()) toggler->SetTimer(DimmerSwitch::kToggle, DimmerSwitch::kInterval);

  long passes = 0;
  bool quit = false;
  while (!quit) {
    plat::WindowEvent event;
    while (plat::PollWindowEvent(&event))
      if (event.kind == plat::WindowEventKind::Quit) quit = true;
    if (o.headless) plat::AdvanceFakeClock(kHeadlessPassMs);
    dispatcher->RunOnce();
    if (o.passes && ++passes >= o.passes) quit = true;
  }
  if (o.shot) root->SaveScreenshot();

  toggler->Stop();
  BlackHole::DestroyPaneNow(toggler);
  BlackHole::DestroyPaneNow(anim);
  for (ImagePane* p : dialog) BlackHole::DestroyPaneNow(p);
  for (ImagePane* p : pictures) BlackHole::DestroyPaneNow(p);
  bin->Purge();
  BlackHole::DestroyPaneNow(root);
  delete screen;
  Pane::ReleaseFrameImages();
  delete dispatcher;
  delete images;
  delete bin;
  delete palettes;
  delete gui;
  DeleteArchives();
  delete video;
  delete memory;
  pane_roles::Reset();
  plat::CloseMainWindow();
  if (o.headless) plat::UseFakeClock(0);
  std::printf("pane-gallery: %ld passes\n", passes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fprintf(stderr, "usage: pane-gallery <data folder> [--headless] [--passes N] [--shot]\n");
    return 2;
  }
  try {
    return Run(o);
  } catch (Error* e) {
    std::fprintf(stderr, "pane-gallery: %s\n", e->Text().c_str());
    delete e;
    return 1;
  }
}
