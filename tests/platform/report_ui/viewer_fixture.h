#pragma once
// A small asset list report with program-supplied records, for the viewer and export tests.

#include <QDate>
#include <QString>

#include "platform/report/report.h"

namespace viewer_test {

// Appends `records` records: record i holds "A%04d", "名称i", i, i * 1.5, 2010-03-01 + i days,
// "备注,i".
inline void build_asset_report_records(report::Report& r, int records) {
  report::RecordSet* rs = r.recordSet();
  const int base = rs->recordCount();
  report::Field* f_no = rs->field(QStringLiteral("资产编号"));
  report::Field* f_name = rs->field(QStringLiteral("资产名称"));
  report::Field* f_qty = rs->field(QStringLiteral("资产数量"));
  report::Field* f_price = rs->field(QStringLiteral("资产单价"));
  report::Field* f_date = rs->field(QStringLiteral("入帐日期"));
  report::Field* f_note = rs->field(QStringLiteral("备注"));
  for (int n = 0; n < records; ++n) {
    const int i = base + n;
    rs->append();
    f_no->setText(QStringLiteral("A%1").arg(i, 4, 10, QChar(u'0')));
    f_name->setText(QStringLiteral("名称%1").arg(i));
    f_qty->setInteger(i);
    f_price->setDbl(i * 1.5);
    f_date->setDate(QDateTime(QDate(2010, 3, 1).addDays(i), QTime(0, 0)));
    f_note->setText(QStringLiteral("备注,%1").arg(i));
    rs->post();
  }
}

// Fields and columns 资产编号 (text), 资产名称 (text), 资产数量 (integer, title "数量"),
// 资产单价 (currency, title "单价", format "0.00"), 入帐日期 (date, "yyyy-MM-dd"), 备注 (text);
// program-supplied records as above.
inline void build_asset_report(report::Report& r, int records) {
  using report::FieldKind;
  report::RecordSet* rs = r.recordSet();
  rs->addField(QStringLiteral("资产编号"));
  rs->addField(QStringLiteral("资产名称"));
  rs->addField(QStringLiteral("资产数量"), FieldKind::Integer);
  rs->addField(QStringLiteral("资产单价"), FieldKind::Currency);
  rs->addField(QStringLiteral("入帐日期"), FieldKind::Date);
  rs->addField(QStringLiteral("备注"));
  report::DetailGrid* g = r.ensureGrid();
  g->addColumn(QStringLiteral("资产编号"), QStringLiteral("资产编号"), QStringLiteral("资产编号"),
               2.5);
  g->addColumn(QStringLiteral("资产名称"), QStringLiteral("资产名称"), QStringLiteral("资产名称"),
               3);
  g->addColumn(QStringLiteral("资产数量"), QStringLiteral("数量"), QStringLiteral("资产数量"), 1.5);
  auto* price = g->addColumn(QStringLiteral("资产单价"), QStringLiteral("单价"),
                             QStringLiteral("资产单价"), 2);
  price->content.format = QStringLiteral("0.00");
  auto* date = g->addColumn(QStringLiteral("入帐日期"), QStringLiteral("入帐日期"),
                            QStringLiteral("入帐日期"), 2.5);
  date->content.format = QStringLiteral("yyyy-MM-dd");
  g->addColumn(QStringLiteral("备注"), QStringLiteral("备注"), QStringLiteral("备注"), 3);
  rs->program_supplied = true;
  r.prepareRecordset();
  build_asset_report_records(r, records);
}

}  // namespace viewer_test
