// The configuration data import: each line's check, the replacement of an asset's values whole
// or not at all, a failing commit, a re-run, and the window on each kind of file.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTemporaryDir>

#include "core/app_state.h"
#include "core/command_table.h"
#include "import_files.h"
#include "platform/ui/form.h"
#include "reference/config_data_import_window.h"
#include "reference/sheet_import.h"
#include "reference_fixture.h"
#include "support/database_dump.h"
#include "support/modal_script.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

class ConfigImportTest : public reference_test::ReferenceTest {
 protected:
  // A and B are the only items defined for 101001 计算机. A003 is a second asset of that category,
  // and E1 has none, which gives the check for a missing category its case.
  void SetUp() override {
    ReferenceTest::SetUp();
    // A001 is a 101001 计算机 with the old value 'i5' (of an item of another category).
    exec({u8("insert into 类别配置 (lbcode,itemname,wz) values ('101001 计算机','A',1)"),
          u8("insert into 类别配置 (lbcode,itemname,wz) values ('101001 计算机','B',2)"),
          u8("insert into 固定资产 (资产编号,资产类别,清理标志) values ('A003','101001 计算机',0)"),
          u8("insert into 固定资产 (资产编号,资产类别,清理标志) values ('E1','',0)")});
  }
  // Every stored value as "asset|item|value".
  QStringList values() {
    // The left join keeps a value even when its item is not found, with an empty item name, so a
    // stray value would show up in the comparison.
    return rows(
        u8("select zcbh, itemname, pztext from 资产配置 left join 类别配置 on "
           "资产配置.pzid=类别配置.id order by zcbh, itemname"));
  }
  bool import(const std::vector<ConfigImportRow>& rows, QStringList* results, ImportRun* run,
              QString* error) {
    return import_config_rows(rows, results, run, error);
  }
};

