// The shared services of the slot panes.
#include "panels/PanelSupport.h"

#include <vector>

#include "core/General.h"
#include "display/ImageLib.h"
#include "link/Socket.h"
#include "panels/GameWindows.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace panels {

void SendPacket(const uint8_t* data, int32_t length) {
  Socket* link = Socket::GetLink();
  // The socket takes an int16 length, so only lengths from 1 to INT16_MAX are sent. A missing
  // link, null data or a length outside that range drops the packet silently.
  if (!link || !data || length <= 0 || length > INT16_MAX) return;
  link->SendPacket(data, static_cast<int16_t>(length));
}

bool ItemRequestsHeld() {
  GameWindows& windows = GameWindows::Current();
  return windows.TradeOpenCount() > 0 || windows.ManufactureWindowExists();
}

uint16_t CurrentMapNumber() {
  MapPane* view = MapPane::GetInstance();
  return view ? view->GetGrid().GetMapNumber() : 0;
}

Pane* FloatingParent() {
  // Falls back to the screen's root when there is no back-pane role.
  if (Pane* back = pane_roles::BackPane()) return back;
  return ScreenPane::GetInstance();
}

uint8_t FirstFreeInventorySlot() {
  UserPane* user = UserPane::GetInstance();
  if (!user) return 0;
  const int32_t slot = user->FindFreeInventorySlot();
  // Only slots 1 to 255 are passed on. Anything else, the "none" answer included, becomes 0.
  return slot > 0 && slot <= 0xFF ? static_cast<uint8_t>(slot) : 0;
}

std::string CutText(const char* text, int32_t cap) {
  if (!text || cap <= 0) return {};
  std::vector<char> buffer;
  // At most cap+1 bytes are copied (indices 0..cap). For example, cap 4 with abcdef copies abcde,
  // and TruncateText then cuts the text to cap.
  for (int32_t i = 0; i <= cap && text[i]; ++i) buffer.push_back(text[i]);
  buffer.push_back(0);
  TruncateText(buffer.data(), cap);
  return std::string(buffer.data());
}

void ThrowAway(Pane* pane) {
  if (!pane) return;
  // With a bin the pane is deleted at its next pass; without one it is destroyed at once.
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}

void DrawSlotIcon(Pane& pane, int32_t kind, int32_t icon, bool disabled, uint8_t disabledColour) {
  PixMap picture;
  IconImageLib::GetIcon(kind, icon, &picture);
  // A missing icon is simply not drawn, but a disabled slot still gets the blend.
  if (picture.pBaseAddr) pane.DrawPixMap(&picture, &picture.bounds, &picture.bounds, 0, 0);
  if (disabled) {
    pane.SetForeColorIndex(disabledColour);
    // The blend uses the colour set just before it.
    pane.BlendRect(nullptr);
  }
}

}  // namespace panels
