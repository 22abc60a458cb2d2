/*
 * Takes reports from template text to a finished PDF and reads the pages back with pdftotext and
 * pdfinfo, which must be installed. The database tests share a fixture that builds a fresh
 * database of 100 assets for each test, ties its connection to the loaded report, exports and
 * returns the text page by page. The layout tests skip the PDF: they fill the record set by hand,
 * call generate and then let a paginator place the bands. Some tests alter a template by replacing
 * pieces of its text, so the spacing inside the templates matters.
 */
#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "platform/db/connection.h"
#include "platform/report/page_source.h"
#include "platform/report/paged_layout.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "support/printed_output.h"

namespace {

using report::FieldKind;

// The text of each page of a PDF as pdftotext reads it.
QStringList pdf_pages(const QString& path) {
  QProcess p;
  // -layout keeps the columns of a row on one text line, which the searches and expressions below
  // depend on, and the last "-" sends the text to standard output.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
  // pdftotext ends every page with a form feed, so the split leaves an empty piece after the last
  // page. Only that one is dropped; an empty page in the middle still counts.
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

int occurrences(const QString& text, const QString& what) {
  return int(text.count(what));
}

// A run folder with a database of assets: 100 of them over three departments.
class PagedOutput : public ::testing::Test {
 protected:
  // Runs before each test, so the tests never see each other's data. ASSERT stops a test whose
  // database could not be built.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gdzc.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error));
    ASSERT_TRUE(conn.open(path, QStringLiteral("pw"))) << conn.lastError().toStdString();
    ASSERT_TRUE(conn.execute(QStringLiteral(
        "Create Table 固定资产 ([ID] integer identity(1,1),[资产编号] Text(50),[资产名称] "
        "Text(50),[使用部门] Text(50),[资产原值] money,[登记日期] date)")));
    const QString depts[] = {QStringLiteral("财务部"), QStringLiteral("办公室"),
                             QStringLiteral("信息中心")};
    // One transaction around the 100 inserts, committed before any report reads the table.
    ASSERT_TRUE(conn.beginTrans());
    for (int i = 1; i <= 100; ++i) {
      // Asset i costs i * 10 + 0.25, from 10.25 to 1000.25. A double given to arg keeps six
      // significant digits by default, just enough for 1000.25; larger values would be rounded.
      // The remainder by 3 puts 34 assets into 办公室 and 33 into each of the others, and the day
      // stays within 1 to 28.
      const QString sql = QStringLiteral(
                              "insert into 固定资产 (资产编号,资产名称,使用部门,资产原值,登记日期) "
                              "values ('A%1','设备%2','%3',%4,#2020-1-%5#)")
                              .arg(i, 3, 10, QLatin1Char('0'))
                              .arg(i)
                              .arg(depts[i % 3])
                              .arg(i * 10 + 0.25)
                              .arg(i % 28 + 1);
      ASSERT_TRUE(conn.execute(sql)) << conn.lastError().toStdString();
    }
    ASSERT_TRUE(conn.commitTrans());
    pdf = dir.filePath(QStringLiteral("out.pdf"));
  }

  // Reports the parser's message itself and also returns the result, so that callers can stop with
  // ASSERT_TRUE. The connection is set after loading and before any page is made, since the query
  // needs it.
  bool load(report::Report& r, const QString& text) {
    QString error;
    const bool ok = r.loadFromText(text, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    r.setConnection(&conn);
    return ok;
  }

  // Writes to the fixture's one path each time, so a second call in a test replaces the first PDF.
  QStringList render(report::Report& r) {
    QString error;
    EXPECT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
    return pdf_pages(pdf);
  }

  // Declared before the connection and so destroyed after it: the database is closed before its
  // folder is removed.
  QTemporaryDir dir;
  db::Connection conn;
  QString pdf;
};

// A list on paper that holds exactly 40 rows under the title row.
const char* kList = R"(Report
  Title=固定资产清单
  Page
    PaperHeight=24.8
    TopMargin=1
    BottomMargin=1
  End
  RecordSet
    QuerySQL=select * from 固定资产 order by 资产编号
    Field
      Name=资产编号
    End
    Field
      Name=资产名称
    End
    Field
      Name=资产原值
      Kind=Currency
    End
  End
  PageHeader
    Box
      Kind=StaticText
      Width=10
      Text=固定资产清单
    End
  End
  DetailGrid
    Column
      Name=资产编号
      TitleCell
        Text=资产编号
      End
      ContentCell
        DataField=资产编号
      End
    End
    Column
      Name=资产名称
      Width=4
      TitleCell
        Text=资产名称
      End
      ContentCell
        DataField=资产名称
      End
    End
    Column
      Name=资产原值
      TitleCell
        Text=资产原值
      End
      ContentCell
        DataField=资产原值
        Format=#,##0.00
        HAlign=Right
      End
    End
  End
  PageFooter
    Box
      Kind=PageNumber
      Width=10
      Text=第[#PageNumber#]页 共[#PageCount#]页
    End
  End
End
)";

TEST_F(PagedOutput, ListOf100RowsOnPagesOf40RepeatsTitlesAndNumbersPages) {
  report::Report r;
  ASSERT_TRUE(load(r, QString::fromUtf8(kList)));
  const QStringList pages = render(r);
  ASSERT_EQ(pages.size(), 3);
  // 100 rows at 40 a page give pages of 40, 40 and 20 rows.
  const int first_row[] = {1, 41, 81}, last_row[] = {40, 80, 100};
  for (int i = 0; i < 3; ++i) {
    const QString& page = pages[i];
    SCOPED_TRACE(page.toStdString());
    EXPECT_EQ(occurrences(page, QStringLiteral("固定资产清单")), 1);
    EXPECT_EQ(occurrences(page, QStringLiteral("资产编号")), 1);  // the title row, once a page
    // The total already stands on the first page, so the whole report has to be laid out before
    // that page can be written.
    EXPECT_TRUE(page.contains(QStringLiteral("第%1页 共3页").arg(i + 1)));
    const QString a = QStringLiteral("A%1").arg(first_row[i], 3, 10, QLatin1Char('0'));
    const QString z = QStringLiteral("A%1").arg(last_row[i], 3, 10, QLatin1Char('0'));
    EXPECT_TRUE(page.contains(a) && page.contains(z)) << a.toStdString() << z.toStdString();
    // Each row names its device once, so counting the word counts the rows, and a row lost or
    // repeated at a page break shows up.
    EXPECT_EQ(occurrences(page, QStringLiteral("设备")), last_row[i] - first_row[i] + 1);
  }
  EXPECT_TRUE(pages[2].contains(QStringLiteral("1,000.25")));  // the cell's own format
}

TEST_F(PagedOutput, FirstPageIsLaidOutAloneAndTheCountOnlyWhenAsked) {
  report::Report r;
  ASSERT_TRUE(load(r, QString::fromUtf8(kList)));
  QString error;
  auto pages = report::makePageSource(r, &error);
  ASSERT_TRUE(pages) << error.toStdString();
  ASSERT_TRUE(pages->ensurePage(0));
  // These two checks come before pageCount, because asking for the count lays out the remaining
  // pages and makes the source complete.
  EXPECT_EQ(pages->pagesLaidOut(), 1);
  EXPECT_FALSE(pages->complete());
  EXPECT_EQ(pages->pageCount(), 3);
  EXPECT_TRUE(pages->complete());
  // Pages are numbered from 0, so 3 is the first index past the end of a three-page report.
  EXPECT_FALSE(pages->ensurePage(3));
  EXPECT_NEAR(pages->pageSizeCm(0).height(), 24.8, 1e-9);
}

TEST_F(PagedOutput, FailedQueryGivesNoPagesAndTheDatabaseText) {
  report::Report r;
  // Only the table name in the query changes; the template still loads, and the failure comes when
  // the query runs.
  ASSERT_TRUE(load(r, QString::fromUtf8(kList).replace(QStringLiteral("from 固定资产"),
                                                       QStringLiteral("from 没有的表"))));
  QString error;
  EXPECT_FALSE(report::exportPdf(r, pdf, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("没有的表"))) << error.toStdString();
  // Nothing was exported to this path earlier in the test, so a file here could only come from the
  // failed run.
  EXPECT_FALSE(QFile::exists(pdf));
}

// Grouped by department, ordered by department first although the sort names only the number.
const char* kGroups = R"(Report
  RecordSet
    QuerySQL=select * from 固定资产
    SortFields=资产编号 DESC
    Field
      Name=资产编号
    End
    Field
      Name=使用部门
    End
    Field
      Name=资产原值
      Kind=Currency
    End
  End
  DetailGrid
    Column
      Name=资产编号
      ContentCell
        DataField=资产编号
      End
    End
    Column
      Name=资产原值
      ContentCell
        DataField=资产原值
        Format=0.00
      End
    End
    Group
      Name=部门
      ByField=使用部门
      GroupHeader
        Height=0.6
        Box
          Kind=Field
          DataField=使用部门
          Width=4
        End
      End
      GroupFooter
        Height=0.6
        Box
          Kind=Field
          Width=3
          DataField=使用部门
        End
        Box
          Kind=Summary
          Left=3
          Width=5
          DataField=资产原值
          Format=小计0.00
        End
        Box
          Kind=Summary
          Left=8
          Width=4
          SummaryFunction=Count
          Format=共0项
        End
      End
    End
  End
  ReportFooter
    Box
      Kind=Summary
      Width=8
      DataField=资产原值
      Format=总计0.00
    End
  End
End
)";

TEST_F(PagedOutput, GroupSumsAndCountsEqualTheirRows) {
  report::Report r;
  ASSERT_TRUE(load(r, QString::fromUtf8(kGroups)));
  // The pages are joined because a group may run over a page break; its rows are then still read
  // in one go up to its footer.
  const QString all = render(r).join(u'\n');
  // Rows in order of reading, each credited to the group shown above it.
  static const QRegularExpression row(QStringLiteral("(A\\d{3})\\s+(\\d+\\.\\d\\d)"));
  // A footer line reads as department, subtotal and count, since the three boxes stand side by
  // side at the same height.
  static const QRegularExpression footer(
      QStringLiteral("(\\S+)\\s+小计(\\d+\\.\\d\\d)\\s+共(\\d+)项"));
  std::map<QString, double> sums;
  std::map<QString, int> counts;
  std::vector<QString> footers;
  double pending = 0;
  int pending_n = 0;
  // Sorts after every number from A001 to A100, so the first row of a group passes the
  // falling-order check. It is put back after each footer because the order starts anew in the
  // next group.
  QString previous_number = QStringLiteral("A999");
  for (const QString& line : all.split(u'\n')) {
    if (auto m = footer.match(line); m.hasMatch()) {
      const QString dept = m.captured(1);
      footers.push_back(dept);
      // The pending amount and count hold what was read since the previous footer, so each
      // subtotal is checked against the rows actually printed and not against the database.
      EXPECT_NEAR(m.captured(2).toDouble(), pending, 0.001) << dept.toStdString();
      EXPECT_EQ(m.captured(3).toInt(), pending_n) << dept.toStdString();
      pending = 0;
      pending_n = 0;
      previous_number = QStringLiteral("A999");
    } else if (auto m = row.match(line); m.hasMatch()) {
      // The numbers all have three digits, so comparing them as text gives the same order as
      // comparing their values.
      EXPECT_LT(m.captured(1), previous_number);  // the sort applies inside each group
      previous_number = m.captured(1);
      pending += m.captured(2).toDouble();
      ++pending_n;
    }
  }
  // Department order (the text order of the names), each once.
  const std::vector<QString> expected{QStringLiteral("信息中心"), QStringLiteral("办公室"),
                                      QStringLiteral("财务部")};
  std::vector<QString> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  // Comparing whole lists checks the order and also that no department has a second footer, which
  // would happen if its rows were not brought together.
  EXPECT_EQ(footers, sorted);
  double total = 0;
  // Adds up to 10 * 5050 + 100 * 0.25 = 50525.00, the figure expected in the report footer.
  for (int i = 1; i <= 100; ++i) total += i * 10 + 0.25;
  EXPECT_TRUE(all.contains(QStringLiteral("总计%1").arg(total, 0, 'f', 2)));
}

TEST_F(PagedOutput, SummaryOnlyGroupsShowNoRows) {
  report::Report r;
  QString text = QString::fromUtf8(kGroups);
  // The added line has to carry the indent of its neighbours, and the searched text has to match
  // the template exactly; otherwise nothing is replaced and the rows stay visible.
  text.replace(QStringLiteral("      ByField=使用部门\n"),
               QStringLiteral("      ByField=使用部门\n      HideDetail=True\n"));
  ASSERT_TRUE(load(r, text));
  const QString all = render(r).join(u'\n');
  EXPECT_FALSE(all.contains(QStringLiteral("A001")));
  // One subtotal for each department: the footers are still printed and summed although their rows
  // are hidden.
  EXPECT_EQ(occurrences(all, QStringLiteral("小计")), 3);
  EXPECT_TRUE(all.contains(QStringLiteral("共34项")));  // 1 + 3k up to 100: 34 of them
}

// The asset card: one record a page, a multi-line remark that grows its band.
const char* kCard = R"(Report
  OneRecordPerPage=True
  RecordSet
    QuerySQL=select * from 固定资产 where 资产编号 in ('A001','A002','A003') order by 资产编号
    Field
      Name=资产编号
    End
    Field
      Name=资产名称
    End
  End
  ReportHeader
    Box
      Kind=StaticText
      Width=10
      Text=固定资产卡片
    End
  End
  Detail
    Height=3
    CanGrow=True
    Box
      Kind=Field
      Width=4
      DataField=资产编号
    End
    Box
      Kind=StaticText
      Top=1
      Width=6
      Text=名称：[#资产名称#]
    End
  End
  PageFooter
    Box
      Kind=StaticText
      Width=4
      Text=本页[#资产名称#]
    End
    Box
      Kind=PageNumber
      Left=5
      Width=4
    End
  End
End
)";

TEST_F(PagedOutput, CardShowsOneRecordAPage) {
  report::Report r;
  ASSERT_TRUE(load(r, QString::fromUtf8(kCard)));
  const QStringList pages = render(r);
  ASSERT_EQ(pages.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QString& page = pages[i];
    SCOPED_TRACE(page.toStdString());
    EXPECT_TRUE(page.contains(QStringLiteral("A00%1").arg(i + 1)));
    EXPECT_TRUE(page.contains(QStringLiteral("名称：设备%1").arg(i + 1)));
    EXPECT_TRUE(page.contains(QStringLiteral("本页设备%1").arg(i + 1)));  // the page's record
    // The number is drawn once a card, so a second hit would mean that another record had slipped
    // onto the page.
    EXPECT_EQ(occurrences(page, QStringLiteral("A00")), 1);
    // The page number box has no text of its own and prints the bare number. It stands to the
    // right in the footer, which makes it the last text on the page.
    EXPECT_EQ(page.trimmed().endsWith(QString::number(i + 1)), true);
  }
  // The report header belongs to the report and not to the record, so it does not come back with
  // the second card.
  EXPECT_TRUE(pages[0].contains(QStringLiteral("固定资产卡片")));
  EXPECT_FALSE(pages[1].contains(QStringLiteral("固定资产卡片")));
}

// A lending voucher: references to parameters and fields inside texts.
TEST_F(PagedOutput, VoucherTextsResolveTheirReferences) {
  report::Report r;
  ASSERT_TRUE(load(r, QStringLiteral(R"(Report
  Parameter
    Name=单位名称
    Value=示范单位
  End
  Parameter
    Name=借用人
  End
  RecordSet
    QuerySQL=select * from 固定资产 where 资产编号='A007'
    Field
      Name=资产编号
    End
    Field
      Name=资产原值
      Kind=Currency
      Format=0.00
    End
  End
  ReportHeader
    Height=2
    Box
      Kind=StaticText
      Width=12
      Text=制表单位：[#单位名称#]  借用人：[#借用人#]
    End
    Box
      Kind=StaticText
      Top=1
      Width=15
      Text=编号[#资产编号#] 原值[#资产原值#] 页[#PageNumber#]/[#PageCount#] [#未知#]
    End
  End
End
)")));
  // This parameter has no value in the template. It is set after loading and before rendering, and
  // the text box picks it up when it is drawn.
  r.parameter(QStringLiteral("借用人"))->setText(QStringLiteral("张三"));
  const QStringList pages = render(r);
  ASSERT_EQ(pages.size(), 1);
  // pdftotext may give the two spaces between the parts as one or as two, so both readings are
  // accepted.
  EXPECT_TRUE(pages[0].contains(QStringLiteral("制表单位：示范单位 借用人：张三")) ||
              pages[0].contains(QStringLiteral("制表单位：示范单位  借用人：张三")))
      << pages[0].toStdString();
  // The amount of asset 7 is 7 * 10 + 0.25, written in the field's own format. A name that is
  // neither a field, a parameter nor a page value stays in the text as it was written.
  EXPECT_TRUE(pages[0].contains(QStringLiteral("编号A007 原值70.25 页1/1 [#未知#]")))
      << pages[0].toStdString();
}

// The transfer form: parameters only, no query.
TEST_F(PagedOutput, ParametersOnlyFormPrintsOnePage) {
  report::Report r;
  ASSERT_TRUE(load(r, QStringLiteral(R"(Report
  Parameter
    Name=调出部门
  End
  Parameter
    Name=金额
    Kind=Currency
  End
  Parameter
    Name=日期
    Kind=Date
  End
  ReportHeader
    Height=3
    Box
      Kind=Parameter
      Width=5
      Parameter=调出部门
    End
    Box
      Kind=Parameter
      Top=1
      Width=5
      Parameter=金额
      Format=#,##0.00
    End
    Box
      Kind=Parameter
      Top=2
      Width=5
      Parameter=日期
      Format=yyyy年M月d日
    End
  End
End
)")));
  // Each line is a name and a value. The values arrive as text and are turned into the parameter's
  // kind, without which the number and date formats of the boxes could not apply.
  r.applyParameterText(QStringLiteral("调出部门=财务部\r\n金额=1234567.5\r\n日期=2026-12-31"));
  const QStringList pages = render(r);
  // There is no record set here at all, and the report header alone must still make one page.
  ASSERT_EQ(pages.size(), 1);
  for (const char* want : {"财务部", "1,234,567.50", "2026年12月31日"})
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(want))) << want << pages[0].toStdString();
}

TEST_F(PagedOutput, PageSubtotalAndRunningSum) {
  report::Report r;
  QString text = QString::fromUtf8(kList);
  // The new boxes go in directly after the PageFooter line, ahead of the page number box that the
  // template already has.
  text.replace(QStringLiteral("  PageFooter\n"), QStringLiteral(R"(  PageFooter
    Height=1.2
    Box
      Kind=Summary
      Left=10
      Width=4
      DataField=资产原值
      SummaryRange=Page
      Format=本页0.00
    End
    Box
      Kind=Summary
      Left=10
      Top=0.6
      Width=5
      DataField=资产原值
      SummaryRange=Running
      Format=累计0.00
    End
)"));
  // The footer is now 1.2 cm high; the paper grows by 0.2 cm so that a page still holds 40 rows
  // and the row ranges below stay true.
  text.replace(QStringLiteral("PaperHeight=24.8"), QStringLiteral("PaperHeight=25"));
  ASSERT_TRUE(load(r, text));
  const QStringList pages = render(r);
  ASSERT_EQ(pages.size(), 3);
  // The page amounts come to 8210, 24210 and 18105, and the running ones to 8210, 32420 and 50525.
  // The running sum of the last page equals the total of the whole list.
  auto sum = [](int from, int to) {
    double s = 0;
    for (int i = from; i <= to; ++i) s += i * 10 + 0.25;
    return s;
  };
  const int ends[] = {40, 80, 100};
  for (int i = 0; i < 3; ++i) {
    const int from = i * 40 + 1;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("本页%1").arg(sum(from, ends[i]), 0, 'f', 2)))
        << pages[i].toStdString();
    EXPECT_TRUE(pages[i].contains(QStringLiteral("累计%1").arg(sum(1, ends[i]), 0, 'f', 2)));
  }
}

// Label sheets: 3 across, 2 down from the margins, size plus gap apart, one record a label.
TEST(LabelSheet, LabelsArePlacedAcrossThenDownAndContinueOnTheNextSheet) {
  report::Report r;
  r.page.left_margin = 1;
  r.page.top_margin = 1.5;
  r.labels.across = 3;
  r.labels.down = 2;
  r.labels.label_width = 6;
  r.labels.label_height = 3;
  r.labels.column_gap = 0.5;
  r.labels.row_gap = 0.25;
  r.detail_section = std::make_unique<report::Section>(report::SectionKind::Detail);
  r.recordSet()->addField(QStringLiteral("资产编号"));
  r.prepareRecordset();
  for (int i = 0; i < 7; ++i)
    r.recordSet()->appendRecordsText(QStringLiteral("资产编号=%1").arg(i));
  ASSERT_TRUE(r.generate());
  report::paged::Paginator pages(r, [](const report::Section& s, int) { return s.height; });
  // Listed page by page in the order of the labels. Columns are 6 + 0.5 cm apart from x = 1 and
  // rows 3 + 0.25 cm apart from y = 1.5, so record 4 lies at 7.5 and 4.75.
  struct Want {
    int page, record;
    double x, y;
  } want[] = {{0, 0, 1, 1.5},    {0, 1, 7.5, 1.5}, {0, 2, 14, 1.5}, {0, 3, 1, 4.75},
              {0, 4, 7.5, 4.75}, {0, 5, 14, 4.75}, {1, 6, 1, 1.5}};
  std::vector<report::paged::Band> seen[2];
  report::paged::PageLayout page;
  for (int p = 0; p < 2; ++p) {
    ASSERT_TRUE(pages.next(&page));
    // Copied out, because the same layout object is filled again for the next page.
    seen[p] = page.bands;
  }
  EXPECT_FALSE(pages.next(&page));
  // Seven bands in all; this has to hold before the loop below indexes into the two lists.
  ASSERT_EQ(seen[0].size() + seen[1].size(), std::size(want));
  // One running position for each page, so that the expected labels are matched with the bands in
  // the order they were placed.
  size_t k[2] = {0, 0};
  for (const Want& w : want) {
    const auto& b = seen[w.page][k[w.page]++];
    EXPECT_EQ(b.record, w.record);
    EXPECT_DOUBLE_EQ(b.x, w.x) << w.record;
    EXPECT_DOUBLE_EQ(b.y, w.y) << w.record;
    EXPECT_DOUBLE_EQ(b.width, 6);
    EXPECT_DOUBLE_EQ(b.height, 3);
  }
}

}  // namespace

namespace {

// Pages as short texts: T title row, rN record N, RH report header, GHn / GFn the header and
// footer of the group starting at record n; pages separated by "|".
QString page_signature(report::Report& r) {
  report::paged::Paginator pages(r, [](const report::Section& s, int) { return s.height; });
  QStringList out;
  report::paged::PageLayout page;
  while (pages.next(&page)) {
    QStringList bands;
    for (const auto& b : page.bands) {
      if (b.kind == report::paged::BandKind::GridTitle) bands << QStringLiteral("T");
      if (b.kind == report::paged::BandKind::GridRow) bands << QStringLiteral("r%1").arg(b.record);
      // The section pointer is read only for bands that are sections; title and record rows have
      // been dealt with above.
      if (b.kind != report::paged::BandKind::Section) continue;
      switch (b.section->kind) {
        case report::SectionKind::ReportHeader:
          bands << QStringLiteral("RH");
          break;
        case report::SectionKind::GroupHeader:
          bands << QStringLiteral("GH%1").arg(b.first);
          break;
        case report::SectionKind::GroupFooter:
          bands << QStringLiteral("GF%1").arg(b.first);
          break;
        // Sections of other kinds take up their room on the page but leave no trace in the
        // signature.
        default:
          break;
      }
    }
    out << bands.join(u' ');
  }
  return out.join(QStringLiteral("|"));
}

TEST(Pagination, GroupAndBandPageRules) {
  // A page holds six bands. Kept together, the group of five rows needs seven and flows as usual,
  // while the last group needs four, finds only three left after "T r7 GF3" and moves to a new
  // page. Without the rule its footer alone ends up there.
  struct Case {
    const char* name;
    std::function<void(report::Report&)> set;
    const char* pages;
  } cases[] = {
      {"groups flow over pages, the title repeats", [](report::Report&) {},
       "T GH0 r0 r1 r2 GF0|T GH3 r3 r4 r5 r6|T r7 GF3 GH8 r8 r9|T GF8"},
      {"a page per group", [](report::Report& r) { r.groupAt(0)->page_break = true; },
       "T GH0 r0 r1 r2 GF0|T GH3 r3 r4 r5 r6|T r7 GF3|T GH8 r8 r9 GF8"},
      {"the group header repeats on its next page",
       [](report::Report& r) { r.groupAt(0)->repeat_header = true; },
       "T GH0 r0 r1 r2 GF0|T GH3 r3 r4 r5 r6|T GH3 r7 GF3 GH8 r8|T GH8 r9 GF8"},
      {"a group that fits a page is not split",
       [](report::Report& r) { r.groupAt(0)->keep_together = true; },
       "T GH0 r0 r1 r2 GF0|T GH3 r3 r4 r5 r6|T r7 GF3|T GH8 r8 r9 GF8"},
      {"summary only", [](report::Report& r) { r.groupAt(0)->hide_detail = true; },
       "T GH0 GF0 GH3 GF3 GH8|T GF8"},
      {"report header alone on the first page",
       [](report::Report& r) { r.addReportHeader()->new_page_after = true; },
       "RH|T GH0 r0 r1 r2 GF0|T GH3 r3 r4 r5 r6|T r7 GF3 GH8 r8 r9|T GF8"},
      {"report header on every page",
       [](report::Report& r) { r.addReportHeader()->repeat_on_every_page = true; },
       "RH T GH0 r0 r1 r2|RH T GF0 GH3 r3 r4|RH T r5 r6 r7 GF3|RH T GH8 r8 r9 GF8"},
  };
  for (const Case& c : cases) {
    // Bands and rows 1 cm high on a body of 6 cm; groups of 3, 5 and 2 records.
    report::Report r;
    r.page.paper_height = 8;
    r.page.top_margin = r.page.bottom_margin = 1;
    report::DetailGrid& g = *r.ensureGrid();
    g.title_row_height = g.content_row_height = 1;
    r.recordSet()->addField(QStringLiteral("部门"));
    g.addColumn(QStringLiteral("部门"), QStringLiteral("部门"), QStringLiteral("部门"), 3);
    report::Group* gr = g.addGroup(QStringLiteral("g"), QStringLiteral("部门"));
    gr->header.height = gr->footer.height = 1;
    r.prepareRecordset();
    // The second record holds a small "a" and still belongs to the first group, which is how that
    // group comes to three records: grouping ignores letter case.
    r.recordSet()->appendRecordsText(
        QStringLiteral("部门=A\r\n部门=a\r\n部门=A\r\n部门=B\r\n部门=B\r\n部门=B\r\n部门=B\r\n"
                       "部门=B\r\n部门=C\r\n部门=C"));
    ASSERT_TRUE(r.generate());
    // The rule is set after the records have been generated and before page_signature makes its
    // paginator, so it acts on the paging alone.
    c.set(r);
    EXPECT_EQ(page_signature(r), QString::fromUtf8(c.pages)) << c.name;
  }
}

}  // namespace

namespace {

TEST(PdfPaper, PagesHaveThePaperOfTheTemplateAsPrinted) {
  // A point is 1/72 inch, so 21 cm gives 21 / 2.54 * 72 = 595.3. The landscape case keeps the
  // upright paper sizes and expects the sides exchanged by the orientation.
  struct Case {
    const char* name;
    double width, height;
    report::Orientation orientation;
    double want_w, want_h;  // points
  } cases[] = {
      {"A4 portrait", 21, 29.7, report::Orientation::Portrait, 595.3, 841.9},
      {"A4 landscape", 21, 29.7, report::Orientation::Landscape, 841.9, 595.3},
      {"label roll", 10, 5, report::Orientation::Portrait, 283.5, 141.7},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    report::Report r;
    r.page.paper_width = c.width;
    r.page.paper_height = c.height;
    r.page.orientation = c.orientation;
    // Narrow margins, so that the roll of 5 cm still has 4 cm for the header.
    r.page.top_margin = r.page.bottom_margin = 0.5;
    r.addReportHeader()->addBox(report::BoxKind::StaticText)->text = QStringLiteral("纸张");
    const QString path = dir.filePath(QStringLiteral("p.pdf"));
    QString error;
    ASSERT_TRUE(report::exportPdf(r, path, &error)) << error.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    // pdfinfo prints the size in points, width first.
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    const auto m = size.match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch()) << c.name;
    EXPECT_NEAR(m.captured(1).toDouble(), c.want_w, 0.5) << c.name;
    EXPECT_NEAR(m.captured(2).toDouble(), c.want_h, 0.5) << c.name;
    // The text must be there as well: a page of the right size with nothing on it does not pass.
    EXPECT_TRUE(test_support::pdf_text(path).contains(QStringLiteral("纸张"))) << c.name;
  }
}

}  // namespace
