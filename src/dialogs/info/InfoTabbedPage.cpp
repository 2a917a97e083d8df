// The information window's tabbed page base and the helper that hands the
// window's panes to the bin.
#include "dialogs/info/InfoTabbedPage.h"

#include "panes/BlackHole.h"

const ClassInfo InfoTabbedPage::classInfo(nullptr, &LayeredTabPane::classInfo);

void ThrowInfoPane(Pane* pane) {
  if (!pane) return;
  pane->Detach();
  pane->UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}

InfoTabbedPage::InfoTabbedPage(const char* title) : SessionLayeredTabPane(title) {}

InfoTabbedPage::~InfoTabbedPage() { ThrowInfoPane(view_); }
