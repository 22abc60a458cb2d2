/*
 * Runs a report's record events through a DisplayViewer over two sources: records text the program
 * appends itself, and a query on a Jet database built in a temporary folder. In each test the
 * template comes first, then the handlers and the record source are set on the report, and
 * viewer.start() brings the records in. The checks then read the record set directly, and the
 * viewer for its row count, columns and titles. Handlers reach the record in hand through
 * Report::field, so what they write lands in that record and can be read back by position.
 */
#include <gtest/gtest.h>

#include <QTableView>
#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/report_ui/viewer_ticks.h"

namespace {

using report::FieldKind;

// Records supplied by the program as records text: the per-record event sees each of them, in
// order, reads its fields by kind and writes a field no line names.
TEST(RecordEvents, ProgramRecordsGetThePerRecordEventAndKeepWhatItWrites) {
  report::Report r;
  ASSERT_TRUE(
      r.loadFromText(QStringLiteral("Report\n"
                                    "  Parameter\n    Name=单位名称\n  End\n"
                                    "  RecordSet\n"
                                    "    Field\n      Name=资产编号\n    End\n"
                                    "    Field\n      Name=入帐日期\n      Kind=Date\n"
                                    "    End\n"
                                    "    Field\n      Name=预计使用年限\n"
                                    "      Kind=Integer\n    End\n"
                                    "    Field\n      Name=资产数量\n      Kind=Float\n"
                                    "    End\n"
                                    "    Field\n      Name=到期标记\n"
                                    "      Kind=Integer\n    End\n"
                                    "  End\n"
                                    "  DetailGrid\n"
                                    "    Column\n      Name=资产编号\n"
                                    "      ContentCell\n        DataField=资产编号\n"
                                    "      End\n    End\n"
                                    "  End\n"
                                    "End\n")));
  ASSERT_TRUE(r.grid());
  // Filled by the event and compared whole later, so a record that is skipped, repeated or out of
  // order fails the test.
  std::vector<QString> seen;
  // The cut-off sits exactly five years after A1's date and one day short of five years after
  // A2's, which tests both sides of the <= below.
  const QDate chosen(2015, 3, 1);
  r.events.fetch_record = [&] {
    seen.push_back(r.field(QStringLiteral("资产编号"))->text());
    // A3 has no 入帐日期, so this gives an invalid QDate; the isValid() test must come before
    // addYears() for it to count as not due.
    const QDate booked = r.field(QStringLiteral("入帐日期"))->date().date();
    const qint64 years = r.field(QStringLiteral("预计使用年限"))->integer();
    const bool due = booked.isValid() && booked.addYears(int(years)) <= chosen;
    // Due records take their quantity and the others 0: A1 falls on 2015-03-01 and gets 3, A2
    // falls on 2015-03-02 and gets 0, and A3 without a date gets 0.
    r.field(QStringLiteral("到期标记"))
        ->setInteger(due ? r.field(QStringLiteral("资产数量"))->integer() : 0);
  };
  // One name=value pair per line. The template declares 单位名称 but not 制表人, and the second must not
  // create a parameter.
  r.applyParameterText(QStringLiteral("单位名称=某某局\r\n制表人=张三"));
  report::RecordSet* rs = r.recordSet();
  r.prepareRecordset();
  // Lines separate records, & separates fields and = splits name from value. A3 leaves one field
  // out and gives another no value, and 到期标记 is absent throughout, so its value can come just from
  // the event.
  rs->appendRecordsText(
      QStringLiteral("资产编号=A1&入帐日期=2010-3-1&预计使用年限=5&资产数量=3\r\n"
                     "资产编号=A2&入帐日期=2010-3-2&预计使用年限=5&资产数量=2\r\n"
                     "资产编号=A3&预计使用年限=&资产数量=1"));
  report::DisplayViewer viewer;
  viewer.setReport(&r);
  ASSERT_TRUE(viewer.start());
  EXPECT_EQ(r.parameter(QStringLiteral("单位名称"))->text(), QStringLiteral("某某局"));
  EXPECT_FALSE(r.parameter(QStringLiteral("制表人")));
  EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("A1"), QStringLiteral("A2"),
                                        QStringLiteral("A3")}));
  ASSERT_EQ(viewer.rowCount(), 3);
  const int flag = rs->fieldIndex(QStringLiteral("到期标记"));
  EXPECT_EQ(rs->value(0, flag).toLongLong(), 3);
  EXPECT_EQ(rs->value(1, flag).toLongLong(), 0);
  EXPECT_EQ(rs->value(2, flag).toLongLong(), 0);
  // The event has walked through all three records, yet the viewer and the record set must both
  // stand on the first one afterwards.
  EXPECT_EQ(viewer.currentRow(), 0);
  EXPECT_EQ(rs->position(), 0);
}

