// What the pages draw, looked at through the painter's own report of every text: figures are
// shrunk or marked, texts wrapped or shrunk, nothing cut without a word; label barcodes scan.

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/report/barcode.h"
#include "platform/report/page_source.h"
#include "platform/report/paged_layout.h"
#include "platform/report/paged_paint.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "support/printed_output.h"

namespace {

using report::DrawnText;

// The macro has to be a string literal, since it is joined to the folder name at compile time. The
// closing slash matters: tests append a template's code and ".grf" straight to this path.
const QString kShipped = QStringLiteral(GDZC_SOURCE_DIR "/resources/report/");

// Paints every page (at a low resolution: the report of what is drawn is in centimetres) and
// gives what was drawn.
std::vector<DrawnText> drawn_texts(report::PageSource& pages, report::PrintNotes* notes = nullptr) {
  // The pages write into this local vector through the pointer given to them, so the painting
  // below needs no image to be looked at.
  std::vector<DrawnText> drawn;
  pages.setDrawReport(&drawn);
  // The loop asks for one page after another and stops at the first index that does not exist, so
  // the page count is not needed beforehand.
  for (int i = 0; pages.ensurePage(i); ++i) {
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter p(&image);
    pages.paintPage(i, p, QRectF(0, 0, image.width(), image.height()));
  }
  // The source outlives this call, while the vector's place in this function does not. A later
  // paint, such as a PDF run, would otherwise write through a stale pointer.
  pages.setDrawReport(nullptr);
  // Read after the loop, so that the notes cover every page.
  if (notes) *notes = pages.notes();
  return drawn;
}

// Matches the text as it was asked for, not as it was shown, so a figure replaced by "###" is
// still found by its own digits. Gives the first match or null. The pointer leads into the vector
// and dies when that is reassigned.
const DrawnText* find_text(const std::vector<DrawnText>& drawn, const QString& text) {
  for (const DrawnText& d : drawn)
    if (d.text == text) return &d;
  return nullptr;
}

// A grid of three columns 0.5 cm high at 9 pt: a right-aligned figure of 2 cm, a wrapping text
// of 2 cm and a code of 3 cm that does not wrap.
std::unique_ptr<report::Report> fit_grid(const std::vector<report::RecordSet::Record>& records) {
  auto r = std::make_unique<report::Report>();
  // With this margin the figure column runs from 1 cm to 3 cm on the page, which the check of the
  // figure's right edge relies on.
  r->page.left_margin = 1;
  report::DetailGrid& g = *r->ensureGrid();
  for (const char* name : {"金额", "部门", "编号"}) r->recordSet()->addField(QString::fromUtf8(name));
  g.addColumn(QStringLiteral("金额"), QStringLiteral("金额"), QStringLiteral("金额"), 2)
      ->content.h_align = report::HAlign::Right;
  g.addColumn(QStringLiteral("部门"), QStringLiteral("部门"), QStringLiteral("部门"), 2)
      ->content.word_wrap = true;
  g.addColumn(QStringLiteral("编号"), QStringLiteral("编号"), QStringLiteral("编号"), 3);
  // The fields are added before the record set is prepared and the records after it; the other
  // tests that fill records by hand keep the same order.
  r->prepareRecordset();
  r->recordSet()->appendRecords(records);
  return r;
}

// All cases share one grid of three rows, one source and one painting. Each case then finds its
// cell by the text that was put in, which works because no two cells hold the same text.
TEST(PagedFit, FiguresShrinkOrAreMarkedTextsWrapOrShrinkAndTheRowGrows) {
  const QString dept = QStringLiteral("总公司\\信息中心\\机房组");
  const QString code = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
  // Sixty characters in a column of 3 cm: too wide even at the smallest font, where the 20
  // characters of the plain code still fit.
  const QString long_code = code.repeated(3);
  // The third record gives no 部门, so the row grown by a wrapped department is the second one
  // alone.
  auto r = fit_grid({{{QStringLiteral("金额"), QStringLiteral("1,234.00")},
                      {QStringLiteral("部门"), QStringLiteral("办公室")},
                      {QStringLiteral("编号"), QStringLiteral("ZC01")}},
                     {{QStringLiteral("金额"), QStringLiteral("123,456,789.12")},
                      {QStringLiteral("部门"), dept},
                      {QStringLiteral("编号"), code}},
                     {{QStringLiteral("金额"), QStringLiteral("-123,456,789,012,345.00")},
                      {QStringLiteral("编号"), long_code}}});
  QString error;
  auto pages = report::makePageSource(*r, &error);
  ASSERT_TRUE(pages) << error.toStdString();
  report::PrintNotes notes;
  const std::vector<DrawnText> drawn = drawn_texts(*pages, &notes);
  // The four flags tell how a text was made to fit. A marked figure does not count as shrunk and a
  // wrapped text keeps its font, but a clipped code is reported as shrunk too, because shrinking
  // is tried before anything is cut.
  struct Case {
    const char* name;
    QString text;
    QString shown;
    bool shrunk, wrapped, marked, clipped;
  } cases[] = {
      {"a figure that fits", QStringLiteral("1,234.00"), QStringLiteral("1,234.00"), false, false,
       false, false},
      {"a figure a little too wide is drawn smaller", QStringLiteral("123,456,789.12"),
       QStringLiteral("123,456,789.12"), true, false, false, false},
      {"past the smallest size a figure is marked", QStringLiteral("-123,456,789,012,345.00"),
       QStringLiteral("###"), false, false, true, false},
      {"a short text", QStringLiteral("办公室"), QStringLiteral("办公室"), false, false, false, false},
      {"a long text wraps", dept, dept, false, true, false, false},
      {"a code too wide shrinks", code, code, true, false, false, false},
      {"a code far too wide is clipped, and says so", long_code, long_code, true, false, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnText* d = find_text(drawn, c.text);
    // Stops the test at a missing text, since the pointer is followed on the next lines.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->shown, c.shown);
    EXPECT_EQ(d->shrunk, c.shrunk);
    EXPECT_EQ(d->wrapped, c.wrapped);
    EXPECT_EQ(d->marked, c.marked);
    EXPECT_EQ(d->clipped, c.clipped);
    // The drawn size stays between the smallest size allowed for a 9 point font and 9 points
    // itself, for marked and clipped texts as well. The small allowances take up rounding.
    EXPECT_GE(d->points, report::paged::min_font_points(9) - 0.01);
    EXPECT_LE(d->points, 9.05);
  }
  // The figure drawn smaller still ends at the cell's padding; the wrapped text's row grew.
  const DrawnText* figure = find_text(drawn, QStringLiteral("123,456,789.12"));
  // Left margin 1 plus column width 2 puts the cell's edge at 3 cm, and the text stops one padding
  // short of it. Shrinking must not move a right-aligned figure off that line.
  EXPECT_NEAR(figure->box.right(), 1 + 2 - report::paged::kTextPadding, 1e-6);
  // A row is 0.5 cm high unless it grows, so a box above 0.75 cm can only come from a row that
  // made room for more than one line.
  EXPECT_GT(find_text(drawn, dept)->box.height(), 1.5 * 0.5);
  // Only what the reader cannot see in full is noted: the one marked figure and the one clipped
  // code. Shrunk and wrapped texts leave no note.
  EXPECT_EQ(notes.marked_cells, 1);
  EXPECT_EQ(notes.clipped_texts, 1);
  const QString notice = report::print_notice(notes);
  EXPECT_TRUE(notice.contains(QStringLiteral("###"))) << notice.toStdString();
}

// The PDF run tells what it could not show; each page counts once however often it is painted.
TEST(PagedFit, PdfRunCountsTheMarkedCellsOnce) {
  // Two figures are too long for the 2 cm column even at the smallest size, and the third fits, so
  // two marks are expected from three rows.
  auto r = fit_grid({{{QStringLiteral("金额"), QStringLiteral("123,456,789,012,345.00")}},
                     {{QStringLiteral("金额"), QStringLiteral("999,456,789,012,345.00")}},
                     {{QStringLiteral("金额"), QStringLiteral("12.00")}}});
  auto pages = report::makePageSource(*r, nullptr);
  ASSERT_TRUE(pages);
  drawn_texts(*pages);  // as a preview would, first
  QTemporaryDir dir;
  report::PrintNotes notes;
  QString error;
  ASSERT_TRUE(report::writePdf(*pages, QString(), dir.filePath(QStringLiteral("m.pdf")), &error,
                               {}, &notes))
      << error.toStdString();
  // The pages were painted twice by now, once above and once for the PDF. A count that grew with
  // every painting would give 4 here.
  EXPECT_EQ(notes.marked_cells, 2);
  EXPECT_EQ(notes.labels_without_barcode, 0);
}

// The register fixture's awkward values: amounts of 8 to 11 digits (their total of
// 15,044,807,460.00 among them), a 20-character number, a department three levels deep and a
// long location. The last unit price is the largest a price column holds at its font.
const QString kCode = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
// The doubled backslash is a single character in the value and separates the three levels of the
// department.
const QString kDept = QStringLiteral("总公司\\信息中心\\机房组");
const QString kPlace = QStringLiteral("一号楼\\三楼301");

// Makes four records, one for each amount. The amounts go in without thousands separators, while
// the tests look for them with commas, so finding them also shows that the template's number
// format was applied.
std::vector<report::RecordSet::Record> awkward_assets() {
  const char* amounts[] = {"12345678.90", "123456789.12", "1234567890.12", "13674437101.86"};
  std::vector<report::RecordSet::Record> out;
  int i = 0;
  for (const char* a : amounts) {
    // Counted up before use, so the records are numbered 1 to 4. The first carries the
    // 20-character number and the others ZC2 to ZC4. In the fourth the unit price is 1234567890.12
    // while its total stays 13674437101.86.
    ++i;
    const QString amount = QString::fromUtf8(a);
    out.push_back({{QStringLiteral("资产编号"), i == 1 ? kCode : QStringLiteral("ZC%1").arg(i)},
                   {QStringLiteral("资产名称"), QStringLiteral("台式电脑")},
                   {QStringLiteral("资产类别"), QStringLiteral("电子设备")},
                   {QStringLiteral("规格型号"), QStringLiteral("T1")},
                   {QStringLiteral("资产数量"), QStringLiteral("1")},
                   {QStringLiteral("计量单位"), QStringLiteral("台")},
                   {QStringLiteral("资产单价"), i == 4 ? QStringLiteral("1234567890.12") : amount},
                   {QStringLiteral("资产总价"), amount},
                   {QStringLiteral("使用部门"), kDept},
                   {QStringLiteral("存放地点"), kPlace},
                   {QStringLiteral("使用人"), QStringLiteral("张三")},
                   {QStringLiteral("使用情况"), QStringLiteral("在用")},
                   {QStringLiteral("资产来源"), QStringLiteral("购入")},
                   {QStringLiteral("入帐日期"), QStringLiteral("2024-01-01")},
                   {QStringLiteral("预计使用年限"), QStringLiteral("5")},
                   {QStringLiteral("清理方式"), QStringLiteral("报废")},
                   {QStringLiteral("本月折旧额"), amount},
                   {QStringLiteral("累计折旧额"), amount},
                   {QStringLiteral("到期标记"), QStringLiteral("1")}});
  }
  return out;
}

// Runs each template through the same steps as a real print: load, prepare, append records, make
// the pages, paint. The trace names the template that failed, and a failed load or page source
// ends the whole test.
TEST(PagedFit, ShippedTemplatesShowTheAwkwardValuesWhole) {
  const QString total = QStringLiteral("15,044,807,460.00");
  const QStringList amounts{QStringLiteral("12,345,678.90"), QStringLiteral("123,456,789.12"),
                            QStringLiteral("1,234,567,890.12"), total};
  // The last of the amounts is the sum of the four records, so a template that is checked against
  // this list has to print a total as well as its rows.
  const QStringList all = QStringList{kCode, kDept, kPlace} + amounts;
  // The expected values differ because a template is only held to the fields it shows: GDZCDQ, for
  // example, is not asked for the department or the place, and the card GDZCDCKP not for the
  // total.
  struct Case {
    const char* code;
    QStringList shown;  // values that appear whole in some drawn text
    bool figures_at_font;  // figures need not shrink (lists: their columns are wide enough)
  } cases[] = {
      {"GDZCLB", all, true},
      {"GDZCBMFLB", all, true},
      {"GDZCCFBB", all, true},
      {"GDZCGQLB", QStringList{kCode, kPlace} + amounts, true},
      {"GDZCDQ", QStringList{kCode} + amounts, true},
      {"GDZCQL", QStringList{kCode, kDept} + amounts, true},
      {"GDZCZJB", QStringList{kCode, kDept} + amounts, true},
      {"GDZCFLB", all, true},
      {"GDZCDRLB", all, true},
      {"GDZCDCKP", {kCode, kDept, kPlace, QStringLiteral("1,234,567,890.12")}, true},
      {"zctmbq", {kDept, kPlace}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    report::Report r;
    QString error;
    ASSERT_TRUE(r.loadFromFile(kShipped + QString::fromUtf8(c.code) + ".grf", &error))
        << error.toStdString();
    r.prepareRecordset();
    r.recordSet()->appendRecords(awkward_assets());
    auto pages = report::makePageSource(r, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    report::PrintNotes notes;
    const std::vector<DrawnText> drawn = drawn_texts(*pages, &notes);
    // Empty notes mean no marked figure, no clipped text and no label left without its barcode.
    // The notice is printed on failure because it says which of them happened.
    EXPECT_TRUE(notes.empty()) << report::print_notice(notes).toStdString();
    for (const DrawnText& d : drawn) {
      EXPECT_FALSE(d.clipped) << d.text.toStdString();
      EXPECT_FALSE(d.marked) << d.text.toStdString();
      // Whether a text is a figure is judged from the text itself, so totals are held to the full
      // font size along with the cells. Other texts may shrink in any template.
      if (c.figures_at_font && report::paged::is_figure(d.text)) {
        EXPECT_FALSE(d.shrunk) << d.text.toStdString();
      }
    }
    for (const QString& v : c.shown) {
      // Looks for the value inside the shown text, because a template may draw it together with a
      // caption or other words. Using the shown text means that a figure turned into "###" does
      // not pass.
      const bool found = std::any_of(drawn.begin(), drawn.end(),
                                     [&](const DrawnText& d) { return d.shown.contains(v); });
      EXPECT_TRUE(found) << v.toStdString();
    }
  }
}

// The employee list and a résumé: an 18-digit identity number, a department three levels deep,
// a phone number with its area code and a résumé of three lines holding "&" and "=".
TEST(PagedFit, EmployeeListAndResumeShowTheirValuesWhole) {
  // Ends in a letter, so it has to travel as text; read as a number it would be lost.
  const QString id_card = QStringLiteral("11010119800501001X");
  const QString phone = QStringLiteral("010-12345678");
  // "&" and "=" are the separators of the record text form, as in "zc=ZC-01A&名称=键盘" further down.
  // These lines keep them because the records are handed over as name and value pairs, which are
  // not split.
  const QStringList resume_lines{QStringLiteral("1998年 毕业于财经学院&会计专业"),
                                 QStringLiteral("2000年 入职本单位，职务=科员"),
                                 QStringLiteral("2010年 任财务科科长")};
  const std::vector<report::RecordSet::Record> employees{
      {{QStringLiteral("编号"), QStringLiteral("E001")},
       {QStringLiteral("姓名"), QStringLiteral("欧阳明")},
       {QStringLiteral("性别"), QStringLiteral("1")},
       {QStringLiteral("学历"), QStringLiteral("本科")},
       {QStringLiteral("出生年月"), QStringLiteral("1980-05-01")},
       {QStringLiteral("联系电话"), phone},
       {QStringLiteral("部门名称"), kDept},
       {QStringLiteral("录用时间"), QStringLiteral("2000-07-01")},
       {QStringLiteral("职务"), QStringLiteral("科员")},
       {QStringLiteral("身份证号"), id_card},
       {QStringLiteral("现住所"), kPlace},
       {QStringLiteral("是否离职"), QStringLiteral("0")}}};
  // The résumé uses other field names than the list for the same facts, such as 所在部门 for 部门名称, so
  // the two record sets cannot be shared.
  const std::vector<report::RecordSet::Record> resume{
      {{QStringLiteral("编号"), QStringLiteral("E001")},
       {QStringLiteral("姓名"), QStringLiteral("欧阳明")},
       {QStringLiteral("性别"), QStringLiteral("男")},
       {QStringLiteral("出生日期"), QStringLiteral("1980-05-01")},
       {QStringLiteral("联系电话"), phone},
       {QStringLiteral("所在部门"), kDept},
       {QStringLiteral("职务"), QStringLiteral("科员")},
       {QStringLiteral("录用时间"), QStringLiteral("2000-07-01")},
       {QStringLiteral("身份证号码"), id_card},
       {QStringLiteral("住址"), kPlace},
       {QStringLiteral("个人简历"), resume_lines.join(u'\n')}}};
  // The records are held by pointer to the two vectors above. The three résumé lines go in as one
  // value joined by line breaks but are looked for one by one, so each line must be whole within
  // some drawn text.
  struct Case {
    const char* code;
    const std::vector<report::RecordSet::Record>* records;
    QStringList shown;
  } cases[] = {
      {"YGDA", &employees, {id_card, phone, kDept, QStringLiteral("某市财政局")}},
      {"YGJL", &resume, QStringList{id_card, phone, kDept, kPlace} + resume_lines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    report::Report r;
    QString error;
    ASSERT_TRUE(r.loadFromFile(kShipped + QString::fromUtf8(c.code) + ".grf", &error))
        << error.toStdString();
    // Fills the template's parameter before the pages are made. The list is then expected to show
    // this name; for the résumé it is set but not checked.
    r.applyParameterText(QStringLiteral("使用单位=某市财政局"));
    r.prepareRecordset();
    r.recordSet()->appendRecords(*c.records);
    auto pages = report::makePageSource(r, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    report::PrintNotes notes;
    const std::vector<DrawnText> drawn = drawn_texts(*pages, &notes);
    EXPECT_TRUE(notes.empty()) << report::print_notice(notes).toStdString();
    for (const DrawnText& d : drawn) EXPECT_FALSE(d.clipped || d.marked) << d.text.toStdString();
    for (const QString& v : c.shown) {
      const bool found = std::any_of(drawn.begin(), drawn.end(),
                                     [&](const DrawnText& d) { return d.shown.contains(v); });
      EXPECT_TRUE(found) << v.toStdString();
    }
  }
}

// A sum under a column ends where the column's figures end; a card's value keeps off its rule.
TEST(PagedFit, SumsLineUpWithTheirColumnAndCardValuesKeepThePadding) {
  QString error;
  report::Report list;
  ASSERT_TRUE(list.loadFromFile(kShipped + "GDZCLB.grf", &error)) << error.toStdString();
  list.prepareRecordset();
  list.recordSet()->appendRecords(awkward_assets());
  auto pages = report::makePageSource(list, &error);
  ASSERT_TRUE(pages);
  std::vector<DrawnText> drawn = drawn_texts(*pages);
  // Both lookups take the first text that matches. Several fields of a record hold the same
  // amount, so if a template shows more than one of them, it is the first one drawn that gets
  // compared.
  const DrawnText* figure = find_text(drawn, QStringLiteral("13,674,437,101.86"));
  const DrawnText* sum = find_text(drawn, QStringLiteral("15,044,807,460.00"));
  ASSERT_TRUE(figure && sum);
  // Compares right edges only: the two texts differ in width, and right alignment is what puts
  // their last digits under each other.
  EXPECT_NEAR(sum->box.right(), figure->box.right(), 1e-6);

  report::Report card;
  ASSERT_TRUE(card.loadFromFile(kShipped + "GDZCDCKP.grf", &error)) << error.toStdString();
  card.prepareRecordset();
  card.recordSet()->appendRecords(awkward_assets());
  pages = report::makePageSource(card, &error);
  ASSERT_TRUE(pages);
  // Refilling the vector ends the life of the two pointers taken from the list above, so neither
  // may be used from here on.
  drawn = drawn_texts(*pages);
  const DrawnText* value = find_text(drawn, kCode);
  ASSERT_TRUE(value);
  const report::Box* box = nullptr;
  // The card keeps its fields in the header of its first group. The box is found by its data field
  // rather than by position, so moving it in the template does not break the test.
  for (const auto& b : card.grid()->groupAt(0)->header.boxes)
    if (b->data_field == QStringLiteral("资产编号")) box = b.get();
  ASSERT_TRUE(box);
  // A box's left is measured from the page's left margin, so both are added before the padding to
  // get the place on the paper.
  EXPECT_NEAR(value->box.left(), card.page.left_margin + box->left + report::paged::kTextPadding,
              1e-6);
}

// --- label sheets ---

QImage pdf_page_image(const QString& pdf, int dpi) {
  // With -singlefile, pdftoppm adds ".png" to this base name and no page number, which is why the
  // image is read back under exactly that name.
  const QString base = pdf + QStringLiteral("-page");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                       base});
  // A tool that is not installed, runs too long or fails gives a null image, and the caller checks
  // for that before decoding.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QImage(base + QStringLiteral(".png"));
}

// Loads the label template into the caller's report, so that the caller can still read its boxes
// and margins afterwards. Each number becomes one label with the same name and department.
std::unique_ptr<report::PageSource> label_sheet(report::Report& r, const QStringList& numbers) {
  QString error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
  // functions.
  EXPECT_TRUE(r.loadFromFile(kShipped + "zctmbq.grf", &error)) << error.toStdString();
  r.prepareRecordset();
  for (const QString& n : numbers)
    r.recordSet()->appendRecords({{{QStringLiteral("资产编号"), n},
                                   {QStringLiteral("资产名称"), QStringLiteral("台式电脑")},
                                   {QStringLiteral("使用部门"), kDept}}});
  // The error text ends with this function; a caller learns of a failure here only through the
  // null pointer.
  return report::makePageSource(r, &error);
}

TEST(PagedLabels, FullSheetsOfShortAndLongNumbersScanToExactlyTheirNumbers) {
  QStringList short_numbers, long_numbers;
  // Eight letters by three digits give 24 labels, which must fill no more than the one sheet
  // checked below. The short numbers run from A1 to H3; the long ones put 16 fixed letters before
  // the letter and three digits, such as A001, making 20 characters.
  for (char letter = 'A'; letter <= 'H'; ++letter)
    for (int k = 1; k <= 3; ++k) {
      short_numbers << QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(k);
      long_numbers << QStringLiteral("ZCQWERTYUIOPASDF%1%2").arg(QLatin1Char(letter)).arg(k, 3, 10,
                                                                                       QLatin1Char('0'));
    }
  ASSERT_EQ(long_numbers.front().size(), 20);
  for (const QStringList& numbers : {short_numbers, long_numbers}) {
    SCOPED_TRACE(numbers.front().toStdString());
    report::Report r;
    auto pages = label_sheet(r, numbers);
    ASSERT_TRUE(pages);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    report::PrintNotes notes;
    QString error;
    ASSERT_TRUE(report::writePdf(*pages, QString(), pdf, &error, {}, &notes))
        << error.toStdString();
    EXPECT_EQ(test_support::pdf_page_count(pdf), 1);
    EXPECT_TRUE(notes.empty());
    const QImage page = pdf_page_image(pdf, 300);
    ASSERT_FALSE(page.isNull());
    QStringList found = test_support::decode_barcodes(page), want = numbers;
    // The decoder need not find the symbols in label order, so both lists are sorted. Equal lists
    // then mean that no number is missing, misread or found twice.
    found.sort();
    want.sort();
    EXPECT_EQ(found, want);
  }
}

// Columns with ink on row `y` between x0 and x1: first and last.
std::pair<int, int> ink_span(const QImage& image, int y, int x0, int x1) {
  // Both stay -1 when the row holds no ink, which the caller tests before using them. The range
  // leaves out x1 itself, and a pixel counts as ink when its grey value is in the darker half.
  int first = -1, last = -1;
  for (int x = x0; x < x1; ++x)
    if (qGray(image.pixel(x, y)) < 128) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST(PagedLabels, ShortNumbersGetReadableModulesCentredInTheBox) {
  report::Report r;
  auto pages = label_sheet(r, {QStringLiteral("X1"), QStringLiteral("ZC000123")});
  ASSERT_TRUE(pages);
  // 300 dots an inch is about 118 pixels a centimetre, so a module of 0.5 mm is nearly 6 pixels
  // wide.
  const double dpi = 300, px_per_cm = dpi / 2.54;
  const QSizeF cm = pages->pageSizeCm(0);
  QImage image(int(cm.width() * px_per_cm), int(cm.height() * px_per_cm), QImage::Format_RGB32);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&image);
    pages->paintPage(0, p, QRectF(0, 0, image.width(), image.height()));
  }
  const report::Box* bc = nullptr;
  for (const auto& b : r.detail_section->boxes)
    if (b->kind == report::BoxKind::Barcode) bc = b.get();
  ASSERT_TRUE(bc);
  // "X1" in Code 128: start, two characters, check, stop = 57 modules of at most 0.5 mm.
  struct Case {
    // The modules of "ZC000123" add up like those of "X1": start 11, Z and C 22, the switch to
    // digit pairs 11, the pairs 00, 01 and 23 33, check 11 and stop 13, which makes 101.
    int column;
    double modules;
  } cases[] = {{0, 57}, {1, 101}};
  for (const Case& c : cases) {
    // Labels follow each other by their width alone here, so the sum holds for a template without
    // a gap between its columns.
    const double left = (r.page.left_margin + c.column * r.labels.label_width + bc->left);
    const int x0 = int(left * px_per_cm), x1 = int((left + bc->width) * px_per_cm);
    const int y = int((r.page.top_margin + bc->top + 0.4) * px_per_cm);
    const auto [first, last] = ink_span(image, y, x0, x1);
    ASSERT_GE(first, 0);
    // First and last are both inked pixels, hence the added one.
    const double width_cm = (last - first + 1) / px_per_cm;
    // An upper limit for the symbol: 57 modules may take 2.87 cm and 101 modules 5.07 cm, the 0.02
    // allowing for pixel edges. Stretching a short number over the whole box would break it.
    EXPECT_LE(width_cm, c.modules * 0.05 + 0.02) << c.column;
    // The middle of the ink may be 3 pixels, about a quarter of a millimetre, from the middle of
    // the box.
    EXPECT_NEAR((first + last) / 2.0, (x0 + x1) / 2.0, 3) << c.column;
  }
}

TEST(PagedLabels, NumbersWithoutASymbolAreCountedAndNamed) {
  const QString chinese = QStringLiteral("资产一号");
  // Plain letters, so it is the length of 49 characters and not the alphabet that gets this number
  // refused.
  const QString too_long = QString(49, QLatin1Char('W'));
  report::Report r;
  auto pages =
      label_sheet(r, {QStringLiteral("ZC1"), chinese, QStringLiteral("ZC2"), too_long, chinese});
  ASSERT_TRUE(pages);
  QTemporaryDir dir;
  report::PrintNotes notes;
  QString error;
  ASSERT_TRUE(report::writePdf(*pages, QString(), dir.filePath(QStringLiteral("l.pdf")), &error,
                               {}, &notes))
      << error.toStdString();
  // A number printed again is refused again (each label counts).
  EXPECT_EQ(notes.labels_without_barcode, 3);
  // The numbers are kept in label order with repeats, so the Chinese one is listed both before and
  // after the long one.
  EXPECT_EQ(notes.first_without_barcode, (QStringList{chinese, too_long, chinese}));
  const QString notice = report::print_notice(notes);
  EXPECT_TRUE(notice.contains(QStringLiteral("3 张标签"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(chinese)) << notice.toStdString();
}

// QR codes of Chinese text are marked UTF-8 for the encoder (zbar would read either way).
TEST(PagedLabels, QrOfChineseTextIsHandedOverMarkedUtf8) {
  report::BarcodeStyle qr;
  qr.type = QStringLiteral("QRCode");
  // Left at its defaults, which the cases below take to be Code 128.
  report::BarcodeStyle code128;
  // 26 is the number that the ECI scheme gives to UTF-8, and 0 stands for no mark. Latin letters
  // read the same without one, so their symbols are spared the extra data.
  struct Case {
    const char* name;
    const report::BarcodeStyle* style;
    QString data;
    int eci;
  } cases[] = {
      {"Chinese in QR", &qr, QStringLiteral("资产一号"), 26},
      {"Latin letters in QR", &qr, QStringLiteral("ZC-01"), 0},
      {"Code 128 is never marked", &code128, QStringLiteral("ZC-01"), 0},
  };
  for (const Case& c : cases) {
    // The bytes are UTF-8 in every case; only the mark differs. A symbology of 0 would mean that
    // the style's type was not recognised.
    const report::BarcodeInput in = report::barcode_input(c.data, *c.style);
    EXPECT_EQ(in.eci, c.eci) << c.name;
    EXPECT_EQ(in.bytes, c.data.toUtf8()) << c.name;
    EXPECT_NE(in.symbology, 0) << c.name;
  }
}

// --- pagination ---

// Without a label width the labels share the width between the margins, gaps taken off.
TEST(PagedLabels, DefaultLabelWidthSharesThePrintableWidth) {
  report::Report r;
  r.page.left_margin = r.page.right_margin = 0.5;  // 20 cm between them
  r.labels.across = 3;
  r.labels.down = 1;
  r.labels.column_gap = 1;
  r.detail_section = std::make_unique<report::Section>(report::SectionKind::Detail);
  r.detail_section->height = 2;
  r.recordSet()->addField(QStringLiteral("资产编号"));
  r.prepareRecordset();
  r.recordSet()->appendRecordsText(QStringLiteral("资产编号=1\r\n资产编号=2\r\n资产编号=3"));
  // A paginator used directly works on a report that has been generated, so the test makes that
  // call itself, after the records are in.
  ASSERT_TRUE(r.generate());
  // The callback supplies the height of a section for a record. Returning the section's own height
  // leaves out all measuring of text, so the places below follow from the settings alone.
  report::paged::Paginator pages(r, [](const report::Section& s, int) { return s.height; });
  report::paged::PageLayout page;
  ASSERT_TRUE(pages.next(&page));
  ASSERT_EQ(page.bands.size(), 3u);
  // Two gaps of 1 cm leave 18 cm for three labels: each is 6 cm wide, at 0.5, 7.5 and 14.5 cm.
  const double w = (20.0 - 2 * 1) / 3;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(page.bands[k].width, w, 1e-9);
    EXPECT_NEAR(page.bands[k].x, 0.5 + k * (w + 1), 1e-9);
    EXPECT_NEAR(page.bands[k].height, 2, 1e-9);
  }
}

// A group kept together but taller than a page starts where it is and flows over the pages.
TEST(PagedGroups, KeptTogetherGroupTallerThanAPageIsNotPushedToANewPage) {
  report::Report r;
  r.page.paper_height = 8;
  r.page.top_margin = r.page.bottom_margin = 1;  // a body of 6 cm
  report::DetailGrid& g = *r.ensureGrid();
  g.title_row_height = g.content_row_height = 1;
  r.recordSet()->addField(QStringLiteral("部门"));
  g.addColumn(QStringLiteral("部门"), QStringLiteral("部门"), QStringLiteral("部门"), 3);
  report::Group* gr = g.addGroup(QStringLiteral("g"), QStringLiteral("部门"));
  gr->header.height = gr->footer.height = 1;
  // The second group needs 8 cm, its header, six rows and footer, on a body of 6 cm. No page could
  // hold it, so moving it to a new page would only waste the rest of the first.
  gr->keep_together = true;
  r.prepareRecordset();
  r.recordSet()->appendRecordsText(
      QStringLiteral("部门=A\r\n部门=B\r\n部门=B\r\n部门=B\r\n部门=B\r\n部门=B\r\n部门=B"));
  ASSERT_TRUE(r.generate());
  report::paged::Paginator pages(r, [](const report::Section& s, int) { return s.height; });
  QStringList signature;
  report::paged::PageLayout page;
  while (pages.next(&page)) {
    QStringList bands;
    // Title rows are left out of the signature but take 1 cm on each page. The first page is
    // therefore full with the title, GH0, r0, GF0, GH1 and r1, and the second with the title and
    // five rows.
    for (const auto& b : page.bands) {
      if (b.kind == report::paged::BandKind::GridRow) bands << QStringLiteral("r%1").arg(b.record);
      // The only sections in this report are those of its group, so whatever is not a header is a
      // footer. The number is the record that the group starts with.
      if (b.kind == report::paged::BandKind::Section)
        bands << (b.section->kind == report::SectionKind::GroupHeader ? QStringLiteral("GH%1")
                                                                      : QStringLiteral("GF%1"))
                     .arg(b.first);
    }
    signature << bands.join(u' ');
  }
  EXPECT_EQ(signature.join(u'|'),
            QStringLiteral("GH0 r0 GF0 GH1 r1|r2 r3 r4 r5 r6|GF1"));
}

// Sub-report records belong to their parent whatever the letter case of the link values.
TEST(PagedSubReport, LinkValuesMatchWithoutRegardToLetterCase) {
  report::Report r;
  QString error;
  // In LinkFields the name before the second "=" is the sub-report's field and the one after it
  // the parent's, so a parent's 资产编号 is compared with zc in the nested records.
  ASSERT_TRUE(r.loadFromText(QStringLiteral(R"(Report
  RecordSet
    ProgramSupplied=True
    Field
      Name=资产编号
    End
  End
  Detail
    Height=3
    Box
      Kind=Field
      Width=5
      DataField=资产编号
    End
    Box
      Kind=SubReport
      Top=1
      Width=12
      Height=2
      LinkFields=zc=资产编号
      Report
        RecordSet
          ProgramSupplied=True
          Field
            Name=zc
          End
          Field
            Name=名称
          End
        End
        Detail
          Height=0.5
          Box
            Kind=Field
            Width=5
            DataField=名称
          End
        End
      End
    End
  End
End
)"),
                             &error))
      << error.toStdString();
  r.recordSet()->appendRecordsText(QStringLiteral("资产编号=zc-01a\r\n资产编号=ZC-02"));
  // Line breaks separate the records and "&" the fields of one record. The first two differ from
  // their parents only in letter case; the third has no parent and must not be drawn at all.
  r.subReports().at(0)->recordSet()->appendRecordsText(
      QStringLiteral("zc=ZC-01A&名称=键盘\r\nzc=zc-02&名称=鼠标\r\nzc=ZC-03&名称=显示器"));
  auto pages = report::makePageSource(r, &error);
  ASSERT_TRUE(pages) << error.toStdString();
  const std::vector<DrawnText> drawn = drawn_texts(*pages);
  QStringList order;
  // The order of drawing shows whose record is whose: each parent's number is followed at once by
  // its own sub-report text.
  for (const DrawnText& d : drawn) order << d.text;
  EXPECT_EQ(order, (QStringList{QStringLiteral("zc-01a"), QStringLiteral("键盘"),
                                QStringLiteral("ZC-02"), QStringLiteral("鼠标")}));
}

}  // namespace
