/*
 * Joins the map, status and community golden cases into one list. It runs any one case through a
 * fresh factory, checking the opcode, the case's own check, and that the full vector is not
 * reported as cut.
 */
#include "packet/GoldenPackets.h"

std::vector<GoldenCase> AllGoldenCases() {
  std::vector<GoldenCase> all = MapGoldenCases();
  // Cases are moved out of each group's returned vector in order, so map cases come first.
  for (auto* part : {&StatusGoldenCases, &CommunityGoldenCases})
    for (GoldenCase& c : (*part)()) all.push_back(std::move(c));
  return all;
}

void RunGoldenCase(const GoldenCase& c) {
  SCOPED_TRACE(c.name);
  server_pck_factory factory;
  // The payload is copied so the check gets the address of the buffer the packet actually points
  // into.
  std::vector<uint8_t> payload(c.bytes);
  server_pck* p = factory.Create(payload[0], payload.data(), static_cast<uint32_t>(payload.size()));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetOpcode(), payload[0]);
  c.check(*p, payload.data());
  EXPECT_FALSE(p->IsTruncated());
  factory.Release(p);
}
