/*
 * Reads categories from a file into a grid, checks them row by row and inserts those that pass.
 * Loading a file enables the check and disables the import, which the check then enables. Both
 * steps take their rows from the grid and run them through a CategoryRowCheck of their own, so the
 * import doesn't rely on the results shown earlier. Rows are handled in file order because a row
 * may name an earlier one as its parent. A successful import that added rows reloads the category
 * trees before the outcome is shown.
 */
#include "reference/category_import_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/category_store.h"
#include "reference/category_tree_window.h"
#include "reference/sheet_import.h"
#include "register/navigation_tree.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The file's columns are 0 to 3 and the two result columns follow at 4 and 5, so kCheckColumn and
// kImportColumn must move with this count.
constexpr int kFileColumns = 4;
const char kTitle[] = "导入资产类别";
const char kUsed[] = "分类编码已经使用过！";

// Whether a category of that code is stored; false with *error when the query fails.
bool code_stored(const QString& code, bool* stored, QString* error) {
  db::Recordset rs(database_handles().connection);
  if (!rs.open(QStringLiteral("select id from 资产类别 where 类别编码=") + quote_sql_text(code))) {
    *error = rs.lastError();
    return false;
  }
  *stored = !rs.eof();
  return true;
}

// The cells as the category editor takes its boxes.
CategoryImportRow trimmed(const CategoryImportRow& row) {
  return {row.file_row, row.code.trimmed(), row.name.trimmed(), row.parent_code.trimmed(),
          row.prefix.trimmed()};
}

}  // namespace

QString CategoryRowCheck::check(const CategoryImportRow& row) {
  // An empty code is not put into seen_, so several such rows aren't reported as repeats of each
  // other.
  if (row.code.isEmpty()) return check_new_category_code(row.code, QString());
  // Lower case makes ab1 and AB1 the same code within the file.
  const QString key = row.code.toLower();
  const bool repeated = seen_.contains(key);
  // Recorded before the remaining tests, so a refused row counts too: if 001 comes first without a
  // name and again with one, the second is refused as repeated.
  seen_.insert(key);
  if (row.name.isEmpty()) return u8("类别名称为空，不能导入");
  if (repeated) return u8("分类编码在文件中重复！");
  bool stored = false;
  QString error;
  // A failed query becomes the row's refusal text, so the row is not let through unchecked.
  if (!code_stored(row.code, &stored, &error)) return error;
  if (stored) return u8(kUsed);
  // A check inserts nothing, so accepted_ is what lets a row 001002 below 001 pass this test when
  // 001 is itself new in the file. Parents not found there are looked up in the table.
  if (!row.parent_code.isEmpty() && !accepted_.contains(row.parent_code.toLower())) {
    if (!code_stored(row.parent_code, &stored, &error)) return error;
    if (!stored) return u8("上级编码[%1]不存在！").arg(row.parent_code);
  }
  return check_new_category_code(row.code, row.parent_code);
}

void CategoryRowCheck::accept(const CategoryImportRow& row) {
  accepted_.insert(row.code.toLower());
}

QStringList check_category_rows(const std::vector<CategoryImportRow>& rows) {
  CategoryRowCheck checker;
  QStringList out;
  for (const CategoryImportRow& given : rows) {
    const CategoryImportRow row = trimmed(given);
    const QString refusal = checker.check(row);
    if (refusal.isEmpty()) checker.accept(row);
    out << (refusal.isEmpty() ? QStringLiteral("OK") : refusal);
  }
  return out;
}

bool import_category_rows(const std::vector<CategoryImportRow>& rows, QStringList* results,
                          ImportRun* run, QString* error) {
  results->clear();
  // When the run can't begin, results stays empty and no row is tried.
  if (!run->begin(error)) return false;
  db::Connection* c = database_handles().connection;
  CategoryRowCheck checker;
  for (const CategoryImportRow& given : rows) {
    const CategoryImportRow row = trimmed(given);
    QString reason = checker.check(row);
    if (!reason.isEmpty()) {
      run->refuse(row.file_row, reason);
    } else if (run->run_row(row.file_row, [&](QString*) {
                 return c->execute(
                     QStringLiteral("insert into [资产类别](类别编码,类别名称,上级编码,类别说明) "
                                    "values(") +
                     quote_sql_text(row.code) + u',' + quote_sql_text(row.name) + u',' +
                     quote_sql_text(row.parent_code) + u',' + quote_sql_text(row.prefix) + u')');
               })) {
      // Accepted only once inserted, so rows below a new category whose insert failed are refused
      // for a missing parent.
      checker.accept(row);
      *results << u8("导入成功！");
      continue;
    } else {
      // Relies on run_row having added the failed row as the last refusal; back() needs a list
      // that isn't empty.
      reason = run->refused().back().reason;
    }
    *results << u8("导入失败！") + reason;
  }
  return run->commit(error);
}

