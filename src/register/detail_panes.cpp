/*
 * Fills the grids that show details of one asset. show_current_asset_details draws the card and
 * configuration grids, then calls refresh_detail_tab, which finds the asset's keys and lets
 * fill_history_page choose the statement and filler for the open tab. Except for the card grid,
 * which reads the list's own report records, the data comes through the one shared scratch
 * recordset, so a filler must finish and close it before the next one opens it.
 */
#include "register/detail_panes.h"

#include <QAction>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/main_window_menus.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"

namespace {

constexpr int kRowDataRole = Qt::UserRole;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Twips as the grids' pixels (15 twips a pixel at 96 dpi).
int twips(int t) {
  // Integer division drops the remainder: 1800 gives 120 pixels, 4000 gives 266.
  return t / 15;
}

// Gives null when there is no main list, so callers test the result before filling.
QTableWidget* main_grid(const char* name) {
  MainAssetList* list = main_asset_list();
  return list ? ui::control<QTableWidget>(list->window(), name) : nullptr;
}

void set_headers(QTableWidget* grid, const QStringList& texts) {
  if (!grid) return;
  // The column count comes first because the labels are applied just to columns that exist.
  grid->setColumnCount(int(texts.size()));
  grid->setHorizontalHeaderLabels(texts);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Removes the record rows; the horizontal header is separate and stays.
  grid->setRowCount(0);
}

void set_cell(QTableWidget* grid, int row, int column, const QString& text,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  // A grid laid out with fewer columns simply goes without the surplus fields.
  if (column >= grid->columnCount()) return;
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(align);
  // The grid takes ownership and deletes the item that was in the cell, along with any row data
  // stored on it.
  grid->setItem(row, column, item);
}

// Keeps the record's ID on the item in column 0. Call it after set_cell has filled that column,
// since a later set_cell there would replace the item and lose the ID.
void set_row_data(QTableWidget* grid, int row, const QVariant& data) {
  QTableWidgetItem* item = grid->item(row, 0);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, 0, item);
  }
  item->setData(kRowDataRole, data);
}

QString date_text(const db::Recordset& rs, const QString& name) {
  return format_date_ymd(rs.date(name));
}


// Opens the statement on 记录集1; nullptr (and the grid at its header) when it fails.
db::Recordset* open_for(QTableWidget* grid, const QString& statement) {
  // Needs a grid that is not null. Clearing the rows before anything can fail keeps the previous
  // asset's records from staying on show.
  grid->setRowCount(0);
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs) return nullptr;
  if (!rs->open(statement)) {
    rs->close();
    return nullptr;
  }
  // All rows are made at once from the record count, and the fillers then just set cells. On
  // success the recordset is still open, and closing it is up to the caller.
  grid->setRowCount(rs->recordCount());
  return rs;
}

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

QString return_date_text(const db::Recordset& rs, const QString& name) {
  const QDateTime d = rs.date(name);
  // 1899-12-30 is day zero of OLE dates, so a date stored as 0 reads back as that day. Without
  // this test, a loan still open would show it as its return date.
  if (!d.isValid() || d.date() == QDate(1899, 12, 30)) return QString();
  return format_date_ymd(d);
}

void set_detail_grid_headers(QWidget* window) {
  auto grid = [window](const char* name) { return ui::control<QTableWidget>(window, name); };
  set_headers(grid(kAccessoryGrid), {u8("编    码"), u8("  入帐日期  "), u8("   资产名称  "),
                                     u8(" 数量  "), u8("  单价  "), u8(" 金额 "), u8("备     注")});
  set_headers(grid(kTransferGrid), {u8("资产编号"), u8("资产名称"), u8("调拨日期"), u8("调出部门"),
                                    u8("调入部门"), u8("批准人"), u8("存放地点"), u8("使用人")});
  set_headers(grid(kRepairGrid), {u8("资产编号"), u8("资产名称"), u8("维修日期"), u8("维修原因"),
                                  u8("维修情况"), u8("维修费用"), u8("备注")});
  set_headers(grid(kLoanGrid), {u8("资产编号"), u8("资产名称"), u8("借出日期"), u8("借出部门"),
                                u8("借出人"), u8("批准人"), u8("拟还日期"), u8("借用部门"),
                                u8("借用数量"), u8("借用人"), u8("归还日期"), u8("归还人")});
  set_headers(grid(kConfigurationGrid), {u8("项目名称"), u8("项目内容")});
  set_headers(grid(kCardGrid), {u8("项目名称"), u8("项目内容")});
}

