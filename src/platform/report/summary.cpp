/*
 * Works out what a summary box shows by walking a range of records once, then turns the result
 * into text. summary_text does the whole job for one range. The other functions split it for a
 * caller that works in parts: it asks summary_adds_up whether parts may be added, adds up the
 * numbers from summary_part and passes the total to summary_number_text. Both ways skip nulls and
 * format numbers by the same rule, so a change to one belongs in the other too.
 */
#include "platform/report/summary.h"

#include <algorithm>

#include "platform/report/report.h"
#include "platform/text/format.h"

namespace report {

QString summary_text(const Report& report, const Box& box, int first, int last) {
  const RecordSet* rs = report.recordSet();
  const int count = rs->recordCount();
  // With no records last becomes -1 and no loop below runs: Count and the Sum of a field then show
  // 0, the others an empty text.
  if (last < 0 || last >= count) last = count - 1;
  first = std::max(first, 0);
  const int f = box.data_field.isEmpty() ? -1 : rs->fieldIndex(box.data_field);
  const Field* field = f >= 0 ? rs->fieldAt(f) : nullptr;
  auto show = [&](const QVariant& v, FieldKind kind) {
    // A date goes to format_value even without a format, since number_text would take it as a
    // number.
    if (box.format.isEmpty() && kind != FieldKind::Date) return text::number_text(v.toDouble());
    return format_value(v, kind, box.format);
  };

  if (box.summary_function == SummaryFunction::Count) {
    int n = 0;
    for (int p = first; p <= last; ++p)
      if (f < 0 || !rs->isNull(p, f)) ++n;
    return show(QVariant(double(n)), FieldKind::Float);
  }
  if (!field) return {};

  if (field->kind == FieldKind::Date && (box.summary_function == SummaryFunction::Min ||
                                         box.summary_function == SummaryFunction::Max)) {
    QDateTime best;
    for (int p = first; p <= last; ++p) {
      if (rs->isNull(p, f)) continue;
      const QDateTime d = rs->value(p, f).toDateTime();
      if (!best.isValid() || (box.summary_function == SummaryFunction::Min ? d < best : d > best))
        best = d;
    }
    return best.isValid() ? show(best, FieldKind::Date) : QString();
  }

  const bool numeric = field->kind == FieldKind::Integer || field->kind == FieldKind::Float ||
                       field->kind == FieldKind::Currency || field->kind == FieldKind::Boolean;
  double sum = 0, lo = 0, hi = 0;
  int n = 0;
  for (int p = first; p <= last; ++p) {
    if (rs->isNull(p, f)) continue;
    const double v = numeric ? rs->value(p, f).toDouble() : text::to_number(rs->text(p, f));
    sum += v;
    // The first value seeds both bounds, so the initial 0 never competes: 5 and 8 give a minimum
    // of 5, not 0.
    lo = n ? std::min(lo, v) : v;
    hi = n ? std::max(hi, v) : v;
    ++n;
  }
  if (n == 0)
    return box.summary_function == SummaryFunction::Sum ? show(0.0, FieldKind::Float) : QString();
  switch (box.summary_function) {
    case SummaryFunction::Sum:
      return show(sum, FieldKind::Float);
    case SummaryFunction::Average:
      return show(sum / n, FieldKind::Float);
    case SummaryFunction::Min:
      return show(lo, FieldKind::Float);
    case SummaryFunction::Max:
      return show(hi, FieldKind::Float);
    case SummaryFunction::Count:
      break;
  }
  return {};
}

bool summary_adds_up(const Report& report, const Box& box) {
  if (box.summary_function == SummaryFunction::Count) return true;
  // Averages do not add up: a page of 1, 2, 3 and a page of 9 average 2 and 9, yet the whole
  // averages 3.75.
  if (box.summary_function != SummaryFunction::Sum) return false;
  const Field* field = report.recordSet()->field(box.data_field);
  return field && (field->kind == FieldKind::Integer || field->kind == FieldKind::Float ||
                   field->kind == FieldKind::Currency || field->kind == FieldKind::Boolean);
}

double summary_part(const Report& report, const Box& box, int first, int last) {
  const RecordSet* rs = report.recordSet();
  // Unlike in summary_text, a negative last means an empty range here and gives 0.
  last = std::min(last, rs->recordCount() - 1);
  first = std::max(first, 0);
  const int f = box.data_field.isEmpty() ? -1 : rs->fieldIndex(box.data_field);
  double total = 0;
  for (int p = first; p <= last; ++p) {
    if (f >= 0 && rs->isNull(p, f)) continue;
    total += box.summary_function == SummaryFunction::Count ? 1 : rs->value(p, f).toDouble();
  }
  return total;
}

QString summary_number_text(const Box& box, double value) {
  if (box.format.isEmpty()) return text::number_text(value);
  return format_value(QVariant(value), FieldKind::Float, box.format);
}

}  // namespace report
