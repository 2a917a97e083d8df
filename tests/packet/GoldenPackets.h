#pragma once
// Golden payloads of the parsed server packets: one vector per class with a
// distinct value in every field (so a swapped or mis-sized field fails), plus
// the edge cases of each class. The first case of an opcode is its golden
// vector; the truncation test feeds every prefix of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "packet/AllPackets.h"
#include "packet/PacketFactory.h"
#include "support/formats/PacketWriter.h"

struct GoldenCase {
  std::string name;
  std::vector<uint8_t> bytes;
  std::function<void(const server_pck&, const uint8_t* payload)> check;
  // Shortest prefix that is itself a whole packet (a class that keeps the
  // rest of its payload); 0: only the full vector is.
  uint32_t shortestWhole = 0;
};

template <class P>
GoldenCase Golden(std::string name, std::vector<uint8_t> bytes,
                  std::function<void(const P&, const uint8_t*)> check, uint32_t shortestWhole = 0) {
  return GoldenCase{std::move(name), std::move(bytes),
                    [check](const server_pck& p, const uint8_t* payload) {
                      const P* typed = dynamic_cast<const P*>(&p);
                      ASSERT_NE(typed, nullptr) << "wrong class for the opcode";
                      check(*typed, payload);
                    },
                    shortestWhole};
}

std::vector<GoldenCase> MapGoldenCases();
std::vector<GoldenCase> StatusGoldenCases();
std::vector<GoldenCase> CommunityGoldenCases();
std::vector<GoldenCase> AllGoldenCases();
// A status packet (0x08) with the parts the flags name.
std::vector<uint8_t> GoldenStatusPacket(uint8_t flags, uint8_t sixth = 0xF0);

// Parses the case through a fresh factory from an exact-size heap copy and
// runs its checks.
void RunGoldenCase(const GoldenCase& c);

inline std::string Text(const uint8_t* s) { return reinterpret_cast<const char*>(s); }
inline std::string Text(const uint8_t* s, uint32_t n) { return std::string(reinterpret_cast<const char*>(s), n); }
