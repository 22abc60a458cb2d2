/*
 * Checks paged report output by building small reports from template text, supplying their records
 * in code, and looking at what comes out. The usual path runs from text through load() to a
 * Report, then to a page source that is painted into an image or written as a PDF. Results are
 * judged by pixel colours, decoded barcodes or extracted text, and layout positions are worked out
 * in centimetres on the paper. Section heights, template round trips and summary arithmetic are
 * checked directly on the objects, without painting a page. The run folder is set outside any one
 * report, so the fixture that sets it also resets it.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/report/page_source.h"
#include "platform/report/paged_paint.h"
#include "platform/report/pdf.h"
#include "platform/report/report.h"
#include "platform/report/summary.h"
#include "support/printed_output.h"

namespace {

using report::FieldKind;

// Turns the page size from centimetres to pixels at the given resolution, cutting off fractions,
// and lets the page fill the whole image. Passing 2.54 * 20 as dpi gives 20 pixels a centimetre,
// so a probe at x cm lies in pixel column int(x * 20).
QImage render_page(report::PageSource& pages, int index, double dpi) {
  const QSizeF cm = pages.pageSizeCm(index);
  QImage image(int(cm.width() / 2.54 * dpi), int(cm.height() / 2.54 * dpi), QImage::Format_RGB32);
  image.fill(Qt::gray);  // the page paints its own white paper
  QPainter p(&image);
  pages.paintPage(index, p, QRectF(0, 0, image.width(), image.height()));
  return image;
}

// A failed load is reported here with the loader's message, but EXPECT does not stop the test.
// Callers wrap the call in ASSERT_TRUE so that they do not go on with a half-loaded report.
bool load(report::Report& r, const QString& text) {
  QString error;
  const bool ok = r.loadFromText(text, &error);
  EXPECT_TRUE(ok) << error.toStdString();
  return ok;
}

// A label sheet of 2 x 5 labels of 8 x 3 cm, each with the asset number as a barcode.
QString label_template(const char* type, const char* extra = "") {
  // %2 stands directly before the barcode box's End, so extra must bring its own indentation and a
  // closing newline. The two-argument arg() fills both places in one pass, so a percent sign
  // inside one value is not taken for a placeholder.
  return QStringLiteral(R"(Report
  Page
    LeftMargin=1
    TopMargin=1
  End
  LabelSheet
    Across=2
    Down=5
    LabelWidth=8
    LabelHeight=3
    ColumnGap=1
    RowGap=0.5
  End
  RecordSet
    ProgramSupplied=True
    Field
      Name=资产编号
    End
    Field
      Name=资产名称
    End
  End
  Detail
    Height=3
    Box
      Kind=StaticText
      Left=0.3
      Width=7
      Height=0.6
      Text=[#资产名称#]
    End
    Box
      Kind=Barcode
      Left=0.3
      Top=0.7
      Width=7.4
      Height=2
      DataField=资产编号
      BarcodeType=%1
%2    End
  End
End
)")
      .arg(QString::fromUtf8(type), QString::fromUtf8(extra));
}

TEST(PagedBarcodes, LabelSheetOfAwkwardNumbersScansToExactlyThoseNumbers) {
  struct Case {
    const char* name;
    const char* type;
    const char* extra;
  } cases[] = {
      {"Code 128, the default", "", ""},
      {"QR code, error level Q", "QRCode", "      BarcodeErrorLevel=3\n"},
  };
  // Lower case, slashes, hyphens, leading zeros and a twenty-character value are the points where
  // an encoder could alter or drop something.
  const QStringList numbers{QStringLiteral("zc-2026/0001"), QStringLiteral("abc-01/x"),
                            QStringLiteral("ABCDEFGHIJ0123456789"), QStringLiteral("A/B-c/1"),
                            QStringLiteral("0000001")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report::Report r;
    ASSERT_TRUE(load(r, label_template(c.type, c.extra)));
    // One record makes one label. The name gets a prefix before the number, while the barcode
    // field holds the bare number that the scan must return.
    for (const QString& n : numbers)
      r.recordSet()->appendRecords(
          {{{QStringLiteral("资产编号"), n}, {QStringLiteral("资产名称"), "办公桌椅" + n}}});
    QString error;
    auto pages = report::makePageSource(r, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    // Five records on a sheet of 2 x 5 = 10 labels must fit on one page; only page 0 is scanned
    // below.
    ASSERT_EQ(pages->pageCount(), 1);
    // Both lists are sorted because the order in which codes are found in the image is not part of
    // the check. Comparing lists and not sets still catches a number that is missing, misread or
    // found twice.
    QStringList found = test_support::decode_barcodes(render_page(*pages, 0, 300));
    QStringList want = numbers;
    found.sort();
    want.sort();
    EXPECT_EQ(found, want);
  }
}

TEST(PagedBarcodes, DataTheSymbologyRefusesShowsAsAFramedText) {
  report::Report r;
  ASSERT_TRUE(load(r, label_template("Code39")));  // no lower case in Code 39
  // Only the barcode field is filled. The name stays unset, so "abc" in the PDF text can come only
  // from the barcode box.
  r.recordSet()->appendRecords({{{QStringLiteral("资产编号"), QStringLiteral("abc")}}});
  auto pages = report::makePageSource(r, nullptr);
  ASSERT_TRUE(pages);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("l.pdf"));
  // The same page source serves the PDF and then the image: the PDF proves the value is readable
  // as text, the image that no scannable code was drawn.
  ASSERT_TRUE(report::writePdf(*pages, QString(), pdf));
  EXPECT_TRUE(test_support::pdf_text(pdf).contains(QStringLiteral("abc")));
  EXPECT_TRUE(test_support::decode_barcodes(render_page(*pages, 0, 300)).isEmpty());
}

// Pictures: a logo file of the run folder, a photo stored in a field, the built-in tick box.
class PagedPictures : public ::testing::Test {
 protected:
  // Each source gets its own plain colour, red for the logo, blue for the field's photo and green
  // for the file named by a record, so one pixel tells which picture was painted.
  void SetUp() override {
    QImage logo(200, 100, QImage::Format_RGB32);  // wide: keep-ratio leaves bands above, below
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    QImage photo(50, 50, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // The buffer writes straight into the fixture member, which keeps the encoded PNG for the test
    // body after the buffer is gone.
    QBuffer buf(&photo_bytes);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buf, "PNG"));
    QImage file_photo(40, 10, QImage::Format_RGB32);
    file_photo.fill(Qt::green);
    // QImage::save does not create missing folders, so the subfolder has to exist first.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("资产照片")));
    ASSERT_TRUE(file_photo.save(dir.filePath(QStringLiteral("资产照片/p1.png"))));
    report::setRunFolder(dir.path());
  }
  // Runs before the temporary folder is deleted with the fixture, so later tests are not left with
  // a run folder that no longer exists.
  void TearDown() override { report::setRunFolder(QString()); }
  QTemporaryDir dir;
  QByteArray photo_bytes;
};

TEST_F(PagedPictures, SourcesAndSizeModes) {
  // Boxes of 4 x 4 cm from (2, 1) on the paper, drawn at 20 pixels a centimetre.
  report::Report r;
  ASSERT_TRUE(load(r, QStringLiteral(R"(Report
  Page
    PaperWidth=26
    PaperHeight=9
    RightMargin=0
  End
  RecordSet
    ProgramSupplied=True
    Field
      Name=照片
      Kind=Picture
    End
    Field
      Name=照片文件
    End
  End
  Detail
    Height=6
    Box
      Kind=Picture
      Width=4
      Height=4
      Text=logo.png
    End
    Box
      Kind=Picture
      Left=4
      Width=4
      Height=4
      Text=logo.png
      SizeMode=Stretch
    End
    Box
      Kind=Picture
      Left=9
      Width=4
      Height=4
      Text=logo.png
      SizeMode=Center
    End
    Box
      Kind=Picture
      Left=14
      Width=4
      Height=4
      DataField=照片
      SizeMode=Stretch
    End
    Box
      Kind=Picture
      Left=19
      Width=4
      Height=4
      PictureIndex=-3
    End
    Box
      Kind=Picture
      Top=4.5
      Width=4
      Height=1
      DataField=照片文件
      SizeMode=Stretch
    End
  End
End
)")));
  // The template leaves these two margins out, and they shift each box on the paper: Left=4
  // becomes x 6..10, and Top=0 with Height=4 becomes y 1..5. The rightmost box ends at 2 + 19 + 4
  // = 25 cm, inside the 26 cm paper.
  r.page.left_margin = 2;
  r.page.top_margin = 1;
  // The record is opened first, then its fields are set, and post() completes it before the pages
  // are made. The photo goes in as PNG bytes, the other field as a path relative to the run
  // folder.
  ASSERT_TRUE(r.recordSet()->append());
  ASSERT_TRUE(r.field(QStringLiteral("照片"))->setValue(photo_bytes));
  ASSERT_TRUE(r.field(QStringLiteral("照片文件"))->setText(QStringLiteral("资产照片/p1.png")));
  ASSERT_TRUE(r.recordSet()->post());
  auto pages = report::makePageSource(r, nullptr);
  ASSERT_TRUE(pages);
  const QImage img = render_page(*pages, 0, 2.54 * 20);
  // Takes centimetres from the paper's top left corner, margins included, not from the section.
  auto at = [&](double x_cm, double y_cm) {
    return img.pixelColor(int(x_cm * 20), int(y_cm * 20));
  };
  // The logo is 2:1, so keeping its ratio in a 4 x 4 cm box makes it 4 x 2 cm, at y 2..4: y = 3 is
  // red and y = 1.3 is still paper. Stretched, it reaches up to y = 1.2. The file photo's box
  // starts at 1 + 4.5 = 5.5 and is 1 cm high, so y = 6 is its middle. Colours are compared
  // exactly, so probes must keep clear of blended edges.
  struct Probe {
    const char* what;
    double x, y;
    QColor want;
  } probes[] = {
      {"keep ratio: centre", 4, 3, Qt::red},
      {"keep ratio: band above the picture", 4, 1.3, Qt::white},
      {"stretch: near the top", 8, 1.2, Qt::red},
      {"centre: own size in the middle", 13, 3, Qt::red},
      {"centre: nothing above its own height", 13, 1.2, Qt::white},
      {"photo of the record", 18, 1.2, Qt::blue},
      {"photo file named by the record, in the run folder", 4, 6, Qt::green},
      {"built-in box: white inside", 21.7, 3.9, Qt::white},
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.want) << p.what;
  // The tick of the built-in picture: dark ink somewhere on its diagonal.
  int dark = 0;
  // A step of 0.05 cm is one pixel at this scale, so a thin stroke cannot slip between samples.
  // The scanned square lies inside the box at x 21..25, y 1..5, away from its outer edge.
  for (double x = 22; x < 24; x += 0.05)
    for (double y = 2; y < 4; y += 0.05) dark += qGray(at(x, y).rgb()) < 80;
  EXPECT_GT(dark, 0);
}

TEST(PagedSections, GrowAndShrinkFollowTheirContent) {
  report::Report r;
  ASSERT_TRUE(load(r, QStringLiteral(R"(Report
  RecordSet
    ProgramSupplied=True
    Field
      Name=简历
    End
    Field
      Name=备注
    End
  End
  Detail
    Height=3
    Box
      Kind=Field
      Width=4
      Height=0.6
      DataField=简历
      WordWrap=True
    End
    Box
      Kind=Field
      Top=2
      Width=4
      Height=0.6
      DataField=备注
    End
  End
End
)")));
  // Repeated eight times, the text needs far more lines than a 4 cm wide, 0.6 cm high box can
  // show, whatever the font.
  const QString long_text =
      QStringLiteral("一九九零年至二零零零年在某单位工作，负责设备管理。").repeated(8);
  // Record 0 fills both boxes. Record 1 leaves the second field unset, which gives the shrink case
  // an empty box at the bottom.
  r.recordSet()->appendRecords(
      {{{QStringLiteral("简历"), long_text}, {QStringLiteral("备注"), "x"}},
       {{QStringLiteral("简历"), QStringLiteral("短")}}});
  ASSERT_TRUE(r.generate());
  report::paged::Painter painter(r, QString(), QDateTime::currentDateTime());
  // A reference, not a copy: the loop switches the flags on the report's own section.
  report::Section& d = *r.detail_section;
  // The boxes end at 0.6 and at 2 + 0.6 = 2.6 cm in a 3 cm section. Shrinking stops at the lowest
  // filled box, so record 1 gives 0.6 and record 0 gives 2.6. Growing never goes below the set
  // height, so short text stays at 3. The long text gets a range because its exact height depends
  // on font metrics.
  struct Case {
    const char* name;
    bool grow, shrink;
    int record;
    double low, high;
  } cases[] = {
      {"fixed", false, false, 0, 3, 3},
      {"grows to the long text", true, false, 0, 3.5, 20},
      {"short text keeps the height", true, false, 1, 3, 3},
      {"shrinks to the last filled box", false, true, 1, 0.6, 0.6},
      {"nothing to shrink", false, true, 0, 2.6, 2.6},
  };
  // Both flags are written on each pass, so no case inherits a setting from the one before. The
  // small tolerance absorbs floating-point rounding where low and high are equal.
  for (const Case& c : cases) {
    d.can_grow = c.grow;
    d.can_shrink = c.shrink;
    const double h = painter.sectionHeight(d, c.record);
    EXPECT_GE(h, c.low - 1e-9) << c.name;
    EXPECT_LE(h, c.high + 1e-9) << c.name;
  }
}

TEST(PagedSubReport, EachParentShowsOnlyItsLinkedRecords) {
  report::Report r;
  // LinkFields names the sub-report's field first and the parent's second: 使用部门 of the inner
  // records must equal 部门 of the outer one. The inner grid shows only the asset number, so
  // department names in the output come from the parent box alone.
  ASSERT_TRUE(load(r, QStringLiteral(R"(Report
  RecordSet
    ProgramSupplied=True
    Field
      Name=部门
    End
  End
  Detail
    Height=4
    Box
      Kind=Field
      Width=5
      DataField=部门
    End
    Box
      Kind=SubReport
      Top=1
      Width=12
      Height=3
      LinkFields=使用部门=部门
      Report
        RecordSet
          ProgramSupplied=True
          Field
            Name=资产编号
          End
          Field
            Name=使用部门
          End
        End
        DetailGrid
          Column
            Name=资产编号
            TitleCell
              Text=编号
            End
            ContentCell
              DataField=资产编号
            End
          End
        End
      End
    End
  End
End
)")));
  // In this text form a line break separates records, and & separates the name=value pairs within
  // one.
  r.recordSet()->appendRecordsText(QStringLiteral("部门=财务部\r\n部门=办公室\r\n部门=仓库"));
  report::Report* sub = r.subReports().at(0);
  // The offices are interleaved and in another order than the parents, so the right grouping can
  // come only from the link, not from record order. No record belongs to 仓库, which covers a parent
  // without children.
  sub->recordSet()->appendRecordsText(
      QStringLiteral("资产编号=Z1&使用部门=办公室\r\n资产编号=Z2&使用部门=财务部\r\n"
                     "资产编号=Z3&使用部门=办公室"));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
  QString error;
  ASSERT_TRUE(report::exportPdf(r, pdf, &error)) << error.toStdString();
  const QString text = test_support::pdf_text(pdf);
  // The first position of each department name cuts the text into one stretch per parent. This
  // works only if the parents appear in record order, which the next assertion makes sure of
  // before the stretches are compared.
  const int finance = text.indexOf(QStringLiteral("财务部")),
            office = text.indexOf(QStringLiteral("办公室")),
            store = text.indexOf(QStringLiteral("仓库"));
  ASSERT_TRUE(finance >= 0 && office > finance && store > office) << text.toStdString();
  auto between = [&](int a, int b) { return text.mid(a, b - a); };
  EXPECT_TRUE(between(finance, office).contains(QStringLiteral("Z2")));
  EXPECT_FALSE(between(finance, office).contains(QStringLiteral("Z1")));
  EXPECT_TRUE(between(office, store).contains(QStringLiteral("Z1")));
  EXPECT_TRUE(between(office, store).contains(QStringLiteral("Z3")));
  // Looks for the bare letter, so any asset number after the last parent fails, whichever record
  // it came from.
  EXPECT_FALSE(text.mid(store).contains(QStringLiteral("Z")));
}

// Every property the paged output added, in canonical order: loads, and saves back the same.
TEST(PagedTemplateText, NewPropertiesRoundTripAndRefuseBadValues) {
  // The saved text is compared character by character, so a property added here must stand where
  // the writer puts it, with the same indentation and number format.
  const QString text = QStringLiteral(R"(Report
  Version=1
  Unit=cm
  OneRecordPerPage=True
  Page
    PaperName=A4
    PrinterName=办公室打印机
    Copies=2
  End
  LabelSheet
    Across=3
    Down=8
    LabelWidth=7
    LabelHeight=3.5
    ColumnGap=0.2
    RowGap=0.1
  End
  ReportHeader
    CanGrow=True
    CanShrink=True
    NewPageBefore=True
    NewPageAfter=True
    RepeatOnEveryPage=True
    KeepTogether=True
    Box
      Kind=Summary
      SummaryRange=Running
    End
    Box
      Kind=Picture
      Text=logo.png
      SizeMode=Center
    End
    Box
      Kind=Barcode
      BarcodeType=QRCode
      BarcodeShowText=False
      BarcodeModuleWidth=0.05
      BarcodeErrorLevel=3
      BorderWidth=0.05
      Borders=Left|Bottom
      BorderColor=#FF0000
      BorderStyle=Dash
    End
    Box
      Kind=SubReport
      LinkFields=资产编号=编号;部门
      Report
        Version=1
        Unit=cm
      End
    End
  End
  DetailGrid
    Column
      Name=a
      ContentCell
        Borders=Left|Top|Right|Bottom
        BorderWidth=0.03
        BorderColor=#0000FF
        BorderStyle=Dot
      End
    End
    Group
      Name=g
      ByField=a
      KeepTogether=True
      PageBreak=True
      RepeatHeader=True
      HideDetail=True
    End
  End
End
)");
  report::Report r;
  ASSERT_TRUE(load(r, text));
  EXPECT_EQ(r.saveToText(), text);
  EXPECT_EQ(r.labels.across, 3);
  EXPECT_EQ(r.page.copies, 2);
  // Index 2 is the barcode box, counted from zero after the summary and picture boxes.
  const report::Box& code = *r.reportHeader()->boxes[2];
  EXPECT_EQ(code.border_sides, report::kBorderLeft | report::kBorderBottom);
  EXPECT_EQ(code.barcode_error_level, 3);
  EXPECT_TRUE(r.groupAt(0)->hide_detail);
  EXPECT_EQ(r.column(QStringLiteral("a"))->content.border_style, report::BorderStyle::Dot);

  // A text box with a border width and no sides named keeps its border all round.
  report::Box plain;
  EXPECT_EQ(plain.border_sides, report::kBorderAll);

  // Each bad value is put alone into an otherwise valid template, so the refusal can be due only
  // to that line. loadFromText is called directly because load() would count the expected refusal
  // as a test failure.
  for (const char* bad : {"Borders=Left|Diagonal", "SummaryRange=Week", "SizeMode=Tile",
                          "BorderStyle=Wavy", "BarcodeErrorLevel=high"}) {
    QString broken = QStringLiteral("Report\n  ReportHeader\n    Box\n      Kind=Barcode\n      ") +
                     QString::fromUtf8(bad) + QStringLiteral("\n    End\n  End\nEnd\n");
    report::Report b;
    QString error;
    EXPECT_FALSE(b.loadFromText(broken, &error)) << bad;
    EXPECT_FALSE(error.isEmpty()) << bad;
  }
}

}  // namespace

namespace {

// Running totals are added up part by part; they must read as the summary over the whole range.
TEST(RunningTotals, PartsAddUpToTheWholeSummary) {
  // Each additive summary is cut in two at every possible record, and the sum of the parts, once
  // formatted, must match the text of the whole.
  report::Report r;
  auto* rs = r.recordSet();
  rs->addField(QStringLiteral("数量"), FieldKind::Integer);
  rs->addField(QStringLiteral("金额"), FieldKind::Currency);
  rs->addField(QStringLiteral("审核"), FieldKind::Boolean);
  rs->addField(QStringLiteral("名称"));
  r.prepareRecordset();
  // Values are missing on purpose: record 1 has no 数量 and record 2 no 金额. The amounts are exact in
  // binary, so adding them in any grouping gives the same double.
  rs->appendRecordsText(QStringLiteral(
      "数量=3&金额=10.25&审核=True\r\n金额=0.5\r\n数量=-2&审核=False\r\n数量=7&金额=1234.75"));
  ASSERT_TRUE(r.generate());
  struct Case {
    const char* name;
    report::SummaryFunction fn;
    const char* field;
    const char* format;
    // False where partial results cannot simply be added: two averages or two maxima do not sum to
    // that of the whole range.
    bool adds_up;
  } cases[] = {
      {"sum of integers with an empty value", report::SummaryFunction::Sum, "数量", "", true},
      {"sum of money, formatted", report::SummaryFunction::Sum, "金额", "#,##0.00", true},
      {"sum of yes/no", report::SummaryFunction::Sum, "审核", "", true},
      {"count of a field's values", report::SummaryFunction::Count, "数量", "共0项", true},
      {"count of records", report::SummaryFunction::Count, "", "", true},
      {"average is worked out whole", report::SummaryFunction::Average, "金额", "", false},
      {"maximum is worked out whole", report::SummaryFunction::Max, "数量", "", false},
      {"sum of a text field is worked out whole", report::SummaryFunction::Sum, "名称", "", false},
  };
  for (const Case& c : cases) {
    report::Box box;
    box.kind = report::BoxKind::Summary;
    box.summary_function = c.fn;
    box.data_field = QString::fromUtf8(c.field);
    box.format = QString::fromUtf8(c.format);
    ASSERT_EQ(report::summary_adds_up(r, box), c.adds_up) << c.name;
    // Summaries that do not add up are checked only for being recognised as such; the part
    // functions are not called for them.
    if (!c.adds_up) continue;
    // Both ends of a range are included. For 数量, split 1 gives 3 from records 0..1 and -2 + 7 = 5
    // from records 2..3, together 8. At split 3 the second range is 4..3, which is empty and must
    // add nothing.
    for (int split = 0; split < 4; ++split) {
      const double whole =
          report::summary_part(r, box, 0, split) + report::summary_part(r, box, split + 1, 3);
      EXPECT_EQ(report::summary_number_text(box, whole), report::summary_text(r, box, 0, 3))
          << c.name << " split " << split;
    }
  }
}

}  // namespace

namespace {

// Borders on chosen sides only, in their own colour: a box over a grid cell of the same size.
TEST(PagedBorders, OnlyTheNamedSidesAreDrawnInTheirColour) {
  report::Report r;
  // The grid's own column and row lines are switched off, so a coloured pixel at a cell edge can
  // come only from the cell's border settings.
  ASSERT_TRUE(load(r, QStringLiteral(R"(Report
  Page
    PaperWidth=10
    PaperHeight=10
    LeftMargin=1
    RightMargin=1
    TopMargin=1
    BottomMargin=1
  End
  RecordSet
    ProgramSupplied=True
    Field
      Name=a
    End
  End
  ReportHeader
    Height=3
    Box
      Kind=StaticText
      Left=1
      Top=1
      Width=4
      Height=2
      BorderWidth=0.1
      Borders=Left|Bottom
      BorderColor=#FF0000
    End
  End
  DetailGrid
    TitleRowHeight=2
    ShowColumnLines=False
    ShowRowLines=False
    Column
      Name=a
      Width=4
      TitleCell
        Borders=Top|Right
        BorderWidth=0.1
        BorderColor=#0000FF
      End
    End
  End
End
)")));
  // No records are appended: the report header and the grid's title row are enough for this check.
  auto pages = report::makePageSource(r, nullptr);
  ASSERT_TRUE(pages);
  const QImage img = render_page(*pages, 0, 2.54 * 20);  // 20 pixels a centimetre
  auto at = [&](double x_cm, double y_cm) {
    return img.pixelColor(int(x_cm * 20), int(y_cm * 20));
  };
  // Borders are 0.1 cm, or 2 pixels, wide. The box's bottom and the cell's top meet at y = 4, so
  // the 0.02 cm offsets choose the pixel rows on either side: 3.98 * 20 falls in row 79, which
  // must be red, and 4.02 * 20 in row 80, which must be blue. The white probes lie on edges whose
  // sides were not named.
  struct Probe {
    const char* what;
    double x, y;
    QColor want;
  } probes[] = {
      // The box spans x 2..6, y 2..4 on the paper; the title cell x 1..5, y 4..6.
      {"box left", 2, 3, Qt::red},         {"box bottom", 4, 4 - 0.02, Qt::red},
      {"box top", 4, 2, Qt::white},        {"box right", 6, 3, Qt::white},
      {"cell top", 3, 4 + 0.02, Qt::blue}, {"cell right", 5, 5, Qt::blue},
      {"cell left", 1, 5, Qt::white},      {"cell bottom", 3, 6, Qt::white},
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.want) << p.what;
}

}  // namespace
