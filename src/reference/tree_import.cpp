#include "reference/tree_import.h"

#include <QHBoxLayout>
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
#include "reference/sheet_import.h"

const TreeTable kDepartmentTree = {"部门", "部门档案导入成功", "部门档案已登记，不能重复导入"};
const TreeTable kLocationTree = {"存放地点", "当前行导入成功", "当前行已登记，不能重复导入"};

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

constexpr int kFileColumns = 2;
constexpr int kResultColumn = 2;

}  // namespace

qint64 insert_tree_node(const TreeTable& tree, const QString& name, qint64 parent_id,
                        QString* error) {
  db::Connection* c = database_handles().connection;
  const QString table = quote_sql_name(u8(tree.table));
  if (!c->execute(QStringLiteral("insert into %1 (%1,上级) values (%2,%3)")
                      .arg(table, quote_sql_text(name), QString::number(parent_id)))) {
    if (error) *error = c->lastError();
    return 0;
  }
  return c->lastIdentity();
}

qint64 find_or_create_tree_node(const TreeTable& tree, const QString& name, qint64 parent_id,
                                bool* created, QString* error) {
  if (created) *created = false;
  db::Recordset& rs = *database_handles().scratch_recordset;
  const QString table = quote_sql_name(u8(tree.table));
  if (!rs.open(QStringLiteral("select id from %1 where %1=%2 and 上级=%3")
                   .arg(table, quote_sql_text(name), QString::number(parent_id)))) {
    if (error) *error = rs.lastError();
    return 0;
  }
  const qint64 id = rs.eof() ? 0 : rs.integer(0);
  rs.close();
  if (id) return id;
  const qint64 made = insert_tree_node(tree, name, parent_id, error);
  if (made && created) *created = true;
  return made;
}

bool import_tree_rows(const TreeTable& tree, const std::vector<TreeImportRow>& rows,
                      QStringList* results, ImportRun* run, QString* error) {
  results->clear();
  if (!run->begin(error)) return false;
  for (const TreeImportRow& row : rows) {
    if (row.name.trimmed().isEmpty()) {
      run->refuse(row.file_row, QStringLiteral("名称为空，不能导入"));
      *results << run->refused().back().reason;
      continue;
    }
    const bool ok = run->run_row(row.file_row, [&](QString* reason) {
      qint64 parent = 0;
      for (const QString& level : row.parent_path.split(u'\\')) {
        // "A\\B" and a trailing "\" name no level.
        if (level.trimmed().isEmpty()) continue;
        parent = find_or_create_tree_node(tree, level, parent, nullptr, reason);
        if (!parent) return false;
      }
      bool created = false;
      if (!find_or_create_tree_node(tree, row.name, parent, &created, reason)) return false;
      if (!created) *reason = u8(tree.registered_text);
      return created;
    });
    *results << (ok ? u8(tree.imported_text) : run->refused().back().reason);
  }
  return run->commit(error);
}

TreeImportWindow::TreeImportWindow(const TreeTable& tree, const QString& title, QWidget* parent)
    : QDialog(parent), tree_(tree) {
  setWindowTitle(title);
  resize(640, 440);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* choose = ui::make<QPushButton>(this, kChooseFile, QStringLiteral("选择文件"));
  import_ = ui::make<QPushButton>(this, kImport, QStringLiteral("执行导入"));
  auto* leave = ui::make<QPushButton>(this, kLeave, QStringLiteral("离开"));
  import_->setEnabled(false);
  buttons->addWidget(choose);
  buttons->addWidget(import_);
  buttons->addStretch(1);
  buttons->addWidget(leave);
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(kFileColumns + 1);
  grid_->horizontalHeader()->setStretchLastSection(true);
  layout->addLayout(buttons);
  layout->addWidget(grid_, 1);
  layout->addWidget(ui::make<QStatusBar>(this, kStatusBar));
  connect(choose, &QPushButton::clicked, this, &TreeImportWindow::choose_file);
  connect(import_, &QPushButton::clicked, this, &TreeImportWindow::run_import);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

void TreeImportWindow::choose_file() {
  const QString path = choose_import_file(this, u8(kDialogTitle));
  if (path.isEmpty()) return;
  std::vector<ImportLine> lines;
  QString error;
  if (!read_import_file(path, &lines, &error)) {
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  if (!fill_import_grid(grid_, lines, kFileColumns, {QStringLiteral("导入结果")})) return;
  grid_->resizeColumnsToContents();
  import_->setEnabled(true);
}

void TreeImportWindow::run_import() {
  std::vector<TreeImportRow> rows;
  auto text = [this](int r, int c) {
    const QTableWidgetItem* item = grid_->item(r, c);
    return item ? item->text() : QString();
  };
  for (int r = 0; r < grid_->rowCount(); ++r)
    rows.push_back({import_grid_file_row(grid_, r), text(r, 0), text(r, 1)});
  ImportRun run(database_handles().connection);
  QStringList results;
  QString error;
  const bool ok = import_tree_rows(tree_, rows, &results, &run, &error);
  for (int r = 0; r < grid_->rowCount(); ++r) {
    auto* item = new QTableWidgetItem(ok ? results.value(r) : QString());
    grid_->setItem(r, kResultColumn, item);
  }
  if (!ok) {
    ui::message_box(import_commit_failed_text(error), ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  ui::message_box(import_summary_text(run.imported(), run.refused()), ui::Buttons::Ok,
                  ui::Icon::Information);
}
