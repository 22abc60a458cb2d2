/*
 * Shows the items of 商品 in a grid and writes them to an xlsx workbook in two ways. The category
 * tree, the two find boxes and the first show all refill the same grid through the shared item
 * list functions. export_stock_grid copies the cells as displayed, while export_stocktaking_sheet
 * builds a report from the SQL held in the grid's tag. Both ask for a path first, stop when it is
 * empty, and end in show_export_outcome.
 */
#include "consumables/stock_quantity_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "consumables/item_lists.h"
#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/status_panels.h"
#include "platform/report/export.h"
#include "platform/report/report.h"
#include "platform/sheet/writer.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Returns every column that build_stocktaking_sheet binds a field to, so a column renamed or
// dropped here must be changed there too.
const char kAllItems[] = "select 编号,分类,名称,规格,单位,均价,库存,备注 From 商品  order by 编号";

QString choose_workbook(QWidget* parent) {
  return ui::save_file_name(parent, u8(StockQuantityWindow::kSaveTitle), QString(),
                            u8(StockQuantityWindow::kSaveFilter), QStringLiteral("xlsx"));
}

// On failure the notice is ignored and the error shown; success with an empty notice stays silent.
void show_export_outcome(bool ok, const QString& error, const QString& notice) {
  if (!ok) {
    ui::message_box(u8("导出失败！") + QStringLiteral("\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::Warning);
    return;
  }
  if (!notice.isEmpty()) ui::message_box(notice, ui::Buttons::Ok, ui::Icon::Information);
}

}  // namespace

StockQuantityWindow::StockQuantityWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("库存数量"));
  resize(900, 560);
  auto* column = new QVBoxLayout(this);
  const ItemListPanel panel = add_item_list_panel(
      this, column, [this] { find_by_name(); }, [this] { find_by_code(); });
  name_ = panel.name;
  code_ = panel.code;
  tree_ = panel.tree;
  grid_ = panel.grid;

  auto* buttons = new QHBoxLayout;
  auto* export_grid = ui::make<QPushButton>(this, kExportButton, u8("导出电子表格"));
  auto* export_sheet = ui::make<QPushButton>(this, kSheetButton, u8("导出盘点表"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  buttons->addStretch(1);
  // In a QDialog push buttons are auto-default, so Enter in a search box could otherwise start an
  // export or close the window.
  for (QPushButton* b : {export_grid, export_sheet, leave}) b->setAutoDefault(false);
  for (QPushButton* b : {export_grid, export_sheet, leave}) buttons->addWidget(b);
  column->addLayout(buttons);
  column->addWidget(make_panel_status_bar(this, kItemWindowStatusBar, 1));

  connect(export_grid, &QPushButton::clicked, this, &StockQuantityWindow::export_stock_grid);
  connect(export_sheet, &QPushButton::clicked, this, &StockQuantityWindow::export_stocktaking_sheet);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  // Only items exactly one level below a root pass the test; the current item can also be null,
  // for instance when the tree is emptied.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The root keeps the list shown; a category lists its items.
    if (item && item->parent() && !item->parent()->parent())
      list_items_of_category(this, grid_, item->text(0));
  });
  // Filled after the connect and after grid_ is set, so a selection made while filling already
  // reaches a working handler.
  fill_item_category_tree(tree_);
}

StockQuantityWindow::~StockQuantityWindow() = default;

void StockQuantityWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again after hiding or minimising; without this test the full list would
  // replace the category or search result on display.
  if (listed_) return;
  // Once open, so that the count reaches the status bar.
  listed_ = true;
  fill_item_grid(this, grid_, u8(kAllItems));
}

void StockQuantityWindow::find_by_name() {
  find_items(this, grid_, u8("名称"), name_, u8("没有输入名称！"));
}

void StockQuantityWindow::find_by_code() {
  find_items(this, grid_, u8("编号"), code_, u8("没有输入编号！"));
}

