/*
 * Checks how layout_display_rows mixes group bands into the records, with no viewer window. fill()
 * supplies the records, group() adds groups from the outermost inwards, and rows_text() turns the
 * result into one line that a table of cases can compare.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "platform/report/report.h"
#include "platform/report_ui/viewer_bands.h"

namespace {

using report::FieldKind;

// Records of (部门, 类别) pairs, in this order.
void fill(report::Report& r, const std::vector<std::pair<const char*, const char*>>& records) {
  report::RecordSet* rs = r.recordSet();
  rs->addField(QStringLiteral("部门"));
  rs->addField(QStringLiteral("类别"));
  r.ensureGrid();
  r.prepareRecordset();
  for (const auto& [dept, kind] : records) {
    rs->append();
    // A null department is not written at all, while "" is written as empty text. The cases expect
    // these to be two different values, so records 4 and 5 form separate runs.
    if (dept) rs->field(QStringLiteral("部门"))->setText(QString::fromUtf8(dept));
    rs->field(QStringLiteral("类别"))->setText(QString::fromUtf8(kind));
    rs->post();
  }
}

// The field also serves as the group's name. A height of 0 leaves that band out of the rows.
report::Group* group(report::Report& r, const char* field, double header, double footer) {
  report::Group* g = r.grid()->addGroup(QString::fromUtf8(field), QString::fromUtf8(field));
  g->header.height = header;
  g->footer.height = footer;
  return g;
}

// The rows as text: a record as its position, a band as H or F, its group and its records.
QString rows_text(const report::DisplayRows& rows, int records) {
  // For example, F1[2-2] is the footer of the second group added, covering record 2 alone.
  QStringList out;
  for (int row = 0; row < rows.rowCount(records); ++row) {
    if (const report::BandRow* b = rows.bandAt(row))
      out << QStringLiteral("%1%2[%3-%4]")
                 .arg(QChar(b->footer ? u'F' : u'H'))
                 .arg(b->group)
                 .arg(b->first)
                 .arg(b->last);
    else
      out << QString::number(rows.recordAt(row));
  }
  return out.join(u' ');
}

TEST(ViewerBands, RunsOfEqualValuesGetTheirBandsOuterAroundInner) {
  const std::vector<std::pair<const char*, const char*>> records = {
      {"财务", "甲"}, {"财务", "甲"}, {"财务", "乙"}, {"办公", "乙"}, {nullptr, "乙"}, {"", "乙"}};
  // In the case with two footers, 类别 stays 乙 from record 2 to 3, but the change of 部门 still ends
  // the inner run: F1[2-2] comes first, then F0[0-2].
  struct Case {
    const char* name;
    std::vector<std::tuple<const char*, double, double>> groups;
    const char* expected;
  } cases[] = {
      {"no groups", {}, "0 1 2 3 4 5"},
      {"bands of no height show nothing", {{"部门", 0, 0}}, "0 1 2 3 4 5"},
      {"header and footer",
       {{"部门", 0.5, 0.5}},
       "H0[0-2] 0 1 2 F0[0-2] H0[3-3] 3 F0[3-3] H0[4-4] 4 F0[4-4] H0[5-5] 5 F0[5-5]"},
      {"footer only, an inner run ends where the outer one does",
       {{"部门", 0, 0.5}, {"类别", 0, 0.4}},
       "0 1 F1[0-1] 2 F1[2-2] F0[0-2] 3 F1[3-3] F0[3-3] 4 F1[4-4] F0[4-4] 5 F1[5-5] F0[5-5]"},
      {"inner headers inside outer ones",
       {{"类别", 0.5, 0}, {"部门", 0.5, 0}},
       "H0[0-1] H1[0-1] 0 1 H0[2-5] H1[2-2] 2 H1[3-3] 3 H1[4-4] 4 H1[5-5] 5"},
      {"a field the records lack: one run", {{"没有", 0, 0.5}}, "0 1 2 3 4 5 F0[0-5]"},
  };
  for (const Case& c : cases) {
    report::Report r;
    fill(r, records);
    for (const auto& [field, header, footer] : c.groups) group(r, field, header, footer);
    const report::DisplayRows rows = report::layout_display_rows(r);
    EXPECT_EQ(rows_text(rows, 6).toStdString(), c.expected) << c.name;
    // Going from record to row and back must return the same record, however many bands lie
    // between.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(rows.recordAt(rows.rowOf(p)), p) << c.name;
  }
}

}  // namespace
