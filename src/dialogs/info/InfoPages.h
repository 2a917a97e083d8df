#pragma once
// The pages of the information window, one header each; the window includes
// them all through here. Each page takes what the window hands it (the spell
// and skill records, the event lists, the monster and interface-guide
// tables). The window owns the pages; a tabbed page owns its content panes.
#include "dialogs/info/AlbumInfoPane.h"
#include "dialogs/info/EventInfoPane.h"
#include "dialogs/info/HelpInfoPane.h"
#include "dialogs/info/InfoTabbedPage.h"
#include "dialogs/info/MonsterInfoPane.h"
#include "dialogs/info/NewQorvinDialogPane.h"
#include "dialogs/info/NewWorldMapInfoPane.h"
#include "dialogs/info/SpellSkillInfoPane.h"
#include "dialogs/info/WorldMapInfo_QV_Pane.h"
