/*
 * Runs each community golden case through the shared parse-and-check routine.
 */
#include "packet/GoldenPackets.h"

TEST(CommunityPackets, GoldenVectors) {
  for (const GoldenCase& c : CommunityGoldenCases()) RunGoldenCase(c);
}
