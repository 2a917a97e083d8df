#pragma once
#include <cstdint>

// Where the display's picture stands in a window of any size, and which
// picture point a window point shows. The picture is centred at the largest
// whole scale that fits, so that its pixels stay sharp squares; a window
// smaller than the picture shows it shrunk to fit, its shape kept. Both the
// drawing and the pointer read the same fit, so a pointer over a pixel
// reaches the point that pixel shows.
namespace plat {

struct PictureFit {
  int32_t x = 0, y = 0;           // the picture's top-left corner in the window
  int32_t width = 0, height = 0;  // its size in the window
  int32_t pictureWidth = 0, pictureHeight = 0;
};

PictureFit FitPicture(int32_t windowWidth, int32_t windowHeight, int32_t pictureWidth, int32_t pictureHeight);

// The picture point under a window point. False when the window point lies
// outside the picture (in a border, or beyond the window); the point given
// back is then the nearest point of the picture's edge.
bool WindowToPicture(const PictureFit& fit, int32_t windowX, int32_t windowY, int32_t* pictureX, int32_t* pictureY);

// The other way along one axis: the first window pixel that shows picture
// pixel `p` (0 <= p <= picture; `picture` gives the end of the picture),
// where the picture starts at `origin` and is `shown` pixels long. Picture
// pixel p is shown by the window pixels from this edge to the next one,
// exactly those WindowToPicture takes back to p.
int32_t PictureEdgeInWindow(int32_t origin, int32_t shown, int32_t picture, int32_t p);

// One axis of a window point in the pixels of a drawing `pixels` wide where
// the window is `points` wide (more on a high-density display): the pixel
// under the point's middle.
int32_t PointToPixel(int32_t point, int32_t points, int32_t pixels);

}  // namespace plat
