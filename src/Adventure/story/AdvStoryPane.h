#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panes/Pane.h"

class TextRollPane;

// A story movie over the whole screen: the text of a movie script rolls up
// over its pictures, which cross-fade into each other spread evenly over the
// roll; then text and picture fade to black, the pane goes and client packet
// 0x96 tells the server the movie has ended. The script and its pictures
// are entries of "advg.dat"; the movies already watched are listed in
// ".\adventure\adv.mvi", and only those can be cut short with Escape.
//
// Movie script: lines end at a line feed; a line is cut into pieces of at
// most 80 bytes (never inside a double-byte character); a carriage return
// opening a piece is dropped; a piece opening with '#' is a directive
// ("#file <entry> [not_fade]"), any other piece a line of text.
class AdvStoryPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kScrollTimer = 0x1000;
  static constexpr uint32_t kFirstPictureTimer = 0x1001;
  static constexpr uint32_t kCrossFadeTimer = 0x1002;
  static constexpr uint32_t kClosingTimer = 0x1003;
  static constexpr uint32_t kStepMs = 50;
  static constexpr int32_t kFadeSteps = 32;
  static constexpr size_t kPieceBytes = 80;
  static constexpr uint8_t kEscapeKey = 27;
  static constexpr const char* kSeenListName = ".\\adventure\\adv.mvi";
  // The longest line of the seen list that is compared; the list is read
  // up to kSeenListMaxBytes.
  static constexpr size_t kSeenLineBytes = 255;
  static constexpr size_t kSeenListMaxBytes = 1 << 20;

  struct Picture {
    std::vector<uint8_t> pcx;  // a copy of the entry's bytes
    int32_t fade = 1;          // 1 cross-fade to it, 0 cut
  };

  AdvStoryPane(const char* movieName, uint32_t replyValue);
  ~AdvStoryPane() override;

  // The script rules; a missing script leaves the movie empty.
  void LoadScript(const uint8_t* data, size_t size);
  void ParseLine(std::string_view line);
  void AddPicture(const uint8_t* data, size_t size, int32_t fade);

  // After Attach and RegisterInput: arms the timers and puts the text in.
  void Start();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;
  bool OnKeyEvent(Event& event) override;
  bool OnMouseEvent(Event& event) override;

  // The end of the movie: the pane goes, the name is recorded, 0x96 sent.
  void Finish();
  // The adventure restarts: the pane goes without a word to the server.
  void Close();
  void SendMovieEnded();
  static bool IsMovieSeen(std::string_view name);
  static void RecordMovieSeen(std::string_view name);

  // Closes every open story pane (the adventure restarts); no 0x96.
  static void CloseAll();
  static int32_t OpenCount();

  // What tests read.
  TextRollPane* GetTextPane() const { return textPane_; }
  const std::vector<Picture>& Pictures() const { return pictures_; }
  uint32_t CurrentIndex() const { return currentIndex_; }
  int32_t FadeCounter() const { return fadeCounter_; }
  bool IsClosing() const { return closing_; }
  bool WasSeenBefore() const { return seenBefore_; }
  const Canvas* CurrentPicture() const { return current_.get(); }
  const Canvas* PreviousPicture() const { return previous_.get(); }
  const std::string& MovieName() const { return movieName_; }
  uint32_t ReplyValue() const { return replyValue_; }

 private:
  void ShowPicture(const Picture& picture);
  void ScrollStep(uintptr_t a);
  void CrossFadeStep(uintptr_t a);
  void ClosingStep(uintptr_t a, uintptr_t b);
  void BeginClosing();
  void DrawPicture(Canvas* picture, int32_t mode);
  void Leave();
  void HandlePiece(std::string_view piece);

  TextRollPane* textPane_ = nullptr;
  std::unique_ptr<Canvas> current_;
  std::unique_ptr<Canvas> previous_;
  std::vector<Picture> pictures_;
  uint32_t currentIndex_ = 0;
  int32_t fadeCounter_ = 0;
  uint32_t replyValue_ = 0;
  bool closing_ = false;
  bool seenBefore_ = false;
  bool finished_ = false;
  std::string movieName_;
};
