// The machinery every import shares: reading the file, one transaction with each row whole or
// not at all, the refused rows with their file row numbers, and a commit that fails.
#include <gtest/gtest.h>

#include <QDir>

#include "core/app_state.h"
#include "import_files.h"
#include "platform/db/connection.h"
#include "reference/sheet_import.h"
#include "support/database_dump.h"
#include "support/main_window_fixture.h"
#include "support/scripted_file_dialogs.h"
#include "support/small_disk.h"

namespace {

using import_test::write_bytes;
using import_test::write_gbk;
using import_test::write_xls;

// Gives each line as "file row:cell|cell", so a mismatch is readable in the test output. An empty
// cell stays visible as nothing between two bars, as in "4:椅子||2.5".
QStringList line_texts(const std::vector<ImportLine>& lines) {
  QStringList out;
  for (const ImportLine& l : lines) {
    QStringList cells;
    for (const sheet::Cell& c : l.cells) cells << c.toText();
    out << QString::number(l.file_row) + QStringLiteral(":") + cells.join(u'|');
  }
  return out;
}

struct ReadCase {
  const char* name;
  const char* file;
  // Writes the file at the given path; the case for a missing file does nothing here.
  std::function<void(const QString&)> make;
  QStringList lines;   // expected "file row:cell|cell"
  const char* error;   // expected part of the refusal; nullptr: read
};

class SheetImportRead : public ::testing::TestWithParam<int> {};

std::vector<ReadCase> read_cases() {
  // The third row is empty: it must be dropped from the result yet still counted, so 椅子 is
  // reported as file row 4 and not 3.
  const std::vector<QStringList> table = {
      {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("日期")},
      {QStringLiteral("办公桌（实木）"), QStringLiteral("3"), QStringLiteral("date:2010-3-1")},
      {},
      {QStringLiteral("椅子"), QString(), QStringLiteral("2.5")}};
  const QStringList expected = {QStringLiteral("1:名称|数量|日期"),
                                QStringLiteral("2:办公桌（实木）|3|2010-03-01"),
                                QStringLiteral("4:椅子||2.5")};
  // The lambdas copy `table`, which is gone by the time they run. In the UTF-8 case 一元 is the
  // bytes E4 B8 80 E5 85 83; read in pairs, the second pair starts with 80, which begins no GBK
  // pair, so the text cannot pass as GBK.
  return {
      {"xls_in_capitals", "a.XLS", [=](const QString& p) { write_xls(p, table); }, expected,
       nullptr},
      {"xlsx", "a.xlsx",
       [=](const QString& p) { import_test::write_xlsx(p, import_test::typed_rows(table)); },
       expected, nullptr},
      {"xlsx_named_xls", "a.xls",
       [=](const QString& p) {
         // Written under an .xlsx name and then renamed, so the content is a real .xlsx and only
         // the name says .xls. The reader must accept it all the same.
         import_test::write_xlsx(p + QStringLiteral(".xlsx"), import_test::typed_rows(table));
         QFile::rename(p + QStringLiteral(".xlsx"), p);
       },
       expected, nullptr},
      {"gbk_csv_quoted_comma_lf_and_empty_lines", "a.CSV",
       [](const QString& p) {
         // Five file lines: header, empty, a quoted comma, a lone comma, 椅子. The empty line and
         // the one with two empty cells are dropped, which leaves rows 1, 3 and 5.
         write_gbk(p, QStringLiteral("名称,备注\n\n\"桌子,大\",一\n,\n椅子,二\n"));
       },
       {QStringLiteral("1:名称|备注"), QStringLiteral("3:桌子,大|一"),
        QStringLiteral("5:椅子|二")},
       nullptr},
      {"csv_crlf_last_line_ended", "a.csv",
       [](const QString& p) { write_gbk(p, QStringLiteral("名称\r\n桌子\r\n")); },
       {QStringLiteral("1:名称"), QStringLiteral("2:桌子")}, nullptr},
      {"utf8_csv_without_mark", "a.csv",
       [](const QString& p) { write_bytes(p, QStringLiteral("名称\r\n一元\r\n").toUtf8()); }, {},
       "GBK"},
      {"text_named_xls", "a.xls", [](const QString& p) { write_bytes(p, "名称,数量\r\n"); }, {},
       "不是有效的Excel文件"},
      {"tab_text", "a.txt", [](const QString& p) { write_bytes(p, "a\tb\r\n"); }, {},
       "不支持的文件类型"},
      {"missing", "none.csv", [](const QString&) {}, {}, "无法打开"},
  };
}

TEST(SheetImportRead, EachKindOfFile) {
  QTemporaryDir dir;
  for (const ReadCase& c : read_cases()) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromUtf8(c.file));
    // Several cases share a name such as a.csv, so the file of an earlier case must not stand in
    // for one that was not written.
    QFile::remove(path);
    c.make(path);
    std::vector<ImportLine> lines;
    QString error;
    const bool ok = read_import_file(path, &lines, &error);
    if (c.error) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    } else {
      // Reading must succeed before the lines are compared; a failure here ends the remaining
      // cases too.
      ASSERT_TRUE(ok) << error.toStdString();
      EXPECT_EQ(line_texts(lines), c.lines);
    }
  }
}

