#pragma once
#include "display/DirectDrawCanvas.h"
#include "display/DistortionMap.h"
#include "display/ImageLib.h"

// The display's own answers to the hooks its lower parts declare: the image
// libraries' services, the canvas's questions about decoded images and cache
// references, the distortion maps' image reader. The application installs
// them at start-up; tests install them, or fakes, themselves.

// The palette manager's and the video system's services.
ImageServices* DisplayImageServices();
Canvas::Hooks DisplayCanvasHooks();
DistortionMapMan::Hooks DisplayDistortionHooks();
