#pragma once
// Joins the partner editions' launch set-ups to the configuration: the
// command line, the host look-up and the refusal come from the platform,
// the partner calls from the default backend.
void InstallPartnerLaunch();
