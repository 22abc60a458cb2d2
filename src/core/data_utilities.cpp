/*
 * Builds SQL fragments, turns dates into text and numbers, and fills combo boxes and the item
 * grid. The text functions keep no state and return pieces that a caller joins into a statement.
 * The settings reader, the combo overload that takes a window and the grid filler work on what
 * database_handles() holds, and the last two skip their query when the pointer they need is null.
 * The grid filler puts each item's ID into hidden column 0, where item_grid_row_data looks it up.
 */
#include "core/data_utilities.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include <cmath>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "core/status_panels.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/ini.h"
#include "platform/ui/windows.h"

namespace {

// The grid's sizes are given in twips; at the usual 96 dpi one pixel is 15 twips.
int twips_to_pixels(int twips) {
  // Integer division drops the remainder: 800 twips give 53 pixels.
  return twips / 15;
}

// A missing key reads as 1; a fraction is cut toward zero, so 2.7 gives 2.
int config_integer(const QString& path, const char* key) {
  const QString value =
      text::ini_read(path, QStringLiteral("基本参数"), QString::fromUtf8(key), QStringLiteral("1"));
  return static_cast<int>(std::trunc(text::to_number(value)));
}

}  // namespace

void read_config_ini() {
  // Plain concatenation: data_folder has to be set before this call and end in a separator.
  const QString path = database_handles().data_folder + QStringLiteral("config.ini");
  SystemSettings& s = system_settings();
  s.depreciation_method = config_integer(path, "折旧方法");
  s.interface_style = config_integer(path, "界面风格");
}

QString quote_sql_text(const QString& text) {
  QString out = text;
  out.replace(u'\'', QStringLiteral("''"));
  return u'\'' + out + u'\'';
}

QString quote_sql_name(const QString& name) {
  QString out = name;
  out.replace(u']', QStringLiteral("]]"));
  return u'[' + out + u']';
}

// Paths below `path` begin with path + "\\", and "]" is the character after it: the range
// takes them and nothing else. A lower bound of `path` alone would take "财务1科", whose next
// character sorts before the separator.
QString path_condition(const QString& column, const QString& path) {
  // For 财务 the range runs from '财务\' up to, but not including, '财务]'. The single arg() call fills
  // all four places in one pass; with chained calls a "%3" inside a path would be taken for a
  // placeholder. The column goes in as it stands, so the caller quotes it where needed.
  return QStringLiteral("(%1=%2 or (%1>=%3 and %1<%4))")
      .arg(column, quote_sql_text(path), quote_sql_text(path + u'\\'), quote_sql_text(path + u']'));
}

// The highest code point closes the range.
QString prefix_condition(const QString& column, const QString& prefix) {
  return QStringLiteral("(%1>=%2 and %1<%3)")
      .arg(column, quote_sql_text(prefix),
           quote_sql_text(prefix + QString::fromUcs4(U"\U0010FFFF")));
}

QString format_date_ymd(const QDate& date) {
  if (!date.isValid()) return QString();
  return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString format_date_ymd(const QDateTime& date) {
  return format_date_ymd(date.date());
}

double ole_date_value(const QDateTime& when) {
  return text::date_to_ole(when);
}

// Before day 0 the raw values run backwards within a day: 06:00 is -1.25 and 18:00 is -1.75.
// Mirroring the fraction gives -0.75 and -0.25, which sort in time order.
double convert_ole_date_to_linear(double ole_date) {
  const double x = std::clamp(ole_date, -657434.0, 2958465.0);
  if (x >= 0) return x;
  return 2 * std::trunc(x) - x;
}

void fill_combo_from_table(db::Connection& connection, QComboBox* combo, const QString& table,
                           const QString& column, const QString& condition, bool use_condition) {
  if (!combo) return;
  const QString kept = combo->currentText();
  combo->clear();
  // Put back before the query as well, so the typed text already stands in the box while a failed
  // query is being reported.
  if (combo->isEditable()) combo->setEditText(kept);
  QString sql = QStringLiteral("select ") + column + QStringLiteral(" from ") + table;
  if (use_condition) sql += QStringLiteral(" where ") + condition;
  db::Recordset rs(&connection);
  if (open_checked(rs, sql)) {
    QStringList items;
    items.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) items << rs.text(0);
    combo->addItems(items);
  }
  rs.close();
  if (combo->isEditable()) {
    combo->setEditText(kept);
  } else {
    // A value no longer in the table gives index -1, so nothing is selected; without this line the
    // first item added would stay current.
    combo->setCurrentIndex(combo->findText(kept));
  }
}

