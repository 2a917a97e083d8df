// The root's composition: copies that later opaque copies hide are cut or
// left out, and the presented frame stays the one every copy, run back to
// front in full, makes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "display/DirectDrawCanvas.h"
#include "display/VideoSystem.h"
#include "panes/ScreenPane.h"
#include "support/PaneHarness.h"

namespace {

// A pane of noise, a quarter of it key colour 0.
struct ComposeLayer {
  // Each layer becomes one RecordingPane of ComposeStage, added in vector order; mode goes to that
  // pane and also to every CopyBits in Expected, so the same value drives both the root's
  // composition and the reference frame.
  ComposeLayer(Rect f, int32_t m, std::vector<Rect> rects = {}, int32_t p = -1, bool tint = false)
      : frame(f), mode(m), drawRects(std::move(rects)), parent(p), tinted(tint) {}
  // Relative to the parent's frame: Expected adds each ancestor's top and left to place the layer
  // on the screen.
  Rect frame;
  int32_t mode;
  // Source rectangles in the pane's own coordinates; when empty, the whole pane is copied as one
  // piece.
  std::vector<Rect> drawRects;
  int32_t parent;  // index of an earlier layer, or -1 for the root
  bool tinted;
};

struct ComposeStage {
  PaneHarness h;
  // Kept in the order of the layers, so a pane's index here equals its layer's index in the case,
  // which both the parent lookup and Expected rely on.
  std::vector<std::unique_ptr<RecordingPane>> panes;

  explicit ComposeStage(const std::vector<ComposeLayer>& layers) {
    // Starts at 1 and grows by one per layer, so each pane gets its own noise; onDraw captures it
    // by value, so every repaint of a pane yields the same pixels and the second frame can be
    // checked against the first reference.
    uint32_t seed = 1;
    for (const ComposeLayer& l : layers) {
      auto p = std::make_unique<RecordingPane>("layer", l.mode);
      p->drawRects = l.drawRects;
      p->onDraw = [seed](RecordingPane& pane) {
        std::mt19937 rng(seed);
        int32_t pitch = 0;
        uint16_t* px = pane.Lock(&pitch);
        for (int32_t v = 0; v < pane.Height(); ++v)
          for (int32_t c = 0; c < pane.Width(); ++c) {
            const uint32_t r = rng();
            // Pitch is treated as bytes and halved to index 16-bit pixels; when the low two bits
            // of r are zero (one draw in four) the pixel is key colour 0, otherwise bits 8 to 23
            // of r are kept.
            px[v * (pitch / 2) + c] = (r & 3) == 0 ? 0 : static_cast<uint16_t>(r >> 8);
          }
        pane.EndDraw();
      };
      if (l.tinted) p->SetTint(200, 40, 90, 11);
      // A parent is looked up in panes before this layer is pushed, so a layer's parent must be an
      // earlier index.
      h.Add(p.get(), l.frame, l.parent < 0 ? nullptr : panes[static_cast<size_t>(l.parent)].get());
      panes.push_back(std::move(p));
      ++seed;
    }
  }
  ~ComposeStage() {
    // Reverse order shuts children down before the parents they were added under, since a parent
    // always has the lower index.
    for (auto it = panes.rbegin(); it != panes.rend(); ++it) (*it)->Shutdown();
  }

  // The back buffer (the front one carries the cursor).
  std::vector<uint16_t> Composed() const { return Pixels(VideoSystem::GetScreenCanvas()); }

  static std::vector<uint16_t> Pixels(Canvas* screen) {
    std::vector<uint16_t> out(640 * 480);
    int32_t pitch = 0;
    const uint16_t* px = screen->Lock(&pitch);
    // A failed lock gives an empty vector, which ComposeDifference reports as differing sizes.
    if (!px) return {};
    for (int32_t v = 0; v < 480; ++v)
      for (int32_t c = 0; c < 640; ++c) out[static_cast<size_t>(v) * 640 + c] = px[v * (pitch / 2) + c];
    screen->EndDraw();
    return out;
  }

