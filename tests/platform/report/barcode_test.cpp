/*
 * Paints barcodes with paintBarcode and judges them by what a reader would get. Most tests draw
 * into a white image through render(), then either decode the picture and compare the text or scan
 * pixel rows for ink to check width and position. Data that a symbology cannot hold must fail with
 * an error and leave the image white. One test paints into a PDF, whose text can be extracted only
 * after the painter and the writer are gone.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/report/barcode.h"
#include "support/printed_output.h"

namespace {

using report::BarcodeStyle;
using report::paintBarcode;

// A label of 5 x 1.5 cm at 300 dpi, the symbol inside a white margin as on the label sheet.
constexpr int kLabelW = 590, kLabelH = 177;
// This leaves 530 by 147 pixels for the symbol, with 30 white pixels at the left and right and 15
// above and below. Scanners need such a blank zone beside the bars.
const QRectF kSymbolRect(30, 15, kLabelW - 60, kLabelH - 30);

QImage blank(int w = kLabelW, int h = kLabelH) {
  QImage image(w, h, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so without the fill the ink checks would read random
  // content.
  image.fill(Qt::white);
  return image;
}

BarcodeStyle style_of(const char* type) {
  BarcodeStyle style;
  style.type = QString::fromUtf8(type);
  // A size in pixels keeps the text height independent of the resolution of the device painted on.
  style.font.setPixelSize(24);
  return style;
}

// Paints on its own copy of `image` and returns it, so the result of paintBarcode comes back
// through `ok`. The defaults give the label; tests that need another shape pass both a rectangle
// and a canvas that holds it.
QImage render(const QString& data, const BarcodeStyle& style, QString* error, bool* ok,
              QRectF rect = kSymbolRect, QImage image = blank()) {
  QPainter p(&image);
  *ok = paintBarcode(p, rect, data, style, error);
  return image;
}

// Columns with any ink on row `y`: first and last.
std::pair<int, int> ink_span(const QImage& image, int y) {
  // Pixels darker than mid-grey count as ink, so a faintly smoothed edge does not widen the span.
  // A row without ink gives {-1, -1}, which the callers test for.
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    if (qGray(image.pixel(x, y)) < 128) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

bool any_ink(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    if (ink_span(image, y).first >= 0) return true;
  return false;
}

struct ScanCase {
  const char* name;
  const char* type;
  const char* data;
};

class BarcodeScans : public ::testing::TestWithParam<ScanCase> {};

// Comparing with a list of one text also fails when the decoder finds a second symbol, or when a
// check digit or padding shows up in the data.
TEST_P(BarcodeScans, LabelDecodesToExactlyItsData) {
  const ScanCase& c = GetParam();
  const QString data = QString::fromUtf8(c.data);
  QString error;
  bool ok = false;
  const QImage image = render(data, style_of(c.type), &error, &ok);
  ASSERT_TRUE(ok) << error.toStdString();
  EXPECT_EQ(test_support::decode_barcodes(image), QStringList{data});
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores. The EAN-13 data already carries its check digit: 26 + 3 * 34 = 128, and 2 more make
// 130.
INSTANTIATE_TEST_SUITE_P(
    AwkwardAssetNumbers, BarcodeScans,
    ::testing::Values(ScanCase{"LowerCase", "Code128", "zc2026abc"},
                      ScanCase{"DashAndSlash", "Code128", "GDZC-2026/001-a"},
                      ScanCase{"TwentyCharacters", "Code128", "zc-2026/0001-abcdefg"},
                      ScanCase{"DigitsOnly", "Code128", "00012345678901234567"},
                      ScanCase{"DefaultTypeIsCode128", "", "ab/12-CD"},
                      ScanCase{"TypeNameIgnoresCase", "code128", "x-1/y"},
                      ScanCase{"Code39DashSlash", "Code39", "ZC-2026/001"},
                      ScanCase{"Code93", "Code93", "ZC-2026/01"},
                      ScanCase{"Ean13", "EAN13", "6901234567892"},
                      ScanCase{"QrAscii", "QRCode", "zc-2026/0001-abcdefg"},
                      ScanCase{"QrChinese", "QRCode", "办公桌（财务处）-zc/001"},
                      ScanCase{"QrShortName", "QR", "计算机"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  const char* type;
  const char* data;
  const char* error_part;
};

// `error_part` is what the message must quote: the data when the symbology cannot hold it, but the
// type name when the type itself is unknown.
class BarcodeRefuses : public ::testing::TestWithParam<RefusedCase> {};

// Nothing is painted for data the symbology cannot hold, and the error names the data.
TEST_P(BarcodeRefuses, DataTheSymbologyCannotHold) {
  const RefusedCase& c = GetParam();
  QString error;
  bool ok = true;
  const QImage image = render(QString::fromUtf8(c.data), style_of(c.type), &error, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(error.contains(QString::fromUtf8(c.error_part))) << error.toStdString();
  // Half a symbol could still be scanned, so a refusal has to leave no ink at all.
  EXPECT_FALSE(any_ink(image));
}

// Code 39 in its basic form has capitals only. Lower case must be refused and not turned into
// capitals, since the label would then scan as different data.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarcodeRefuses,
    ::testing::Values(RefusedCase{"Code39LowerCase", "Code39", "zc-001", "zc-001"},
                      RefusedCase{"Code39Chinese", "Code39", "资产1", "资产1"},
                      RefusedCase{"Code128Chinese", "Code128", "资产-001", "资产-001"},
                      RefusedCase{"Ean13Letters", "EAN13", "69A1234", "69A1234"},
                      RefusedCase{"UnknownType", "Code11x", "123", "Code11x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Barcode, ModuleWidthSetsTheSymbolWidthAndShrinksToFitTheBox) {
  // Measures the painted width in pixels on row 50, which crosses the bars of a box from 10 to
  // 110. The text is switched off so that only bars count as ink.
  auto span_at = [](double module_width, double box_width) {
    BarcodeStyle style = style_of("Code128");
    style.module_width = module_width;
    style.show_text = false;
    QString error;
    bool ok = false;
    const QImage image =
        render(QStringLiteral("ZC-0001"), style, &error, &ok, QRectF(10, 10, box_width, 100));
    EXPECT_TRUE(ok) << error.toStdString();
    const auto [first, last] = ink_span(image, 50);
    return last - first + 1;
  };
  // A symbol of n modules is 2n pixels wide in one call and 3n in the other, so 2n * 3 must equal
  // 3n * 2. The box of 560 is wide enough for both, as a symbol shrunk to fit would break the
  // ratio.
  const int two = span_at(2, 560);
  const int three = span_at(3, 560);
  EXPECT_EQ(two * 3, three * 2);
  // The seven characters need roughly a hundred modules, so 20 pixels each would take about 2000
  // in a box of 300.
  EXPECT_LE(span_at(20, 300), 300);  // too wide for the box: fitted, not cut
}

TEST(Barcode, QrErrorLevelHGrowsTheSymbolAndStillScans) {
  auto width_at = [](int level) {
    BarcodeStyle style = style_of("QRCode");
    style.qr_error_level = level;
    // The module size is fixed, so a wider symbol means more modules and not larger ones. Twenty
    // bytes fit 25 modules a side at the lowest correction level of the QR standard, but need 29
    // at H.
    style.module_width = 4;
    QString error;
    bool ok = false;
    const QImage image = render(QStringLiteral("ZC-2026/0001-abcdefg"), style, &error, &ok,
                                QRectF(20, 20, 360, 360), blank(400, 400));
    EXPECT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(test_support::decode_barcodes(image),
              QStringList{QStringLiteral("ZC-2026/0001-abcdefg")});
    // Row 200 runs through the middle of the box, which reaches from 20 to 380.
    const auto [first, last] = ink_span(image, 200);
    return last - first;
  };
  EXPECT_GT(width_at(4), width_at(1));
}

// The human-readable text stays text in a PDF, and an unfitting box still scans by its bars.
TEST(Barcode, HumanReadableTextIsTextInPdfAndOptional) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("label.pdf"));
  {
    // The inner block ends the painter first and the writer after it, which completes the file
    // before it is read below.
    QPdfWriter pdf(file);
    pdf.setResolution(300);
    QPainter p(&pdf);
    BarcodeStyle style = style_of("Code128");
    QString error;
    ASSERT_TRUE(
        paintBarcode(p, QRectF(100, 100, 600, 180), QStringLiteral("zc-2026/07"), style, &error))
        << error.toStdString();
    // The second symbol sits below the first on the same page, so one extraction shows that the
    // first text is present and the hidden one is not.
    style.show_text = false;
    ASSERT_TRUE(
        paintBarcode(p, QRectF(100, 400, 600, 180), QStringLiteral("HIDDEN-1"), style, &error));
  }
  const QString text = test_support::pdf_text(file);
  EXPECT_TRUE(text.contains(QStringLiteral("zc-2026/07"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("HIDDEN-1")));

  BarcodeStyle style = style_of("Code128");
  // The label box is 147 pixels high, so text of 200 cannot fit and must not take the room of the
  // bars.
  style.font.setPixelSize(200);  // taller than the box: only the bars
  QString error;
  bool ok = false;
  const QImage image = render(QStringLiteral("ab-1"), style, &error, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(test_support::decode_barcodes(image), QStringList{QStringLiteral("ab-1")});
}

TEST(Barcode, EmptyDataPaintsNothingAndSucceeds) {
  QString error;
  bool ok = false;
  // Empty data is no error: a record without a number must not stop a label sheet, and it must not
  // leave a stray symbol either.
  const QImage image = render(QString(), style_of("Code128"), &error, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(any_ink(image));
}

TEST(Barcode, MatrixSymbolsWithHexagonsAndSquaresPaintInsideTheBox) {
  for (const char* type : {"MaxiCode", "DataMatrix", "PDF417"}) {
    SCOPED_TRACE(type);
    QString error;
    bool ok = false;
    const QRectF box(50, 50, 300, 300);
    const QImage image =
        render(QStringLiteral("ZC-0001"), style_of(type), &error, &ok, box, blank(400, 400));
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_TRUE(any_ink(image));
    // The box spans 50 to 350, so two of these rows lie above it and two below; a first column of
    // -1 means that the row is blank.
    for (int y : {0, 40, 360, 399}) EXPECT_EQ(ink_span(image, y).first, -1) << y;
  }
}

}  // namespace
