/*
 * Keeps the run's one EditionSettings; Reset restores every default value.
 */
#include "screens/EditionSettings.h"

namespace {
EditionSettings g_settings;
}  // namespace

EditionSettings& GetEditionSettings() { return g_settings; }
void ResetEditionSettings() { g_settings = EditionSettings{}; }
