// The world view's seams filled by the panels.
#include "panels/PanelJoins.h"

#include "panels/MapItemPane.h"
#include "panels/SpellInvItemPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"

namespace panels {

void InstallWorldJoins() {
  MapPane::SetItemPaneFactory(&MapItemPane::Create);
  LivingObjectPane::SetDropSourceKindQuery(&SpellInvItemPane::KindOfDropSource);
}

void RemoveWorldJoins() {
  MapPane::SetItemPaneFactory(nullptr);
  LivingObjectPane::SetDropSourceKindQuery(nullptr);
}

}  // namespace panels
