#pragma once
// The article writing dialog: the player's name as author, a title of at
// most 60 bytes and a content of at most 3,000 bytes, posted to the board
// whose list is open. F12 still takes a screenshot here.
#include <cstdint>
#include <string>

#include "bulletin/BulletinWritingDialog.h"

class NewArticleDialog : public BulletinWritingDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lnewa.txt";
  enum Control : int32_t { kAuthor = 2, kTitle = 3, kContent = 4 };

  explicit NewArticleDialog(const Rect& frame);
  ~NewArticleDialog() override;

  // The post {board, title, content}; nothing checks the texts.
  void SendPost(int16_t board);
  void RefreshList() override;

 protected:
  void Send(int16_t list) override { SendPost(list); }
  void OnWriteResult(uint8_t result, const std::string& text) override;
};
