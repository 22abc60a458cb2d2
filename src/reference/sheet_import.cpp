#include "reference/sheet_import.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "platform/db/connection.h"
#include "platform/sheet/reader.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

const char kImportFileFilter[] = "电子表格(*.xls *.xlsx);;CSV文件(*.csv)";

QString choose_import_file(QWidget* parent, const QString& title) {
  return ui::open_file_name(parent, title, QString(), QString::fromUtf8(kImportFileFilter));
}

namespace {

bool holds_a_value(const sheet::Row& row) {
  for (const auto& [column, cell] : row.stored()) {
    if (cell.kind != sheet::Cell::Kind::Empty && !cell.toText().trimmed().isEmpty()) return true;
  }
  return false;
}

}  // namespace

bool read_import_file(const QString& path, std::vector<ImportLine>* lines, QString* error) {
  lines->clear();
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext != QLatin1String("xls") && ext != QLatin1String("xlsx") && ext != QLatin1String("csv")) {
    if (error) *error = QStringLiteral("不支持的文件类型：%1").arg(path);
    return false;
  }
  sheet::Rows rows;
  bool lossless = true;
  if (!sheet::read_rows(path, &rows, error, &lossless)) return false;
  if (!lossless) {
    if (error) *error = QStringLiteral("文件不是GBK编码的文本，不能导入：%1").arg(path);
    return false;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!holds_a_value(rows[i])) continue;
    lines->push_back({int(i) + 1, std::move(rows[i])});
  }
  return true;
}

QString import_cell_text(const sheet::Row& row, size_t column) {
  return column < row.size() ? row[column].toText().trimmed() : QString();
}

bool fill_import_grid(QTableWidget* grid, const std::vector<ImportLine>& lines, int file_columns,
                      const QStringList& result_headings) {
  if (lines.size() < 2) return false;
  QStringList headings;
  for (int c = 0; c < file_columns; ++c) headings << import_cell_text(lines[0].cells, c);
  headings << result_headings;
  grid->clear();
  grid->setColumnCount(int(headings.size()));
  grid->setHorizontalHeaderLabels(headings);
  grid->setRowCount(int(lines.size()) - 1);
  QStringList numbers;
  for (size_t i = 1; i < lines.size(); ++i) {
    const int r = int(i) - 1;
    numbers << QString::number(lines[i].file_row);
    for (int c = 0; c < int(headings.size()); ++c) {
      const QString text =
          c < file_columns && size_t(c) < lines[i].cells.size() ? lines[i].cells[c].toText()
                                                                : QString();
      grid->setItem(r, c, new QTableWidgetItem(text));
    }
  }
  grid->setVerticalHeaderLabels(numbers);
  grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  return true;
}

int import_grid_file_row(const QTableWidget* grid, int row) {
  const QTableWidgetItem* h = grid->verticalHeaderItem(row);
  return h ? h->text().toInt() : row + 2;
}

ImportRun::ImportRun(db::Connection* connection) : connection_(connection) {}

ImportRun::~ImportRun() {
  if (open_) connection_->rollbackTrans();
}

bool ImportRun::begin(QString* error) {
  if (!connection_->beginTrans()) {
    if (error) *error = connection_->lastError();
    return false;
  }
  open_ = true;
  return true;
}

bool ImportRun::run_row(int file_row, const std::function<bool(QString* reason)>& body) {
  // Never a transaction of its own: without the import's, the row would land alone.
  if (lost_reason_.isEmpty() && !connection_->inTransaction())
    lost_reason_ = QStringLiteral("导入的事务已经结束。");
  if (!lost_reason_.isEmpty()) {
    refuse(file_row, lost_reason_);
    return false;
  }
  if (!connection_->beginTrans()) {
    refuse(file_row, connection_->lastError());
    return false;
  }
  QString reason;
  bool ok = body(&reason);
  if (!ok && reason.isEmpty()) reason = connection_->lastError();
  if (ok && !connection_->commitTrans()) {
    ok = false;
    reason = connection_->lastError();
  }
  if (!ok) {
    connection_->rollbackTrans();
    refuse(file_row, reason);
    // A failure that undid the whole transaction (a trigger's RAISE(ROLLBACK), a full disk)
    // leaves nothing to commit: the rows after it must not land one by one.
    if (!connection_->inTransaction()) lost_reason_ = reason;
    return false;
  }
  ++imported_;
  return true;
}

