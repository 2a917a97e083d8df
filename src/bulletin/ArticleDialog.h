#pragma once
// An article as the board shows it: author, date, title and a read-only,
// scrollable content. Prev and Next (PgUp and PgDn) step to the next newer
// or older article of the same board, New writes one (after going back to
// the list), Delete asks before deleting, Up goes back and Close ends the
// session.
#include <cstdint>
#include <string>

#include "bulletin/BulletinReadingDialog.h"

class ArticleDialog : public BulletinReadingDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "larti.txt";
  enum Control : int32_t {
    kPrev = 0,
    kNext = 1,
    kNew = 2,
    kDelete = 3,
    kUp = 4,
    kClose = 5,
    kAuthor = 6,
    kTitle = 7,
    kContent = 8,
    kDate = 9,
  };

  ArticleDialog(const Rect& frame, const bulletin::ItemBody& item);
  ~ArticleDialog() override;

  bool OnKeyEvent(Event& event) override;

  // The accepted confirmation: the delete request for this article.
  void DeleteArticle();
  void OnDeleteResult(const std::string& text) override;
  // The deleted article's row leaves the list this dialog was opened from.
  void RemoveFromList();
  // Back to the list, then a new article.
  void NewArticle();

 protected:
  void OnOwnControl(int32_t index) override;
};