// The parameter chooses how rows are handed over: true in one batch, false one by one. The tests
// expect the same stored data either way.
class SheetImportRun : public test_support::MainWindowTest,
                       public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    exec({QStringLiteral("create table 甲 (名称 text(20))"),
          QStringLiteral("create table 乙 (名称 text(20))")});
    // Refuses 坏 in 乙 only. By then the row's insert into 甲 has succeeded, so a row that fails
    // halfway leaves something to undo.
    test_support::raw_sql(database(),
                          QStringLiteral("create trigger 乙拒绝 before insert on 乙 when "
                                         "new.名称 = '坏' begin select raise(abort, '乙拒绝坏'); end"));
  }
  // Each name a row of two inserts, 甲 then 乙; file rows from 2. In one batch, or row by row.
  bool import(const QStringList& names, ImportRun* run, QString* error) {
    db::Connection* c = database_handles().connection;
    // Without a transaction no row is tried.
    if (!run->begin(error)) return false;
    // The second insert runs only if the first succeeded. The reason argument is left untouched,
    // so the reason reported for a refused row has to come from the database's own message.
    auto row = [&](size_t i, QString*) {
      // The name goes between the quotes unescaped, so test names must not contain a quote.
      const QString v = QStringLiteral("'") + names[int(i)] + QStringLiteral("'");
      return c->execute(QStringLiteral("insert into 甲 (名称) values (") + v + ")") &&
             c->execute(QStringLiteral("insert into 乙 (名称) values (") + v + ")");
    };
    if (GetParam()) {
      std::vector<int> file_rows;
      // The first name is file row 2, as if row 1 held the headings; the batch gets these numbers
      // in the same order as the names.
      for (int i = 0; i < names.size(); ++i) file_rows.push_back(i + 2);
      run->run_rows(file_rows, row);
    } else {
      for (int i = 0; i < names.size(); ++i)
        run->run_row(i + 2, [&](QString* r) { return row(size_t(i), r); });
    }
    // Refused rows do not stop the commit: they are collected in `run`, and the result tells
    // whether the rest was stored.
    return run->commit(error);
  }
  QStringList stored(const char* table) {
    // Sorted, so the comparison does not rest on the order of insertion.
    return rows(QStringLiteral("select 名称 from ") + QString::fromUtf8(table) +
                QStringLiteral(" order by 名称"));
  }
};

