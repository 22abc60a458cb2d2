#include "consumables/item_import_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "reference/sheet_import.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

constexpr int kFileColumns = 8;  // A..H: 编号 名称 分类 规格 单位 均价 当前库存 备注
const QColor kFailedRow(255, 0, 0);

QString cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

ItemImportWindow::ItemImportWindow(QWidget* parent) : QDialog(parent) {
  // A blank, not an empty title: an empty one shows the program file's name instead.
  setWindowTitle(QStringLiteral(" "));
  resize(900, 520);
  auto* column = new QVBoxLayout(this);
  column->addWidget(
      ui::make<QLabel>(this, "标签1", u8("  提示：物品编号不能重复！重复编号不能被导入系统中！")));
  grid_ = ui::make<QTableWidget>(this, kGrid);
  grid_->setColumnCount(9);
  grid_->setHorizontalHeaderLabels({QString(), u8("编号"), u8("名称"), u8("分类"), u8("规格"),
                                    u8("单位"), u8("均价"), u8("当前库存"), u8("备注")});
  grid_->setColumnWidth(0, 40);
  grid_->verticalHeader()->hide();
  column->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto* open = ui::make<QPushButton>(this, kOpenButton, u8("选择电子表格"));
  auto* run = ui::make<QPushButton>(this, kImportButton, u8("执行导入"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开(&C)"));
  buttons->addStretch(1);
  for (QPushButton* b : {open, run, leave}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  connect(open, &QPushButton::clicked, this, &ItemImportWindow::load_item_spreadsheet);
  connect(run, &QPushButton::clicked, this, &ItemImportWindow::import_item_rows);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

ItemImportWindow::~ItemImportWindow() = default;

void ItemImportWindow::load_item_spreadsheet() {
  // The title a file dialog without one has on the desktop the program came from.
  const QString path = ui::open_file_name(this, u8("打开"), QString(), u8(kFileFilter));
  if (!path.isEmpty()) load_item_file(path);
}

bool ItemImportWindow::load_item_file(const QString& path) {
  std::vector<ImportLine> lines;
  QString error;
  if (!read_import_file(path, &lines, &error)) {
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning);
    return false;
  }
  grid_->setRowCount(0);
  // The sheet's first row is its heading.
  for (size_t i = 1; i < lines.size(); ++i) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    auto* number = new QTableWidgetItem(QString::number(lines[i].file_row));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, 0, number);
    for (int c = 0; c < kFileColumns; ++c)
      grid_->setItem(row, c + 1, new QTableWidgetItem(import_cell_text(lines[i].cells, c)));
  }
  return true;
}

bool ItemImportWindow::row_failed(int row) const {
  const QTableWidgetItem* item = grid_->item(row, 1);
  return item && item->background().color() == kFailedRow;
}

void ItemImportWindow::import_item_rows() {
  if (grid_->rowCount() == 0) {
    ui::message_box(u8("没有可导入数据！"));
    return;
  }
  db::Connection* c = database_handles().connection;
  QSet<QString> taken;
  db::Recordset rs(c);
  if (rs.open(QStringLiteral("select 编号 from 商品")))
    for (; !rs.eof(); rs.moveNext()) taken.insert(rs.text(0).toCaseFolded());
  rs.close();
  ImportRun run(c);
  QString error;
  if (!run.begin(&error)) {
    ui::message_box(import_commit_failed_text(error), ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  std::vector<int> failed;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const int file_row = cell(grid_, row, 0).toInt();
    const QString code = cell(grid_, row, 1);
    const std::optional<double> price = text::parse_number(cell(grid_, row, 6));
    const std::optional<double> stock = text::parse_number(cell(grid_, row, 7));
    QString reason;
    if (taken.contains(code.toCaseFolded())) reason = u8("物品编号已存在");
    else if (!price) reason = u8("均价不是数字");
    else if (!stock) reason = u8("当前库存不是数字");
    if (!reason.isEmpty()) {
      run.refuse(file_row, reason);
      failed.push_back(row);
      continue;
    }
    const bool ok = run.run_row(file_row, [&](QString* why) {
      std::unique_ptr<db::Statement> s = c->prepare(QStringLiteral(
          "insert into 商品( [编号], [名称], [分类], [规格], [单位], [均价], [库存], [备注]) "
          "values (?, ?, ?, ?, ?, ?, ?, ?)"));
      if (!s) return false;
      const QVariant values[] = {code, cell(grid_, row, 2), cell(grid_, row, 3),
                                 cell(grid_, row, 4), cell(grid_, row, 5), *price, *stock,
                                 cell(grid_, row, 8)};
      for (int i = 0; i < 8; ++i) s->bind(i + 1, values[i]);
      if (!s->execute()) {
        *why = s->lastError();
        return false;
      }
      return true;
    });
    if (ok) taken.insert(code.toCaseFolded());
    else failed.push_back(row);
  }
  if (!run.commit(&error)) {
    ui::message_box(import_commit_failed_text(error), ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  for (int row = 0; row < grid_->rowCount(); ++row)
    for (int col = 1; col <= kFileColumns; ++col)
      if (QTableWidgetItem* item = grid_->item(row, col)) item->setBackground(QBrush());
  QHash<int, QString> reasons;
  for (const RefusedRow& r : run.refused()) reasons.insert(r.file_row, r.reason);
  for (int row : failed) {
    for (int col = 1; col <= kFileColumns; ++col) {
      QTableWidgetItem* item = grid_->item(row, col);
      if (!item) grid_->setItem(row, col, item = new QTableWidgetItem);
      item->setBackground(kFailedRow);
      item->setToolTip(reasons.value(cell(grid_, row, 0).toInt()));
    }
  }
  ui::message_box(u8("数据导入完成！红色数据为导入失败数据！") + QStringLiteral("\r\n") +
                      import_summary_text(run.imported(), run.refused()),
                  ui::Buttons::Ok, ui::Icon::Information);
}
