// The script operations that present the story: music and sound effects,
// the field map, the story and closing screens, the side panel's pages and
// blinking buttons, and the highlight of the player's group. The screens are
// reached through the client hooks, since client and server share the one
// process; without its hook an operation does nothing.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "Adventure/LocalServer.h"
#include "core/ByteCursor.h"
#include "link/DeliverServerPacket.h"
#include "packet/SFieldMap.h"
#include "platform/CodePage.h"

namespace {

// What every screen opened by a movie sends back when it ends (client 0x96).
constexpr uint32_t kPresentationMovieReply = 1234;
constexpr int32_t kPresentationMaxMusic = 100;
constexpr uint8_t kPresentationMusicBase = 128;
constexpr int32_t kPresentationMaxSound = 127;

// The field map's picture, and the most destinations and name bytes that
// its one-byte fields carry.
constexpr std::string_view kPresentationFieldPicture = "field001";
constexpr int32_t kPresentationMaxDestinations = 255;
constexpr size_t kPresentationMaxDestinationName = 255;

struct PresentationClosingScreen {
  const char* movie;
  int32_t kind;
  const char* picture;
  int32_t flag;
};

// Every other movie name is a story of the story file; names compare exactly.
constexpr PresentationClosingScreen kPresentationClosingScreens[] = {
    {"gameover", 0, "gameover.pcx", 0},
    {"continue", 1, "continue.pcx", 0},
    {"title", 3, "title.pcx", 1},
};

struct PresentationPanelPage {
  int32_t page;
  int32_t mode;
};

// The side panel's page and mode for the codes 0 to 7; code 8 depends on the
// inventory's state.
constexpr PresentationPanelPage kPresentationPanelPages[] = {
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 4}, {2, 4}, {4, 4},
};
constexpr int32_t kPresentationInventoryToggle = 8;

// Panel buttons 0 to 4, then the bottom bar's buttons 0 to 2.
constexpr int32_t kPresentationPanelButtons = 5;
constexpr int32_t kPresentationBottomButtons = 3;

}  // namespace

uint32_t LocalServer::Movie(const char* name) {
  const std::string_view movie = name ? name : "";
  bool opened = false;
  const auto* closing =
      std::find_if(std::begin(kPresentationClosingScreens), std::end(kPresentationClosingScreens),
                   [movie](const PresentationClosingScreen& s) { return movie == s.movie; });
  if (closing != std::end(kPresentationClosingScreens)) {
    if (hooks_.showGameOver)
      opened = hooks_.showGameOver(closing->kind, closing->picture, closing->flag, kPresentationMovieReply);
  } else if (hooks_.playStory) {
    opened = hooks_.playStory(name ? name : "", kPresentationMovieReply);
  }
  // The script waits only for a screen that will report its end; the
  // monsters pause only while one is shown.
  if (!opened) return 0;
  movieShowing_ = 1;
  return kPresentationMovieReply;
}

void LocalServer::PlayMusic(int32_t index) {
  if (index < 0 || index > kPresentationMaxMusic) index = kPresentationMaxMusic;
  SendSound(static_cast<uint8_t>(kPresentationMusicBase + index));
}

void LocalServer::PlaySoundEffect(int32_t index) {
  SendSound(static_cast<uint8_t>(std::clamp(index, 0, kPresentationMaxSound)));
}

void LocalServer::ShowWorldMap(const char* const* points, int32_t count, int32_t first, int32_t second) {
  if (!points || count <= 0) return;
  const int32_t shown = std::min(count, kPresentationMaxDestinations);
  // A destination that names no point would leave the map waiting for an
  // arrival that never comes.
  if (second < 0 || second >= shown) return;
  std::vector<uint8_t> packet;
  // Far more than the fields can carry, so the writer never refuses.
  BEWriter out(packet, 1u << 20);
  out.PutU8(SFieldMap::kOpcode);
  out.PutU8(static_cast<uint8_t>(kPresentationFieldPicture.size()));
  out.PutBytes(kPresentationFieldPicture.data(), kPresentationFieldPicture.size());
  out.PutU8(static_cast<uint8_t>(shown));
  out.PutU8(static_cast<uint8_t>(first));
  out.PutU8(static_cast<uint8_t>(second));
  for (int32_t i = 0; i < shown; ++i) {
    // Every field carries the index, which the client's choice sends back.
    const uint16_t index = static_cast<uint16_t>(i);
    const std::string_view name = plat::CutText(points[i] ? points[i] : "", kPresentationMaxDestinationName);
    out.PutU16(index);
    out.PutU16(index);
    out.PutU8(static_cast<uint8_t>(name.size()));
    out.PutBytes(name.data(), name.size());
    for (int field = 0; field < 4; ++field) out.PutU16(index);
  }
  if (out.Ok()) DeliverServerPacket(packet.data(), static_cast<uint32_t>(packet.size()));
}

void LocalServer::ChangeUIState(int32_t code, const ZA_SCRIPT_VALUE* args, int32_t count) {
  // Only the inventory kind (0) is known, and it needs its page value.
  if (code != 0 || !args || count <= 0 || !hooks_.showPanel) return;
  const int32_t page = args[0].GetInteger();
  if (page >= 0 && page < static_cast<int32_t>(std::size(kPresentationPanelPages))) {
    hooks_.showPanel(kPresentationPanelPages[page].page, kPresentationPanelPages[page].mode, 0);
  } else if (page == kPresentationInventoryToggle && hooks_.isInventoryExpanded) {
    hooks_.showPanel(0, hooks_.isInventoryExpanded() ? 0 : 4, 0);
  }
}

void LocalServer::BlinkButton(int32_t button) {
  if (button >= 0 && button < kPresentationPanelButtons) {
    if (hooks_.flashPanelButton) hooks_.flashPanelButton(button);
  } else if (button >= kPresentationPanelButtons && button < kPresentationPanelButtons + kPresentationBottomButtons) {
    if (hooks_.flashBottomButton) hooks_.flashBottomButton(button - kPresentationPanelButtons);
  }
}

void LocalServer::HighlightGroup() {
  if (!hooks_.isGroupHighlightShown || !hooks_.isGroupHighlightRequested || !hooks_.requestGroupHighlight ||
      !hooks_.requestSelfLook)
    return;
  // One profile request at a time: its answer (server 0x39) shows the
  // highlight and ends the request.
  if (hooks_.isGroupHighlightShown() || hooks_.isGroupHighlightRequested()) return;
  hooks_.requestGroupHighlight();
  hooks_.requestSelfLook();
}
