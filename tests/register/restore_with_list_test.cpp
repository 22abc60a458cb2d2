// A restore while the main list is loaded: the list's recordsets stay bound to the program's
// connection, which the restore copies into, and the next load shows the restored assets.

#include <gtest/gtest.h>
#include <QDir>

#include "core/app_state.h"
#include "core/backup_restore.h"
#include "core/list_reloads.h"
#include "core/main_window.h"
#include "register/asset_list.h"
#include "register/register_fixture.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using RestoreWithListTest = RegisterTest;

TEST_F(RestoreWithListTest, TheLoadedListDoesNotHoldTheRestoreUp) {
  exec({QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('A1',0)"),
        QStringLiteral("insert into 固定资产 (资产编号,清理标志) values ('A2',0)")});
  DatabaseHandles& h = database_handles();
  h.data_folder = path(QStringLiteral("data/"));
  const QString backup = path(QStringLiteral("一.mdb"));
  QString error;
  ASSERT_TRUE(backup_database_file(h.database_path, h.database_password, backup, &error))
      << error.toStdString();
  exec({QStringLiteral("delete from 固定资产 where 资产编号='A2'")});
  load_main_asset_list(QString::fromUtf8(kUndisposedAssetsSql));
  const int shown_before = main_list_row_count();
  ASSERT_GT(shown_before, 0);

  test_support::ScriptedPrompts prompts;
  QString kept;
  ASSERT_TRUE(restore_database(*h.connection, backup, QDateTime::currentDateTime(), &kept, &error))
      << error.toStdString();
  load_main_asset_list(QString::fromUtf8(kUndisposedAssetsSql));
  EXPECT_EQ(main_list_row_count(), shown_before + 1);
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
  EXPECT_TRUE(QFileInfo::exists(kept));
}

}  // namespace
}  // namespace register_test
