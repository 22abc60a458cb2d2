/*
 * Loads asset numbers and configuration texts from a chosen file into a grid, checks them and
 * replaces the stored values of the assets that pass. Preview and import both call
 * check_config_row, so the import does not rely on results shown earlier. The buttons keep the
 * order of work: a loaded file enables the check, and at least one passing row enables the import.
 * Writes go through an ImportRun, which records refused rows and is committed once at the end.
 */
#include "reference/config_data_import_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "reference/sheet_import.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const char kTitle[] = "导入资产配置数据";
constexpr int kMaxValueLength = 50;  // 资产配置.pztext

// The first value of a one-column query; *found false when there is no row.
bool first_value(const QString& sql, QString* value, bool* found, QString* error) {
  db::Recordset rs(database_handles().connection);
  if (!rs.open(sql)) {
    *error = rs.lastError();
    return false;
  }
  *found = !rs.eof();
  if (*found) *value = rs.text(0);
  return true;
}

// The refusals of the items of one text, or the items with their IDs.
void check_items(const QString& category, const QString& text, ConfigRowCheck* check,
                 QStringList* refusals) {
  // "内存:8G|硬盘:1T" gives two items of two parts each. A value with a colon of its own makes three
  // parts and is refused, as is the empty item after a trailing "|". Refusals are collected, not
  // returned at the first, so the operator sees them together.
  for (const QString& item : text.split(u'|')) {
    const QStringList parts = item.split(u':');
    if (parts.size() != 2) {
      *refusals << u8("项目【%1】填写不正确！").arg(item);
      continue;
    }
    const QString& name = parts[0];
    const QString& value = parts[1];
    // size() counts UTF-16 units: 50 pass, 51 are refused.
    if (value.size() > kMaxValueLength) {
      *refusals << u8("【%1】的配置值超过%2个字符！").arg(name).arg(kMaxValueLength);
      continue;
    }
    QString id, error;
    bool found = false;
    // The name is looked up within the asset's own category, so an item defined only for another
    // category counts as undefined.
    if (!first_value(QStringLiteral("select id from 类别配置 where lbcode=") +
                         quote_sql_text(category) + QStringLiteral(" and itemname=") +
                         quote_sql_text(name),
                     &id, &found, &error)) {
      *refusals << error;
      continue;
    }
    if (!found) {
      *refusals << u8("资产分类：") + category + u8(" 没有定义【") + name + u8("】配置项。");
      continue;
    }
    check->items.emplace_back(id.toLongLong(), value);
  }
}

}  // namespace

QString to_half_width(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // The full-width forms lie 0xFEE0 above ASCII: U+FF1A becomes U+003A, the colon, and U+FF5C
    // becomes U+007C, the bar, which are the separators check_items splits on. The ideographic
    // space lies outside that block and needs its own case.
    if (u >= 0xFF01 && u <= 0xFF5E)
      c = QChar(char16_t(u - 0xFEE0));
    else if (u == 0x3000)
      c = QChar(u' ');
  }
  return out;
}

ConfigRowCheck check_config_row(const ConfigImportRow& row) {
  ConfigRowCheck check;
  if (row.extra_fields) {
    check.result = u8("每行只能填写资产编号和配置信息两项！");
    return check;
  }
  QString category, error;
  bool found = false;
  if (!first_value(QStringLiteral("select 资产类别 from 固定资产 where 资产编号=") +
                       quote_sql_text(row.asset_number),
                   &category, &found, &error)) {
    check.result = error;
    return check;
  }
  if (!found) {
    check.result = u8("资产档案不存在！");
    return check;
  }
  if (category.isEmpty()) {
    check.result = u8("此资产档案中没有填写资产类别项目！");
    return check;
  }
  // The whole text is converted, so values typed in full width are also stored in half width.
  const QString text = to_half_width(row.config_text);
  if (text.isEmpty()) {
    check.result = u8("没有填写配置信息！");
    return check;
  }
  QStringList refusals;
  check_items(category, text, &check, &refusals);
  check.result = refusals.isEmpty() ? QStringLiteral("OK") : refusals.join(u',');
  // One refused item refuses the row, so the pairs already accepted are dropped and a failed check
  // never carries values to store.
  if (!refusals.isEmpty()) check.items.clear();
  return check;
}

bool import_config_rows(const std::vector<ConfigImportRow>& rows, QStringList* results,
                        ImportRun* run, QString* error) {
  results->clear();
  // If the transaction cannot start, results stays empty; otherwise each row adds exactly one
  // text, in the order of the grid.
  if (!run->begin(error)) return false;
  db::Connection* c = database_handles().connection;
  for (const ConfigImportRow& row : rows) {
    const ConfigRowCheck check = check_config_row(row);
    if (!check.ok()) {
      // A refused row is recorded and passed over; the rows after it are still tried.
      run->refuse(row.file_row, check.result);
      *results << u8("导入失败！") + check.result;
      continue;
    }
    const QString number = quote_sql_text(row.asset_number);
    const bool ok = run->run_row(row.file_row, [&](QString*) {
      // Clearing first makes the import a replacement: an asset with three stored values and one
      // in the file ends with that one.
      if (!c->execute(QStringLiteral("delete from 资产配置 where zcbh=") + number)) return false;
      for (const auto& [id, value] : check.items)
        if (!c->execute(QStringLiteral("insert into 资产配置 (zcbh,pzid,pztext) values (") +
                        number + u',' + QString::number(id) + u',' + quote_sql_text(value) + u')'))
          return false;
      return true;
    });
    *results << (ok ? u8("导入完全成功！") : u8("导入失败！") + run->refused().back().reason);
  }
  return run->commit(error);
}