CategoryImportWindow::CategoryImportWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8(kTitle));
  resize(720, 460);
  auto* layout = new QVBoxLayout(this);
  const ImportButtons buttons =
      add_import_buttons(this, layout, {kChooseFile, kCheck, kImport, kLeave},
                         {u8("选择文件"), u8("检查数据"), u8("执行导入"), u8("离开")});
  check_ = buttons.check;
  import_ = buttons.import;
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(kFileColumns + 2);
  grid_->setHorizontalHeaderLabels({u8("类别编码"), u8("类别名称"), u8("上级编码"), u8("类别说明"),
                                    u8("检查结果"), u8("导入结果")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid_, 1);
  layout->addWidget(ui::make<QStatusBar>(this, kStatusBar));
  connect(buttons.choose, &QPushButton::clicked, this, &CategoryImportWindow::load_import_grid);
  connect(check_, &QPushButton::clicked, this, &CategoryImportWindow::check_data);
  connect(import_, &QPushButton::clicked, this, &CategoryImportWindow::run_import);
  connect(buttons.leave, &QPushButton::clicked, this, &QDialog::reject);
}

bool CategoryImportWindow::load_import_grid() {
  const QString path = choose_import_file(this, u8("请选择要导入的出租房数据表"));
  if (path.isEmpty()) return false;
  std::vector<ImportLine> lines;
  QString error;
  if (!read_import_file(path, &lines, &error)) {
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning, u8("信息提示"), this);
    return false;
  }
  if (!fill_import_grid(grid_, lines, kFileColumns, {u8("检查结果"), u8("导入结果")})) return false;
  grid_->resizeColumnsToContents();
  check_->setEnabled(true);
  // The new rows have to be checked before they can be imported. A cancelled or failed load
  // returns earlier and leaves the buttons as they were.
  import_->setEnabled(false);
  return true;
}

std::vector<CategoryImportRow> CategoryImportWindow::grid_rows() const {
  auto text = [this](int r, int c) {
    const QTableWidgetItem* item = grid_->item(r, c);
    return item ? item->text() : QString();
  };
  std::vector<CategoryImportRow> rows;
  for (int r = 0; r < grid_->rowCount(); ++r)
    rows.push_back(
        {import_grid_file_row(grid_, r), text(r, 0), text(r, 1), text(r, 2), text(r, 3)});
  return rows;
}

void CategoryImportWindow::check_data() {
  setWindowTitle(u8("正在检查数据....."));
  const QStringList results = check_category_rows(grid_rows());
  for (int r = 0; r < grid_->rowCount(); ++r) {
    set_import_result(grid_, r, kCheckColumn, results.value(r));
    // Clears the texts of an earlier import, which don't belong to this check.
    set_import_result(grid_, r, kImportColumn, QString());
  }
  grid_->resizeColumnsToContents();
  // Enabled even when rows were refused, since the import checks again and skips those.
  import_->setEnabled(true);
  setWindowTitle(u8(kTitle));
}

void CategoryImportWindow::run_import() {
  setWindowTitle(u8("正在导入数据......"));
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  const bool ok = import_category_rows(grid_rows(), &results, &run, &error);
  fill_import_results(grid_, kImportColumn, ok, results);
  grid_->resizeColumnsToContents();
  setWindowTitle(u8(kTitle));
  if (ok && run.imported() > 0) {
    load_category_navigation_tree();
    // The base-data window may not be open; then only the navigation tree is reloaded.
    if (auto* tree_window = ui::find_window<CategoryTreeWindow>())
      load_category_tree_for_base_data(tree_window->tree());
  }
  show_import_outcome(this, ok, run, error);
}