// Gives each test its own database file. Members are destroyed in reverse order, so conn goes
// before dir deletes the folder that holds the file.
class QueryEvents : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on an open
  // connection and filled tables.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, QStringLiteral("pw")));
    // Category codes nest by prefix: 001002 lies under 001. Assets store code and name in one
    // text, separated by a blank. A4 is the one row with 清理标志 set, so a query for =no yields three
    // records.
    const char* statements[] = {
        "Create Table 资产类别 ([类别编码] Text(20),[类别名称] Text(50))",
        "insert into 资产类别 values ('001','办公设备')",
        "insert into 资产类别 values ('001002','电脑')",
        "Create Table 固定资产 ([资产编号] Text(20),[资产类别] Text(50),[使用部门] Text(50),"
        "[资产总价] money,[清理标志] bit)",
        "insert into 固定资产 values ('A1','001002 电脑','财务科',1000,no)",
        "insert into 固定资产 values ('A2','001 办公设备','后勤科',500,no)",
        "insert into 固定资产 values ('A3','001002 电脑','后勤科',300,no)",
        "insert into 固定资产 values ('A4','001002 电脑','后勤科',300,yes)",
    };
    for (const char* s : statements)
      ASSERT_TRUE(conn.execute(QString::fromUtf8(s))) << s << conn.lastError().toStdString();
  }
  // The report receives the database as connection text and not as conn, so the path and password
  // here must match the ones SetUp used.
  QString jet_text() const {
    return QStringLiteral(" Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=pw;");
  }
  QTemporaryDir dir;
  QString path;
  db::Connection conn;
};

// The category summary: the template groups by department; the window regroups by category,
// retitles the department column, and in the per-record event rewrites each record's category
// to its top level (looked up on the same database while the report's query is read) and fills
// a computed field that is no column of the query.
TEST_F(QueryEvents, RegroupedColumnAndRecordsRewrittenInTheEvent) {
  report::Report r;
  report::RecordSet* rs = r.recordSet();
  rs->addField(QStringLiteral("资产编号"));
  rs->addField(QStringLiteral("资产类别"));
  rs->addField(QStringLiteral("使用部门"));
  rs->addField(QStringLiteral("资产总价"), FieldKind::Float);
  rs->addField(QStringLiteral("本月折旧额"), FieldKind::Float);
  report::DetailGrid* g = r.ensureGrid();
  g->addColumn(QStringLiteral("资产编号"), QStringLiteral("资产编号"), QStringLiteral("资产编号"),
               2);
  g->addColumn(QStringLiteral("使用部门"), QStringLiteral("使用部门"), QStringLiteral("使用部门"),
               2);
  g->addColumn(QStringLiteral("本月折旧额"), QStringLiteral("本月折旧额"),
               QStringLiteral("本月折旧额"), 2)
      ->content.format = QStringLiteral("0.00");
  g->addGroup(QStringLiteral("分组1"), QStringLiteral("使用部门"));
  // Sends the template through its text form, as a stored one would be. The grid and record set
  // pointers taken before the load are fetched again below and must not be used across it.
  ASSERT_TRUE(r.loadFromText(r.saveToText()));
  g = r.grid();
  rs = r.recordSet();

  // Regrouping changes the field the group reads. The column below gets a new title and data field
  // but keeps its name, so later lookups still ask for 使用部门.
  r.groupAt(0)->by_field = QStringLiteral("资产类别");
  report::Column* c = r.column(QStringLiteral("使用部门"));
  c->title.text = QStringLiteral("资产类别");
  c->content.data_field = QStringLiteral("资产类别");
  r.events.fetch_record = [&] {
    r.field(QStringLiteral("本月折旧额"))
        ->setDbl(r.field(QStringLiteral("资产总价"))->dbl() * 0.01);
    report::Field* cat = r.field(QStringLiteral("资产类别"));
    // The code is the part before the first blank: "001002 电脑" gives "001002". An empty text gives
    // an empty code.
    const QString code = cat->text().split(u' ').value(0);
    // A three-character code is already the top level, and without a code there is nothing to look
    // up; both leave the record's category as it is.
    if (code.trimmed().size() == 3 || code.isEmpty()) return;
    db::Recordset lookup(&conn);
    ASSERT_TRUE(lookup.open(QStringLiteral("select 类别名称 from 资产类别 where 类别编码='") +
                            code.left(3) + u'\''));
    // For A1 and A3 the text "001002 电脑" becomes "001 办公设备", the same value A2 has from the start.
    cat->setText(code.left(3) + u' ' + lookup.text(QStringLiteral("类别名称")));
  };
  rs->connection_text = jet_text();
  rs->query_sql = QStringLiteral("select * from 固定资产 where 清理标志=no");
  // Keys are separated by semicolons. A3 comes last whether its category is compared before or
  // after the rewrite, so the last row's amount is 300 * 0.01, shown as 3.00.
  rs->sort_fields = QStringLiteral("资产类别;资产编号");

  report::DisplayViewer viewer;
  viewer.setReport(&r);
  QString error;
  ASSERT_TRUE(viewer.start(&error)) << error.toStdString();
  ASSERT_EQ(viewer.rowCount(), 3);
  const int cat = viewer.modelColumn(QStringLiteral("使用部门"));
  const int amount = viewer.modelColumn(QStringLiteral("本月折旧额"));
  EXPECT_EQ(r.displayText(0, cat), QStringLiteral("001 办公设备"));
  EXPECT_EQ(r.displayText(1, cat), QStringLiteral("001 办公设备"));
  EXPECT_EQ(r.displayText(2, amount), QStringLiteral("3.00"));
  EXPECT_EQ(viewer.tableView()->model()->headerData(cat, Qt::Horizontal).toString(),
            QStringLiteral("资产类别"));
}