TEST_P(SheetImportRun, ARowFailingItsSecondStatementStoresNothingOfItAndKeepsTheRest) {
  ImportRun run(database_handles().connection);
  QString error;
  ASSERT_TRUE(import({QStringLiteral("一"), QStringLiteral("坏"), QStringLiteral("三")}, &run,
                     &error))
      << error.toStdString();
  // 坏 must be missing from 甲 as well, although its insert there went through.
  EXPECT_EQ(stored("甲"), (QStringList{QStringLiteral("一"), QStringLiteral("三")}));
  EXPECT_EQ(stored("乙"), (QStringList{QStringLiteral("一"), QStringLiteral("三")}));
  EXPECT_EQ(run.imported(), 2);
  ASSERT_EQ(run.refused().size(), 1u);
  // 坏 is the second name, and names start at file row 2, which makes it row 3.
  EXPECT_EQ(run.refused()[0].file_row, 3);
  EXPECT_TRUE(run.refused()[0].reason.contains(QStringLiteral("乙拒绝坏")))
      << run.refused()[0].reason.toStdString();
  EXPECT_EQ(import_summary_text(run.imported(), run.refused()),
            QStringLiteral("导入2行，未导入1行。\n第一个未导入的是第3行：") +
                run.refused()[0].reason);
  EXPECT_FALSE(database_handles().connection->inTransaction());
}

TEST_P(SheetImportRun, AFailureThatEndsTheTransactionStoresNothing) {
  // Unlike abort, which undoes the failing statement alone, raise(rollback) ends the whole
  // transaction. Rows after it must not be stored outside one.
  test_support::raw_sql(database(),
                        QStringLiteral("create trigger 甲撤销 before insert on 甲 when "
                                       "new.名称 = '撤' begin select raise(rollback, '撤销'); end"));
  ImportRun run(database_handles().connection);
  QString error;
  EXPECT_FALSE(import({QStringLiteral("一"), QStringLiteral("撤"), QStringLiteral("三")}, &run,
                      &error));
  // The commit fails with the trigger's message, so the user learns the first cause and not just
  // that no transaction was open.
  EXPECT_TRUE(error.contains(QStringLiteral("撤销"))) << error.toStdString();
  // 一 was inserted without error before 撤 but went with the transaction.
  EXPECT_TRUE(stored("甲").isEmpty());
  // The row and every one after it; in a batch, the rows before it in the batch too.
  EXPECT_EQ(run.refused().size(), GetParam() ? 3u : 2u);
}

TEST_P(SheetImportRun, AFailingCommitChangesNothing) {
  const QString before = test_support::dump_database(database());
  ImportRun run(database_handles().connection);
  QString error;
  bool ok;
  {
    // With no file allowed to grow, the database cannot write the changes out.
    test_support::FileSizeLimit no_writes(0);
    ok = import({QStringLiteral("一"), QStringLiteral("二")}, &run, &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.isEmpty());
  // The failed commit must also close its transaction, or later work on the shared connection
  // would run inside it.
  EXPECT_FALSE(database_handles().connection->inTransaction());
  EXPECT_EQ(test_support::dump_database(database()), before);
  EXPECT_TRUE(import_commit_failed_text(error).startsWith(QStringLiteral("导入失败，没有保存任何数据")));
}

TEST_P(SheetImportRun, TheChooserOffersWorkbooksAndCommaText) {
  test_support::ScriptedFileDialogs dialogs;
  dialogs.cancel();
  // A cancelled dialog gives an empty path. The request it recorded is then checked for title and
  // filter.
  EXPECT_TRUE(choose_import_file(window(), QStringLiteral("标题")).isEmpty());
  const ui::FileDialogRequest r = dialogs.last().request;
  EXPECT_EQ(r.kind, ui::FileDialogKind::OpenFile);
  EXPECT_EQ(r.title, QStringLiteral("标题"));
  EXPECT_EQ(r.filter, QStringLiteral("电子表格(*.xls *.xlsx);;CSV文件(*.csv)"));
}

// Names the two runs batch and row_by_row, so a failure shows which way of handing over rows
// broke.
INSTANTIATE_TEST_SUITE_P(RowByRowAndInABatch, SheetImportRun, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "batch" : "row_by_row"; });

}  // namespace
