/*
 * Gives a grid column a delegate that formats numeric text while painting, so the items' own text
 * is never rewritten.
 */
#include "movements/analysis_grid.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

#include "platform/report/report.h"
#include "platform/text/values.h"

namespace {

class FormatDelegate final : public QStyledItemDelegate {
 public:
  FormatDelegate(const QString& pattern, QObject* parent)
      : QStyledItemDelegate(parent), pattern_(pattern) {}
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    // Only cells holding a string go through the pattern; values of other types get Qt's usual
    // display.
    if (value.typeId() == QMetaType::QString)
      return formatted_cell_text(value.toString(), pattern_);
    return QStyledItemDelegate::displayText(value, locale);
  }

 private:
  QString pattern_;
};

}  // namespace

QString formatted_cell_text(const QString& text, const QString& pattern) {
  const std::optional<double> v = text::parse_number(text);
  if (!v || pattern.isEmpty()) return text;
  // A pattern with "%" shows the share as a percentage.
  return report::format_value(*v, report::FieldKind::Float, pattern);
}

void set_column_display_format(QTableWidget* grid, int column, const QString& pattern) {
  // Fetched before the replacement, because the view does not own its delegates and would not
  // delete the old one.
  QAbstractItemDelegate* old = grid->itemDelegateForColumn(column);
  grid->setItemDelegateForColumn(column,
                                 pattern.isEmpty() ? nullptr : new FormatDelegate(pattern, grid));
  // Only a delegate parented to this grid is removed, and through deleteLater, so it is gone only
  // once control is back in the event loop.
  if (old && old->parent() == grid) old->deleteLater();
}