// The main list: a stored template, the tick column added at each load, the engine's sort over
// the fetched rows; every row enters unticked, and a reload clears the ticks.
TEST_F(QueryEvents, TickColumnOverAQueryStartsUntickedAndAReloadClearsIt) {
  ASSERT_TRUE(conn.execute(QStringLiteral("alter table 固定资产 add COLUMN 登记日期 datetime")));
  ASSERT_TRUE(conn.execute(QStringLiteral("update 固定资产 set 登记日期=#2020-1-1#")));
  // A3 gets the earliest date, so sorting by 登记日期 must move it ahead of A1 and A2, which were
  // inserted before it.
  ASSERT_TRUE(
      conn.execute(QStringLiteral("update 固定资产 set 登记日期=#2019-1-1# where 资产编号='A3'")));
  // The template has a tag field of kind Text and no tick column. The query returns no tag either,
  // so both the integer kind and the starting values must come from the tick functions.
  const QString stored = QStringLiteral(
      "Report\n  RecordSet\n"
      "    Field\n      Name=资产编号\n    End\n"
      "    Field\n      Name=登记日期\n      Kind=Date\n    End\n"
      "    Field\n      Name=tag\n      Kind=Text\n    End\n"
      "  End\n  DetailGrid\n"
      "    Column\n      Name=资产编号\n      ContentCell\n        DataField=资产编号\n"
      "      End\n    End\n"
      "  End\nEnd\n");
  report::Report r;
  // Set once, outside load(), so the test counts on the report's events outliving loadFromText.
  r.events.before_post_record = [&] { report::tick_before_post(r); };
  report::DisplayViewer viewer;
  // Stops the viewer before the template under it is replaced, then sets up source, tick column
  // and frozen count again, because they belong to the loaded content. The first call stops a
  // viewer that has not started yet.
  auto load = [&] {
    viewer.stop();
    ASSERT_TRUE(r.loadFromText(stored));
    r.recordSet()->connection_text = jet_text();
    r.recordSet()->query_sql = QStringLiteral("select * from 固定资产 where 清理标志=no");
    r.recordSet()->sort_fields = QStringLiteral("登记日期");
    report::add_tick_column(r);
    r.grid()->frozen_columns = 1;
    viewer.setReport(&r);
    QString error;
    ASSERT_TRUE(viewer.start(&error)) << error.toStdString();
  };
  auto ticks = [&] {
    std::vector<qint64> out;
    const int f = r.recordSet()->fieldIndex(QStringLiteral("tag"));
    for (int p = 0; p < r.recordSet()->recordCount(); ++p)
      out.push_back(r.recordSet()->value(p, f).toLongLong());
    return out;
  };
  load();
  ASSERT_EQ(viewer.rowCount(), 3);
  EXPECT_EQ(r.field(QStringLiteral("tag"))->kind, FieldKind::Integer);
  EXPECT_EQ(r.grid()->columnAt(0)->name, QStringLiteral("CheckBox"));
  EXPECT_EQ(r.recordSet()->text(0, r.recordSet()->fieldIndex(QStringLiteral("资产编号"))),
            QStringLiteral("A3"));
  EXPECT_EQ(ticks(), (std::vector<qint64>{-4, -4, -4}));
  // Toggles the row at position 1 without a mouse click: its picture number goes from -4 to -3 and
  // its neighbours stay at -4.
  EXPECT_TRUE(report::toggle_tick(r, &viewer, 1, QStringLiteral("CheckBox")));
  EXPECT_EQ(ticks(), (std::vector<qint64>{-4, -3, -4}));
  load();
  EXPECT_EQ(ticks(), (std::vector<qint64>{-4, -4, -4}));
}

}  // namespace
