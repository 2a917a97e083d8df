// The SDL back end of the main window: the window and its events
// translated into the input manager's terms.
#include <SDL.h>

#include <cstring>
#include <utility>

#include "platform/BackendParts.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/PictureFit.h"
#include "platform/SdlState.h"
#include "platform/Window.h"
#include "platform/WindowImeOrder.h"

namespace plat {
namespace {
SDL_Window* g_window = nullptr;
int g_width = 640, g_height = 480;
ImeKeyOrder g_imeOrder;

// USB HID usage (SDL scancode) -> PC set-1 scan code, extended keys + 0x80.
struct ScanPair {
  int sdl;
  uint16_t pc;
};
constexpr ScanPair kScanMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    // Korean keyboards: the Hangul and Hanja keys.
    {SDL_SCANCODE_LANG1, 0xF2}, {SDL_SCANCODE_LANG2, 0xF1},
};

// A test's stand-in for the window's pixels (null: the window's own).
SDL_Surface* g_pretendSurface = nullptr;

// The window's size in points, as its events count.
void WindowSdlPoints(int* w, int* h) {
  *w = *h = 0;
  if (g_window) SDL_GetWindowSize(g_window, w, h);
}

// A window point (SDL's, as the system gives them) turned into the picture's
// exactly once, here: scaled from the window's points to the pixels the
// picture is drawn into (more of them on a high-density display), and taken
// through the fit the picture is drawn with there.
bool WindowSdlToPicture(int32_t wx, int32_t wy, int32_t* x, int32_t* y) {
  int pw = 0, ph = 0;
  WindowSdlPoints(&pw, &ph);
  const SDL_Surface* pixels = sdl::WindowPixels();
  const int ow = pixels ? pixels->w : 0, oh = pixels ? pixels->h : 0;
  return WindowToPicture(sdl::ShownPictureFit(pixels), PointToPixel(wx, pw, ow), PointToPixel(wy, ph, oh), x, y);
}

// On X11, SDL would by default give the window's pixels to a texture of a
// renderer of its own (OpenGL, rasterised on the processor where there is
// no graphics card) and put the whole window on the screen at each update.
// The system's own window buffer takes only the areas given. SDL reads the
// setting once, as it makes the window's first pixels, so it is set before
// the window opens; a setting in the environment still decides.
void WindowSdlUseSystemWindowBuffer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// The pointer as the game has been told of it. The game's cursor goes when
// the pointer leaves the picture, and a press outside the picture reaches
// nothing; a press the game took is followed to its release, at the
// picture's nearest edge, so that no drag is left half done.
struct PointerState {
  bool inWindow = false;   // the system's pointer is over the window
  bool inPicture = false;  // the last known point lies on the picture
  bool gameToldAway = false;
  bool leavePending = false;  // to be told after the release just given
  uint8_t gameHeld = 0;       // bit per button whose press the game took
  bool systemCursorWanted = true;
};
PointerState g_pointer;

void ApplySystemCursor() {
  // Outside the picture the game draws no cursor: the system's shows there.
  if (g_window) SDL_ShowCursor(g_pointer.systemCursorWanted || !g_pointer.inPicture ? SDL_ENABLE : SDL_DISABLE);
}

void SetPointerInPicture(bool in) {
  if (in == g_pointer.inPicture) return;
  g_pointer.inPicture = in;
  ApplySystemCursor();
}

// The pointer at a window point: a move the game follows, or, once, the
// news that it left the picture. False when the game has nothing to learn.
bool PointerAt(int wx, int wy, WindowEvent* out) {
  int32_t x = 0, y = 0;
  const bool in = WindowSdlToPicture(wx, wy, &x, &y);
  g_pointer.inWindow = true;
  SetPointerInPicture(in);
  if (in || g_pointer.gameHeld) {
    out->kind = WindowEventKind::MouseMove;
    out->x = x;
    out->y = y;
    g_pointer.gameToldAway = false;
    return true;
  }
  if (g_pointer.gameToldAway) return false;
  g_pointer.gameToldAway = true;
  out->kind = WindowEventKind::MouseLeave;
  return true;
}

// The pointer left the window, or a release off the picture ended the
// game's last press.
bool PointerGone(WindowEvent* out) {
  SetPointerInPicture(false);
  if (g_pointer.gameHeld || g_pointer.gameToldAway) return false;
  g_pointer.gameToldAway = true;
  out->kind = WindowEventKind::MouseLeave;
  return true;
}

bool PointerButton(const SDL_MouseButtonEvent& b, bool down, WindowEvent* out) {
  if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return false;
  const uint8_t button = b.button == SDL_BUTTON_LEFT ? 0 : 1;
  const uint8_t bit = static_cast<uint8_t>(1u << button);
  int32_t x = 0, y = 0;
  const bool in = WindowSdlToPicture(b.x, b.y, &x, &y);
  SetPointerInPicture(in);
  if (down) {
    if (!in) return false;
    g_pointer.gameHeld |= bit;
  } else {
    if (!(g_pointer.gameHeld & bit)) return false;
    g_pointer.gameHeld &= static_cast<uint8_t>(~bit);
    g_pointer.leavePending = !in && !g_pointer.gameHeld;
  }
  out->kind = down ? WindowEventKind::MouseDown : WindowEventKind::MouseUp;
  out->button = button;
  out->x = x;
  out->y = y;
  g_pointer.gameToldAway = false;
  return true;
}

// The cursor goes after a release off the picture that ended the game's
// last press.
bool TakePendingLeave(WindowEvent* out) {
  if (!g_pointer.leavePending) return false;
  g_pointer.leavePending = false;
  out->time = TickCount();
  return PointerGone(out);
}

// After a size change the picture may have moved under a pointer at rest:
// where the pointer is now, in window coordinates, is converted like any
// event's point.
bool PointerAfterResize(WindowEvent* out) {
  if (!g_pointer.inWindow) return false;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  return PointerAt(wx, wy, out);
}

// Where the pointer is as the window opens. The system tells of a pointer
// already over the window only once it moves: it is asked instead, so that
// the game's cursor is drawn at once where the pointer is, or not at all.
void PointerAtOpen() {
  int x = 0, y = 0;
  if (SDL_GetMouseFocus() == g_window) {
    SDL_GetMouseState(&x, &y);
  } else {
    int gx = 0, gy = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(g_window, &left, &top);
    x = gx - left;
    y = gy - top;
  }
  int w = 0, h = 0;
  WindowSdlPoints(&w, &h);
  WindowEvent e;
  e.time = TickCount();
  const bool told = x >= 0 && y >= 0 && x < w && y < h ? PointerAt(x, y, &e) : PointerGone(&e);
  if (told) g_imeOrder.Add(std::move(e));
}

bool TranslateSdl(const SDL_Event& e, WindowEvent* out) {
  out->time = TickCount();
  out->text.clear();
  switch (e.type) {
    case SDL_QUIT:
      out->kind = WindowEventKind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out->kind = WindowEventKind::Quit;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        out->kind = WindowEventKind::FocusGained;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out->kind = WindowEventKind::FocusLost;
        return true;
      }
      // A window that changed size, was uncovered or shows again after it
      // was minimised or hidden gets the whole picture.
      if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
        sdl::ShowFrameAgain();
        return false;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        sdl::ShowFrameAgain();
        return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && PointerAfterResize(out);
      }
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        g_pointer.inWindow = false;
        return PointerGone(out);
      }
      if (e.window.event == SDL_WINDOWEVENT_MOVED) {
        out->kind = WindowEventKind::Moved;
        out->x = e.window.data1;
        out->y = e.window.data2;
        return true;
      }
      return false;
    case SDL_MOUSEMOTION:
      return PointerAt(e.motion.x, e.motion.y, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return PointerButton(e.button, e.type == SDL_MOUSEBUTTONDOWN, out);
    case SDL_MOUSEWHEEL: {
      if (e.wheel.y == 0) return false;
      // The wheel turns at the pointer's place when it turned; off the
      // picture it turns nothing.
      if (!WindowSdlToPicture(e.wheel.mouseX, e.wheel.mouseY, &out->x, &out->y)) return false;
      out->kind = WindowEventKind::Wheel;
      const int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      // Bounded so the amount in units of 120 stays well inside 32 bits.
      out->wheel = (notches < -1000 ? -1000 : (notches > 1000 ? 1000 : notches)) * 120;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out->kind = e.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
      out->scan = ScanCodeOfSdl(e.key.keysym.scancode);
      return out->scan != 0;
    case SDL_TEXTINPUT:
      out->kind = WindowEventKind::TextInput;
      out->text = FromUtf8(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      out->kind = WindowEventKind::TextEditing;
      out->text = FromUtf8(e.edit.text);
      return true;
    default:
      return false;
  }
}
}  // namespace

