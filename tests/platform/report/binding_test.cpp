/*
 * Tests how a report gets its records, either from text and lists that the program supplies or
 * from an SQL query on a database file, and how fields convert, sort and format them. Both ways
 * end in generate(), which fills the record set, raises the events and applies the sort. Field
 * objects read and write the current record, so tests move the record set before they use them,
 * while text(), value() and isNull() take a record and a column directly. The query tests share a
 * fixture whose insertion order, numbers and dates differ on purpose, so that a wrong order or a
 * wrong column shows.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/db/connection.h"
#include "platform/report/connection_text.h"
#include "platform/report/report.h"

namespace {

using report::FieldKind;

TEST(ConnectionText, BothFormsNameTheFileAndPassword) {
  // Key names match without regard to case, and the file may be given as Data Source or as Dbq. A
  // value runs from the first equals sign to the semicolon, so "Pwd=p=w" gives "p=w". Quotes or
  // braces protect a semicolon inside the value and are not part of it. An empty password is
  // valid.
  struct Case {
    const char* text;
    const char* path;
    const char* password;
  } cases[] = {
      {" Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/run/data/gdzc.mdb;Jet OLEDB:Database "
       "Password=oP3vS4tZ1n;",
       "/run/data/gdzc.mdb", "oP3vS4tZ1n"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a b/gdzc.mdb;Jet OLEDB:Database password=;",
       "/a b/gdzc.mdb", ""},
      {"Driver={Microsoft Access Driver (*.mdb)};Dbq=/run/data/gdzc.mdb;Uid=;Pwd=p=w;",
       "/run/data/gdzc.mdb", "p=w"},
      {"DBQ=\"/x;y/gdzc.mdb\";PWD={a;b}", "/x;y/gdzc.mdb", "a;b"},
  };
  for (const Case& c : cases) {
    report::ConnectionTarget t;
    ASSERT_TRUE(report::parse_connection_text(QString::fromUtf8(c.text), &t)) << c.text;
    EXPECT_EQ(t.path, QString::fromUtf8(c.path)) << c.text;
    EXPECT_EQ(t.password, QString::fromUtf8(c.password)) << c.text;
  }
  // A text that names no file is refused, even when it has a provider and a password. The target
  // is null here, so the failing path must not write to it.
  EXPECT_FALSE(report::parse_connection_text(QStringLiteral(""), nullptr));
  EXPECT_FALSE(report::parse_connection_text(
      QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=x;"), nullptr));
}

// A report with a grid over fields, program-supplied.
std::unique_ptr<report::Report> program_report() {
  auto r = std::make_unique<report::Report>();
  r->ensureGrid();
  auto* rs = r->recordSet();
  rs->addField(QStringLiteral("资产编号"));
  rs->addField(QStringLiteral("备注"));
  rs->addField(QStringLiteral("数量"), FieldKind::Float);
  rs->addField(QStringLiteral("日期"), FieldKind::Date);
  rs->addField(QStringLiteral("tag"), FieldKind::Integer);
  r->prepareRecordset();
  return r;
}

TEST(ProgramRecords, RecordsTextGivesOneRecordPerLineAndSkipsWhatDoesNotSplit) {
  auto r = program_report();
  auto* rs = r->recordSet();
  // A piece counts only if it splits into exactly one name and one value. In the second line 备注
  // has no equals sign and 未知 is no field, so both are skipped while the rest of the line is kept.
  rs->appendRecordsText(QStringLiteral(
      "资产编号=A1&备注=x=y&数量=2.5\r\n资产编号=A2&备注&未知=1&日期=2010-3-1\r\n&&"));
  ASSERT_TRUE(r->generate());
  // The last line, "&&", has no usable piece and still makes a record, hence three and not two.
  ASSERT_EQ(rs->recordCount(), 3);
  // field() reads the current record, so the position has to be set before the fields are checked.
  rs->first();
  EXPECT_EQ(r->field(QStringLiteral("资产编号"))->text(), QStringLiteral("A1"));
  EXPECT_TRUE(r->field(QStringLiteral("备注"))->isNull());  // "备注=x=y" has three pieces
  EXPECT_DOUBLE_EQ(r->field(QStringLiteral("数量"))->dbl(), 2.5);
  rs->next();
  EXPECT_EQ(r->field(QStringLiteral("资产编号"))->text(), QStringLiteral("A2"));
  EXPECT_EQ(r->field(QStringLiteral("日期"))->date(), QDateTime(QDate(2010, 3, 1), QTime(0, 0)));
  rs->next();
  EXPECT_TRUE(r->field(QStringLiteral("资产编号"))->isNull());  // an empty record
}

TEST(ProgramRecords, StructuredRecordsCarryAnyValue) {
  auto r = program_report();
  // This value holds the three separators of the text form, so it would be torn apart there. Given
  // as name and value pairs it must arrive whole.
  const QString odd = QStringLiteral("a=b&c\r\nd");
  r->recordSet()->appendRecords({{{QStringLiteral("资产编号"), QStringLiteral("A1")},
                                  {QStringLiteral("备注"), odd},
                                  {QStringLiteral("没有"), QStringLiteral("x")}},
                                 {{QStringLiteral("资产编号"), QStringLiteral("A2")}}});
  // The name 没有 matches no field; it is dropped without making the record or the run fail.
  ASSERT_TRUE(r->generate());
  ASSERT_EQ(r->recordSet()->recordCount(), 2);
  EXPECT_EQ(r->recordSet()->text(0, 1), odd);
  EXPECT_EQ(r->recordSet()->text(1, 0), QStringLiteral("A2"));
}

TEST(ProgramRecords, BeforePostSetsTheTickOfEveryPostedRecord) {
  auto r = program_report();
  auto* rs = r->recordSet();
  // The handler runs when appended records are posted and again at each later post(). A tag
  // without a value reads as 0, so a fresh record becomes unticked, while a nonzero tag is left
  // alone.
  r->events.before_post_record = [&] {
    report::Field* tag = r->field(QStringLiteral("tag"));
    if (tag->integer() == 0) tag->setInteger(report::kPictureUnticked);
  };
  rs->appendRecordsText(QStringLiteral("资产编号=A1\r\n资产编号=A2"));
  ASSERT_TRUE(r->generate());
  rs->first();
  EXPECT_EQ(r->field(QStringLiteral("tag"))->integer(), report::kPictureUnticked);
  // Tick, then "untick" by writing 0: the posting rule turns it into -4 again.
  rs->edit();
  r->field(QStringLiteral("tag"))->setInteger(report::kPictureTicked);
  rs->post();
  // The ticked value is not 0, so the handler must not touch it on the way through post().
  EXPECT_EQ(rs->value(0, 4).toInt(), report::kPictureTicked);
  rs->edit();
  r->field(QStringLiteral("tag"))->setInteger(0);
  rs->post();
  EXPECT_EQ(rs->value(0, 4).toInt(), report::kPictureUnticked);
  // The edits above belong to the first record; the second keeps the value it got during
  // generate().
  EXPECT_EQ(rs->value(1, 4).toInt(), report::kPictureUnticked);
}

TEST(ProgramRecords, SortIsStableByValueAndKeepsTheCurrentRecord) {
  auto r = program_report();
  auto* rs = r->recordSet();
  rs->appendRecordsText(QStringLiteral(
      "资产编号=b&数量=10&日期=2020-1-2\r\n资产编号=A&数量=9&日期=2019-12-31 23:00:00\r\n"
      "资产编号=a&数量=10\r\n资产编号=c&数量=-1&日期=2020-1-2"));
  // Set before generate(), so the records are already sorted by date when it returns. sortBy()
  // sorts the same records again later.
  rs->sort_fields = QStringLiteral("日期");
  ASSERT_TRUE(r->generate());
  auto order = [&] {
    QStringList out;
    for (int i = 0; i < rs->recordCount(); ++i) out << rs->text(i, 0);
    return out.join(u',');
  };
  EXPECT_EQ(order(), QStringLiteral("a,A,b,c"));  // no date first, then time order, stable
  // b and a both have 10, so the second key puts a first; A with 9 and c with -1 follow. Here -1
  // sorts below 9 by value; the direction applies to the first key alone.
  rs->sortBy(QStringLiteral("数量 DESC;资产编号"));
  EXPECT_EQ(order(), QStringLiteral("a,b,A,c"));
  rs->moveTo(2);  // "A", which the sort moves up one
  rs->sortBy(QStringLiteral("资产编号"));
  EXPECT_EQ(order(), QStringLiteral("a,A,b,c"));  // letters without regard to case: stable
  // The current record is followed by identity and not by number: A stood at 2 and stands at 1
  // after the sort, and the field still reads A.
  EXPECT_EQ(rs->position(), 1);
  EXPECT_EQ(r->field(QStringLiteral("资产编号"))->text(), QStringLiteral("A"));
}

// Texts sort as a case-free QString comparison orders them, also letters beyond Latin with a case
// (Greek, full-width, supplementary), in either direction, also when every text starts alike
// (short or long shared starts); equal texts keep their order.
TEST(ProgramRecords, TextSortAgreesWithCaseFreeComparison) {
  // The list mixes pairs that differ only in case, digits that sort as characters ("a10" before
  // "A9"), a NUL inside a text, and texts that first differ after eight or more characters. A sort
  // that compares only a short leading part would get the last group wrong.
  const QStringList bare = {
      QStringLiteral("b"),
      QStringLiteral("B"),
      QStringLiteral("a10"),
      QStringLiteral("A9"),
      QStringLiteral("Σίσυφος"),
      QStringLiteral("σίσυφος"),
      QStringLiteral("ＡＢＣ"),
      QStringLiteral("ａｂｃ"),
      QStringLiteral("资产名称2"),
      QStringLiteral("资产名称10"),
      QStringLiteral("\U00010400x"),
      QStringLiteral("\U00010428X"),
      QStringLiteral("\uE000"),
      QStringLiteral("Straße"),
      QStringLiteral("STRASSE"),
      QStringLiteral(""),
      QStringLiteral("Ǆ"),
      QStringLiteral("ǅ"),
      QStringLiteral("b") + QChar(u'\0'),
      QStringLiteral("b1234567"),
      QStringLiteral("B12345678"),
      QStringLiteral("b123456789a"),
      QStringLiteral("B123456789B"),
  };
  for (const QString& start : {QString(), QStringLiteral("资产"), QStringLiteral("ZC-2024-"),
                               QStringLiteral("资产名称ABCDEFGHIJKLMNOP")})
    for (const bool descending : {false, true}) {
      QStringList texts;
      for (const QString& t : bare) texts << start + t;
      auto r = program_report();
      auto* rs = r->recordSet();
      for (int i = 0; i < texts.size(); ++i) {
        rs->append();
        r->field(QStringLiteral("资产编号"))->setText(texts[i]);
        // The tag keeps the insertion index, so the final order can be read exactly, even for
        // texts that compare as equal.
        r->field(QStringLiteral("tag"))->setInteger(i);
      }
      rs->append();  // no value: first ascending, last descending
      // With an empty start one of the texts is empty. It is still a value, so in ascending order
      // it comes after the record that has none.
      rs->sortBy(descending ? QStringLiteral("资产编号 desc") : QStringLiteral("资产编号"));
      std::vector<int> expected(size_t(texts.size()));
      for (int i = 0; i < texts.size(); ++i) expected[size_t(i)] = i;
      // The reference order comes from a stable sort with Qt's own comparison. Descending tests
      // for c > 0 and does not reverse the ascending result, because a reversal would also turn
      // round the order of equal texts.
      std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const int c = texts[a].compare(texts[b], Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
      });
      std::vector<int> got;
      for (int p = 0; p < rs->recordCount(); ++p)
        got.push_back(rs->isNull(p, 4) ? -1 : rs->value(p, 4).toInt());
      if (descending)
        expected.push_back(-1);
      else
        expected.insert(expected.begin(), -1);
      EXPECT_EQ(got, expected) << (descending ? "descending " : "ascending ")
                               << start.toStdString();
    }
}

TEST(Parameters, FoundWithoutRegardToLetterCaseAndSetFromText) {
  report::Report r;
  r.addParameter(QStringLiteral("Parameter1"));
  r.addParameter(QStringLiteral("单位名称"));
  // The second line splits into three pieces and the fourth into one, so neither sets 单位名称; the
  // name in the third line is unknown and is passed over.
  r.applyParameterText(
      QStringLiteral("parameter1=甲单位\r\n单位名称=乙=丙\r\n不存在=x\r\n单位名称\r\n"));
  EXPECT_EQ(r.parameter(QStringLiteral("PARAMETER1"))->text(), QStringLiteral("甲单位"));
  EXPECT_TRUE(r.parameter(QStringLiteral("单位名称"))->text().isEmpty());
  EXPECT_EQ(r.parameter(QStringLiteral("nothing")), nullptr);
  // A name followed by an equals sign and nothing else is a proper pair and sets an empty text.
  r.applyParameterText(QStringLiteral("单位名称="));
  EXPECT_EQ(r.parameter(QStringLiteral("单位名称"))->text(), QString());
}

TEST(Fields, ValuesConvertBetweenKindsAndRejectWhatDoesNotFit) {
  auto r = program_report();
  auto* rs = r->recordSet();
  rs->append();
  report::Field* n = r->field(QStringLiteral("数量"));
  report::Field* d = r->field(QStringLiteral("日期"));
  report::Field* t = r->field(QStringLiteral("资产编号"));
  // Compares the pointers: a lookup in another letter case must find the same field object.
  EXPECT_EQ(r->field(QStringLiteral("TAG")), r->field(QStringLiteral("tag")));
  EXPECT_TRUE(n->setText(QStringLiteral(" 12.5 ")));
  EXPECT_EQ(n->integer(), 12);  // half to even, as the data layer rounds
  EXPECT_EQ(n->text(), QStringLiteral("12.5"));
  // A text that does not convert returns false and clears the field, so the earlier 12.5 is gone
  // and not silently kept.
  EXPECT_FALSE(n->setText(QStringLiteral("abc")));
  EXPECT_TRUE(n->isNull());
  EXPECT_TRUE(d->setText(QStringLiteral("2015-3-1")));
  EXPECT_EQ(d->text(), QStringLiteral("2015-03-01"));
  // The day must exist in the calendar; 30 February is refused and not moved on to 2 March.
  EXPECT_FALSE(d->setText(QStringLiteral("2015-2-30")));
  EXPECT_TRUE(t->setDbl(3.0));
  EXPECT_EQ(t->text(), QStringLiteral("3"));
  // Changing a field's kind after records exist converts them.
  d->setText(QStringLiteral("2015-3-1"));
  // Only the kind is assigned here; the value already stored must follow, giving the same text as
  // the date field showed.
  d->kind = FieldKind::Text;
  EXPECT_EQ(d->text(), QStringLiteral("2015-03-01"));
  // No current record: reads fail, writes fail.
  report::Report empty;
  report::Field* f = empty.recordSet()->addField(QStringLiteral("x"));
  // Starts as true, so a read that forgot to report its failure would be noticed.
  bool ok = true;
  f->text(&ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(f->setText(QStringLiteral("1")));
}

TEST(Fields, DisplayTextAppliesFormatThenTheEvent) {
  auto r = program_report();
  auto* g = r->grid();
  // The column's format is applied first, and the characters after the digits, here 元, are copied
  // as they stand.
  g->addColumn(QStringLiteral("数量"), QStringLiteral("数量"), QStringLiteral("数量"), 2)
      ->content.format = QStringLiteral("#,##0.00元");
  g->addColumn(QStringLiteral("类别"), QStringLiteral("类别"), QStringLiteral("资产编号"), 2);
  // The handler gets the formatted text by reference and may replace it. "001 办公设备" has two parts
  // and shows the second; "002" has one and stays as it is.
  r->events.field_display_text = [](report::Field& f, QString& text) {
    if (f.name != QStringLiteral("资产编号")) return;
    const QStringList parts = text.split(u' ');
    if (parts.size() == 2) text = parts[1];
    // Asking for the display text inside the handler must return the plain text; raising the event
    // again would never end.
    EXPECT_EQ(f.displayText(), f.text());  // no recursion inside the event
  };
  r->recordSet()->appendRecordsText(
      QStringLiteral("资产编号=001 办公设备&数量=1234.5\r\n资产编号=002&数量=-0.004"));
  ASSERT_TRUE(r->generate());
  EXPECT_EQ(r->displayText(0, 0), QStringLiteral("1,234.50元"));
  EXPECT_EQ(r->displayText(0, 1), QStringLiteral("办公设备"));
  // -0.004 rounds to zero at two decimals, and the minus sign must go with it.
  EXPECT_EQ(r->displayText(1, 0), QStringLiteral("0.00元"));
  EXPECT_EQ(r->displayText(1, 1), QStringLiteral("002"));
  EXPECT_EQ(r->recordSet()->position(), 0);  // displaying does not move the record
}

TEST(Fields, FormatValueCases) {
  // 2.675 lies just below its decimal value in binary, yet must show 2.68. Halves round away from
  // zero, so -12.5 gives -13, unlike integer() on a field. A percent sign multiplies by 100 and
  // may stand in front. For a boolean the text before the colon is the one for true, and a value
  // that is not set gives an empty text whatever the format.
  struct Case {
    QVariant v;
    FieldKind kind;
    const char* format;
    const char* shown;
  } cases[] = {
      {2.675, FieldKind::Float, "0.00", "2.68"},
      {2.5, FieldKind::Float, "0.##", "2.5"},
      {3.0, FieldKind::Currency, "0.##", "3"},
      {1234567.0, FieldKind::Float, "#,##0", "1,234,567"},
      {-12.5, FieldKind::Float, "0", "-13"},
      {0.196690301773272, FieldKind::Float, "0.00%", "19.67%"},
      {0.5, FieldKind::Float, "%##.##", "%50"},
      {QDateTime(QDate(2026, 1, 5), QTime(8, 5)), FieldKind::Date, "yyyy年M月d日", "2026年1月5日"},
      {true, FieldKind::Boolean, "是:否", "是"},
      {false, FieldKind::Boolean, "是:否", "否"},
      {QVariant(), FieldKind::Float, "0.00", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(report::format_value(c.v, c.kind, QString::fromUtf8(c.format)),
              QString::fromUtf8(c.shown))
        << c.format;
}

// ---------------------------------------------------------------- query mode

class QueryReport : public ::testing::Test {
 protected:
  // Creates a fresh database for each test, so a test may change or close it freely.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, QStringLiteral("pw"))) << conn.lastError().toStdString();
    // The identities follow the inserts: A2 is 1, A1 is 2 and A3 is 3. In 自定数据 A1 is 1 and A2 is
    // 2, so the two ID columns of a join never agree on a row and a test can tell which one was
    // bound. A3 has no colour row and is the one with 清理标志 set.
    const char* statements[] = {
        "Create Table 固定资产 ([ID] integer identity(1,1),[资产编号] Text(50),[资产名称] "
        "Text(50),[登记日期] date,[资产数量] money,[清理标志] bit)",
        "Create Table 自定数据 ([ID] integer identity(1,1),[资产编号] Text(50) PRIMARY KEY,"
        "[颜色] Text(50))",
        "insert into 固定资产 (资产编号,资产名称,登记日期,资产数量,清理标志) values "
        "('A2','桌子',#2020-5-1#,2,no)",
        "insert into 固定资产 (资产编号,资产名称,登记日期,资产数量,清理标志) values "
        "('A1','椅子',#2019-1-3#,1,no)",
        "insert into 固定资产 (资产编号,资产名称,登记日期,资产数量,清理标志) values "
        "('A3','柜子',#2021-7-9#,3,yes)",
        "insert into 自定数据 (资产编号,颜色) values ('A1','红')",
        "insert into 自定数据 (资产编号,颜色) values ('A2','蓝')",
    };
    for (const char* s : statements)
      ASSERT_TRUE(conn.execute(QString::fromUtf8(s))) << s << conn.lastError().toStdString();
  }
  // Builds the OLE DB form of the connection text, with a leading space as such texts may have.
  // Passing another password gives a text whose open must fail.
  QString jet_text(const QString& pw = QStringLiteral("pw")) const {
    return QStringLiteral(" Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=") + pw + u';';
  }
  // Declared before the connection and therefore destroyed after it, so the file is closed before
  // its directory is removed.
  QTemporaryDir dir;
  QString path;
  db::Connection conn;
};

TEST_F(QueryReport, JoinWithRepeatedColumnsBindsTheFirstAndTheEventFillsTheRest) {
  report::Report r;
  r.ensureGrid();
  auto* rs = r.recordSet();
  rs->addField(QStringLiteral("资产编号"));
  // The column is called ID, so this also shows that a field finds its column in another letter
  // case.
  rs->addField(QStringLiteral("id"), FieldKind::Integer);
  rs->addField(QStringLiteral("资产数量"), FieldKind::Currency);
  rs->addField(QStringLiteral("登记日期"), FieldKind::Date);
  rs->addField(QStringLiteral("颜色"));
  rs->addField(QStringLiteral("到期标记"), FieldKind::Integer);  // no column: the event fills it
  rs->connection_text = jet_text();
  // The join repeats ID and 资产编号. The order asked for here, A2 before A1, is the opposite of the
  // date order set below, so the test can tell the fetch order from the final one.
  rs->query_sql = QStringLiteral(
      "select * from 固定资产 as a inner join 自定数据 as b on a.资产编号=b.资产编号 "
      "where a.清理标志=no order by a.资产编号 desc");
  rs->sort_fields = QStringLiteral("登记日期");
  std::vector<QString> seen_in_event;
  bool initialized = false;
  // Raised before any row is read, which is why the record set is still empty inside it.
  r.events.initialize = [&] {
    initialized = true;
    EXPECT_EQ(rs->recordCount(), 0);
  };
  // Raised once for each fetched record, after its columns are filled and while it is the current
  // one. A field without a column is null at that point, and what the handler writes stays in the
  // record.
  r.events.fetch_record = [&] {
    seen_in_event.push_back(r.field(QStringLiteral("资产编号"))->text());
    EXPECT_TRUE(r.field(QStringLiteral("到期标记"))->isNull());
    r.field(QStringLiteral("到期标记"))->setInteger(r.field(QStringLiteral("资产数量"))->integer());
  };
  r.setConnection(&conn);
  QString error;
  ASSERT_TRUE(r.generate(&error)) << error.toStdString();
  EXPECT_TRUE(initialized);
  ASSERT_EQ(rs->recordCount(), 2);
  // The order seen is the query's, which shows that the sort waits until the events are done.
  EXPECT_EQ(seen_in_event, (std::vector<QString>{QStringLiteral("A2"), QStringLiteral("A1")}));
  // Sorted by 登记日期 after the events: A1 (2019) first.
  rs->first();
  EXPECT_EQ(r.field(QStringLiteral("资产编号"))->text(), QStringLiteral("A1"));
  EXPECT_EQ(r.field(QStringLiteral("ID"))->integer(), 2);  // 固定资产's id, the first column
  EXPECT_EQ(r.field(QStringLiteral("颜色"))->text(), QStringLiteral("红"));
  EXPECT_EQ(r.field(QStringLiteral("到期标记"))->integer(), 1);
  EXPECT_EQ(r.field(QStringLiteral("登记日期"))->date().date(), QDate(2019, 1, 3));
  rs->next();
  // The second record is A2, whose quantity is 2: the value set by the handler moved together with
  // its record.
  EXPECT_EQ(r.field(QStringLiteral("到期标记"))->integer(), 2);
}

// Every field kind read from the query, the same whether or not a handler sees each record (the
// fill without one sizes the columns once and writes in place).
TEST_F(QueryReport, FieldKindsFillTheSameWithAndWithoutPerRecordEvents) {
  // The three rows cover ordinary values, an empty text with nulls, and a null text with zeros.
  // The last column is text read as a date: 2019-2-30 is no date and must end as null without
  // making the run fail.
  const char* statements[] = {
      "Create Table 种类 ([ID] integer identity(1,1),[文本] Text(50),[整数] integer,[小数] "
      "double,[金额] money,[日期] date,[时刻] date,[标志] bit,[日期文本] Text(50))",
      "insert into 种类 (文本,整数,小数,金额,日期,时刻,标志,日期文本) values "
      "('甲',12,2.5,3.14159,#2020-5-1#,#2021-7-9 13:45:10#,yes,'2019-3-4 05:06:07')",
      "insert into 种类 (文本,整数,小数,金额,日期,时刻,标志,日期文本) values "
      "('',null,null,null,null,null,no,'2019-2-30')",
      "insert into 种类 (文本,整数,小数,金额,日期,时刻,标志,日期文本) values "
      "(null,-3,0,0,#1899-12-30#,#2000-1-1 0:0:1#,no,'2018-1-2')",
  };
  for (const char* s : statements)
    ASSERT_TRUE(conn.execute(QString::fromUtf8(s))) << s << conn.lastError().toStdString();
  // Runs the same query in a new report, so nothing carries over between the two ways of filling,
  // and returns the records as text for comparison.
  auto fill = [&](bool with_event) {
    report::Report r;
    r.setConnection(&conn);
    auto* rs = r.recordSet();
    rs->addField(QStringLiteral("文本"));
    rs->addField(QStringLiteral("整数"), FieldKind::Integer);
    rs->addField(QStringLiteral("小数"), FieldKind::Float);
    rs->addField(QStringLiteral("金额"), FieldKind::Currency);
    rs->addField(QStringLiteral("日期"), FieldKind::Date);
    rs->addField(QStringLiteral("时刻"), FieldKind::Date);
    rs->addField(QStringLiteral("标志"), FieldKind::Boolean);
    rs->addField(QStringLiteral("日期文本"), FieldKind::Date);  // a text column read as dates
    // The third argument names the column to read, so two fields of different kinds share the
    // column 整数.
    rs->addField(QStringLiteral("整数文本"), FieldKind::Text, QStringLiteral("整数"));
    rs->query_sql = QStringLiteral("select * from 种类 order by id");
    int events = 0;
    if (with_event) r.events.fetch_record = [&] { ++events; };
    EXPECT_TRUE(r.generate());
    EXPECT_EQ(events, with_event ? 3 : 0);
    QStringList rows;
    for (int p = 0; p < rs->recordCount(); ++p) {
      QStringList cells;
      // A null gets a mark of its own, since an empty text and a null would otherwise both show as
      // nothing; the second and third rows differ in just that.
      for (int f = 0; f < rs->fieldCount(); ++f)
        cells << (rs->isNull(p, f) ? QStringLiteral("<null>") : rs->text(p, f));
      rows << cells.join(u'|');
    }
    // However the records were filled, the run ends on the first one.
    EXPECT_EQ(rs->position(), 0);
    return rows;
  };
  // Money keeps four decimals, so 3.14159 becomes 3.1416. A date at midnight shows without its
  // time, also on day 0, 1899-12-30.
  const QStringList expected = {
      QStringLiteral("甲|12|2.5|3.1416|2020-05-01|2021-07-09 13:45:10|True|2019-03-04 05:06:07|12"),
      QStringLiteral("|<null>|<null>|<null>|<null>|<null>|False|<null>|<null>"),
      QStringLiteral("<null>|-3|0|0|1899-12-30|2000-01-01 00:00:01|False|2018-01-02|-3"),
  };
  EXPECT_EQ(fill(false), expected);
  EXPECT_EQ(fill(true), expected);
}

TEST_F(QueryReport, FieldsComeFromTheQueryWhenTheTemplateHasNone) {
  report::Report r;
  r.recordSet()->connection_text = jet_text();
  r.recordSet()->query_sql = QStringLiteral("select 资产编号, 资产数量 from 固定资产 order by id");
  ASSERT_TRUE(r.generate());
  ASSERT_EQ(r.recordSet()->fieldCount(), 2);
  // The kind comes from the column, which was created as money.
  EXPECT_EQ(r.recordSet()->fieldAt(1)->kind, FieldKind::Currency);
  EXPECT_EQ(r.recordSet()->text(2, 0), QStringLiteral("A3"));
}

// A join's columns come qualified ("a.ID"); the fields taken from them are found by their plain
// names, the first of equal names bound, each of its column's kind.
TEST_F(QueryReport, FieldsTakenFromAJoinAreFoundByTheirPlainNames) {
  report::Report r;
  r.setConnection(&conn);
  // No field is declared, so the record set has to make them from the join's columns, where ID and
  // 资产编号 come twice.
  r.recordSet()->query_sql = QStringLiteral(
      "select * from 固定资产 as a inner join 自定数据 as b on a.资产编号=b.资产编号 "
      "order by a.资产编号");
  QString error;
  ASSERT_TRUE(r.generate(&error)) << error.toStdString();
  ASSERT_EQ(r.recordSet()->recordCount(), 2);
  ASSERT_NE(r.field(QStringLiteral("ID")), nullptr);
  EXPECT_EQ(r.field(QStringLiteral("ID"))->integer(), 2);  // 固定资产's id of A1
  EXPECT_EQ(r.field(QStringLiteral("资产编号"))->text(), QStringLiteral("A1"));
  ASSERT_NE(r.field(QStringLiteral("颜色")), nullptr);
  EXPECT_EQ(r.field(QStringLiteral("颜色"))->text(), QStringLiteral("红"));
  // The kinds come from the columns of the joined table, as they do for a plain select.
  EXPECT_EQ(r.field(QStringLiteral("资产数量"))->kind, FieldKind::Currency);
  EXPECT_EQ(r.field(QStringLiteral("登记日期"))->kind, FieldKind::Date);
}

// Program records are the program's choice for one run: the template does not keep that, and a
// query given afterwards brings the query's records, in the same object and after a save.
TEST_F(QueryReport, AQueryGivenAfterProgramRecordsRunsAndTheChoiceIsNotSaved) {
  report::Report r;
  r.setConnection(&conn);
  r.recordSet()->addField(QStringLiteral("资产编号"));
  r.prepareRecordset();
  // These records make the first run a program-supplied one, so generate() returns X1 and needs no
  // query.
  r.recordSet()->appendRecordsText(QStringLiteral("资产编号=X1"));
  ASSERT_TRUE(r.generate());
  ASSERT_EQ(r.recordSet()->recordCount(), 1);
  const QString saved = r.saveToText();
  // The record set was program-supplied when it was saved; the text must not say so, or a query
  // added after loading would be ignored.
  EXPECT_FALSE(saved.contains(QStringLiteral("ProgramSupplied"))) << saved.toStdString();

  const QString query = QStringLiteral("select 资产编号 from 固定资产 order by id");
  report::Report loaded;
  ASSERT_TRUE(loaded.loadFromText(saved));
  loaded.setConnection(&conn);
  loaded.recordSet()->query_sql = query;
  ASSERT_TRUE(loaded.generate());
  EXPECT_EQ(loaded.recordSet()->recordCount(), 3);

  // The same object switches over as well: the next run drops X1 and holds the three rows of the
  // table.
  r.recordSet()->query_sql = query;
  ASSERT_TRUE(r.generate());
  EXPECT_EQ(r.recordSet()->recordCount(), 3);
  EXPECT_EQ(r.recordSet()->text(0, 0), QStringLiteral("A2"));

  // An older text that still carries the flag loads, and its query runs.
  report::Report old;
  ASSERT_TRUE(old.loadFromText(QStringLiteral(
      "Report\n  RecordSet\n    QuerySQL=select 资产编号 from 固定资产\n    ProgramSupplied=True\n"
      "  End\nEnd\n")));
  old.setConnection(&conn);
  ASSERT_TRUE(old.generate());
  EXPECT_EQ(old.recordSet()->recordCount(), 3);
  // Loading ignores the old flag, and saving again must not bring it back.
  EXPECT_FALSE(old.saveToText().contains(QStringLiteral("ProgramSupplied")));
}

TEST_F(QueryReport, OwnConnectionFromEitherTextAndFailures) {
  // With the fixture's connection closed and none handed to the report, each report has to open
  // the file from its own text.
  conn.close();
  const QString odbc = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + path +
                       QStringLiteral(";Uid=;Pwd=pw;");
  for (const QString& text : {jet_text(), odbc}) {
    report::Report r;
    r.connection_text = text;  // the report's own text serves a record set without one
    r.recordSet()->query_sql = QStringLiteral("select 资产编号 from 固定资产");
    QString error;
    EXPECT_TRUE(r.generate(&error)) << error.toStdString();
    EXPECT_EQ(r.recordSet()->recordCount(), 3);
  }
  // A wrong password must fail generate() with an error to show and leave the record set empty.
  report::Report bad;
  bad.recordSet()->connection_text = jet_text(QStringLiteral("wrong"));
  bad.recordSet()->query_sql = QStringLiteral("select 资产编号 from 固定资产");
  QString error;
  EXPECT_FALSE(bad.generate(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(error.contains(QStringLiteral("wrong")));  // the password is not shown
  EXPECT_EQ(bad.recordSet()->recordCount(), 0);

  report::Report bad_sql;
  bad_sql.recordSet()->connection_text = jet_text();
  // Here the connection opens and the statement fails, so the failure comes from a later step than
  // the one above.
  bad_sql.recordSet()->query_sql = QStringLiteral("select nothing from nowhere");
  EXPECT_FALSE(bad_sql.generate(&error));

  report::Report no_query;  // a report of parameters only
  no_query.recordSet()->connection_text = jet_text();
  // Without a query there is nothing to fetch, and that counts as success with no records.
  EXPECT_TRUE(no_query.generate());
  EXPECT_EQ(no_query.recordSet()->recordCount(), 0);
}

// The rows go into the records as they are read: a query that fails on a later row leaves no
// records behind and its error reaches the caller, with declared fields or the query's own, with
// a per-record handler or without.
TEST_F(QueryReport, AQueryFailingOnALaterRowLeavesNoRecordsAndGivesItsError) {
  // A3 is the last row by id, and CLng of 1e300 overflows there. Two good rows have been read by
  // then, and they must be removed again.
  const QString query =
      QStringLiteral("select 资产编号, CLng(iif(资产编号 = 'A3', 1e300, 资产数量)) as n from 固定资产 "
                     "order by id");
  // Four runs: fields declared or taken from the query, each with and without a handler, because
  // the records are filled in different ways.
  for (const bool declared : {false, true})
    for (const bool handler : {false, true}) {
      SCOPED_TRACE(QStringLiteral("fields %1, handler %2").arg(declared).arg(handler).toStdString());
      report::Report r;
      r.setConnection(&conn);
      if (declared) {
        r.recordSet()->addField(QStringLiteral("资产编号"));
        r.recordSet()->addField(QStringLiteral("n"), FieldKind::Integer);
      }
      int seen = 0;
      if (handler) r.events.before_post_record = [&] { ++seen; };
      r.recordSet()->query_sql = query;
      QString error;
      EXPECT_FALSE(r.generate(&error));
      EXPECT_TRUE(error.contains(QStringLiteral("溢出"))) << error.toStdString();
      EXPECT_EQ(r.recordSet()->recordCount(), 0);
      EXPECT_TRUE(r.recordSet()->eof());
      // The same report must be usable after the failure: a query that works brings the full three
      // records, with none left from the failed run.
      r.recordSet()->query_sql = QStringLiteral("select 资产编号, 资产数量 as n from 固定资产");
      ASSERT_TRUE(r.generate(&error)) << error.toStdString();
      EXPECT_EQ(r.recordSet()->recordCount(), 3);
    }
}

// Fields taken from a query get the kinds of its columns; an expression's kind comes from its
// first value, also when NULLs come before it.
TEST_F(QueryReport, FieldsTakenFromExpressionsHaveTheKindOfTheirFirstValue) {
  report::Report r;
  r.setConnection(&conn);
  // Sorted by number, d is null for A1 and a date for A2, while m is null until A3, where 3 * 2
  // gives 6. The kind must therefore come from a later row than the first.
  r.recordSet()->query_sql = QStringLiteral(
      "select iif(资产编号 = 'A1', null, 登记日期) as d, iif(资产编号 = 'A3', 资产数量 * 2, null) "
      "as m from 固定资产 order by 资产编号");
  QString error;
  ASSERT_TRUE(r.generate(&error)) << error.toStdString();
  ASSERT_EQ(r.recordSet()->fieldCount(), 2);
  // The first row's null must not decide the kind; the date in the second row does.
  EXPECT_EQ(r.recordSet()->fieldAt(0)->kind, FieldKind::Date);
  EXPECT_TRUE(r.recordSet()->isNull(0, 0));
  EXPECT_EQ(r.recordSet()->value(1, 0).toDateTime().date(), QDate(2020, 5, 1));
  EXPECT_TRUE(r.recordSet()->isNull(1, 1));
  EXPECT_EQ(r.recordSet()->text(2, 1), QStringLiteral("6"));
}

TEST_F(QueryReport, RegenerateFetchesAgainAndRaisesInitializeAgain) {
  report::Report r;
  r.setConnection(&conn);
  r.recordSet()->connection_text = jet_text();
  r.recordSet()->query_sql = QStringLiteral("select 资产编号 from 固定资产");
  int inits = 0;
  r.events.initialize = [&] { ++inits; };
  ASSERT_TRUE(r.generate());
  ASSERT_TRUE(r.generate());
  EXPECT_EQ(inits, 2);
  // Three and not six: the second run replaces the records and does not add to them.
  EXPECT_EQ(r.recordSet()->recordCount(), 3);
}

}  // namespace

namespace {

// Fetched records that repeat a text share its string: a write to one record must leave the
// others as they were, with and without a per-record handler.
TEST(QueryRecords, ARepeatedTextChangedInOneRecordStaysInTheOthers) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.mdb"));
  QString error;
  ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error));
  db::Connection conn;
  ASSERT_TRUE(conn.open(path, QStringLiteral("pw")));
  ASSERT_TRUE(conn.execute(QStringLiteral("create table t (n integer, d text(20))")));
  // Even numbers get 办公室 and odd ones 财务部, so each text is repeated in three records.
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(
        conn.execute(QStringLiteral("insert into t (n, d) values (%1, '%2')")
                         .arg(i)
                         .arg(i % 2 ? QStringLiteral("财务部") : QStringLiteral("办公室"))));
  for (bool with_handler : {false, true}) {
    SCOPED_TRACE(with_handler ? "with a handler" : "without");
    report::Report r;
    r.setConnection(&conn);
    r.recordSet()->addField(QStringLiteral("n"), FieldKind::Integer);
    report::Field* d = r.recordSet()->addField(QStringLiteral("d"));
    r.recordSet()->query_sql = QStringLiteral("select n, d from t order by n");
    // An empty handler is enough: its presence, not what it does, selects the filling record by
    // record.
    if (with_handler) r.events.before_post_record = [] {};
    ASSERT_TRUE(r.generate());
    ASSERT_EQ(r.recordSet()->recordCount(), 6);
    r.recordSet()->moveTo(2);
    r.recordSet()->edit();
    // Record 2 shares its text with records 0 and 4; writing into the shared string would change
    // those as well.
    ASSERT_TRUE(d->setText(QStringLiteral("后勤部")));
    r.recordSet()->post();
    QStringList texts;
    for (int p = 0; p < 6; ++p) texts << r.recordSet()->text(p, d->index());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("办公室"), QStringLiteral("财务部"),
                                  QStringLiteral("后勤部"), QStringLiteral("财务部"),
                                  QStringLiteral("办公室"), QStringLiteral("财务部")}));
    // A record written again, and by position, keeps to itself too.
    ASSERT_TRUE(d->setText(QStringLiteral("仓库")));
    ASSERT_TRUE(r.recordSet()->setValue(3, d->index(), QStringLiteral("仓库")));
    // Record 2 is still the current one, so this replaces the 仓库 written through the field just
    // before. Record 3 keeps the 仓库 it got by position, and records 1 and 5 keep 财务部.
    ASSERT_TRUE(r.recordSet()->setValue(2, d->index(), QStringLiteral("门卫")));
    texts.clear();
    for (int p = 0; p < 6; ++p) texts << r.recordSet()->text(p, d->index());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("办公室"), QStringLiteral("财务部"),
                                  QStringLiteral("门卫"), QStringLiteral("仓库"),
                                  QStringLiteral("办公室"), QStringLiteral("财务部")}));
  }
}

}  // namespace
