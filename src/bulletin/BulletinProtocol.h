#pragma once
// The board protocol: the client's board requests (0x3B and a sub-command)
// and the server's board replies (0x31 and a reply type). Each reply body is
// read through a bounded reader into a record that is applied only when the
// body held it whole; texts are cut at 255 bytes on a character boundary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bulletin {

constexpr uint8_t kRequestOpcode = 0x3B;

// Sub-commands of 0x3B.
enum Request : uint8_t {
  kListRequest = 2,
  kReadRequest = 3,
  kPostRequest = 4,
  kDeleteRequest = 5,
  kSendMailRequest = 6,
  kHighlightRequest = 7,
  kOpenRequest = 9,
};

// Reply types of 0x31; the body starts at byte 2.
enum Reply : uint8_t {
  kBoardListReply = 1,
  kArticleListReply = 2,
  kArticleReply = 3,
  kMailListReply = 4,
  kMailReply = 5,
  kWriteResultReply = 6,
  kDeleteResultReply = 7,
  kHighlightResultReply = 8,
};

constexpr size_t kReplyBodyOffset = 2;
// A list request for the newest page, and the page size asked for.
constexpr uint16_t kNewestNumber = 0x7FFF;
constexpr int8_t kPageCount = -16;
// Names and titles kept of a reply.
constexpr size_t kMaxText = 255;
// An article's or mail's content kept of a reply: what a signed 16-bit
// length can say.
constexpr size_t kMaxContent = 0x7FFF;
// The longest content a post or mail sends.
constexpr size_t kMaxSentContent = 4095;

// Requests, sent on the game link (dropped without one).
void SendOpenRequest();
void SendListRequest(uint16_t list, uint16_t from, int8_t count);
void SendReadRequest(uint16_t list, uint16_t item, int8_t direction);
void SendHighlightRequest(uint16_t board, uint16_t article);
// From the mail list a trailing 0 follows (7 bytes, else 6).
void SendDeleteRequest(uint16_t list, uint16_t item, bool fromMailList);
// Texts longer than a field may carry are cut on a character boundary
// (names and titles at 255 bytes, the content at 4,095).
void SendPostRequest(uint16_t board, std::string_view title, std::string_view content);
void SendMailRequest(uint16_t mailbox, std::string_view receiver, std::string_view title, std::string_view content);

struct BoardEntry {
  int16_t number = 0;
  std::string name;
};
struct BoardListBody {
  std::string title;
  std::vector<BoardEntry> boards;
};

// One row of an article or mail list.
struct ListEntry {
  uint8_t highlight = 0;
  int16_t number = 0;
  std::string name;  // author or sender
  uint8_t month = 0;
  uint8_t day = 0;
  std::string title;
};
struct ListBody {
  uint8_t closeFlag = 0;  // the mail list's quit flag
  int16_t list = 0;       // board or mailbox
  std::string title;
  int8_t count = 0;
  std::vector<ListEntry> entries;
};

// An article or a mail (types 3 and 5); name is the author or sender.
struct ItemBody {
  uint8_t newer = 0;
  int16_t number = 0;
  std::string name;
  uint8_t month = 0;
  uint8_t day = 0;
  std::string title;
  std::string content;
};

// The reply type and body of a 0x31 payload; false for anything else.
bool SplitReply(const uint8_t* payload, size_t length, uint8_t* type, const uint8_t** body, size_t* size);

// Each false (and out unspecified) unless the body holds the record whole:
// a short body, a negative count or a string running past the end.
bool ReadBoardList(const uint8_t* body, size_t size, BoardListBody* out);
bool ReadList(const uint8_t* body, size_t size, ListBody* out);
// The list number of a type-2 or type-4 body (u16 at offset 1).
bool ReadListNumber(const uint8_t* body, size_t size, int16_t* out);
// The article or mail number of a type-3 or type-5 body (u16 at offset 2).
bool ReadItemNumber(const uint8_t* body, size_t size, int16_t* out);
// A type-3 or type-5 body whole; the content is cut at kMaxContent bytes.
bool ReadItem(const uint8_t* body, size_t size, ItemBody* out);
// The result byte and text of a type-6 body.
bool ReadWriteResult(const uint8_t* body, size_t size, uint8_t* result, std::string* text);
// The text of a type-7 body (byte 0 is not read).
bool ReadDeleteResult(const uint8_t* body, size_t size, std::string* text);
// The result byte of a type-8 body.
bool ReadHighlightResult(const uint8_t* body, size_t size, uint8_t* result);

// The longest prefix of at most max bytes that ends on a character
// boundary; a lead byte whose trail byte is missing goes too.
std::string_view CutOnCharacter(std::string_view text, size_t max);

// A note of a board reply that was not taken as it came.
void LogRefusedReply(uint8_t type, size_t size);

}  // namespace bulletin
