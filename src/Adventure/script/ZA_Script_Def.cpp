/*
 * Builds script events and formats script error messages. Each event factory starts from a default
 * event holding only its kind and fills that kind's fields, leaving every other field at its
 * default. The pattern factories fill the handle, and for menus the further word, that a waiting
 * trigger compares, while the plain factories carry what actually happened. Every formatted
 * message is cut to its buffer on a whole-character boundary.
 */
#include "Adventure/script/ZA_Script_Def.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/CodePage.h"

// ---- events ---------------------------------------------------------------

namespace {
ZA_SCRIPT_EVENT OfKind(int32_t kind) {
  ZA_SCRIPT_EVENT e;
  e.kind = kind;
  return e;
}
}  // namespace

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Tick(int32_t count) {
  ZA_SCRIPT_EVENT e = OfKind(kTick);
  e.tick = count;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Condition(const ZA_Script_Exp* expression) {
  ZA_SCRIPT_EVENT e = OfKind(kCondition);
  e.condition = expression;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Triple(int32_t a, int32_t b, int32_t c) {
  ZA_SCRIPT_EVENT e = OfKind(kTriple);
  e.triple[0] = a;
  e.triple[1] = b;
  e.triple[2] = c;
  return e;
}

// The pattern side of a click; a trigger compares both the object id and this handle.
ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::ClickedPattern(uint32_t objectId, int32_t handle) {
  ZA_SCRIPT_EVENT e = OfKind(kClicked);
  e.clickedId = objectId;
  e.clickedHandle = handle;
  return e;
}

// Leaves clickedHandle at its default.
ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Clicked(uint32_t objectId) {
  ZA_SCRIPT_EVENT e = OfKind(kClicked);
  e.clickedId = objectId;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::SpelledPattern(uint32_t targetId, int32_t handle, const char* spell) {
  ZA_SCRIPT_EVENT e = OfKind(kSpelled);
  e.spellTargetId = targetId;
  e.spellTargetHandle = handle;
  // A null spell name is stored as an empty name.
  e.spellName = spell ? spell : "";
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Spelled(uint32_t targetId, const char* spell) {
  ZA_SCRIPT_EVENT e = OfKind(kSpelled);
  e.spellTargetId = targetId;
  e.spellName = spell ? spell : "";
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::HelperWindow(int32_t windowId, int32_t second) {
  ZA_SCRIPT_EVENT e = OfKind(kHelperWindow);
  e.windowId = windowId;
  e.windowWord = second;
  return e;
}

// The pattern carries a further word and a handle; Menu below carries the chosen answer instead.
ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::MenuPattern(int32_t menuId, int32_t further, int32_t handle) {
  ZA_SCRIPT_EVENT e = OfKind(kMenu);
  e.menuId = menuId;
  e.menuWord = further;
  e.menuHandle = handle;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Menu(int32_t menuId, int32_t answer) {
  ZA_SCRIPT_EVENT e = OfKind(kMenu);
  e.menuId = menuId;
  e.menuAnswer = answer;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::ExecutionEnded(uint32_t contextId, uint32_t executionId) {
  ZA_SCRIPT_EVENT e = OfKind(kExecutionEnded);
  e.endedContextId = contextId;
  e.endedExecutionId = executionId;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::CancelWaitGroup(uint32_t contextId, int32_t group) {
  ZA_SCRIPT_EVENT e = OfKind(kCancelWaitGroup);
  e.cancelContextId = contextId;
  e.cancelGroup = group;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Died(uint32_t objectId) {
  ZA_SCRIPT_EVENT e = OfKind(kDied);
  e.diedId = objectId;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::MovieEnded(uint32_t movieId) {
  ZA_SCRIPT_EVENT e = OfKind(kMovieEnded);
  e.movieId = movieId;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::WorldMap(int32_t choice) {
  ZA_SCRIPT_EVENT e = OfKind(kWorldMap);
  e.worldMapChoice = choice;
  return e;
}

ZA_SCRIPT_EVENT ZA_SCRIPT_EVENT::Fade(int32_t code) {
  ZA_SCRIPT_EVENT e = OfKind(kFade);
  e.fadeCode = code;
  return e;
}

// ---- exception ------------------------------------------------------------

namespace {
// A message cut to fit its buffer must not end inside a double-byte
// character.
void CutToWholeCharacters(char* message, size_t size, int written) {
  // vsnprintf returns the full length it wanted, so only a result reaching size means the text was
  // cut to size - 1 bytes; a negative result is left alone. Example: with size 256 and 300 bytes
  // wanted, 255 bytes are kept, and if byte 254 is a lead byte its trail was cut and the text ends
  // at 254 bytes.
  if (written < 0 || static_cast<size_t>(written) < size) return;
  const std::string_view text(message);
  size_t i = 0;
  while (i < text.size()) {
    if (plat::IsLeadByte(text[i]) && i + 1 == text.size()) break;  // its trail byte was cut
    i += plat::CharLength(text, i);
  }
  // i stops at the end or on the orphaned lead byte, which this overwrites.
  message[i] = 0;
}
}  // namespace

const ClassInfo ZA_SCRIPT_EXCEPTION::classInfo{nullptr, &LObject::classInfo};

ZA_SCRIPT_EXCEPTION::ZA_SCRIPT_EXCEPTION(int32_t code, int32_t line, int32_t column, const char* format,
                                         ...)
    : code_(code), line_(line), column_(column) {
  // A null format writes nothing into message_.
  if (!format) return;
  va_list args;
  va_start(args, format);
  CutToWholeCharacters(message_, sizeof message_, std::vsnprintf(message_, sizeof message_, format, args));
  va_end(args);
}

// The same formatting without a line or column.
ZA_SCRIPT_EXCEPTION::ZA_SCRIPT_EXCEPTION(int32_t code, const char* format, ...) : code_(code) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  CutToWholeCharacters(message_, sizeof message_, std::vsnprintf(message_, sizeof message_, format, args));
  va_end(args);
}

const char* FormatScriptMessage(const char* format, va_list args) {
  // Every call overwrites this one static buffer, so the returned text lasts only until the next
  // call.
  static char message[ZA_SCRIPT_EXCEPTION::kMessageSize];
  message[0] = 0;
  // A null format yields an empty message.
  if (format) CutToWholeCharacters(message, sizeof message, std::vsnprintf(message, sizeof message, format, args));
  return message;
}

// Forwards to the va_list form and returns the same shared buffer.
const char* FormatScriptMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* message = FormatScriptMessage(format, args);
  va_end(args);
  return message;
}
