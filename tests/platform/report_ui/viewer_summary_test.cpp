/*
 * Checks summary_text, which computes a summary box's value over the report's record set and
 * returns it as formatted text, without a viewer.
 */
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/report_ui/viewer_fixture.h"
#include "platform/report_ui/viewer_summary.h"

namespace {

TEST(ViewerSummary, FunctionsOverEveryRecordInTheBoxFormat) {
  report::Report r;
  viewer_test::build_asset_report(r, 12);  // 资产数量 0..11, 资产单价 0, 1.5, .. 16.5
  r.recordSet()->moveTo(0);
  // Writes to the record moveTo(0) made current, so 11 of the 12 records still have a 备注.
  r.field(QStringLiteral("备注"))->setNull();
  struct Case {
    const char* field;
    report::SummaryFunction function;
    const char* format;
    const char* expected;
  };
  using F = report::SummaryFunction;
  // The prices add up to 1.5 * 66 = 99.00 and the quantities average 66 / 12 = 5.5. Count with no
  // field counts records, and a field the report lacks gives empty text.
  const Case cases[] = {
      {"资产编号", F::Count, "共0项", "共12项"},
      {"备注", F::Count, "0", "11"},  // records without a value are not counted
      {"", F::Count, "", "12"},
      {"资产单价", F::Sum, "0.00", "99.00"},
      {"资产数量", F::Average, "", "5.5"},
      {"资产数量", F::Max, "", "11"},
      {"资产单价", F::Min, "0.00", "0.00"},
      {"入帐日期", F::Max, "yyyy-MM-dd", "2010-03-12"},
      {"入帐日期", F::Min, "yyyy-MM-dd", "2010-03-01"},
      {"没有的字段", F::Sum, "", ""},
  };
  for (const Case& c : cases) {
    report::Box b;
    b.kind = report::BoxKind::Summary;
    b.data_field = QString::fromUtf8(c.field);
    b.summary_function = c.function;
    b.format = QString::fromUtf8(c.format);
    EXPECT_EQ(report::summary_text(r, b), QString::fromUtf8(c.expected)) << c.field << c.format;
  }
}

// The box keeps its default function for the first check. A sum over no records is a formatted
// zero, while a maximum has no value to show and stays empty.
TEST(ViewerSummary, EmptyReportSumsToZero) {
  report::Report r;
  viewer_test::build_asset_report(r, 0);
  report::Box b;
  b.kind = report::BoxKind::Summary;
  b.data_field = QStringLiteral("资产单价");
  b.format = QStringLiteral("0.00");
  EXPECT_EQ(report::summary_text(r, b), QStringLiteral("0.00"));
  b.summary_function = report::SummaryFunction::Max;
  EXPECT_EQ(report::summary_text(r, b), QString());
}

}  // namespace
