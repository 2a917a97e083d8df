// The sanction tool behind the real article list: Shift+Delete hands the
// marked authors over and the confirmation lists them; the board session's
// end takes the sanction queue with it.
#include <gtest/gtest.h>

#include "bulletin/BanList.h"
#include "bulletin/BulletinBangModerator.h"
#include "bulletin/BulletinBangNotifyDialog.h"
#include "bulletin/BulletinBangUserBatchSession.h"
#include "bulletin/BulletinStage.h"
#include "bulletin/StringListPane.h"
#include "platform/Headless.h"

TEST(BulletinBangArticleList, MarkedAuthorsReachTheConfirmation) {
  BulletinStage s(BoardMode::kInsideSend);
  s.MakePrivileged();
  plat::HeadlessSetWallClock(1797328800, 0);
  BulletinBangUserBatchSession::SetSpellNameSource([](int32_t slot) {
    return std::string(slot == 0 ? "게시판쓰기제재" : slot == 1 ? "구속" : "");
  });
  BulletinBangModerator tool;
  BoardModerator::Install(&tool);
  ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(5, 1));
  ASSERT_NE(d, nullptr);
  d->List()->Marks()->Add(4);
  d->List()->Marks()->Add(2);
  Event del = PanelRowsStage::Key(ArticleListDialog::kKeyDelete, kModShift);
  EXPECT_TRUE(d->OnKeyEvent(del));
  auto dialogs = s.Standing<BulletinBangNotifyDialog>();
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_EQ(dialogs[0]->List()->GetItemCount(), 2);
  EXPECT_EQ(dialogs[0]->List()->Line(0).substr(0, 4), "a4  ");
  EXPECT_EQ(dialogs[0]->List()->Line(1).substr(0, 4), "a2  ");
  ASSERT_NE(BulletinBangUserBatchSession::GetInstance(), nullptr);
  EXPECT_EQ(BulletinBangUserBatchSession::GetInstance()->QueuedCount(), 2u);
  // The board closes with the jobs still queued: they go unrun.
  s.Session()->Close();
  s.Run(2);
  EXPECT_EQ(BulletinBangUserBatchSession::GetInstance(), nullptr);
  dialogs[0]->OnControlEvent(BulletinBangNotifyDialog::kOk, 7);
  s.Run(3, 10);
  for (const std::string& sent : s.panels.Sent()) EXPECT_NE(sent.substr(0, 2), "0F") << sent;
  BulletinBangUserBatchSession::SetSpellNameSource(nullptr);
  plat::HeadlessUseHostWallClock();
}