  // Every layer copied in full, in order, onto a plain canvas.
  std::vector<uint16_t> Expected(const std::vector<ComposeLayer>& layers) {
    Canvas screen;
    screen.Create(640, 480);
    for (size_t i = 0; i < layers.size(); ++i) {
      Pane* p = panes[i].get();
      Rect at = layers[i].frame;
      // Walks up the parent chain adding offsets: a child at {0,0,260,360} under a parent at
      // {40,40,300,400} lands at {40,40,300,400}.
      for (int32_t k = layers[i].parent; k >= 0; k = layers[static_cast<size_t>(k)].parent) {
        at.top += layers[static_cast<size_t>(k)].frame.top;
        at.bottom += layers[static_cast<size_t>(k)].frame.top;
        at.left += layers[static_cast<size_t>(k)].frame.left;
        at.right += layers[static_cast<size_t>(k)].frame.left;
      }
      std::vector<Rect> pieces = layers[i].drawRects;
      if (pieces.empty()) pieces.push_back(Rect{0, 0, at.Height(), at.Width()});
      for (const Rect& piece : pieces) {
        // Rect fields run top, left, bottom, right; the piece keeps its size and is shifted by the
        // layer's screen corner.
        const Rect to{at.top + piece.top, at.left + piece.left, at.top + piece.bottom, at.left + piece.right};
        // Layers are copied back to front with nothing skipped, so this is the frame the root's
        // hiding of covered copies has to reproduce.
        screen.CopyBits(p, &piece, &to, layers[i].mode);
      }
    }
    return Pixels(&screen);
  }
};

// The first difference, as text, or "" when there is none.
std::string ComposeDifference(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want) {
  if (got.size() != want.size()) return "sizes differ";
  // Index i maps to row i / 640 and column i % 640, so 1283 is reported as 2,3.
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "at " + std::to_string(i / 640) + "," + std::to_string(i % 640) + ": " + std::to_string(got[i]) +
             " instead of " + std::to_string(want[i]);
  return "";
}

TEST(ScreenPaneCompose, FramesEqualEveryCopyRunInFull) {
  const Rect whole{0, 0, 480, 640}, map{2, 2, 310, 618};
  struct Case {
    const char* what;
    std::vector<ComposeLayer> layers;
  } cases[] = {
      {"the map's layers: tinted copy, half and fade of the whole area",
       {{whole, 0}, {map, 0, {}, -1, true}, {map, 3}, {map, 26}}},
      {"an opaque pane hides a keyed and an opaque one", {{whole, 0}, {{50, 60, 90, 100}, 1}, {{40, 40, 120, 300}, 0}}},
      {"a keyed band hides nothing", {{whole, 0}, {{0, 0, 120, 640}, 1}}},
      {"a half band hides nothing", {{whole, 0}, {{0, 0, 480, 100}, 3}}},
      {"a blended band hides nothing", {{whole, 0}, {{300, 0, 480, 640}, 100}}},
      {"bands of whole rows and columns are cut off",
       {{whole, 0},
        {map, 0, {}, -1, true},
        {{200, 0, 480, 640}, 12},
        {{0, 500, 480, 640}, 0},
        {{0, 0, 30, 640}, 0},
        {{0, 0, 480, 10}, 20}}},
      {"a pane in the middle leaves the one below it whole", {{whole, 0}, {map, 1}, {{100, 100, 200, 200}, 0}}},
      {"pieces of a pane hide only themselves",
       {{whole, 0}, {map, 0}, {whole, 0, {{0, 0, 100, 640}, {300, 0, 480, 640}}}}},
      {"a pane larger than the screen", {{whole, 0}, {{-20, -30, 500, 700}, 0}}},
      {"a child hides its parent", {{whole, 0}, {{40, 40, 300, 400}, 1}, {{0, 0, 260, 360}, 0, {}, 1}}},
      {"two hidden layers under an opaque one, a half one above", {{whole, 0}, {map, 0}, {map, 1}, {map, 0}, {map, 3}}},
  };
  // Each case builds a fresh stage, so seeds and pane state start over.
  for (const Case& c : cases) {
    ComposeStage s(c.layers);
    s.h.RunFrame();
    // Taken after the frame, once every pane has drawn its noise into itself.
    const std::vector<uint16_t> want = s.Expected(c.layers);
    EXPECT_EQ(ComposeDifference(s.Composed(), want), "") << c.what;
    // A frame where only the lowest pane repaints recopies what lies above it.
    s.panes.front()->Invalidate(nullptr);
    s.h.RunFrame();
    EXPECT_EQ(ComposeDifference(s.Composed(), want), "") << c.what << ", lowest pane repainted";
  }
}

}  // namespace