ConfigDataImportWindow::ConfigDataImportWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8(kTitle));
  resize(760, 460);
  auto* layout = new QVBoxLayout(this);
  const ImportButtons buttons =
      add_import_buttons(this, layout, {kChooseFile, kCheck, kImport, kLeave},
                         {u8("选择导入文件"), u8("检查数据"), u8("执行导入"), u8("离开(&C)")});
  check_ = buttons.check;
  import_ = buttons.import;
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(5);
  grid_->setHorizontalHeaderLabels(
      {QString(), u8("资产编号"), u8("配置信息"), u8("检查结果"), u8("导入结果")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid_, 1);
  connect(buttons.choose, &QPushButton::clicked, this, &ConfigDataImportWindow::choose_file);
  connect(check_, &QPushButton::clicked, this, &ConfigDataImportWindow::check_data);
  connect(import_, &QPushButton::clicked, this, &ConfigDataImportWindow::run_import);
  connect(buttons.leave, &QPushButton::clicked, this, &QDialog::reject);
}

bool ConfigDataImportWindow::choose_file() {
  setWindowTitle(u8("正在读取数据......"));
  const QString path = choose_import_file(this, u8("选择导入文件"));
  std::vector<ImportLine> lines;
  QString error;
  bool loaded = false;
  if (!path.isEmpty() && !read_import_file(path, &lines, &error))
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning, u8("信息提示"), this);
  else if (!path.isEmpty())
    loaded = fill_import_grid(grid_, lines, 2, {u8("检查结果"), u8("导入结果")});
  setWindowTitle(u8(kTitle));
  if (!loaded) return false;
  // Column 0 stays the narrow empty one; the file's two fields follow it.
  grid_->insertColumn(0);
  grid_->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const sheet::Row& cells = lines[size_t(r) + 1].cells;
    bool extra = false;
    // Only fields with text count as extra, so blank cells to the right of the second do no harm.
    for (size_t c = 2; c < cells.size(); ++c) extra |= !import_cell_text(cells, c).isEmpty();
    grid_->setItem(r, 0, new QTableWidgetItem(QString()));
    // The flag travels as user data of the number cell, where grid_rows() picks it up.
    grid_->item(r, kNumberColumn)->setData(Qt::UserRole, extra);
  }
  fit_columns();
  check_->setEnabled(true);
  // Results of a former file do not count for this one; the check must run again before an import.
  import_->setEnabled(false);
  return true;
}

// Rebuilds the rows from the grid for both check and import; a missing cell reads as empty text.
std::vector<ConfigImportRow> ConfigDataImportWindow::grid_rows() const {
  auto text = [this](int r, int c) {
    const QTableWidgetItem* item = grid_->item(r, c);
    return item ? item->text().trimmed() : QString();
  };
  std::vector<ConfigImportRow> rows;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const QTableWidgetItem* number = grid_->item(r, kNumberColumn);
    rows.push_back({import_grid_file_row(grid_, r), text(r, kNumberColumn), text(r, kTextColumn),
                    number && number->data(Qt::UserRole).toBool()});
  }
  return rows;
}

void ConfigDataImportWindow::fit_columns() {
  grid_->resizeColumnsToContents();
  // Must follow the fitting to contents, which sets the width of this column too.
  grid_->setColumnWidth(0, 27);
  grid_->horizontalHeader()->setStretchLastSection(true);
}

void ConfigDataImportWindow::check_data() {
  setWindowTitle(u8("正在分析数据......"));
  bool any = false;
  const std::vector<ConfigImportRow> rows = grid_rows();
  for (int r = 0; r < int(rows.size()); ++r) {
    const ConfigRowCheck check = check_config_row(rows[size_t(r)]);
    any |= check.ok();
    set_import_result(grid_, r, kCheckColumn, check.result);
    // An import result from an earlier run would otherwise stand beside the new check.
    set_import_result(grid_, r, kImportColumn, QString());
  }
  fit_columns();
  // One passing row is enough, since the import skips the refused ones.
  import_->setEnabled(any);
  setWindowTitle(u8(kTitle));
}

void ConfigDataImportWindow::run_import() {
  setWindowTitle(u8("正在导入数据......"));
  // Lives here and not in import_config_rows because the outcome message reads it afterwards.
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  const bool ok = import_config_rows(grid_rows(), &results, &run, &error);
  fill_import_results(grid_, kImportColumn, ok, results);
  fit_columns();
  setWindowTitle(u8(kTitle));
  show_import_outcome(this, ok, run, error);
}
