#pragma once
// Straight-line depreciation of one asset for a period month, and the category text the
// category summary groups by. Plain functions: the depreciation window and its tests call them.

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace report {
class Field;
}

struct DepreciationAmounts {
  double monthly = 0;      // 本月折旧额
  double accumulated = 0;  // 累计折旧额
};

// Whole calendar months from b to a; the day plays no part.
int calendar_months_between(const QDate& a, const QDate& b);

// Depreciation from the month after the entry month B through the 12 x Y-th month after it, for
// the period month D: Y years of life, r the residual rate (0.05 for 5%), V the value. The
// accumulated amount is not capped here. An invalid date gives zero amounts.
DepreciationAmounts compute_straight_line_depreciation(int years, double residual_rate,
                                                       double value, const QDate& period,
                                                       const QDate& entry);

// What a report record gets: the amounts above, the accumulated one never above V.
DepreciationAmounts record_depreciation(int years, double residual_rate, double value,
                                        const QDate& period, const QDate& entry);

// A field's value read by the field's kind, else from its text (a user's template may have
// changed the kind): an empty or unreadable value gives 0 / an invalid date.
int depreciation_years_of(const report::Field* field);
double depreciation_number_of(const report::Field* field);
QDate depreciation_date_of(const report::Field* field);

// Names of the top-level categories (codes of three bytes) by code, Latin letters without regard
// to case, as the database compares them.
class TopCategoryNames {
 public:
  void add(const QString& code, const QString& name);
  // The name of the first row of that code; nullopt when there is none.
  std::optional<QString> name(const QString& code) const;
  bool empty() const { return names_.isEmpty(); }

 private:
  QHash<QString, QString> names_;
};

// Reads them from 资产类别 on the shared recordset; false when the query failed (reported).
bool read_top_category_names(TopCategoryNames* names);

// The 资产类别 text ("code name") an asset is summarised under: a code of three bytes (GBK) and
// an empty text stay as they are; any other code becomes its first three bytes, a blank and the
// name of that top-level category (empty when there is none). nullopt when unchanged.
std::optional<QString> category_summary_label(const QString& category_text,
                                              const TopCategoryNames& names);
