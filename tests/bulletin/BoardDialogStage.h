#pragma once
// The board stage with the real delete alerts (the recording door taken
// away), and the ways into the reading and writing dialogs: an article
// opened from board 1's list, a mail list of mailbox 3 as the session's
// first reply, a mail opened from it; the alerts standing and their
// buttons.
#include <string>
#include <vector>

#include "bulletin/ArticleDialog.h"
#include "bulletin/BulletinStage.h"
#include "bulletin/ConfirmDeleteAlert.h"
#include "bulletin/DeleteReplyAlert.h"
#include "bulletin/MailDialog.h"
#include "bulletin/MailListDialog.h"
#include "bulletin/MailListPane.h"
#include "bulletin/NewArticleDialog.h"
#include "bulletin/NewMailDialog.h"
#include "bulletin/TransferReplyAlert.h"
#include "core/ClientPlayerName.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

constexpr uint16_t kBoardMailbox = 3;

struct BoardDialogStage : BulletinStage {
  explicit BoardDialogStage(BoardMode mode) : BulletinStage(mode) {
    BulletinAlerts::Uninstall(&alerts);
    SetClientPlayerName("Hero");
  }

  // Board 1's list of the rows, then the article of the row's number read
  // from it (the reply given).
  ArticleDialog* OpenArticle(const std::vector<BoardReplyWriter::Row>& rows, int32_t row,
                             std::vector<uint8_t> article) {
    ArticleListDialog* list = OpenArticleList(rows);
    if (!list) return nullptr;
    list->List()->SetSelection(row);
    script.Answer(bulletin::kReadRequest, {std::move(article)});
    list->ViewSelected();
    Settle();
    ClearRequests();
    return CurrentAs<ArticleDialog>();
  }
  // Mailbox 3's list of the rows as the session's first reply; the older
  // page it asks for is answered empty.
  MailListDialog* OpenMailList(const std::vector<BoardReplyWriter::Row>& rows, uint8_t quitFlag = 1) {
    script.Answer(bulletin::kOpenRequest, {BoardReplyWriter::List(kBoardMailbox, rows, quitFlag, "Mail", true)});
    if (!rows.empty())
      script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(kBoardMailbox, {}, quitFlag, "Mail", true)});
    new BulletinSession(0);
    Settle();
    ClearRequests();
    return CurrentAs<MailListDialog>();
  }
  // The mail of the selected row, read from the list (the reply given).
  MailDialog* OpenMail(MailListDialog* list, int32_t row, std::vector<uint8_t> mail) {
    list->List()->SetSelection(row);
    script.Answer(bulletin::kReadRequest, {std::move(mail)});
    list->ViewSelected();
    Settle();
    ClearRequests();
    return CurrentAs<MailDialog>();
  }

  // The alerts of a kind standing under the session.
  template <class T>
  std::vector<T*> Alerts() {
    std::vector<T*> out;
    if (Session())
      for (Pane* p : Screen::GetInstance()->ChildPanes(Session()))
        if (auto* a = dynamic_cast<T*>(p); a && !a->IsClosed()) out.push_back(a);
    return out;
  }
  template <class T>
  T* Alert() {
    std::vector<T*> all = Alerts<T>();
    return all.size() == 1 ? all[0] : nullptr;
  }
  // Activates an alert's first (0) or second (2) button.
  void Press(AlertPane* alert, int32_t button = 0) {
    ASSERT_NE(alert, nullptr);
    alert->OnControlEvent(button, 7);
    Settle();
  }
  static std::string FieldText(const DialogPane* d, int32_t index) {
    return OptionDialogStage::TextOf(dynamic_cast<const TextEditControlPane*>(d->GetControl(index)));
  }
  static Event Typed(const std::string& text) {
    Event e;
    e.kind = kText;
    e.SetText(text.data(), text.size());
    e.length = static_cast<int32_t>(text.size());
    return e;
  }
  // The text of the content view of a reading dialog.
  static TextEditPane* ContentEditor(const DialogPane* d, int32_t index) {
    auto* host = dynamic_cast<ScrollableControlPane*>(d->GetControl(index));
    return host ? dynamic_cast<TextEditPane*>(host->Host()) : nullptr;
  }
};

inline std::vector<int> BoardMailNumbers(const MailListDialog* d) {
  std::vector<int> out;
  for (int32_t i = 0; i < d->List()->GetItemCount(); ++i) out.push_back(d->List()->Row(i)->number);
  return out;
}
