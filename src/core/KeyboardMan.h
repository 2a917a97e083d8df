#pragma once
#include <functional>
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"

// Keyboard settings of the text fields: the Korean layout (two-set or
// three-set), Hangul or Latin input, and a composition automaton that turns
// keys of either layout into Hangul syllables of KS X 1001, backspace
// taking back one keystroke at a time. Syllable parts use the Johab
// numbering: initials 2..20, vowels 3..29, finals 2..29; 1, 2, 1 mean no
// initial, no vowel, no final.
class KeyboardMan : public LObject, public Singleton<KeyboardMan> {
  DECLARE_CLASSINFO()

 public:
  // Feed results.
  static constexpr int kChanged = 0;    // the composing character is now out
  static constexpr int kStarted = 1;    // a new composing character out starts
  static constexpr int kPlain = 3;      // out is a plain character
  static constexpr int kCommitted = 6;  // out is final; the next call gives what is pending
  static constexpr uint16_t kFillerCode = 0xA4D4;
  static constexpr size_t kStateSize = 2000;
  static constexpr int kHistorySize = 10;

  KeyboardMan();
  ~KeyboardMan() override = default;
  static KeyboardMan* Instance() { return GetInstance(); }

  // Where the configured edition code comes from (edition 1 forces Latin
  // input) and who redraws the input-mode indicator; both optional.
  struct Hooks {
    std::function<int()> edition;
    std::function<void()> invalidateIndicator;
  };
  static void SetHooks(Hooks hooks);
  static const Hooks& GetHooks();

  void SetLayout(int n) { layout = n; }
  int GetLayout() const { return layout; }
  void SetHangulMode(int mode);
  bool IsLatinMode() const { return state == 0; }
  bool IsDigitKey(int ch) const;
  // The input filter of number and argument fields; the one filter there
  // is takes the digit keys of the layout.
  bool IsAllowedChar(uint8_t c) const { return IsDigitKey(c); }
  void SetFlag(uint8_t value) { flag = value; }
  uint8_t GetFlag() const { return flag; }
  int GetLatinLayout() const { return dvorak; }
  void SetLatinLayout(int value) { dvorak = value; }

  int Feed(int key, int modifiers, int* out);
  void Reset();

  uint8_t* SaveState() const;
  // Refuses (0, nothing changed) a block that is too small or holds values
  // the automaton could not have made.
  int LoadState(const uint8_t* block, size_t size = kStateSize);
  static void FreeState(uint8_t* block);

  static uint16_t ComposeCode(int initial, int medial, int final);
  static void DecomposeCode(uint16_t code, int* initial, int* medial, int* final);
  static int ComposeBytes(int initial, int medial, int final, uint8_t* out);
  static void DecomposeBytes(uint8_t lead, uint8_t trail, int* parts);
  static bool IsEncodable(int initial, int medial, int final);
  static int VowelOfKey(int key);
  static int FinalOfKey(int key);
  static int InitialOfKey(int key);

  int32_t layout = 0;
  int32_t dvorak = 0;
  int32_t toggleKey = 32;
  int32_t toggleModifiers = 3;
  int32_t backspaceKey = 8;
  int32_t state = 1;
  int32_t pendingCode = 0;
  int32_t pendingResult = 0;
  int32_t initial = 1;
  int32_t medial = 2;
  int32_t final = 1;
  int32_t lastKey = 0;
  int32_t historyCount = 0;
  uint32_t history[kHistorySize] = {};
  uint8_t flag = 0;

 private:
  int FeedTwoSet(int key, int modifiers, int* out);
  int FeedThreeSet(int key, int modifiers, int* out);
  int PassThrough(int key, int modifiers, int* out);
  int CommitAndStart(int i, int m, int f, int* out);
  int CommitAndPass(int key, int modifiers, int* out);
  int Changed(int result, int* out);
  int TakeBack(int* out);
  void ClearParts();
  void EndComposition();
  uint32_t PartsCode() const;
  void SetParts(uint32_t historyCode);
};