void ImportRun::run_rows(const std::vector<int>& file_rows,
                         const std::function<bool(size_t index, QString* reason)>& body) {
  if (file_rows.size() > 1 && lost_reason_.isEmpty() && connection_->inTransaction() &&
      connection_->beginTrans()) {
    QString reason;
    bool ok = true;
    for (size_t i = 0; ok && i < file_rows.size(); ++i) ok = body(i, &reason);
    if (!ok && reason.isEmpty()) reason = connection_->lastError();
    if (ok && connection_->commitTrans()) {
      imported_ += int(file_rows.size());
      return;
    }
    connection_->rollbackTrans();
    if (!connection_->inTransaction())
      lost_reason_ = reason.isEmpty() ? connection_->lastError() : reason;
  }
  for (size_t i = 0; i < file_rows.size(); ++i)
    run_row(file_rows[i], [&](QString* reason) { return body(i, reason); });
}

void ImportRun::refuse(int file_row, const QString& reason) {
  refused_.push_back({file_row, reason});
}

bool ImportRun::commit(QString* error) {
  std::stable_sort(refused_.begin(), refused_.end(),
                   [](const RefusedRow& a, const RefusedRow& b) { return a.file_row < b.file_row; });
  if (!open_) {
    if (error) *error = QStringLiteral("没有活动的事务。");
    return false;
  }
  open_ = false;
  if (!lost_reason_.isEmpty()) {
    if (error) *error = lost_reason_;
    if (connection_->inTransaction()) connection_->rollbackTrans();
    return false;
  }
  if (connection_->commitTrans()) return true;
  if (error) *error = connection_->lastError();
  if (connection_->inTransaction()) connection_->rollbackTrans();
  return false;
}

QString refused_row_text(const RefusedRow& row) {
  return QStringLiteral("第%1行：%2").arg(row.file_row).arg(row.reason);
}

QString import_summary_text(int imported, const std::vector<RefusedRow>& refused) {
  QString text = QStringLiteral("导入%1行，未导入%2行。").arg(imported).arg(refused.size());
  if (!refused.empty())
    text += QStringLiteral("\n第一个未导入的是") + refused_row_text(refused.front());
  return text;
}

QString import_commit_failed_text(const QString& reason) {
  return QStringLiteral("导入失败，没有保存任何数据：") + reason;
}

ImportButtons add_import_buttons(QWidget* parent, QBoxLayout* layout,
                                 const std::array<const char*, 4>& names,
                                 const std::array<QString, 4>& texts) {
  auto* row = new QHBoxLayout;
  const ImportButtons b{ui::make<QPushButton>(parent, names[0], texts[0]),
                        ui::make<QPushButton>(parent, names[1], texts[1]),
                        ui::make<QPushButton>(parent, names[2], texts[2]),
                        ui::make<QPushButton>(parent, names[3], texts[3])};
  b.check->setEnabled(false);
  b.import->setEnabled(false);
  for (QPushButton* button : {b.choose, b.check, b.import}) row->addWidget(button);
  row->addStretch(1);
  row->addWidget(b.leave);
  layout->addLayout(row);
  return b;
}

void set_import_result(QTableWidget* grid, int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setToolTip(text);  // a long list of refusals is wider than the window
  grid->setItem(row, column, item);
}

void fill_import_results(QTableWidget* grid, int column, bool stored, const QStringList& results) {
  for (int r = 0; r < grid->rowCount(); ++r)
    set_import_result(grid, r, column, stored ? results.value(r) : QString());
}

void show_import_outcome(QWidget* parent, bool stored, const ImportRun& run, const QString& error) {
  if (!stored)
    ui::message_box(import_commit_failed_text(error), ui::Buttons::Ok, ui::Icon::Warning,
                    QStringLiteral("信息提示"), parent);
  else
    ui::message_box(import_summary_text(run.imported(), run.refused()), ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("信息提示"), parent);
}
