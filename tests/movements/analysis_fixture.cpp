/*
 * Fills an emptied asset register with chosen assets and captures what an analysis prints from it.
 * A test adds its assets, passes its print action to captured() and gives the resulting request to
 * drawn(), which returns the texts as laid out on the pages. SetUp has to come first, since it
 * empties the two tables that add() writes and sets the organisation name.
 */
#include "analysis_fixture.h"

#include <algorithm>

#include "core/app_state.h"
#include "platform/report/report.h"
#include "print_capture.h"

namespace movements_test {

namespace {

QString literal(const QString& s) {
  // Works on a copy, because replace() changes the string in place.
  return QStringLiteral("'") + QString(s).replace(u'\'', QStringLiteral("''")) +
         QStringLiteral("'");
}

QString date_literal(const QDate& d) {
  // For example #2015-2-10#. An invalid date becomes an unquoted null, which is how an asset still
  // in use gets no disposal date.
  return d.isValid() ? QStringLiteral("#%1-%2-%3#").arg(d.year()).arg(d.month()).arg(d.day())
                     : QStringLiteral("null");
}

}  // namespace

void AnalysisTest::SetUp() {
  MovementsTest::SetUp();
  // A fatal failure in the base SetUp only returns from that function, so it has to be checked
  // before the database is used.
  if (HasFatalFailure()) return;
  app_context().organisation_name = QStringLiteral("示范单位");
  exec({QStringLiteral("delete from 固定资产"), QStringLiteral("delete from 自定数据")});
}

void AnalysisTest::add(const TestAsset& a) {
  // The disposal flag is derived from the disposal date, so the two cannot disagree. Seventeen
  // significant digits carry a double into the SQL text without loss.
  exec(
      {QStringLiteral("insert into 自定数据 (资产编号) values (%1)").arg(literal(a.number)),
       QStringLiteral("insert into 固定资产 (资产编号,资产名称,规格型号,资产来源,使用部门,使用情况,"
                      "资产数量,资产总价,预计使用年限,入帐日期,清理日期,清理标志,mark,审核) values "
                      "(%1,%2,'X',%3,%4,%5,%6,%7,%8,%9,%10,%11,0,0)")
           .arg(literal(a.number), literal(QStringLiteral("资产") + a.number), literal(a.source),
                literal(a.department), literal(a.usage))
           .arg(a.quantity, 0, 'g', 17)
           .arg(a.total, 0, 'g', 17)
           .arg(a.life_years)
           .arg(date_literal(a.booked), date_literal(a.disposed),
                a.disposed.isValid() ? QStringLiteral("yes") : QStringLiteral("no"))});
}

PrintRequest AnalysisTest::captured(const std::function<void()>& print) {
  return captured_request(print);
}

std::vector<report::DrawnText> AnalysisTest::drawn(const PrintRequest& request) {
  report::PrintNotes notes;
  std::vector<report::DrawnText> out = drawn_texts(request, &notes);
  EXPECT_TRUE(notes.empty()) << report::print_notice(notes).toStdString();
  for (const report::DrawnText& d : out) EXPECT_FALSE(d.clipped) << d.text.toStdString();
  return out;
}

bool AnalysisTest::drawn_contains(const std::vector<report::DrawnText>& texts,
                                  const QString& value) {
  // Searches the text as shown on the page, and a part of it is enough.
  return std::any_of(texts.begin(), texts.end(),
                     [&](const report::DrawnText& d) { return d.shown.contains(value); });
}

}  // namespace movements_test