// Reads fields by name, so the statement may list them in any order. Amounts are shown with two
// decimals: 12.5 becomes 12.50.
void fill_accessory_grid(const QString& statement, QTableWidget* grid) {
  if (!grid) return;
  db::Recordset* rs = open_for(grid, statement);
  if (!rs) return;
  for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
    set_cell(grid, row, 0, rs->text(u8("编码")));
    set_cell(grid, row, 1, date_text(*rs, u8("入帐日期")));
    set_cell(grid, row, 2, rs->text(u8("名称")).trimmed());
    set_cell(grid, row, 3, QString::number(rs->integer(u8("数量"))), kCentred);
    set_cell(grid, row, 4, QString::number(rs->dbl(u8("单价")), 'f', 2), kCentred);
    set_cell(grid, row, 5, QString::number(rs->dbl(u8("金额")), 'f', 2), kCentred);
    set_cell(grid, row, 6, rs->text(u8("备注")).trimmed(), kLeft);
  }
  rs->close();
}

void fill_transfer_grid(const QString& statement, QTableWidget* grid) {
  if (!grid) return;
  db::Recordset* rs = open_for(grid, statement);
  if (!rs) return;
  for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
    // This filler goes by position: the statement must give the eight grid columns in order, with
    // the date third (index 2) and the record ID ninth (index 8). Reordering the select list in
    // fill_history_page would put values under the wrong headers.
    for (int c = 0; c < 8 && c < rs->fieldCount(); ++c)
      set_cell(grid, row, c, c == 2 ? format_date_ymd(rs->date(c)) : rs->text(c));
    // A statement with eight fields or fewer still fills the grid, but its rows then carry no ID.
    if (rs->fieldCount() > 8) set_row_data(grid, row, rs->value(8));
  }
  rs->close();
}

void fill_repair_grid(const QString& statement, QTableWidget* grid) {
  if (!grid) return;
  db::Recordset* rs = open_for(grid, statement);
  if (!rs) return;
  for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
    set_cell(grid, row, 0, rs->text(u8("资产编号")));
    set_cell(grid, row, 1, rs->text(u8("资产名称")));
    // The 修理 field names differ from the 维修 captions in the header, so match cells by column
    // number, not by caption.
    set_cell(grid, row, 2, date_text(*rs, u8("修理日期")));
    set_cell(grid, row, 3, rs->text(u8("修理原因")));
    set_cell(grid, row, 4, rs->text(u8("修理状况")));
    set_cell(grid, row, 5, rs->text(u8("修理费用")));
    set_cell(grid, row, 6, rs->text(u8("备注")));
  }
  rs->close();
}

void fill_loan_grid(const QString& statement, QTableWidget* grid) {
  if (!grid) return;
  db::Recordset* rs = open_for(grid, statement);
  if (!rs) return;
  for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
    set_cell(grid, row, 0, rs->text(u8("资产编号")));
    set_cell(grid, row, 1, rs->text(u8("资产名称")));
    set_cell(grid, row, 2, date_text(*rs, u8("借出日期")));
    set_cell(grid, row, 3, rs->text(u8("借出部门")));
    set_cell(grid, row, 4, rs->text(u8("借出人")));
    set_cell(grid, row, 5, rs->text(u8("批准人")));
    set_cell(grid, row, 6, date_text(*rs, u8("拟还日期")));
    set_cell(grid, row, 7, rs->text(u8("借用部门")));
    set_cell(grid, row, 8, QString::number(rs->integer(u8("借用数量"))));
    set_cell(grid, row, 9, rs->text(u8("借用人")));
    // Uses return_date_text rather than date_text, so that a loan not yet returned shows an empty
    // cell.
    set_cell(grid, row, 10, return_date_text(*rs, u8("归还日期")));
    set_cell(grid, row, 11, rs->text(u8("归还人")));
    set_row_data(grid, row, rs->value(u8("ID")));
  }
  rs->close();
  // Fixes the widths of the two department columns, 3 and 7; the guard leaves a narrower grid
  // alone.
  if (grid->columnCount() > 7) {
    grid->setColumnWidth(3, twips(4000));
    grid->setColumnWidth(7, twips(4000));
  }
  grid->resizeColumnToContents(0);
}

