// Stock postings of the four document kinds: what they store in 进销主表, 进销明细 and 商品,
// what they trace, and that a failing step leaves every table and the trace file as they were.
#include "consumables/stock_posting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <functional>

#include "consumables/stock_numbers.h"
#include "consumables/stock_trace.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/database_dump.h"
#include "support/run_folder.h"

namespace {

using stock::Document;
using stock::Kind;
using stock::Line;
using stock::Outcome;

// Each test gets a fresh database in its own run folder. Postings go through conn, while raw_rows,
// raw_sql and dump_database take the database's path, so those checks do not lean on the
// connection under test.
class StockPosting : public ::testing::Test {
 protected:
  // The database has to exist before it can be opened, and the missing tables are created before
  // the query indexes. The trace file is removed last, as the tests compare its complete content.
  void SetUp() override {
    folder.create_initial_database();
    ASSERT_TRUE(conn.open(folder.database(), QString::fromLatin1(test_support::kDatabasePassword)))
        << conn.lastError().toStdString();
    create_missing_tables(conn);
    ensure_query_indexes(conn);
    QFile::remove(stock::stock_trace_path());
  }

  // An ASSERT in a helper returns only from the helper; the test itself goes on. The code doubles
  // as the name when none is given.
  void item(const QString& code, double stock, double average, const QString& name = {}) {
    ASSERT_TRUE(conn.execute(QStringLiteral("insert into 商品 (编号, 名称, 库存, 均价) values "
                                            "('%1', '%2', %3, %4)")
                                 .arg(code, name.isEmpty() ? code : name)
                                 .arg(stock)
                                 .arg(average)))
        << conn.lastError().toStdString();
  }

  // 库存/均价 of an item as the database holds them, "15/10.8333".
  QString stock_of(const QString& code) {
    // A missing item gives "none", which cannot be mistaken for an item with stock 0 ("0/0").
    db::Recordset rs(&conn);
    EXPECT_TRUE(rs.open(QStringLiteral("select 库存, 均价 from 商品 where 编号='%1'").arg(code)));
    if (rs.eof()) return QStringLiteral("none");
    return rs.text(QStringLiteral("库存")) + u'/' + rs.text(QStringLiteral("均价"));
  }

  // Id 0 stands for a line that is not stored yet; saved() fills in the real ids. Quantity and
  // price are text, as typed in the grid, so cases can pass values that are not numbers.
  static Line line(const QString& code, const QString& quantity, const QString& price,
                   qint64 id = 0) {
    Line l;
    l.id = id;
    l.code = code;
    l.name = QStringLiteral("品") + code;
    l.quantity = quantity;
    l.price = price;
    return l;
  }

  // Supplier, department and recipient are all filled whatever the kind, so a test can see which
  // of them a posting writes. The time of 9:30 is there to show that it is not stored.
  static Document document(Kind kind, const QList<Line>& lines) {
    Document d;
    d.kind = kind;
    d.number = QStringLiteral("RKD-2015030701");
    d.date = QDateTime(QDate(2015, 3, 7), QTime(9, 30));
    d.supplier = QStringLiteral("供货商");
    d.department = QStringLiteral("财务部");
    d.recipient = QStringLiteral("张三");
    d.operator_name = QStringLiteral("管理员");
    d.lines = lines;
    return d;
  }

  // Saves a new document and makes it the shown one: its id and its lines' ids.
  Document saved(Document d) {
    // Editing and deleting find the header and its lines by id, so a document must pass through
    // here before it can be used for either.
    const Outcome out = stock::save_new_document(conn, d);
    EXPECT_TRUE(out.done()) << out.reason.toStdString();
    d.id = out.header_id;
    // Ids are matched to lines by position. Checking both lengths keeps a failed save, which has
    // already been reported above, from indexing past the end.
    for (int i = 0; i < d.lines.size() && i < out.line_ids.size(); ++i) d.lines[i].id = out.line_ids[i];
    return d;
  }

