#pragma once
// The computations of the stocktake: the register read once into a hash by 资产编号, the row of
// 表格_盘点表 for a count-list line (terminal analysis) and for a result-sheet row (file
// comparison), and the row filter.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

#include "movements/terminal_exchange.h"

namespace db {
class Connection;
}

// Columns of 表格_盘点表.
namespace stocktake_column {
inline constexpr int kNumber = 1, kName = 2, kModel = 3, kLocation = 4, kBook = 5, kCounted = 6,
                     kDifference = 7, kDepartment = 8, kCount = 9;
}

inline constexpr char kNotCounted[] = "未盘点";
inline constexpr char kNotRegistered[] = "无此资产";

struct BookAsset {
  QString number, name, model, location, department;
  double quantity = 0;
  bool disposed = false;
};

// The register by asset number, Latin letters folded as the data layer compares them; where two
// assets share a number the first in table order answers, as a lookup query would.
class BookRegister {
 public:
  // One query over 固定资产: every asset, or the active ones only. False when it failed (the
  // run-time error report has shown why).
  bool read(db::Connection* connection, bool active_only);
  const BookAsset* find(const QString& number) const;
  // In table order.
  const std::vector<BookAsset>& assets() const { return assets_; }

 private:
  std::vector<BookAsset> assets_;
  QHash<QString, int> index_;
};

QString fold_asset_number(const QString& number);

// The register's book list shown when the window opens: column 6 "-".
QStringList book_list_row(const BookAsset& asset);
// The terminal analysis: a code the register does not know gives empty texts and a book
// quantity of 0; an empty count is not counted; "0" is a count.
QStringList analysis_row(const CountLine& line, const BookRegister& everything);
// The file comparison against the active assets: "-", "" and "0" are not counted; a code not
// found keeps the sheet's name, model and location.
QStringList comparison_row(const QString& code, const QString& counted,
                           const QStringList& sheet_row, const BookRegister& active);
// The row of an active asset missing from an "其他Excel格式" sheet.
QStringList missing_asset_row(const BookAsset& asset);

// The items of 组合框1 and whether a row with that difference text shows under one.
QStringList stocktake_filter_items();
bool stocktake_row_shown(const QString& item, const QString& difference);

// The sheet as the comparison reads it: mode 1 ("其他Excel格式", no header) has a row inserted
// at 0, then each data row splits its column 0 at "," into exactly the code and the count (any
// other row gives no row and is counted in *skipped); the other layouts take column 0 and 5.
struct SheetCount {
  QString code, counted;
  int source_row = 0;  // the row of `sheet` it came from
};
std::vector<SheetCount> sheet_counts(const StocktakeSheet& sheet, int mode, int* skipped);
