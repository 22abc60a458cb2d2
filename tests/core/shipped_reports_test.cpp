// Every shipped template printed as its caller prints it: seeded into a database holding assets
// and their movements, bound to the same query or records and parameters, written to PDF and
// read back as a reader would.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

#include "core/app_state.h"
#include "core/core_fixture.h"
#include "core/schema_upgrade.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/page_source.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "support/printed_output.h"

namespace {

// Prints each stored report template through the program's own report engine and checks what comes
// out on the page. The fixture builds a new database from two SQL files and lets the schema
// upgrade store the templates, so load() reads them from the table as callers do. launches() lists
// the cases; the print test takes each through load, adjust, bind and PDF export, in that order,
// and searches the text read back. The label test shares load() and bind() but paints into an
// image and decodes the barcodes. Expected sums depend on the SQL files' rows, so both must change
// together.
const QString kOrg = QStringLiteral("华东测试有限公司");
// Mixes lower case, dashes and a slash, which the queries, the printed text and the barcodes must
// all carry unchanged. The same number is written out inside kTicked, so a change here needs the
// same change there.
const QString kZc = QStringLiteral("zc-2026/0001-abcdefg");  // 20 characters

// Expects one statement per line: a statement broken over two lines would come back as two. A "--"
// is dropped at the start of a line but kept after a statement. A file that can't be opened is
// recorded as a failure and gives an empty list, because a function that returns a value can't use
// ASSERT.
QStringList statements(const QString& file) {
  QFile f(QStringLiteral(GDZC_FIXTURES_DIR "/") + file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  QStringList out;
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QString s = line.trimmed();
    if (!s.isEmpty() && !s.startsWith(QLatin1String("--"))) out << s;
  }
  return out;
}

// What a caller hands the report: its query or its records, its parameter lines, and the
// values its per-record event writes.
struct Launch {
  // In the case the template file carries; load() turns it to upper case for the lookup.
  const char* code;
  QString sql;
  // One record per CRLF-separated line, its fields as name=value joined by '&'. When this is not
  // empty, bind() leaves sql unused.
  QString records;
  QString parameters = {};
  // Written into every fetched record, so a total is the value times the number of records: 125.5
  // over three assets prints 376.50, and over a group of two 251.00.
  std::vector<std::pair<const char*, const char*>> written = {};  // field, fixed value
  // Compared with blanks removed on both sides, so amounts must be spelled as the report formats
  // them, thousands separator included.
  QStringList expected = {};  // values of the fixture, a group sum or total among them
  // False for the cases whose parameters carry no organisation name, where looking for kOrg would
  // fail.
  bool organisation = true;
  // What the caller changes in the loaded template (a regrouping).
  std::function<void(report::Report&)> adjust = {};
};

// The category summary of the depreciation window: grouped by 资产类别, its column 使用部门
// showing the category.
void by_category(report::Report& r) {
  // Regroups the loaded template in memory; the stored row keeps its grouping, so the plain
  // GDZCZJBHZ case is not affected.
  r.grid()->groupAt(0)->by_field = QStringLiteral("资产类别");
  // The column is looked up by its name, which stays 使用部门 while its title and its data field
  // change to the category.
  report::Column* c = r.grid()->column(QStringLiteral("使用部门"));
  c->title.text = QStringLiteral("资产类别");
  c->content.data_field = QStringLiteral("资产类别");
}

// The dynamic category report regrouped by another of its columns.
void by_location(report::Report& r) {
  // The group field, the parameter 分组字段 and the sort field must name the same column, or the
  // records would be ordered by one field and grouped by another.
  r.grid()->groupAt(0)->by_field = QStringLiteral("存放地点");
  // bind() runs after this and applies the launch's parameter lines, which set 分组字段 again, so the
  // case in launches() has to carry the same value.
  r.parameter(QStringLiteral("分组字段"))->value = QStringLiteral("存放地点");
  r.recordSet()->sort_fields = QStringLiteral("存放地点");
}

// CRLF is also the separator that expect_bound_names() splits on, for parameter lines and for
// records.
QString lines(const QStringList& l) {
  return l.join(QStringLiteral("\r\n"));
}
// Gives one parameter line, such as 单位名称=华东测试有限公司. The name is an argument because the templates
// call this parameter differently: 单位名称, 使用单位, 制表单位 or Parameter1.
QString org(const char* name) {
  return QString::fromUtf8(name) + u'=' + kOrg;
}

// The list taken from 固定资产 leaves out 资产编号, so that field reaches the report through b.*. The
// inner join also means that an asset without a row in 自定数据 would not print.
const QString kTicked = QStringLiteral(
    "select a.[登记日期], a.[登记人员], a.[资产类别], a.[资产名称], a.[规格型号], a.[生产厂家], "
    "a.[出厂日期], a.[资产数量], a.[资产单价], a.[资产总价], a.[使用部门], a.[存放地点], "
    "a.[使用人], a.[使用情况], a.[资产来源], a.[入帐日期], a.[预计使用年限], a.[净残值率], "
    "a.[清理日期], a.[清理方式], a.[清理标志], a.[计量单位], a.[备注], a.[审核], a.[审核日期], "
    "a.[审核人],b.*  from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 where "
    "a.资产编号 in  ('A001','zc-2026/0001-abcdefg')");
// %1 is the numeric kind of the document and stands without quotes; %2 is its number, inside
// quotes. Chained arg() calls fill the lowest marker left, so kStock.arg(0).arg("RK-20200105-001")
// gives a.类别=0 and a.单号='RK-20200105-001'.
const QString kStock = QStringLiteral(
    "select * from 进销主表 as a ,进销明细 as b  where a.id=b.masterid and a.类别=%1 and "
    "a.单号='%2'");

// The amounts hang together: 4,500.50 and 24,691.34 make the 29,191.84 of 101001 计算机, and the
// desk's 1,200.00 brings the total to 30,391.84. A case with neither query nor records, such as
// FSZC, prints from what its template holds. Two codes come twice, the second time regrouped
// through adjust.
std::vector<Launch> launches() {
  const QString shown = QString::fromUtf8(kDefaultAssetListSql);
  // Leaves out cleared assets, so the copier of 16,000.00 that the GDZCQL case expects adds
  // nothing to these totals.
  const QString active = QStringLiteral("select * from 固定资产 where 清理标志=no");
  return {
      {"GDZCLB", shown, {}, org("单位名称"), {}, {"台式电脑", "24,691.34", "30,391.84"}},
      {"GDZCBMFLB", shown, {}, org("单位名称"), {}, {kZc, "办公室\\财务科", "29,191.84"}},
      {"GDZCCFBB", shown, {}, org("单位名称"), {}, {"二号楼", "101001 计算机", "29,191.84"}},
      {"GDZCGQLB",
       "select * From [固定资产] where DateAdd('YYYY',[预计使用年限],[出厂日期])<Date() and "
       "[清理标志]=no",
       {},
       org("使用单位"),
       {},
       {"台式电脑", "办公桌", "4,500.50", "5,700.50"}},
      {"GDZCPDB",
       {},
       lines({"资产编号=A001&资产名称=台式电脑&规格型号=T1&存放地点=一号楼&帐面数量=1&盘点数量=1&"
              "差异=0&使用部门=办公室",
              "资产编号=" + kZc +
                  "&资产名称=激光打印机&规格型号=HP-M1&存放地点=一号楼&帐面数量=2&盘点数量=1&差异="
                  "-1&使用部门=办公室"}),
       org("单位名称"),
       {},
       {kZc, "HP-M1", "-1"}},
      {"GDZCDCKP", shown, {}, org("单位名称"), {}, {"24,691.34", "办公室\\财务科", "惠普"}},
      {"GDZCKP", kTicked, {}, org("单位名称"), {}, {"激光打印机", "12,345.67", "2021-06-01"}},
      {"GDZCRKD",
       "select * from 固定资产 where 资产编号 in ('A001','B003')",
       {},
       org("单位名称"),
       {},
       {"办公桌", "1,200.00", "5,700.50"}},
      {"GDZCDQ",
       " select * from 固定资产 as a  inner join 自定数据 as b on a.资产编号=b.资产编号 where "
       "a.清理标志=no order by a.资产编号 asc",
       {},
       org("单位名称"),
       {{"到期标记", "1"}},
       {"激光打印机", "29,191.84", "30,391.84"}},
      {"GDZCJC",
       "select * from 资产借出",
       {},
       org("Parameter1"),
       {},
       {"王五", "赵六", "2024-03-01"}},
      {"GDZCJCD",
       {},
       "借出日期=2024-3-1&资产编号=A001&资产名称=台式电脑&借用数量=1&借出人=张三&借用人=王五&"
       "借出部门=办公室&借用部门=办公室\\财务科&批准人=李四&拟还日期=2024-4-1&备注=出差",
       "填表人=管理员",
       {},
       {"2024-03-01", "2024-04-01", "管理员", "出差"},
       false},
      {"GDZCGHD",
       "select * from 资产借出 where 是否归还=yes",
       {},
       lines({org("单位名称"), "填表人=管理员"}),
       {},
       {"办公桌", "2025-09-20", "会议用"}},
      {"GDZCDBD",
       {},
       {},
       lines({"调拨日期=2026-12-1", "填表人=管理员", "资产编号=" + kZc, "资产名称=激光打印机",
              "新使用人=王五", "新存放地点=二号楼", "原部门=办公室", "新部门=办公室\\财务科",
              "原存放地点=一号楼", "规格=HP-M1", "数量=2"}),
       {},
       {kZc, "办公室\\财务科", "二号楼"},
       false},
      {"GDZCDB",
       "select * from 资产调拨",
       {},
       org("Parameter1"),
       {},
       {"复印机", "2018-05-01", "共1项"}},
      {"GDZCWX",
       "select * from 资产维修",
       {},
       org("Parameter1"),
       {},
       {"电源损坏", "硬盘故障", "350.50"}},
      {"GDZCQL",
       "select * from 固定资产 where 清理标志=yes order by 资产编号 asc",
       {},
       org("Parameter1"),
       {},
       {"复印机", "报废", "16,000.00"}},
      {"GDZCZJB",
       active,
       {},
       org("使用单位"),
       {{"本月折旧额", "10"}, {"累计折旧额", "125.5"}},
       {"激光打印机", "125.50", "376.50"}},
      {"GDZCZJBHZ",
       active,
       {},
       org("使用单位"),
       {{"本月折旧额", "10"}, {"累计折旧额", "125.5"}},
       {"办公桌", "20.00", "251.00"}},
      {"GDZCFLB",
       {},
       {},
       lines({org("单位名称"), "分组字段=资产分类"}),
       {},
       {"102 办公家具", "1,200.00", "29,191.84"}},
      // The depreciation window's category summary and the dynamic category report regrouped.
      {"GDZCZJBHZ",
       active,
       {},
       org("使用单位"),
       {{"本月折旧额", "10"}, {"累计折旧额", "125.5"}},
       {"101001 计算机", "102 办公家具", "29,191.84", "251.00"},
       true,
       by_category},
      {"GDZCFLB",
       {},
       {},
       lines({org("单位名称"), "分组字段=存放地点"}),
       {},
       {"一号楼", "二号楼", "29,191.84"},
       true,
       by_location},
      {"GDZCDRLB",
       active,
       {},
       org("单位名称"),
       {{"累计折旧", "71.26"}, {"净值", "4429.24"}},
       {"台式电脑", "4,429.24", "213.78"}},
      {"GDZCGC",
       {},
       // The composition window sends the share as its grid holds it, a fraction of one.
       lines({"项目=电子设备&数量=3&资产原值=29191.84&构成比例=0.960515716",
              "项目=办公家具&数量=1&资产原值=1200&构成比例=0.039484284"}),
       org("Parameter1"),
       {},
       {"96.05%", "3.95%", "办公家具", "30,391.84"}},
      {"GDZCBDB",
       {},
       lines({"资产编号=B003&资产名称=办公桌&规格=1.6米&增减原因=购入&部门=办公室\\财务科&数量=1&"
              "金额=1200&使用年限=3&本月减少数量=&本月减少金额=&本月减少年限=&备注=",
              "资产编号=合计&数量=1&金额=1200"}),
       lines({org("单位名称"), "月份=2026年12月"}),
       {},
       {"2026年12月", "办公桌", "1,200.00"}},
      {"FSZC", {}, {}, org("单位名称"), {}, {"fs-01/a", "硒鼓", "800.00", "700.50"}},
      {"YGDA", "select * from 员工", {}, org("使用单位"), {}, {"张三", "010-12345678", "共1项"}},
      {"YGJL",
       {},
       "编号=E001&姓名=张三&性别=男&出生日期=1980-5-1&联系电话=010-12345678&所在部门=办公室&"
       "职务=科员&录用时间=2005-7-1&身份证号码=110101198005010001&住址=北京&个人简历="
       "2005年毕业后入职本单位，历任科员、主任科员。",
       {},
       {},
       {"1980-05-01", "110101198005010001", "历任科员"},
       false},
      {"JxcRkd",
       kStock.arg(0).arg("RK-20200105-001"),
       {},
       org("使用单位"),
       {},
       {"RK-20200105-001", "文具店", "100"}},
      {"JxcCKD",
       kStock.arg(1).arg("LY-20200106-001"),
       {},
       org("使用单位"),
       {},
       {"LY-20200106-001", "张三", "12"}},
      {"JxcPyd",
       kStock.arg(2).arg("PY-20200107-001"),
       {},
       org("使用单位"),
       {},
       {"PY-20200107-001", "年中盘点", "20.00"}},
      {"JxcPkd",
       kStock.arg(3).arg("PK-20200108-001"),
       {},
       org("使用单位"),
       {},
       {"PK-20200108-001", "受潮", "20.00"}},
      {"JxcHzb",
       {},
       lines(
           {"编号=S001&名称=打印纸&规格=A4&单位=包&期初数量=&入库数量=100&出库数量=12&期末数量=88",
            "编号=S002&名称=签字笔&规格=黑&单位=支&期初数量=10&入库数量=&出库数量=4&期末数量=6"}),
       org("制表单位"),
       {},
       {"签字笔", "88", "94"}},
      {"JxcDetail",
       " select b.类别,b.单号,b.日期,b.供货单位,b.领用部门,b.领用人,a.编号,a.品名,a.规格,a.单位,"
       "a.数量,a.单价,c.均价 from 进销明细 as a ,进销主表 as b,商品 as c  where a.masterid=b.id "
       "and a.编号=c.编号 and a.编号='S001' and b.日期 between #2020-1-1# and #2020-12-31# order "
       "by b.id",
       {},
       "期初数量=0",
       {},
       {"RK-20200105-001", "文具店", "117"},
       false},
      {"Lyhz",
       "select a.*,b.*,c.分类 from 进销明细 as a,进销主表 as b,商品 as c where b.id=a.masterid "
       "and b.类别=1 and b.日期 between #2020-1-1# and #2020-12-31# and a.编号=c.编号",
       {},
       org("制表单位"),
       {},
       {"办公用品", "LY-20200106-001", "12"}},
  };
}

// Gives each test its own run folder and database, with one open connection that serves the
// seeding, the template lookup and the reports' queries.
class ShippedReports : public ::testing::Test {
 protected:
  // The order matters: the template files must lie in the run folder and the tables must exist
  // before the upgrade runs, since it fills the template table from them. A failed ASSERT ends the
  // set-up, and the test body is then not run.
  void SetUp() override {
    run.copy_shipped_templates();
    const QString pw = QString::fromUtf8(core_test::kDatabasePassword);
    QString error;
    ASSERT_TRUE(db::Connection::create(run.database(), pw, &error)) << error.toStdString();
    ASSERT_TRUE(c.open(run.database(), pw));
    // The files run in this order and line by line, so a statement can rely on the tables and rows
    // that earlier ones made.
    for (const QString& file :
         {QStringLiteral("full_layout.sql"), QStringLiteral("report/template_rows.sql")})
      for (const QString& s : statements(file))
        ASSERT_TRUE(c.execute(s)) << s.toStdString() << "\n" << c.lastError().toStdString();
    upgrade_database_schema(c);  // seeds the templates the table lacks: all of them
  }