void StockQuantityWindow::export_stock_grid() {
  const QString path = choose_workbook(this);
  if (path.isEmpty()) return;
  sheet::Rows rows;
  sheet::Row heading;
  // Column 0 is left out here and in the rows below, so headings and cells stay aligned. Every
  // later column needs a header item, as it is dereferenced untested.
  for (int c = 1; c < grid_->columnCount(); ++c)
    heading.push_back(sheet::Cell::fromText(grid_->horizontalHeaderItem(c)->text()));
  rows.push_back(std::move(heading));
  for (int r = 0; r < grid_->rowCount(); ++r) {
    sheet::Row row;
    for (int c = 1; c < grid_->columnCount(); ++c) {
      const QTableWidgetItem* item = grid_->item(r, c);
      // A cell without an item still adds an empty text, otherwise the rest of the row would shift
      // left. Numbers are written as text too.
      row.push_back(sheet::Cell::fromText(item ? item->text() : QString()));
    }
    rows.push_back(std::move(row));
  }
  QString error;
  show_export_outcome(sheet::write_rows(path, rows, &error), error, QString());
}

void build_stocktaking_sheet(report::Report& r, const QString& sql) {
  r.clear();
  r.title = u8("低值易耗品盘点表");
  // Must follow clear() and come before the loop, which dereferences r.grid().
  r.ensureGrid();
  report::RecordSet* rs = r.recordSet();
  const struct {
    const char* name;
    report::FieldKind kind;
    const char* column;
    double width;
  } fields[] = {
      {"编号", report::FieldKind::Text, "编号", 2.0},   {"名称", report::FieldKind::Text, "名称", 3.5},
      {"分类", report::FieldKind::Text, "分类", 2.5},   {"规格", report::FieldKind::Text, "规格", 2.5},
      {"单位", report::FieldKind::Text, "单位", 1.5},   {"均价", report::FieldKind::Float, "均价", 2.2},
      {"帐面库存", report::FieldKind::Float, "库存", 2.2},
      {"盘点库存", report::FieldKind::Float, nullptr, 2.2},
      {"备注", report::FieldKind::Text, "备注", 3.0},
  };
  // One pass adds both the data field and the grid column under the same name, which keeps the two
  // lists in step.
  for (const auto& f : fields) {
    rs->addField(u8(f.name), f.kind, f.column ? u8(f.column) : QString());
    r.grid()->addColumn(u8(f.name), u8(f.name), u8(f.name), f.width);
  }
  report::Section* header = r.addReportHeader();
  header->height = 2.5;
  // `from` and `to` are names from the field table above, so renaming a column there means
  // changing the boxes that span it.
  auto box = [header](const QString& text, double left, double top, double width, double height,
                      const char* from, const char* to) {
    report::Box* b = header->addBox(report::BoxKind::StaticText);
    b->text = text;
    b->left = left;
    b->top = top;
    b->width = width;
    b->height = height;
    b->span_from_column = u8(from);
    b->span_to_column = u8(to);
    return b;
  };
  report::Box* title = box(u8("低值易耗品盘点表"), 0, 0.2, 7, 0.6, "编号", "备注");
  title->font.size = 14;
  title->h_align = report::HAlign::Center;
  // The lower boxes end at 2.0 + 0.5 = 2.5, exactly the header's height; moving them down needs a
  // taller header.
  box(u8("制表单位：") + app_context().organisation_name, 0, 2.0, 5, 0.5, "编号", "单位");
  // Starts its own width before the right edge: on a page 21 wide, left is 16 and the box ends at
  // 21.
  box(u8("打印时间：") + format_date_ymd(QDate::currentDate()), r.pageWidth() - 5, 2.0, 5, 0.5,
      "均价", "备注");
  // Nothing is queried here; the connection string and the SQL are only stored in the report for
  // the export.
  r.connection_text = database_handles().connection_string;
  rs->connection_text = database_handles().connection_string;
  rs->query_sql = sql;
}

void StockQuantityWindow::export_stocktaking_sheet() {
  const QString path = choose_workbook(this);
  if (path.isEmpty()) return;
  report::Report r;
  // The tag must hold a SELECT with the bound column names; edits to the cells alone would not
  // reach this sheet.
  build_stocktaking_sheet(r, ui::tag(grid_));
  QString error;
  report::ExportResult result;
  const bool ok = report::export_report(r, sheet::FileKind::Xlsx, path, &error, {}, &result);
  show_export_outcome(ok, error, report::export_notice(result));
}
