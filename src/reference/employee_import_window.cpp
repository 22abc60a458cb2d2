/*
 * Fills a grid from a sheet file and inserts its rows into the employee table. open_sheet puts the
 * file's lines into the grid, and run_import reads them back from there, so the grid is the state
 * that the two steps share. import_employee_rows then passes the rows one by one through
 * import_one inside a single ImportRun and collects one result per row. Results match grid rows by
 * index, which lets run_import write the reasons and colours back.
 */
#include "reference/employee_import_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

// Other code depends on these positions: employee_insert pairs names and values by index and turns
// 2 and 11 into yes/no, while import_one reads the number at 0 and the sex at 2.
const char* const kEmployeeImportColumns[13] = {
    "编号",   "姓名",     "性别",     "学历", "出生年月", "联系电话", "部门名称",
    "录用时间", "职务", "身份证号", "现住所", "是否离职", "个人简历"};

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

constexpr int kFields = 13;
// Role on a row's vertical header item that holds how many cells the file's line had.
constexpr int kWidthRole = Qt::UserRole;

// False means either "not stored" or "query failed"; only a filled *error tells the two apart, so
// the caller has to check it too.
bool number_stored(const QString& number, QString* error) {
  db::Recordset& rs = *database_handles().scratch_recordset;
  if (!rs.open(QStringLiteral("select * from 员工 where 编号=") + quote_sql_text(number))) {
    *error = rs.lastError();
    return false;
  }
  // Read before close, because the answer comes from the open recordset.
  const bool found = !rs.eof();
  rs.close();
  return found;
}

// Needs all 13 fields, since it indexes the list without a check.
QString employee_insert(const QStringList& f) {
  QStringList values;
  for (int i = 0; i < kFields; ++i) {
    // The two flag columns are written as bare yes/no instead of quoted text. For 是否离职 everything
    // except 是, a blank included, becomes no.
    if (i == 2) values << (f[i] == u8("男") ? QStringLiteral("yes") : QStringLiteral("no"));
    else if (i == 11) values << (f[i] == u8("是") ? QStringLiteral("yes") : QStringLiteral("no"));
    else values << quote_sql_text(f[i]);
  }
  QStringList names;
  for (const char* n : kEmployeeImportColumns) names << u8(n);
  return QStringLiteral("insert into 员工( %1) values (%2)").arg(names.join(u','), values.join(u','));
}

// Cheap checks on the row come first and refuse it without touching the database; only a row that
// passes them reaches run_row.
EmployeeImportResult import_one(const EmployeeImportRow& row, ImportRun* run) {
  using Outcome = EmployeeImportOutcome;
  const QString number = row.fields.value(0);
  QString reason;
  if (number.trimmed().isEmpty()) {
    reason = u8("编号为空，没有导入");
  } else if (row.width > kFields) {
    reason = QStringLiteral("这一行有%1列，多于13列").arg(row.width);
  } else if (row.fields[2] != u8("男") && row.fields[2] != u8("女")) {
    reason = u8("性别只能是男或女");
  }
  if (!reason.isEmpty()) {
    run->refuse(row.file_row, reason);
    return {number.trimmed().isEmpty() ? Outcome::Skipped : Outcome::Failed, reason};
  }
  // run_row only reports success or not, so this flag carries out of the lambda whether the cause
  // was a number already stored.
  bool skipped = false;
  const bool ok = run->run_row(row.file_row, [&](QString* why) {
    if (number_stored(number, why)) {
      skipped = true;
      *why = u8("编号已经登记，没有导入");
      return false;
    }
    // A filled *why here means the lookup itself failed, and then no insert is tried.
    return why->isEmpty() && database_handles().connection->execute(employee_insert(row.fields));
  });
  if (ok) return {Outcome::Imported, QString()};
  // Relies on run_row having appended this row's refusal as the last one.
  return {skipped ? Outcome::Skipped : Outcome::Failed, run->refused().back().reason};
}

}  // namespace

// A refused row does not stop the loop. When begin fails the results stay empty, but when commit
// fails they are already filled, so look at the return value before using them.
bool import_employee_rows(const std::vector<EmployeeImportRow>& rows,
                          std::vector<EmployeeImportResult>* results, ImportRun* run,
                          QString* error) {
  results->clear();
  if (!run->begin(error)) return false;
  for (const EmployeeImportRow& row : rows) results->push_back(import_one(row, run));
  return run->commit(error);
}