  // The stored template of a code as a caller asks for it (upper case).
  void load(const QString& code, report::Report& r) {
    db::Recordset rs(&c);
    // The database compares text without regard to Latin case, so ZCTMBQ finds the row stored as
    // zctmbq.
    ASSERT_TRUE(rs.open(QStringLiteral("select 文件 from [报表模板] where 文件名='") +
                        code.toUpper() + u'\''));
    // Catches a missing template as well as one stored twice. A failed ASSERT leaves only load(),
    // not the test that called it.
    ASSERT_EQ(rs.recordCount(), 1) << code.toStdString();
    ASSERT_TRUE(r.loadFromText(rs.text(0)));
  }

  // Every parameter, record field and event field that the caller sets is one the template has:
  // the viewer skips the others without a word, so a template that lost one prints blank.
  static void expect_bound_names(report::Report& r, const Launch& l) {
    // The name is what stands before the first '='. EXPECT rather than ASSERT lets one run list
    // every missing name.
    for (const QString& line : l.parameters.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      EXPECT_NE(r.parameter(line.section(u'=', 0, 0)), nullptr) << "parameter " << line.toStdString();
    // Without a grid there are no record fields to look up; the parameters have been checked by
    // then.
    if (!r.grid()) return;
    for (const QString& line : l.records.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      for (const QString& pair : line.split(u'&'))
        EXPECT_NE(r.recordSet()->field(pair.section(u'=', 0, 0)), nullptr) << "field " << pair.toStdString();
    for (const auto& [field, value] : l.written)
      EXPECT_NE(r.recordSet()->field(QString::fromUtf8(field)), nullptr) << "field " << field;
  }

  // Binds the data as the report viewer does: records when there are some, else the query.
  void bind(report::Report& r, const Launch& l) {
    expect_bound_names(r, l);
    // Set for every launch, as a template that keeps its own query needs the connection too.
    r.setConnection(&c);
    r.applyParameterText(l.parameters);
    if (!r.grid()) return;
    if (!l.records.isEmpty()) {
      r.prepareRecordset();
      r.recordSet()->appendRecordsText(l.records);
    } else if (!l.sql.isEmpty()) {
      // With neither records nor a query the template's stored query stays in place, as for
      // GDZCFLB.
      r.recordSet()->query_sql = l.sql;
    }
    // Copied, because the event fires during the export, after bind() has returned; the handler
    // then doesn't depend on the launch still being there.
    const auto written = l.written;
    // A plain pointer into the report, valid for the handler as long as the report itself lives.
    report::RecordSet* set = r.recordSet();
    // Stands in for the calculation a caller makes per record: each fetched record gets the same
    // fixed values. A field the template lacks is passed over here, as expect_bound_names() has
    // already reported it.
    r.events.fetch_record = [set, written] {
      for (const auto& [field, value] : written)
        if (report::Field* f = set->field(QString::fromUtf8(field)))
          f->setText(QString::fromUtf8(value));
    };
  }

  // Declared before the connection, so the connection is destroyed first and the folder that holds
  // its file afterwards.
  core_test::RunFolder run;
  db::Connection c;
};

TEST_F(ShippedReports, EveryTemplatePrintsItsCallersDataWithTitleOrganisationSumsAndPages) {
  for (const Launch& l : launches()) {
    const QString code = QString::fromUtf8(l.code);
    SCOPED_TRACE(l.code);
    // A new report for each launch, so that a regrouping or an event handler can't carry over to
    // the next case.
    report::Report r;
    load(code, r);
    ASSERT_EQ(r.title, report_template_display_name(code));
    // Comes before bind(), so the data and the parameters meet the template as it will be printed.
    if (l.adjust) l.adjust(r);
    bind(r, l);
    // The cases that share a code write to the same path; each PDF is read before the next case
    // replaces it.
    const QString pdf = run.path(code + QStringLiteral(".pdf"));
    QString error;
    ASSERT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
    const int pages = test_support::pdf_page_count(pdf);
    ASSERT_GT(pages, 0);
    // pdftotext breaks lines where the layout does; blanks between words are the layout's too.
    QString text = test_support::pdf_text(pdf);
    // Blanks and line breaks depend on the layout, so the search runs on text without them:
    // "101001 计算机" is looked for as "101001计算机".
    const QString flat = QString(text).remove(u' ').remove(u'\n');
    EXPECT_TRUE(flat.contains(r.title)) << text.toStdString();
    if (l.organisation) {
      EXPECT_TRUE(flat.contains(kOrg)) << text.toStdString();
    }
    for (const QString& v : l.expected)
      EXPECT_TRUE(flat.contains(QString(v).remove(u' '))) << v.toStdString() << "\n"
                                                          << text.toStdString();
    // Ties the page total printed on the report to the real number of pages: a PDF of two pages
    // must contain 共2页.
    EXPECT_TRUE(flat.contains(QStringLiteral("共%1页").arg(pages))) << text.toStdString();
    // Placeholder text that reached the page without being replaced by its value would show up
    // here.
    EXPECT_FALSE(text.contains(QLatin1String("[#"))) << text.toStdString();
  }
}

// The label sheets decode to the numbers they carry, awkward ones included.
TEST_F(ShippedReports, LabelBarcodesDecodeToTheAssetAndItemNumbers) {
  // The launch supplies the data as in the print test; numbers lists the barcodes the sheet must
  // show, in any order.
  struct Case {
    const char* code;
    Launch launch;
    QStringList numbers;
  };
  const std::vector<Case> cases = {
      {"zctmbq",
       {"zctmbq", QString::fromUtf8(kDefaultAssetListSql), {}, org("单位名称")},
       {"A001", "B003", kZc}},
      {"fstmbq",
       {"fstmbq",
        {},
        lines({"资产编号=fs-01/a&资产名称=硒鼓&数量=2&使用部门=办公室&使用人=李四&原值=700.5",
               "资产编号=FS-2026/0001-ABCDEFG&资产名称=墨盒&数量=1&使用部门=办公室&使用人=李四&"
               "原值=80"})},
       {"fs-01/a", "FS-2026/0001-ABCDEFG"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    report::Report r;
    load(QString::fromUtf8(k.code), r);
    bind(r, k.launch);
    QString error;
    auto pages = report::makePageSource(r, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    // The code below paints page 0 alone, so a second page would hide labels from the check.
    ASSERT_EQ(pages->pageCount(), 1);
    const QSizeF cm = pages->pageSizeCm(0);
    // Converts centimetres to pixels at 300 dots per inch: 21 cm / 2.54 * 300 gives 2480 after the
    // cut to int.
    QImage img(int(cm.width() / 2.54 * 300), int(cm.height() / 2.54 * 300), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the bars need a light ground to be read.
    img.fill(Qt::white);
    {
      // The block ends the painter before the image is handed to the decoder.
      QPainter p(&img);
      pages->paintPage(0, p, QRectF(0, 0, img.width(), img.height()));
    }
    // The decoder's order need not be that of the labels, so both lists are sorted. Comparing
    // whole lists also fails on a barcode that is extra or read twice.
    QStringList found = test_support::decode_barcodes(img);
    QStringList want = k.numbers;
    found.sort();
    want.sort();
    EXPECT_EQ(found, want);
  }
}

}  // namespace
