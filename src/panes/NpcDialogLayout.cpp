// The shared NPC dialog layout, read once from its two layout files.
#include "panes/NpcDialogLayout.h"

#include "core/ArchiveCaches.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

namespace {

// The single record; reset by assigning a default-built one, which also clears loaded.
NpcDialogLayout g_npcDialogLayout;

// Heights and widths are measured, not read from the bottom and right
// edges: a picture whose bounds do not start at 0 keeps its true size.
int32_t NpcLayoutHeight(const PixMap& p) { return p.bounds.bottom - p.bounds.top; }
int32_t NpcLayoutWidth(const PixMap& p) { return p.bounds.right - p.bounds.left; }

// Only top and bottom move. Example: top 50 and bottom 70, moved by 30, become 20 and 40.
Rect NpcLayoutMovedUp(const Rect& r, int32_t dy) { return Rect{r.top - dy, r.left, r.bottom - dy, r.right}; }

}  // namespace

// Registers the record with the archive caches, giving its reset function and a check of whether
// it is loaded.
QV_ARCHIVE_CACHE("NPC dialogs' layout", &ResetNpcDialogLayout, [] { return g_npcDialogLayout.loaded; });

NpcDialogLayout& GetNpcDialogLayout() { return g_npcDialogLayout; }

void ResetNpcDialogLayout() { g_npcDialogLayout = NpcDialogLayout{}; }

void LoadNpcDialogLayout() {
  NpcDialogLayout& l = g_npcDialogLayout;
  if (l.loaded) return;
  GUI* gui = GUI::GetInstance();
  // Without the GUI nothing is read and loaded stays false, so a later call tries again.
  if (!gui) return;

  // Control reads apply to the current layout, so each block of reads must follow its own
  // LoadLayout.
  gui->LoadLayout(layout_file::kMerchantBuy);
  gui->LoadControlImage(0, &l.topImage, "TopImage");
  gui->LoadControlImage(0, &l.midImage, "MidImage");
  gui->LoadControlImage(0, &l.botImage, "BotImage");
  l.topHeight = NpcLayoutHeight(l.topImage);
  l.midHeight = NpcLayoutHeight(l.midImage);
  l.botHeight = NpcLayoutHeight(l.botImage);
  l.topWidth = NpcLayoutWidth(l.topImage);
  Rect r;
  // GetControlRect fills r and returns a pointer to it, so the one r is reused for every read.
  l.description = *gui->GetControlRect(&r, "Description");
  l.text = NpcLayoutMovedUp(*gui->GetControlRect(&r, "Text"), l.topHeight);
  l.extraText = NpcLayoutMovedUp(*gui->GetControlRect(&r, "ExtraStatic"), l.topHeight);
  l.textButton = NpcLayoutMovedUp(*gui->GetControlRect(&r, "TextButton"), l.topHeight);
  l.seller = *gui->GetControlRect(&r, "Seller");
  const char* const buttonNames[4] = {"Btn1", "Btn2", "Btn3", "Btn4"};
  for (int i = 0; i < 4; ++i)
    l.buttons[i] = NpcLayoutMovedUp(*gui->GetControlRect(&r, buttonNames[i]), l.topHeight + l.midHeight);

  gui->LoadLayout(layout_file::kMerchantSell);
  gui->LoadControlImage(0, &l.backImage, "Noname");
  l.backWidth = NpcLayoutWidth(l.backImage);
  l.backHeight = NpcLayoutHeight(l.backImage);
  l.listDescription = *gui->GetControlRect(&r, "Description");
  l.listSeller = *gui->GetControlRect(&r, "Seller");
  l.content = *gui->GetControlRect(&r, "Content");
  for (int i = 0; i < 4; ++i) l.listButtons[i] = *gui->GetControlRect(&r, buttonNames[i]);

  // Set only after every read, so a load interrupted partway leaves loaded false.
  l.loaded = true;
}
