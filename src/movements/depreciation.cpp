/*
 * Computes an asset's monthly and accumulated depreciation, reads the inputs out of report fields,
 * and derives the category text for a summary. The calculation itself touches no fields or
 * database: the depreciation_*_of readers turn fields into plain values, and record_depreciation
 * caps what compute_straight_line_depreciation returns. Unusable years or dates arrive as 0 or an
 * invalid date, for which the calculation gives zero amounts. read_top_category_names has to fill
 * the name table before category_summary_label can put names to codes.
 */
#include "movements/depreciation.h"

#include <QStringList>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/format.h"
#include "platform/text/gbk.h"
#include "platform/text/values.h"

// March 2024 against November 2022 gives 2 * 12 + (3 - 11) = 16. The result is negative when a
// lies in an earlier month than b.
int calendar_months_between(const QDate& a, const QDate& b) {
  return (a.year() - b.year()) * 12 + (a.month() - b.month());
}

// Example: 12000 over 5 years at a residual rate of 0.05 gives 190 a month. Entered in January
// 2020, it has 380 accumulated in March 2020; from the 61st month on, the monthly amount is 0 and
// the total stays at 11400.
DepreciationAmounts compute_straight_line_depreciation(int years, double residual_rate,
                                                       double value, const QDate& period,
                                                       const QDate& entry) {
  if (years <= 0 || !period.isValid() || !entry.isValid()) return {};
  if (period.year() < entry.year()) return {};
  // The entry month itself is not charged, so elapsed is at least 1 from here on.
  if (period.year() == entry.year() && period.month() <= entry.month()) return {};
  // Kept as the double the rounding gives: a single-precision monthly amount loses cents once
  // it is multiplied past about 100,000.
  const double monthly = text::round_amount(value * (1 - residual_rate) / (years * 12.0));
  const int elapsed = calendar_months_between(period, entry);
  if (elapsed <= 12 * years) return {monthly, text::round_amount(monthly * elapsed)};
  return {0, monthly * 12 * years};
}

DepreciationAmounts record_depreciation(int years, double residual_rate, double value,
                                        const QDate& period, const QDate& entry) {
  DepreciationAmounts a =
      compute_straight_line_depreciation(years, residual_rate, value, period, entry);
  // Rounding the monthly amount can push the sum past the value: 100 over 3 years with no residual
  // is 2.78 a month, 100.08 after 36 months, cut back to 100. The small tolerance ignores
  // floating-point noise.
  if (a.accumulated - value > 1e-7) a.accumulated = value;
  return a;
}

namespace {

bool numeric_kind(report::FieldKind kind) {
  return kind == report::FieldKind::Integer || kind == report::FieldKind::Float ||
         kind == report::FieldKind::Currency;
}

}  // namespace

int depreciation_years_of(const report::Field* field) {
  if (!field || field->isNull()) return 0;
  bool ok = false;
  qint64 years = 0;
  if (numeric_kind(field->kind)) {
    years = field->integer(&ok);
  } else if (const auto n = text::read_whole_number(field->text())) {
    years = *n;
    ok = true;
  }
  // The range is checked before narrowing to int and also keeps 12 * years from overflowing.
  if (!ok || years > 10000 || years < -10000) return 0;
  return int(years);
}

double depreciation_number_of(const report::Field* field) {
  if (!field || field->isNull()) return 0;
  if (numeric_kind(field->kind)) return field->dbl();
  return text::parse_number(field->text()).value_or(0);
}

QDate depreciation_date_of(const report::Field* field) {
  if (!field || field->isNull()) return {};
  if (field->kind == report::FieldKind::Date) return field->date().date();
  return text::read_date(field->text()).date();
}

void TopCategoryNames::add(const QString& code, const QString& name) {
  const QString key = code.toUpper();
  // insert() would replace an earlier name, so this check is what lets the first row win.
  if (!names_.contains(key)) names_.insert(key, name);
}

std::optional<QString> TopCategoryNames::name(const QString& code) const {
  const auto it = names_.constFind(code.toUpper());
  if (it == names_.constEnd()) return std::nullopt;
  return *it;
}

namespace {

// Codes are measured in bytes, not characters: a Latin letter or digit counts one, a Chinese
// character two.
int gbk_length(const QString& s) {
  return int(text::qstring_to_gbk(s).size());
}

// The leading characters of s that fit into `bytes` GBK bytes (a double-byte character is
// never cut in half).
QString leading_gbk_bytes(const QString& s, int bytes) {
  QString out;
  int used = 0;
  for (int i = 0; i < s.size();) {
    // A surrogate pair is taken as one character, so the result never ends in half of one.
    const int n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    const QString ch = s.mid(i, n);
    used += gbk_length(ch);
    // With a limit of 3, "类别01" gives only "类": the second character would bring the count to 4.
    if (used > bytes) break;
    out += ch;
    i += n;
  }
  return out;
}

}  // namespace

bool read_top_category_names(TopCategoryNames* names) {
  *names = TopCategoryNames();
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs) return report_database_error(QStringLiteral("数据库未打开"));
  if (!open_checked(*rs, QStringLiteral("select 类别编码,类别名称 from 资产类别"))) return false;
  for (; !rs->eof(); rs->moveNext()) {
    const QString code = rs->text(0).trimmed();
    if (gbk_length(code) == 3) names->add(code, rs->text(1));
  }
  // The recordset is shared, so it is closed once the names are copied out.
  rs->close();
  return true;
}

std::optional<QString> category_summary_label(const QString& category_text,
                                              const TopCategoryNames& names) {
  const QString code = category_text.split(u' ').value(0).trimmed();
  if (code.isEmpty() || gbk_length(code) == 3) return std::nullopt;
  const QString top = leading_gbk_bytes(code, 3);
  // "010203 X" becomes "010 " plus the name stored for 010. An unknown code keeps the trailing
  // blank with no name after it.
  return top + u' ' + names.name(top).value_or(QString());
}
