/*
 * Compares counted quantities with the asset register and produces the rows of the stocktake grid.
 * BookRegister reads the register once and answers lookups by folded number. sheet_counts extracts
 * code and count from a sheet, and comparison_row or analysis_row sets such a count against the
 * book quantity. The difference column holds either a number or one of two fixed labels, and
 * stocktake_row_shown filters on that text.
 */
#include "movements/stocktake_analysis.h"

#include "core/database_errors.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"

namespace {

namespace col = stocktake_column;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QStringList empty_row() {
  QStringList row;
  for (int c = 0; c < col::kCount; ++c) row << QString();
  return row;
}

}  // namespace

QString fold_asset_number(const QString& number) {
  QString folded = number;
  // Folds only A to Z, by adding 32 to the code: "AB-1" and "aB-1" both become "ab-1", while other
  // characters stay as they are.
  for (QChar& c : folded)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return folded;
}

bool BookRegister::read(db::Connection* connection, bool active_only) {
  // Both are emptied first, so a failed read leaves an empty register, not the previous one.
  // Pointers handed out by find end here.
  assets_.clear();
  index_.clear();
  db::Recordset rs(connection);
  QString sql = QStringLiteral(
      "select 资产编号,资产名称,规格型号,存放地点,资产数量,使用部门,清理标志 from 固定资产");
  if (active_only) sql += QStringLiteral(" where 清理标志=no");
  if (!open_checked(rs, sql)) return false;
  assets_.reserve(size_t(rs.recordCount()));
  index_.reserve(rs.recordCount());
  for (; !rs.eof(); rs.moveNext()) {
    // Fields 5 and 4 are crossed on purpose: the select gives quantity before department, while
    // BookAsset declares department before quantity.
    BookAsset a{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(5), rs.dbl(4), rs.yesNo(6)};
    const QString key = fold_asset_number(a.number);
    // Keeps the first position for a repeated number; the later asset is still in assets(). The
    // index stores positions, not pointers, so it does not depend on where the vector keeps its
    // elements.
    if (!index_.contains(key)) index_.insert(key, int(assets_.size()));
    assets_.push_back(std::move(a));
  }
  return true;
}

const BookAsset* BookRegister::find(const QString& number) const {
  auto it = index_.constFind(fold_asset_number(number));
  return it == index_.constEnd() ? nullptr : &assets_[size_t(*it)];
}

QStringList book_list_row(const BookAsset& a) {
  QStringList row = empty_row();
  row[col::kNumber] = a.number;
  row[col::kName] = a.name;
  row[col::kModel] = a.model;
  row[col::kLocation] = a.location;
  row[col::kBook] = text::number_text(a.quantity);
  row[col::kCounted] = QStringLiteral("-");
  row[col::kDepartment] = a.department;
  return row;
}

QStringList analysis_row(const CountLine& line, const BookRegister& everything) {
  QStringList row = empty_row();
  const BookAsset* a = everything.find(line.code);
  const double book = a ? a->quantity : 0;
  row[col::kNumber] = line.code;
  if (a) {
    row[col::kName] = a->name;
    row[col::kModel] = a->model;
    row[col::kLocation] = a->location;
  }
  // The shortest decimal text, so that a fractional quantity counted exactly differs by 0.
  row[col::kBook] = text::number_text(book);
  if (line.count.isEmpty()) {
    row[col::kCounted] = QStringLiteral("-");
    row[col::kDifference] = u8(kNotCounted);
  } else {
    row[col::kCounted] = line.count;
    // Counted minus book: book 5 and count "3" give -2, and an unknown code counted "4" gives 4
    // against a book of 0.
    row[col::kDifference] = text::number_text(text::to_number(line.count) - book);
  }
  return row;
}

QStringList comparison_row(const QString& code, const QString& counted,
                           const QStringList& sheet_row, const BookRegister& active) {
  QStringList row = empty_row();
  const BookAsset* a = active.find(code);
  row[col::kCounted] = counted;
  if (!a) {
    row[col::kNumber] = code;
    row[col::kName] = sheet_row.value(1);
    row[col::kModel] = sheet_row.value(2);
    row[col::kLocation] = sheet_row.value(3);
    row[col::kBook] = QStringLiteral("-");
    row[col::kDifference] = u8(kNotRegistered);
    return row;
  }
  row[col::kNumber] = a->number;
  row[col::kName] = a->name;
  row[col::kModel] = a->model;
  row[col::kLocation] = a->location;
  row[col::kBook] = text::number_text(a->quantity);
  // Here "0" means not counted, unlike in analysis_row: with a book quantity of 5 it gives the
  // label, not -5.
  const bool not_counted = counted == u"-" || counted.isEmpty() || counted == u"0";
  row[col::kDifference] =
      not_counted ? u8(kNotCounted) : text::number_text(text::to_number(counted) - a->quantity);
  row[col::kDepartment] = a->department;
  return row;
}

QStringList missing_asset_row(const BookAsset& a) {
  QStringList row = book_list_row(a);
  // Blanks the "-" that book_list_row puts in the counted column.
  row[col::kCounted] = QString();
  row[col::kDifference] = u8(kNotCounted);
  return row;
}

QStringList stocktake_filter_items() {
  return {u8("盘盈列表"),   u8("盘亏列表"),       u8("帐实相符列表"),
          u8("未盘点列表"), u8("未登记资产列表"), u8("全部列表")};
}

bool stocktake_row_shown(const QString& item, const QString& difference) {
  // The margin keeps tiny rounding remains out of the surplus and shortage lists: 0.00000001
  // appears in neither.
  if (item == u"盘盈列表") return text::to_number(difference) > 1e-7;
  if (item == u"盘亏列表") return text::to_number(difference) < -1e-7;
  if (item == u"帐实相符列表") return difference == u"0";
  if (item == u"未盘点列表") return difference == u8(kNotCounted);
  if (item == u"未登记资产列表") return difference == u8(kNotRegistered);
  return true;
}

std::vector<SheetCount> sheet_counts(const StocktakeSheet& sheet, int mode, int* skipped) {
  std::vector<SheetCount> counts;
  if (skipped) *skipped = 0;
  if (mode == 1) {
    // The layout has no header: its first line is data, moved to row 1 by the inserted row.
    for (size_t i = 0; i < sheet.size(); ++i) {
      const QStringList parts = sheet[i].value(0).split(u',');
      // "A01,3" gives code A01 and count 3, while "A01" and "A01,3,5" are skipped. "A01," still
      // has two parts and gives an empty count, which comparison_row treats as not counted.
      if (parts.size() == 2)
        counts.push_back({parts[0], parts[1], int(i)});
      else if (skipped)
        ++*skipped;
    }
    return counts;
  }
  // Row 0 is the header here, so an empty sheet or a lone header gives no counts. A row too short
  // for column 5 yields an empty count and is not skipped.
  for (size_t i = 1; i < sheet.size(); ++i)
    counts.push_back({sheet[i].value(0), sheet[i].value(5), int(i)});
  return counts;
}