  // A file that is missing or cannot be opened reads as empty, which is what the tests for
  // untraced failures compare with.
  QByteArray trace_bytes() {
    QFile f(stock::stock_trace_path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order, so the connection closes before the folder holding its
  // database goes. Keep this order.
  test_support::RunFolder folder;
  db::Connection conn;
};

// Inbound kinds add to the stock and average the price in; outbound kinds subtract, may go below
// zero and leave 均价 alone.
TEST_F(StockPosting, NewDocumentsMoveStockAndAverage) {
  struct Case {
    const char* what;
    Kind kind;
    double stock, average;
    QList<Line> lines;
    const char* expected;  // 库存/均价 of item A afterwards
  };
  // The first case gives (10 × 10 + 5 × 12.50) / 15 = 10.8333. When the new stock is 0, as for -2
  // + 2, there is nothing to divide by and 均价 stays. With two lines the second starts from the
  // first one's result: (15 × 10.8333 + 5 × 20) / 20 = 13.125.
  const Case cases[] = {
      {"in 5 @ 12.50 on 10 @ 10", Kind::In, 10, 10, {line("A", "5", "12.50")}, "15/10.8333"},
      {"in on no stock takes the price", Kind::In, 0, 3, {line("A", "4", "2.5")}, "4/2.5"},
      {"in at the zero-stock limit keeps 均价", Kind::In, -2, 3, {line("A", "2", "9")}, "0/3"},
      {"surplus averages as stock-in", Kind::Surplus, 10, 10, {line("A", "5", "12.50")},
       "15/10.8333"},
      {"out 7 on 3 goes negative", Kind::Issue, 3, 4, {line("A", "7", "1")}, "-4/4"},
      {"loss leaves 均价", Kind::Loss, 10, 4, {line("A", "2.5", "9")}, "7.5/4"},
      {"two lines of one item average one after the other", Kind::In, 10, 10,
       {line("A", "5", "12.50"), line("A", "5", "20")}, "20/13.125"},
      {"a quantity that is no number counts as 0", Kind::In, 10, 10, {line("A", "abc", "5")},
       "10/10"},
      {"an empty row is no line", Kind::Issue, 10, 1, {line("A", "1", "1"), line("", "5", "1")},
       "9/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The items are cleared for each case so that A starts with that case's own stock and average.
    // Documents of earlier cases stay, as they do not enter into the calculation.
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 商品")));
    item(QStringLiteral("A"), c.stock, c.average);
    const Outcome out = stock::save_new_document(conn, document(c.kind, c.lines));
    ASSERT_TRUE(out.done()) << out.reason.toStdString();
    EXPECT_EQ(stock_of(QStringLiteral("A")), QString::fromUtf8(c.expected));
  }
}

// An inbound document stores the supplier and an outbound one the department and recipient. The
// fields of the other direction stay NULL, not empty text.
TEST_F(StockPosting, NewDocumentStoresHeaderLinesAndPartyOfItsDirection) {
  item(QStringLiteral("A"), 0, 0);
  const Outcome in = stock::save_new_document(conn, document(Kind::Surplus, {line("A", "2", "3")}));
  const Outcome out = stock::save_new_document(conn, document(Kind::Loss, {line("A", "1", "3")}));
  // Both ids are used below, so the test stops here if either save failed.
  ASSERT_TRUE(in.done() && out.done());
  // raw_rows puts the storage type before each value (t: for text, i: for integer, f: for a
  // floating-point number), so a number stored as text would fail the comparison.
  EXPECT_EQ(test_support::raw_rows(folder.database(),
                                   QStringLiteral("select 单号, 类别, 供货单位, 领用部门, 领用人, "
                                                  "操作员 from 进销主表 order by id")),
            (QStringList{QStringLiteral("单号=t:RKD-2015030701|类别=i:2|供货单位=t:供货商|"
                                        "领用部门=NULL|领用人=NULL|操作员=t:管理员"),
                         QStringLiteral("单号=t:RKD-2015030701|类别=i:3|供货单位=NULL|"
                                        "领用部门=t:财务部|领用人=t:张三|操作员=t:管理员")}));
  db::Recordset rs(&conn);
  ASSERT_TRUE(rs.open(QStringLiteral("select * from 进销主表 where id=%1").arg(in.header_id)));
  EXPECT_EQ(rs.date(QStringLiteral("日期")), QDateTime(QDate(2015, 3, 7), QTime()))
      << "the date alone is stored";
  // Checked as fatal because the next statement reads the first line id.
  ASSERT_EQ(in.line_ids.size(), 1);
  EXPECT_EQ(test_support::raw_rows(folder.database(),
                                   QStringLiteral("select masterid, 编号, 数量, 单价 from 进销明细 "
                                                  "where id=%1")
                                       .arg(in.line_ids[0])),
            QStringList{QStringLiteral("masterid=i:%1|编号=t:A|数量=f:2|单价=f:3")
                            .arg(in.header_id)});
}

TEST_F(StockPosting, RefusalsStoreNothing) {
  item(QStringLiteral("A"), 5, 5);
  const QString before = test_support::dump_database(folder.database());
  Document empty_number = document(Kind::In, {line("A", "1", "1")});
  // Blanks alone count as an empty number.
  empty_number.number = QStringLiteral("  ");
  const struct {
    Document d;
    const char* message;
  } cases[] = {
      {empty_number, "单号不能为空值"},
      {document(Kind::In, {line("", "1", "1")}), "没有商品明细"},
      {document(Kind::Issue, {}), "没有商品明细"},
  };
  for (const auto& c : cases) {
    // Saving a new document and saving an edit share one signature and must refuse the same input
    // with the same message.
    for (auto save : {&stock::save_new_document, &stock::save_edited_document}) {
      const Outcome out = save(conn, c.d);
      EXPECT_EQ(out.status, Outcome::Status::Refused);
      EXPECT_EQ(out.message, QString::fromUtf8(c.message));
    }
  }
  // Comparing the complete dump catches a header or line written before the refusal, whichever
  // table it went to.
  EXPECT_EQ(test_support::dump_database(folder.database()), before);
  EXPECT_TRUE(trace_bytes().isEmpty());
}

// Three failures are provoked one after the other: in a new document, an edit and a deletion. Each
// has a first line on A that can be posted before B's line fails, so the rollback has real work to
// undo.
TEST_F(StockPosting, AFailingStepRollsEverythingBackAndTracesNothing) {
  item(QStringLiteral("A"), 10, 10);
  item(QStringLiteral("B"), 10, 10);
  const Document stored = saved(document(Kind::In, {line("A", "1", "10")}));
  // Saving the stored document wrote a trace of its own. It is removed here so that the final
  // check sees only what the failing steps leave.
  QFile::remove(stock::stock_trace_path());
  const QString before = test_support::dump_database(folder.database());

  // A 品名 longer than its 50 characters, on the second line, after the first one moved stock.
  Line long_name = line("B", "1", "1");
  long_name.name = QString(51, QChar(u'名'));
  // The line on A has already moved the stock when the second name is refused, so a missing
  // rollback would show in the dump as two more of A.
  Outcome out = stock::save_new_document(conn, document(Kind::In, {line("A", "2", "1"), long_name}));
  EXPECT_EQ(out.status, Outcome::Status::Failed);
  EXPECT_EQ(out.message, QStringLiteral("保存失败！"));
  EXPECT_TRUE(out.reason.contains(QStringLiteral("品名"))) << out.reason.toStdString();
  // A transaction left open would block the postings that follow on this connection.
  EXPECT_FALSE(conn.inTransaction());

  // A trigger refusing the stock write of the second line of an edit.
  test_support::raw_sql(folder.database(),
                        QStringLiteral("create trigger refuse_b before update on 商品 when "
                                       "old.编号='B' begin select raise(abort, '库存被锁定'); end"));
  Document edit = stored;
  // The added line has id 0 and is therefore a new one; posting it updates B in 商品, which fires
  // the trigger.
  edit.lines.append(line("B", "3", "1"));
  out = stock::save_edited_document(conn, edit);
  EXPECT_EQ(out.status, Outcome::Status::Failed);
  EXPECT_TRUE(out.reason.contains(QStringLiteral("库存被锁定"))) << out.reason.toStdString();

  // The deletion of a document whose reversal fails.
  Document b_doc = stored;
  // The lines to reverse are passed separately from the document, which lets a line on B be
  // slipped in that the stored document does not have.
  out = stock::delete_document(conn, b_doc, {line("A", "1", "10"), line("B", "1", "1")});
  EXPECT_EQ(out.status, Outcome::Status::Failed);
  EXPECT_EQ(out.message, QStringLiteral("删除失败！"));

  // The trigger was not there when the first dump was taken, and the last posting below needs to
  // update B, so it is dropped before both.
  test_support::raw_sql(folder.database(), QStringLiteral("drop trigger refuse_b"));
  EXPECT_EQ(test_support::dump_database(folder.database()), before);
  EXPECT_TRUE(trace_bytes().isEmpty());

  // The connection is usable again: the next posting commits.
  EXPECT_TRUE(stock::save_new_document(conn, document(Kind::In, {line("B", "1", "1")})).done());
}

// Each case posts 5 @ 4 of A, changes the document in memory and saves it as an edit. Stock must
// move by the difference between stored and new values, and an item left behind by a line gets its
// quantity back.
TEST_F(StockPosting, EditsCorrectStockByTheDifference) {
  struct Case {
    const char* what;
    Kind kind;
    std::function<void(Document&)> edit;
    const char* a;  // item A afterwards
    const char* b;  // item B afterwards
  };
  // For 5 @ 4 changed to 8 @ 7, the old value leaves the stock and the new one enters: (20 × 4 - 5
  // × 4 + 8 × 7) / 23 = 116 / 23 = 5.0435. Outbound edits change the quantity alone, so B goes to
  // -2 or -5 with its 均价 still 0.
  const Case cases[] = {
      {"in: 5 -> 8 at an unchanged price", Kind::In,
       [](Document& d) { d.lines[0].quantity = QStringLiteral("8"); }, "23/4", "0/0"},
      {"in: 5 @ 4 -> 8 @ 7", Kind::In,
       [](Document& d) {
         d.lines[0].quantity = QStringLiteral("8");
         d.lines[0].price = QStringLiteral("7");
       },
       "23/5.0435", "0/0"},
      {"in: unchanged", Kind::In, [](Document&) {}, "20/4", "0/0"},
      {"in: stored line removed, another added", Kind::In,
       [](Document& d) {
         // The removed entry is copied from the line with its stored id, quantity and price. This
         // has to happen before the next statement overwrites the line.
         d.removed.append({d.lines[0].id, d.lines[0].code, d.lines[0].quantity, d.lines[0].price});
         d.lines[0] = line("B", "2", "7");
       },
       "15/4", "2/7"},
      {"in: a new line on an item without stock takes its price", Kind::In,
       [](Document& d) { d.lines.append(line("B", "2", "7")); }, "20/4", "2/7"},
      {"in: a changed 编号 moves the line to the new item", Kind::In,
       [](Document& d) { d.lines[0].code = QStringLiteral("B"); }, "15/4", "5/4"},
      {"out: 5 -> 3 raises stock by 2", Kind::Issue,
       [](Document& d) { d.lines[0].quantity = QStringLiteral("3"); }, "12/4", "0/0"},
      {"out: removed line of 5 comes back", Kind::Loss,
       [](Document& d) {
         // Same order as in the inbound case: record the stored line as removed, then put the new
         // one in its place.
         d.removed.append({d.lines[0].id, d.lines[0].code, d.lines[0].quantity, d.lines[0].price});
         d.lines[0] = line("B", "2", "7");
       },
       "15/4", "-2/0"},
      {"out: a changed 编号", Kind::Issue, [](Document& d) { d.lines[0].code = QStringLiteral("B"); },
       "15/4", "-5/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 商品")));
    // Only the lines are cleared here. The headers of earlier cases stay and all carry the same
    // number, which does no harm because an edit goes by id.
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 进销明细")));
    // The stored document of 5 @ 4 is already in the stock: 20 @ 4 for in, 10 left for out.
    const bool in = stock::is_inbound(c.kind);
    item(QStringLiteral("A"), 15, 4);
    item(QStringLiteral("B"), 0, 0);
    Document d = saved(document(c.kind, {line("A", "5", "4")}));
    // Confirms the starting point, so a wrong figure after the edit can be put down to the edit
    // and not to the first posting.
    ASSERT_EQ(stock_of(QStringLiteral("A")), in ? QStringLiteral("20/4") : QStringLiteral("10/4"));
    c.edit(d);
    const Outcome out = stock::save_edited_document(conn, d);
    ASSERT_TRUE(out.done()) << out.reason.toStdString();
    EXPECT_EQ(stock_of(QStringLiteral("A")), QString::fromUtf8(c.a));
    EXPECT_EQ(stock_of(QStringLiteral("B")), QString::fromUtf8(c.b));
  }
}

// Two documents share a number. Editing the first must leave the second's remark as it was, and an
// edit may change neither the number nor the kind of a stored document.
TEST_F(StockPosting, AnEditWritesOnlyTheShownDocumentUnderItsNumber) {
  item(QStringLiteral("A"), 0, 0);
  Document first = saved(document(Kind::In, {line("A", "1", "1")}));
  const Document second = saved(document(Kind::In, {line("A", "2", "2")}));  // the same 单号
  first.remark = QStringLiteral("改过");
  ASSERT_TRUE(stock::save_edited_document(conn, first).done());
  // The second document's remark is empty text and not NULL, since it was saved with an empty
  // remark.
  EXPECT_EQ(test_support::raw_rows(folder.database(),
                                   QStringLiteral("select id, 备注 from 进销主表 order by id")),
            (QStringList{QStringLiteral("id=i:%1|备注=t:改过").arg(first.id),
                         QStringLiteral("id=i:%1|备注=t:").arg(second.id)}));

  Document renumbered = first;
  renumbered.number = QStringLiteral("RKD-2015030799");
  const Outcome out = stock::save_edited_document(conn, renumbered);
  EXPECT_EQ(out.status, Outcome::Status::Failed);
  // The reason names the number the document is stored under, not the one the edit tried to give
  // it.
  EXPECT_TRUE(out.reason.contains(QStringLiteral("RKD-2015030701"))) << out.reason.toStdString();

  Document other_kind = first;
  other_kind.kind = Kind::Surplus;
  EXPECT_EQ(stock::save_edited_document(conn, other_kind).status, Outcome::Status::Failed);
}

// Deleting an inbound line takes its quantity and value out again; deleting an outbound one puts
// them back at the line's price. Unlike posting, reversing an outbound line therefore does change
// 均价.
TEST_F(StockPosting, DeletionsReverseStockAtTheLinesPrices) {
  struct Case {
    const char* what;
    Kind kind;
    double stock, average;
    Line stored;
    const char* expected;
  };
  // In: (30 × 6 - 10 × 5) / 20 = 6.5. Out: (10 × 7 + 4 × 6) / 14 = 6.7143. For 4 @ 5 from 10 @ 2
  // the remaining value is 20 - 20 = 0, and here the kinds differ: surplus keeps the old 均价 while
  // stock-in sets 0.
  const Case cases[] = {
      {"in 10 @ 5 from 30 @ 6", Kind::In, 30, 6, line("A", "10", "5"), "20/6.5"},
      {"out 4 @ 6 from 10 @ 7", Kind::Issue, 10, 7, line("A", "4", "6"), "14/6.7143"},
      {"surplus 4 @ 5 from 10 @ 2 keeps 2", Kind::Surplus, 10, 2, line("A", "4", "5"), "6/2"},
      {"in 4 @ 5 from 10 @ 2 sets 0", Kind::In, 10, 2, line("A", "4", "5"), "6/0"},
      {"in of the whole stock keeps 均价", Kind::In, 4, 3, line("A", "4", "5"), "0/3"},
      {"loss comes back", Kind::Loss, 6, 2, line("A", "4", "2"), "10/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(conn.execute(QStringLiteral("delete from 商品")));
    item(QStringLiteral("A"), 0, 0);
    Document d = saved(document(c.kind, {c.stored}));
    // Overwrites what the posting left, so the deletion starts from the case's own stock and
    // average, as if other documents had been posted in between.
    ASSERT_TRUE(conn.execute(
        QStringLiteral("update 商品 set 库存=%1, 均价=%2").arg(c.stock).arg(c.average)));
    const Outcome out = stock::delete_document(conn, d, d.lines);
    ASSERT_TRUE(out.done()) << out.reason.toStdString();
    EXPECT_EQ(stock_of(QStringLiteral("A")), QString::fromUtf8(c.expected));
    // One query covers both tables: an empty result means the header is gone and no line is left
    // pointing to it.
    EXPECT_EQ(test_support::raw_rows(folder.database(),
                                     QStringLiteral("select id from 进销主表 where id=%1 union all "
                                                    "select id from 进销明细 where masterid=%1")
                                         .arg(d.id)),
              QStringList());
  }
}

// Both documents have the same number, so deleting by number would remove the first one too. The
// stock goes from 0 to 1 to 3 and back to 1.
TEST_F(StockPosting, DeletingGoesByIdNotByNumber) {
  item(QStringLiteral("A"), 0, 0);
  const Document first = saved(document(Kind::In, {line("A", "1", "1")}));
  const Document second = saved(document(Kind::In, {line("A", "2", "1")}));
  ASSERT_TRUE(stock::delete_document(conn, second, second.lines).done());
  EXPECT_EQ(test_support::raw_rows(folder.database(), QStringLiteral("select id from 进销主表")),
            QStringList{QStringLiteral("id=i:%1").arg(first.id)});
  EXPECT_EQ(stock_of(QStringLiteral("A")), QStringLiteral("1/1"));
  // Once gone it cannot be deleted again: the header delete removes no row.
  const Outcome again = stock::delete_document(conn, second, second.lines);
  // The stock must still be 1/1 after this failure: reversing the 2 a second time would have left
  // -1.
  EXPECT_EQ(again.status, Outcome::Status::Failed);
  EXPECT_EQ(stock_of(QStringLiteral("A")), QStringLiteral("1/1"));
  // A document without a number is refused before anything is deleted, even though its id is
  // valid.
  Document empty = first;
  empty.number.clear();
  EXPECT_EQ(stock::delete_document(conn, empty, empty.lines).status, Outcome::Status::Refused);
}

// The trace file's bytes, compared with the expected text encoded by iconv.
TEST_F(StockPosting, TraceLinesAreGbkWithCrLfInTheirExactLayout) {
  item(QStringLiteral("1001"), 10, 10);
  // X9 has no row in 商品, so its update matches nothing. The posting still succeeds and its trace
  // line reports a stock of 0.
  Document d = document(Kind::In, {line("1001", "5", "12.50"), line("X9", "1", "1")});
  d = saved(d);
  // Only the line of 1001 changes in the edit; the unchanged X9 line adds nothing to the trace.
  d.lines[0].quantity = QStringLiteral("8");
  ASSERT_TRUE(stock::save_edited_document(conn, d).done());
  const Document issue = saved(document(Kind::Issue, {line("1001", "3", "1")}));
  ASSERT_TRUE(stock::delete_document(conn, issue, issue.lines).done());

  const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-M-d"));
  // The traced 新均价 is not rounded but starts from the stored, rounded average: (15 × 10.8333 + 3 ×
  // 12.50) / 18 = 199.9995 / 18 = 11.1110833333333. The uneven spacing and the mix of full-width
  // and plain colons belong to the layout, and a change to either breaks the byte comparison.
  const QString expected =
      QStringLiteral("日期：%1 模块：入库登记-新增  单号：RKD-2015030701  操作：Update 商品 set "
                     "库存=库存+5,均价=(均价*库存+5*12.50)/(库存+5) where 编号='1001' 1001 库存：15\r\n"
                     "日期：%1 模块：入库登记-新增  单号：RKD-2015030701  操作：Update 商品 set "
                     "库存=库存+1,均价=(均价*库存+1*1)/(库存+1) where 编号='X9' X9 库存：0\r\n"
                     "日期：%1 模块：入库登记-编辑 旧行  单号：RKD-2015030701  操作：原数量：15 "
                     "新数量：18 新均价：11.1110833333333 1001 库存：18\r\n"
                     "日期：%1 模块：出库登记-新增 单号:RKD-2015030701  操作：Update 商品 set "
                     "库存=库存-3  where 编号='1001' 1001 库存：15\r\n"
                     "日期：%1 模块：出库登记-删除   单号：RKD-2015030701  操作：原数量：15 "
                     "新数量：18 记录数量：3 1001 库存：18\r\n")
          .arg(day);
  // The expected bytes come from an outside encoder, so an error in the program's own GBK
  // conversion cannot cancel itself out. The test needs iconv on the search path.
  QProcess iconv;
  iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                        QStringLiteral("-t"), QStringLiteral("GBK")});
  ASSERT_TRUE(iconv.waitForStarted());
  iconv.write(expected.toUtf8());
  // iconv reads until its input ends; without closing the channel it would keep waiting and the
  // next check would time out.
  iconv.closeWriteChannel();
  ASSERT_TRUE(iconv.waitForFinished());
  EXPECT_EQ(trace_bytes(), iconv.readAllStandardOutput());
}

TEST_F(StockPosting, NumbersTakeTheHighestSerialOfThePrefixAndDay) {
  const QDate day(2015, 3, 7);
  // Checks the error text on each call, so a failed query cannot pass as a valid number.
  auto next = [&](const char* prefix) {
    QString error;
    const QString n = stock::make_next_document_number(conn, QString::fromLatin1(prefix), day, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return n;
  };
  // Writes the number straight into the table, which allows numbers that the generator would not
  // give out in this order.
  auto store = [&](const QString& number) {
    ASSERT_TRUE(conn.execute(
        QStringLiteral("insert into 进销主表 (单号, 类别) values ('%1', 0)").arg(number)));
  };
  EXPECT_EQ(next("RKD"), QStringLiteral("RKD-2015030701"));
  store(QStringLiteral("RKD-2015030701"));
  store(QStringLiteral("RKD-2015030605"));  // another day
  EXPECT_EQ(next("RKD"), QStringLiteral("RKD-2015030702"));
  EXPECT_EQ(next("CKD"), QStringLiteral("CKD-2015030701")) << "each prefix counts alone";
  store(QStringLiteral("RKD-2015030709"));  // typed by hand, stored before a lower one
  store(QStringLiteral("RKD-2015030703"));
  // The highest serial counts, not the one stored last: 09 wins over the later 03, giving 10.
  EXPECT_EQ(next("RKD"), QStringLiteral("RKD-2015030710"));
  store(QStringLiteral("RKD-2015030799"));
  // Date and serial are counted up as one number, so 2015030799 + 1 gives 2015030800, whose day
  // digits read 08 although the day asked for is still the 7th.
  EXPECT_EQ(next("RKD"), QStringLiteral("RKD-2015030800")) << "99 carries into the day";
  store(QStringLiteral("RKD-2015030800"));
  // 2015030800 does not begin with the requested day, yet it is seen as taken and the count moves
  // on to 01.
  EXPECT_EQ(next("RKD"), QStringLiteral("RKD-2015030801")) << "never one in use";
  store(QStringLiteral("rkd-2015030801"));
  EXPECT_EQ(next("RKD"), QStringLiteral("RKD-2015030802")) << "numbers compare without case";
}

}  // namespace