// Reads back what set_row_data stored. A null grid, a row out of range or a row without an item in
// column 0 gives an invalid QVariant.
QVariant history_grid_row_data(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid ? grid->item(row, 0) : nullptr;
  return item ? item->data(kRowDataRole) : QVariant();
}

namespace {

// A menu item that is missing or cannot be checked counts as switched on, so the panes go dark
// only when the user unticks it.
bool card_pane_switched_on(QWidget* window) {
  QAction* item = main_menu_action(window, u8(kShowCardMenuItem));
  return !item || !item->isCheckable() || item->isChecked();
}

// The list's current asset number; false when the list has no current row.
bool current_number(QString* number) {
  MainAssetList* list = main_asset_list();
  // `number` is left untouched on failure, so callers that start with an empty string still hold
  // one.
  if (!list || list->viewer()->rowCount() < 1 || list->viewer()->currentRow() < 0) return false;
  *number = current_asset_text(u8(kAssetNumberField));
  return true;
}

void fill_card_grid(MainAssetList* list, QTableWidget* grid) {
  report::Report& r = list->report();
  report::RecordSet* rs = r.recordSet();
  // With no current row this is -1, and the grid still lists the field names, with empty values
  // beside them.
  const int current = list->viewer()->rowCount() > 0 ? list->viewer()->currentRow() : -1;
  // Repainting is held back while rows are added one at a time and must be switched on again at
  // the end.
  grid->setUpdatesEnabled(false);
  grid->setColumnCount(2);
  grid->setHorizontalHeaderLabels({u8("项目名称"), u8("项目内容")});
  // The pane is narrow: the names take what they need, the values the rest of it.
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setRowCount(0);
  int row = 0;
  for (int i = 0; i < rs->fieldCount(); ++i) {
    const report::Field* f = rs->fieldAt(i);
    // The row identity and the tick are no asset data.
    if (f->name.toUpper() == u"ID" || f->name == QLatin1String("tag")) continue;
    // The grid grows per field shown, not per field read, so skipped fields leave no gaps: 12
    // fields including ID and tag make 10 rows.
    grid->setRowCount(row + 1);
    set_cell(grid, row, 0, f->name, kCentred);
    set_cell(grid, row, 1, current >= 0 ? r.displayText(current, *f) : QString(), kLeft);
    ++row;
  }
  grid->setUpdatesEnabled(true);
}

}  // namespace

void fill_configuration_grid(QTableWidget* grid, bool have_row, const QString& number) {
  grid->setRowCount(0);
  grid->setColumnWidth(0, twips(1800));
  grid->setColumnWidth(1, twips(4500));
  db::Recordset* rs = database_handles().scratch_recordset;
  // The rows are already cleared here, so without a current asset the grid stays empty and no
  // query runs.
  if (!have_row || !rs) return;
  const QString quoted = quote_sql_text(number);
  // Runs one statement into the grid. `with_values` is false for the fallback, whose select list
  // has no second column to read.
  auto fill = [&](const QString& sql, bool with_values) {
    if (!open_checked(*rs, sql)) {
      return;
    }
    grid->setRowCount(rs->recordCount());
    for (int row = 0; !rs->eof(); rs->moveNext(), ++row) {
      set_cell(grid, row, 0, rs->text(0));
      set_cell(grid, row, 1, with_values ? rs->text(1) : QString());
    }
    rs->close();
  };
  // The condition on b.zcbh keeps just the items that have a stored row for this asset, despite
  // the left join.
  fill(QStringLiteral(" select a.itemname,b.pztext from 类别配置 as a left join 资产配置 as b on "
                      "a.id=b.pzid where b.zcbh=") +
           quoted + QStringLiteral(" order by a.wz asc"),
       true);
  // No rows means nothing is stored for the asset, so the item names of its category are listed
  // instead. With three items in the category, the grid shows three names and blank values.
  if (grid->rowCount() == 0)
    fill(QStringLiteral(" select itemname from 类别配置 where lbcode = (select 资产类别 from "
                        "固定资产 where  资产编号=") +
             quoted + QStringLiteral(") order by wz asc"),
         false);
}