TEST_F(ConfigImportTest, EachLineIsCheckedItemByItem) {
  // Exactly at the limit: fifty characters pass, and one more is refused. The limit counts
  // characters, not the bytes of their encoding.
  const QString fifty(50, u'值');
  // A row holds the line number, the asset number and the configuration text. The optional last
  // member marks a line with more than two fields, which is refused even when its first two are
  // valid.
  struct Case {
    const char* name;
    ConfigImportRow row;
    QString result;
  } cases[] = {
      {"two defined items", {2, "A001", "A:1|B:2"}, "OK"},
      {"full-width separators", {2, "A001", "A：1｜B：2"}, "OK"},
      {"a value of fifty characters", {2, "A001", "A:" + fifty}, "OK"},
      {"a value of fifty-one",
       {2, "A001", "A:" + fifty + u'值'},
       u8("【A】的配置值超过50个字符！")},
      {"an item without a colon", {2, "A001", "A1|B:2"}, u8("项目【A1】填写不正确！")},
      {"an item with two colons", {2, "A001", "A:1:2"}, u8("项目【A:1:2】填写不正确！")},
      {"an asset not stored", {2, "X999", "A:1"}, u8("资产档案不存在！")},
      {"an asset without a category", {2, "E1", "A:1"}, u8("此资产档案中没有填写资产类别项目！")},
      {"no text", {2, "A001", ""}, u8("没有填写配置信息！")},
      {"the first item undefined, the last defined",
       {2, "A001", "C:1|A:2"},
       u8("资产分类：101001 计算机 没有定义【C】配置项。")},
      {"each undefined item listed",
       {2, "A001", "C:1|D:2"},
       u8("资产分类：101001 计算机 没有定义【C】配置项。,资产分类：101001 计算机 "
          "没有定义【D】配置项。")},
      {"more than two fields",
       {2, "A001", "A:1", true},
       u8("每行只能填写资产编号和配置信息两项！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigRowCheck check = check_config_row(c.row);
    EXPECT_EQ(check.result, c.result);
    // Items are handed over only for an accepted line. For C:1|A:2 the defined A must not come
    // back either, so a caller cannot store half a line.
    EXPECT_EQ(check.items.empty(), !check.ok());
  }
}

// Full-width letters, digits and separators are turned into half-width before items are looked up
// and values stored: Ａ：１２ becomes item A with 12. The blank inside x y stays. The old i5 goes
// although the line does not name its item, because the asset's values are replaced as a whole.
TEST_F(ConfigImportTest, AnAcceptedLineReplacesTheAssetsValuesInHalfWidth) {
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  ASSERT_TRUE(import({{2, u8("A001"), u8("Ａ：１２｜B:x y")}, {3, u8("X999"), u8("A:1")}}, &results,
                     &run, &error))
      << error.toStdString();
  // The unknown asset X999 is refused by itself; the call still succeeds and the first line stays
  // stored.
  EXPECT_EQ(results, (QStringList{u8("导入完全成功！"), u8("导入失败！资产档案不存在！")}));
  EXPECT_EQ(values(), (QStringList{u8("A001|A|12"), u8("A001|B|x y")}));
  EXPECT_EQ(run.imported(), 1);
  ASSERT_EQ(run.refused().size(), 1u);
  EXPECT_EQ(run.refused()[0].file_row, 3);
}

TEST_F(ConfigImportTest, AnInsertTheDatabaseRefusesKeepsTheAssetsOldValues) {
  // Both lines pass the check. The trigger fails only on the second value of A001, when its old
  // values are already deleted and A:1 is already inserted.
  test_support::raw_sql(database(),
                        u8("create trigger 拒绝 before insert on 资产配置 when new.pztext = '坏' "
                           "begin select raise(abort, '不收坏'); end"));
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  ASSERT_TRUE(import({{2, u8("A001"), u8("A:1|B:坏")}, {3, u8("A003"), u8("A:3")}}, &results, &run,
                     &error));
  EXPECT_TRUE(results[0].contains(u8("不收坏"))) << results[0].toStdString();
  // The delete before the failed insert is undone with it.
  EXPECT_EQ(values(), (QStringList{u8("A001|CPU|i5"), u8("A003|A|3")}));
}

TEST_F(ConfigImportTest, AFailingCommitStoresNothingAndARerunAddsNothing) {
  const std::vector<ConfigImportRow> lines = {{2, u8("A001"), u8("A:1|B:2")},
                                              {3, u8("A003"), u8("B:3")}};
  // The commit fails here, and none of the lines may leave a change behind, including the deletion
  // of old values.
  import_test::expect_failed_commit_stores_nothing(
      database(), [&](ImportRun* run, QStringList* results, QString* error) {
        return import(lines, results, run, error);
      });
  // A repeated line is accepted again, as nothing in the check depends on values already stored.
  // It replaces the values with the same ones, so the second pass must give the same three entries
  // and not six.
  for (int pass = 0; pass < 2; ++pass) {
    ImportRun run(database_handles().connection);
    QStringList results;
    QString error;
    ASSERT_TRUE(import(lines, &results, &run, &error)) << error.toStdString();
    EXPECT_EQ(values(), (QStringList{u8("A001|A|1"), u8("A001|B|2"), u8("A003|B|3")}));
  }
}

TEST_F(ConfigImportTest, EachKindOfFileImportsThroughTheWindow) {
  const std::vector<QStringList> table = {{u8("资产编号"), u8("配置")},
                                          {u8("A001"), u8("A：1｜B：2")},
                                          {},
                                          {u8("A003"), u8("A:1|C:2")},
                                          {u8("A003"), u8("A:1"), u8("多余")}};
  QTemporaryDir dir;
  // The upper-case extension checks that the kind of file is found without regard to case.
  const QString xls = dir.filePath(QStringLiteral("配置.XLS"));
  const QString xlsx = dir.filePath(QStringLiteral("配置.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("配置.csv"));
  ASSERT_TRUE(import_test::write_each_kind(
      table, xls, xlsx, csv,
      u8("资产编号,配置\r\nA001,A：1｜B：2\r\n\r\nA003,A:1|C:2\r\nA003,A:1,多余\r\n")));
  for (const QString& file : {xls, xlsx, csv}) {
    SCOPED_TRACE(file.toStdString());
    // Starts each file without values, so that those of the previous file cannot pass for its
    // result.
    exec({u8("delete from 资产配置")});
    ConfigDataImportWindow w(window());
    test_support::ScriptedFileDialogs dialogs;
    test_support::ScriptedPrompts prompts;
    dialogs.open(file);
    ASSERT_TRUE(w.choose_file());
    EXPECT_EQ(dialogs.last().request.filter, u8(kImportFileFilter));
    QTableWidget* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    // The number of columns stays at five although one line has a third field. Asset and text are
    // in columns 1 and 2, the check in 3 and the result in 4.
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->item(0, 1)->text(), u8("A001"));
    EXPECT_EQ(grid->item(0, 2)->text(), u8("A：1｜B：2"));
    // Checked twice: each check starts from empty cells.
    w.check_data();
    w.check_data();
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("OK"));
    EXPECT_EQ(grid->item(1, 3)->text(), u8("资产分类：101001 计算机 没有定义【C】配置项。"));
    EXPECT_EQ(grid->item(2, 3)->text(), u8("每行只能填写资产编号和配置信息两项！"));
    // One acceptable line is enough to release the import button, although the two others were
    // refused.
    EXPECT_TRUE(ui::control<QWidget>(&w, ConfigDataImportWindow::kImport)->isEnabled());
    w.run_import();
    EXPECT_EQ(grid->item(0, 4)->text(), u8("导入完全成功！"));
    EXPECT_EQ(prompts.last().text,
              u8("导入1行，未导入2行。\n第一个未导入的是第4行：资产分类：101001 计算机 "
                 "没有定义【C】配置项。"));
    // A003 gets nothing, although A:1 is valid in both of its lines: a refused line is not stored
    // in part.
    EXPECT_EQ(values(), (QStringList{u8("A001|A|1"), u8("A001|B|2")}));
    EXPECT_EQ(w.windowTitle(), u8("导入资产配置数据"));
  }
}

// The handler closes the window so that the menu command can return, and pending() at 0 shows that
// the handler has run.
TEST_F(ConfigImportTest, TheMenuOpensTheWindow) {
  test_support::ModalScript modal;
  modal.on<ConfigDataImportWindow>([](ConfigDataImportWindow* w) {
    EXPECT_EQ(w->windowTitle(), u8("导入资产配置数据"));
    w->reject();
  });
  EXPECT_TRUE(run_menu_command(u8("导入资产配置数据")));
  EXPECT_EQ(modal.pending(), 0u);
}

}  // namespace