void fill_combo_from_table(QWidget* window, QComboBox* combo, const QString& table,
                           const QString& column, const QString& condition, bool use_condition) {
  (void)window;
  if (db::Connection* connection = database_handles().connection)
    fill_combo_from_table(*connection, combo, table, column, condition, use_condition);
}

void fill_item_grid(QWidget* window, QTableWidget* grid, const QString& sql) {
  (void)window;
  if (!grid) return;
  grid->setUpdatesEnabled(false);
  // Sorting has to be off while cells are set: otherwise setItem could move the row and its
  // remaining cells would land in another one.
  grid->setSortingEnabled(false);
  // Stored before the query runs, so the grid keeps its SQL even when the query fails.
  ui::set_tag(grid, sql);
  grid->setRowCount(0);
  if (grid->columnCount() < 9) grid->setColumnCount(9);
  static const int widths[8] = {800, 1200, 1200, 1400, 1000, 1000, 1000, 1000};
  for (int c = 0; c < 8; ++c) grid->setColumnWidth(c, twips_to_pixels(widths[c]));
  // 195 twips is one line of the original's small font; never less than a line of ours.
  grid->verticalHeader()->setDefaultSectionSize(
      std::max(twips_to_pixels(195), grid->fontMetrics().height() + 4));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

  db::Recordset* rs = database_handles().scratch_recordset;
  // When the query cannot be opened the grid stays at zero rows, and the status text below reports
  // 0.
  if (rs && rs->open(sql)) {
    const int count = rs->recordCount();
    grid->setRowCount(count);
    const int id_index = rs->fieldIndex(QStringLiteral("ID"));
    static const char* const text_columns[] = {nullptr, "编号", "名称", "分类", "规格", "单位"};
    int row = 0;
    // The second test keeps the writes within the rows created above, should the recordset yield
    // more than it counted.
    for (rs->moveFirst(); !rs->eof() && row < count; rs->moveNext(), ++row) {
      auto* first = new QTableWidgetItem;
      if (id_index >= 0) first->setData(Qt::UserRole, rs->value(id_index));
      grid->setItem(row, 0, first);
      for (int c = 1; c <= 5; ++c)
        grid->setItem(row, c, new QTableWidgetItem(rs->text(QString::fromUtf8(text_columns[c]))));
      grid->setItem(row, 6,
                    new QTableWidgetItem(text::amount_text(rs->dbl(QStringLiteral("均价")))));
      grid->setItem(row, 7,
                    new QTableWidgetItem(text::amount_text(rs->dbl(QStringLiteral("库存")))));
      grid->setItem(row, 8, new QTableWidgetItem(rs->text(QStringLiteral("备注"))));
    }
  }
  if (rs) rs->close();
  grid->setColumnHidden(0, true);

  const QString status =
      QStringLiteral("记录数量：") + QString::number(grid->rowCount()) + QStringLiteral("条");
  for (const char* kind : {"ItemArchiveWindow", "StockQuantityWindow", "ItemPickerWindow"}) {
    if (QWidget* w = ui::find_window(kind))
      set_status_panel_text(w, kItemWindowStatusBar, 0, status);
  }
  grid->setUpdatesEnabled(true);
}

// A row outside the grid has no item and gives an invalid value too.
QVariant item_grid_row_data(const QTableWidget* grid, int row) {
  if (!grid) return {};
  const QTableWidgetItem* item = grid->item(row, 0);
  return item ? item->data(Qt::UserRole) : QVariant();
}
