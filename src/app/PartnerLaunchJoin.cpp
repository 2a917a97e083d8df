// The partner editions' launch set-ups, joined to the configuration.
#include "app/PartnerLaunchJoin.h"

#include "link/PartnerBackend.h"
#include "platform/HostLookup.h"
#include "platform/Process.h"
#include "screens/Config.h"
#include "screens/PartnerSetUp.h"

namespace {

// This build reaches no partner library or component, so the default
// backend answers "unavailable" and those editions refuse with their own
// text.
void RunPartnerLaunch(Config& config, int8_t edition) {
  static PartnerBackend backend;
  PartnerLaunch launch;
  launch.commandLine = plat::CommandLine();
  launch.backend = &backend;
  launch.resolve = &plat::LookupHostIPv4;
  launch.refuse = &partner::Refuse;
  partner::RunSetUp(config, edition, launch);
}

}  // namespace

void InstallPartnerLaunch() { Config::SetPartnerSetUp(&RunPartnerLaunch); }