EmployeeImportWindow::EmployeeImportWindow(QWidget* parent) : QDialog(parent) {
  // A blank, not an empty title: an empty one shows the program file's name instead.
  setWindowTitle(QStringLiteral(" "));
  resize(800, 480);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* open = ui::make<QPushButton>(this, kOpen, u8("选择电子表格"));
  auto* run = ui::make<QPushButton>(this, kImport, u8("执行导入"));
  auto* leave = ui::make<QPushButton>(this, kLeave, u8("离开(&C)"));
  buttons->addWidget(open);
  buttons->addWidget(run);
  buttons->addWidget(leave);
  buttons->addStretch(1);
  grid_ = ui::make<QTableWidget>(this, kGrid);
  // The blank heading belongs to a narrow column 0. File field c therefore sits in grid column c +
  // 1: 编号 (0) in 1, 个人简历 (12) in 13, and the result follows in 14.
  QStringList headings{QString()};
  for (const char* n : kEmployeeImportColumns) headings << u8(n);
  headings << u8("导入结果");
  grid_->setColumnCount(int(headings.size()));
  grid_->setHorizontalHeaderLabels(headings);
  grid_->setColumnWidth(0, 20);
  layout->addLayout(buttons);
  layout->addWidget(grid_, 1);
  layout->addWidget(ui::make<QLabel>(
      this, kHint, u8("  提示：员工编号不能重复！重复员工编号不能被导入系统中！")));
  connect(open, &QPushButton::clicked, this, &EmployeeImportWindow::open_sheet);
  connect(run, &QPushButton::clicked, this, &EmployeeImportWindow::run_import);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

void EmployeeImportWindow::open_sheet() {
  const QString path = choose_import_file(this, QString());
  if (path.isEmpty()) return;
  std::vector<ImportLine> lines;
  QString error;
  if (!read_import_file(path, &lines, &error)) {
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  // A comma-separated file adds to the rows shown, a workbook replaces them.
  const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
  if (!csv) grid_->setRowCount(0);
  for (size_t i = 1; i < lines.size(); ++i) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    // The header shows the row number within the file, so it stays correct for messages even when
    // several files are listed below each other.
    auto* header = new QTableWidgetItem(QString::number(lines[i].file_row));
    header->setData(kWidthRole, int(lines[i].cells.size()));
    grid_->setVerticalHeaderItem(r, header);
    for (int c = 0; c < kFields; ++c)
      grid_->setItem(r, c + 1, new QTableWidgetItem(lines[i].cells[size_t(c)].toText()));
  }
  grid_->resizeColumnsToContents();
  // Resizing to contents changed column 0 as well, so its width is set again.
  grid_->setColumnWidth(0, 20);
}

// Works on the cell texts, so whatever the user edited in the grid is what gets imported.
void EmployeeImportWindow::run_import() {
  if (grid_->rowCount() == 0) {
    ui::message_box(u8("没有可导入数据！"));
    return;
  }
  std::vector<EmployeeImportRow> rows;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    EmployeeImportRow row;
    const QTableWidgetItem* header = grid_->verticalHeaderItem(r);
    // Without a header item, grid row 0 counts as file row 2, the first one below the headings.
    row.file_row = header ? header->text().toInt() : r + 2;
    row.width = header ? header->data(kWidthRole).toInt() : kFields;
    // A missing cell becomes an empty string, which keeps the field list at exactly 13 entries.
    for (int c = 1; c <= kFields; ++c)
      row.fields << (grid_->item(r, c) ? grid_->item(r, c)->text() : QString());
    rows.push_back(row);
  }
  ImportRun run(database_handles().connection);
  std::vector<EmployeeImportResult> results;
  QString error;
  if (!import_employee_rows(rows, &results, &run, &error)) {
    ui::message_box(import_commit_failed_text(error), ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const EmployeeImportResult& result = results[size_t(r)];
    // Set before colouring, so that the loop below also reaches the result cell.
    grid_->setItem(r, kResultColumn, new QTableWidgetItem(result.reason));
    // A skipped row's data cells keep their colour: one imported by an earlier run stays green
    // when a second run finds its number stored.
    if (result.outcome == EmployeeImportOutcome::Skipped) continue;
    const QColor colour = result.outcome == EmployeeImportOutcome::Imported ? QColor(0, 255, 0)
                                                                           : QColor(255, 0, 0);
    for (int c = 1; c < grid_->columnCount(); ++c)
      if (QTableWidgetItem* item = grid_->item(r, c)) item->setBackground(colour);
  }
  ui::message_box(u8("数据导入完成！红色数据为导入失败数据！\n") +
                      import_summary_text(run.imported(), run.refused()),
                  ui::Buttons::Ok, ui::Icon::Information);
}