uint16_t ScanCodeOfSdl(int sdlScancode) {
  for (const ScanPair& p : kScanMap)
    if (p.sdl == sdlScancode) return p.pc;
  return 0;
}

bool PushSdlInput(SdlInput kind, int sdlScancode, const std::string& utf8) {
  if (!g_window) return false;
  SDL_Event e{};
  const Uint32 window = SDL_GetWindowID(g_window);
  switch (kind) {
    case SdlInput::KeyDown:
    case SdlInput::KeyUp:
      e.type = kind == SdlInput::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = window;
      e.key.state = kind == SdlInput::KeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
      e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
      break;
    case SdlInput::Text:
      e.type = SDL_TEXTINPUT;
      e.text.windowID = window;
      SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
      break;
    case SdlInput::Editing:
      e.type = SDL_TEXTEDITING;
      e.edit.windowID = window;
      SDL_strlcpy(e.edit.text, utf8.c_str(), sizeof(e.edit.text));
      e.edit.length = static_cast<Sint32>(SDL_utf8strlen(e.edit.text));
      break;
  }
  return SDL_PushEvent(&e) == 1;
}

namespace sdl {
PictureFit ShownPictureFit(const SDL_Surface* pixels) {
  const int w = pixels ? pixels->w : 0, h = pixels ? pixels->h : 0;
  const DisplayState& d = DisplayShared();
  return d.open ? FitPicture(w, h, d.width, d.height) : FitPicture(w, h, g_width, g_height);
}

SDL_Surface* WindowPixels() {
  if (g_pretendSurface) return g_pretendSurface;
  return g_window ? SDL_GetWindowSurface(g_window) : nullptr;
}

SDL_Window* Window() { return g_window; }
bool EnsureVideo(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video device: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool OpenWindow(const WindowConfig& config, bool fullScreen, std::string* error) {
  g_width = config.width;
  g_height = config.height;
  if (g_window) return true;
  if (!EnsureVideo(error)) return false;
  WindowSdlUseSystemWindowBuffer();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  std::string title = ToUtf8(config.title);
  g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                              config.height, flags);
  if (!g_window) {
    if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  // In a smaller window the shrunk picture would drop rows and columns.
  SDL_SetWindowMinimumSize(g_window, config.width, config.height);
  g_pointer = PointerState{};
  g_imeOrder.Reset();
  SDL_StopTextInput();
  PointerAtOpen();
  return true;
}

void CloseWindow() {
  SdlPretendWindowSurface(0, 0);
  if (g_window) {
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool IsWindowOpen() { return g_window != nullptr; }

bool MinimiseWindow() {
  if (!g_window) return false;
  SDL_MinimizeWindow(g_window);
  return true;
}

bool SetFullScreen(bool on) {
  if (!g_window) return false;
  // The same mode the window was opened in: the desktop's, scaled.
  return SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool PollWindowEvent(WindowEvent* out) {
  if (!g_window) return false;
  if (g_imeOrder.Take(out)) return true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WindowEvent translated;
    if (!TranslateSdl(e, &translated)) continue;
    g_imeOrder.Add(std::move(translated));
    WindowEvent leave;
    if (TakePendingLeave(&leave)) g_imeOrder.Add(std::move(leave));
    if (g_imeOrder.Take(out)) return true;
  }
  // All the input method said about the keys read so far has come.
  g_imeOrder.Flush();
  if (g_imeOrder.Take(out)) return true;
  FlushShownBlocks();
  return false;
}

void StartTextInput(int x, int y, int w, int h) {
  if (!g_window) return;
  SDL_Rect r{x, y, w, h};
  SDL_SetTextInputRect(&r);
  if (!SDL_IsTextInputActive()) g_imeOrder.Reset();
  SDL_StartTextInput();
}

void StopTextInput() {
  if (!g_window) return;
  g_imeOrder.Reset();
  SDL_StopTextInput();
}

void ShowSystemCursor(bool show) {
  g_pointer.systemCursorWanted = show;
  ApplySystemCursor();
}
}  // namespace sdl

bool SdlSetWindowSize(int width, int height) {
  if (!g_window) return false;
  SDL_SetWindowSize(g_window, width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  return w == width && h == height;
}

void SdlPushPointerEvent(const WindowEvent& event) {
  if (!g_window) return;
  SDL_Event e{};
  const Uint32 id = SDL_GetWindowID(g_window);
  const Uint8 button = event.button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  switch (event.kind) {
    case WindowEventKind::MouseMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.x = event.x;
      e.motion.y = event.y;
      break;
    case WindowEventKind::MouseDown:
    case WindowEventKind::MouseUp:
      e.type = event.kind == WindowEventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = id;
      e.button.button = button;
      e.button.state = event.kind == WindowEventKind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = event.x;
      e.button.y = event.y;
      break;
    case WindowEventKind::Wheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.windowID = id;
      e.wheel.y = event.wheel / 120;
      e.wheel.preciseY = static_cast<float>(e.wheel.y);
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      e.wheel.mouseX = event.x;
      e.wheel.mouseY = event.y;
      break;
    case WindowEventKind::MouseLeave:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = id;
      e.window.event = SDL_WINDOWEVENT_LEAVE;
      break;
    default:
      return;
  }
  SDL_PushEvent(&e);
}

void SdlWarpPointer(int x, int y) {
  if (g_window) SDL_WarpMouseInWindow(g_window, x, y);
}

bool SdlHideWindow(bool hidden) {
  if (!g_window) return false;
  if (hidden) {
    SDL_HideWindow(g_window);
  } else {
    SDL_ShowWindow(g_window);
  }
  return ((SDL_GetWindowFlags(g_window) & SDL_WINDOW_HIDDEN) != 0) == hidden;
}

void SdlPretendWindowSurface(int width, int height, int bytesPerPixel) {
  if (g_pretendSurface) SDL_FreeSurface(g_pretendSurface);
  g_pretendSurface = nullptr;
  if (width <= 0 || height <= 0) return;
  const Uint32 format = bytesPerPixel == 2   ? SDL_PIXELFORMAT_RGB565
                        : bytesPerPixel == 3 ? SDL_PIXELFORMAT_RGB24
                                             : SDL_PIXELFORMAT_XRGB8888;
  g_pretendSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format);
}

bool SdlSystemCursorShown() { return g_window && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

}  // namespace plat
