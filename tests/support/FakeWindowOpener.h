/*
 * Stands in for the window opener. Every request is appended to `calls` as a Call naming the
 * window, along with copies of its payload, its number and its look words, so the data can be
 * checked after the caller's buffers are gone. Field- and territory-map requests are also kept
 * whole in `maps`. Closing the field map is only counted. The one answer that matters, for the
 * employee shop, comes from `shopAnswer`. Windows() reduces the record to the names in call order.
 */
#pragma once
// Records the windows the map view asks to open, installed for its lifetime.
#include <cstdint>
#include <string>
#include <vector>

#include "world/WindowOpener.h"

class FakeWindowOpener : public WindowOpener {
 public:
  struct Call {
    // Also "dialog", "paper", "writable paper", "trade", "web board", "field map" and "territory
    // map".
    std::string window;          // "message", "merchant", "look", "users", "shop", "equipment look", "paper map"
    std::vector<uint8_t> bytes;  // the text or the payload
    // Also holds the dialog type and the territory-map mode.
    uint32_t value = 0;          // the style, the picture
    std::vector<uint32_t> look;  // the look words handed to the look window
  };

  // Installs itself, so it must be built before the code that opens windows runs.
  FakeWindowOpener() { Install(this); }
  ~FakeWindowOpener() override = default;

  void OpenMessageWindow(uint8_t style, const uint8_t* text, uint32_t length) override {
    calls.push_back({"message", Bytes(text, length), style, {}});
  }
  void OpenMerchant(const uint8_t* payload, uint32_t length) override {
    calls.push_back({"merchant", Bytes(payload, length), 0, {}});
  }
  void ShowOtherLook(const uint8_t* payload, uint32_t length, const uint32_t* look) override {
    // Copies exactly seven words when a look is given, and leaves the list empty when it is null.
    calls.push_back(
        {"look", Bytes(payload, length), 0, look ? std::vector<uint32_t>(look, look + 7) : std::vector<uint32_t>{}});
  }
  void ShowUserCounts(const uint8_t* payload, uint32_t length) override {
    calls.push_back({"users", Bytes(payload, length), 0, {}});
  }
  bool OpenEmployeeShop(const uint8_t* payload, uint32_t length) override {
    calls.push_back({"shop", Bytes(payload, length), 0, {}});
    return shopAnswer;
  }
  void SetEquipmentLook(const uint32_t* look) override {
    // Reads seven words from look with no null case.
    calls.push_back({"equipment look", {}, 0, std::vector<uint32_t>(look, look + 7)});
  }
  void ShowPaperMap(uint8_t picture) override { calls.push_back({"paper map", {}, picture, {}}); }
  void OpenServerDialog(int8_t type, const uint8_t* payload, uint32_t length) override {
    // The signed type is widened before the unsigned cast, so a type of -1 is stored as 0xFFFFFFFF
    // rather than 255.
    calls.push_back({"dialog", Bytes(payload, length), static_cast<uint32_t>(static_cast<int32_t>(type)), {}});
  }
  void OpenPaper(const uint8_t* payload, uint32_t length, bool writable) override {
    // The flag picks the recorded name, so the two kinds of paper can be told apart in Windows().
    calls.push_back({writable ? "writable paper" : "paper", Bytes(payload, length), 0, {}});
  }
  void OpenExchange(const uint8_t* payload, uint32_t length) override {
    calls.push_back({"trade", Bytes(payload, length), 0, {}});
  }
  void OpenWebBoard(const server_pck&) override { calls.push_back({"web board", {}, 0, {}}); }
  void OpenFieldMap(const FieldMapRequest& request) override {
    calls.push_back({"field map", {}, 0, {}});
    maps.push_back(request);
  }
  // The mode goes into `value`, and the request is appended to `maps` like a field map.
  void OpenTerritoryMap(const FieldMapRequest& request, uint8_t mode) override {
    calls.push_back({"territory map", {}, mode, {}});
    maps.push_back(request);
  }
  void CloseFieldMap() override { ++fieldMapCloses; }

  // Only the names, in call order, e.g. {"message", "shop"}.
  std::vector<std::string> Windows() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.window);
    return out;
  }

  bool shopAnswer = false;
  std::vector<Call> calls;
  std::vector<FieldMapRequest> maps;
  int fieldMapCloses = 0;

 private:
  // A null pointer gives an empty copy whatever n is.
  static std::vector<uint8_t> Bytes(const uint8_t* p, uint32_t n) {
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
  }
};