// The card and configuration grids may each be absent, and the rest is still drawn. The tabs come
// last through refresh_detail_tab, which looks up the current number again because it can also be
// called on its own.
void show_current_asset_details() {
  MainAssetList* list = main_asset_list();
  if (!list || !card_pane_switched_on(list->window())) return;
  if (QTableWidget* card = main_grid(kCardGrid)) fill_card_grid(list, card);
  QString number;
  const bool have_row = current_number(&number);
  if (QTableWidget* config = main_grid(kConfigurationGrid))
    fill_configuration_grid(config, have_row, number);
  refresh_detail_tab();
}

void refresh_detail_tab() {
  MainAssetList* list = main_asset_list();
  if (!list) return;
  auto* tabs = ui::control<QTabWidget>(list->window(), kDetailTabs);
  if (!tabs) return;
  QString number;
  const bool have_row = current_number(&number);
  qint64 id = 0;
  db::Recordset* rs = database_handles().scratch_recordset;
  // Just the attached equipment on tab 1 is linked by record ID; the other tabs go by asset
  // number, so they are spared this lookup. The ID stays 0 when no record is found.
  if (tabs->currentIndex() == 1 && have_row && rs &&
      rs->open(QStringLiteral("select ID from 固定资产 where 资产编号=") +
               quote_sql_text(number))) {
    if (!rs->eof()) id = rs->integer(0);
    rs->close();
  }
  fill_history_page(list->window(), tabs->currentIndex(), number, id);
}

// Works on the window passed in, so another window can use it if its grids bear the same names. A
// grid that is not found reaches the filler as null and is skipped there. `number` serves tabs 2
// to 4 and `asset_id` tab 1; other tab values do nothing.
void fill_history_page(QWidget* window, int tab, const QString& number, qint64 asset_id) {
  auto grid = [window](const char* name) { return ui::control<QTableWidget>(window, name); };
  const QString quoted = quote_sql_text(number);
  switch (tab) {
    case 1:
      fill_accessory_grid(
          QStringLiteral(
              "select 编码,入帐日期,名称,数量,单价,金额,备注,id from 附属设备 where zcid=") +
              QString::number(asset_id),
          grid(kAccessoryGrid));
      break;
    case 2:
      // The ninth field, the transfer's id, has no column of its own; fill_transfer_grid stores it
      // as row data.
      fill_transfer_grid(
          QStringLiteral(
              "select 固定资产.资产编号,固定资产.资产名称,资产调拨.调拨日期,资产调拨.调出部门,"
              "资产调拨.调入部门,资产调拨.批准人,资产调拨.存放地点,资产调拨.使用人,"
              "资产调拨.id from 固定资产,资产调拨 where 固定资产.资产编号=资产调拨.资产编号 "
              "and 固定资产.资产编号=") +
              quoted + QStringLiteral("  order by 资产调拨.id asc"),
          grid(kTransferGrid));
      break;
    case 3:
      fill_repair_grid(QStringLiteral("select * from 资产维修 where 资产编号=") + quoted +
                           QStringLiteral(" order by id asc"),
                       grid(kRepairGrid));
      break;
    case 4:
      fill_loan_grid(QStringLiteral("select * from 资产借出 where 资产编号=") + quoted +
                         QStringLiteral(" order by id asc"),
                     grid(kLoanGrid));
      break;
    default:
      break;
  }
}
