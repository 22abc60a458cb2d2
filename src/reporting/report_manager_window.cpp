/*
 * Lists the templates stored for the code in the shared print request and runs the operator's
 * actions on the selected row. The request must be filled before the window is built, because the
 * constructor ends by loading the list from it, and the destructor clears it. Each grid item
 * carries its row's database ID, which selected_id hands to the actions, with 0 for no selection.
 * Copying and importing reload the list, while renaming and deleting change just the grid row once
 * the database has accepted the statement.
 */
#include "reporting/report_manager_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_designer_window.h"
#include "reporting/report_import_window.h"
#include "reporting/report_templates.h"
#include "reporting/report_viewer_window.h"

namespace {

// The ID sits beside the visible name in the item, so renaming the cell text does not lose it.
constexpr int kIdRole = Qt::UserRole;

void inform(const QString& text, QWidget* parent) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QString(), parent);
}

// Dereferenced without a check: the application's connection must exist before the window is
// built, as the constructor already loads the list through it.
db::Connection& connection() {
  return *database_handles().connection;
}

}  // namespace

ReportManagerWindow::ReportManagerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportManagerWindow"));
  setWindowTitle(QStringLiteral("报表管理器"));
  setFixedSize(420, 360);

  grid_ = ui::make<QTableWidget>(this, kTemplateGrid);
  grid_->setGeometry(10, 10, 280, 340);
  grid_->setColumnCount(1);
  auto* header = new QTableWidgetItem(QStringLiteral("模板列表"));
  header->setTextAlignment(Qt::AlignCenter);
  grid_->setHorizontalHeaderItem(0, header);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->setVisible(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // A null handler marks a button that is connected separately below: the two viewer buttons
  // through their tags, the leave button to reject().
  struct ButtonSpec {
    const char* name;
    const char* caption;
    void (ReportManagerWindow::*handler)();
  };
  // The order here is the order on screen. Each button starts 38 below the one before, so the
  // ninth has its top at 10 + 8 * 38 = 314 and ends at 344, inside the window's height of 360; a
  // tenth would not fit.
  const ButtonSpec buttons[] = {
      {kPreviewButton, "打印预览", nullptr},
      {kDisplayButton, "查询显示", nullptr},
      {kCopyButton, "新建模板", &ReportManagerWindow::copy_template},
      {kDeleteButton, "删除模板", &ReportManagerWindow::delete_template},
      {kRenameButton, "模板改名", &ReportManagerWindow::rename_template},
      {kDesignButton, "设计模板", &ReportManagerWindow::design_template},
      {kExportButton, "导出模板", &ReportManagerWindow::export_template},
      {kImportButton, "导入模板", &ReportManagerWindow::import_template},
      {kLeaveButton, "离开", nullptr},
  };
  int top = 10;
  for (const ButtonSpec& b : buttons) {
    auto* button = ui::make<QPushButton>(this, b.name, QString::fromUtf8(b.caption));
    button->setGeometry(300, top, 110, 30);
    button->setAutoDefault(false);
    top += 38;
    if (b.handler) connect(button, &QPushButton::clicked, this, b.handler);
  }
  // The viewer's mode is the number in the button's tag.
  for (const auto& [name, mode] :
       {std::pair{kPreviewButton, "2"}, std::pair{kDisplayButton, "1"}}) {
    auto* button = ui::control<QPushButton>(this, name);
    ui::set_tag(button, QString::fromLatin1(mode));
    // The tag is read at the click, not when connecting, so a later change of the tag changes the
    // mode that opens.
    connect(button, &QPushButton::clicked, this,
            [this, button] { open_report_viewer(ui::tag(button).toInt()); });
  }
  connect(ui::control<QPushButton>(this, kLeaveButton), &QPushButton::clicked, this,
          &QDialog::reject);

  load_template_list();
}

// Runs however the window is closed, so the request has to be filled again before each opening of
// the manager.
ReportManagerWindow::~ReportManagerWindow() {
  print_request().clear();
}

// The grid is emptied before the query, so a failed query leaves an empty list rather than stale
// rows. After a successful load the selection goes back to the first row, whatever was selected
// before.
void ReportManagerWindow::load_template_list() {
  grid_->setRowCount(0);
  const auto entries = load_templates_of_code(connection(), print_request().template_code);
  if (!entries) return;
  grid_->setRowCount(int(entries->size()));
  for (int i = 0; i < int(entries->size()); ++i) {
    const TemplateListEntry& e = (*entries)[i];
    auto* item = new QTableWidgetItem(e.name);
    item->setData(kIdRole, e.id);
    grid_->setItem(i, 0, item);
    // The grid's tag ends up with the last row's category and the window's tag with the first
    // row's: categories A, B leave B on the grid and A on the window. copy_template reads the
    // window's tag. An empty list changes neither.
    ui::set_tag(grid_, e.category);
    if (i == 0) ui::set_tag(this, e.category);
  }
  if (!entries->empty()) grid_->setCurrentCell(0, 0);
}

qint64 ReportManagerWindow::selected_id() const {
  // Without a current cell currentRow() is -1 and item() returns null, which becomes ID 0.
  const QTableWidgetItem* item = grid_->item(grid_->currentRow(), 0);
  return item ? item->data(kIdRole).toLongLong() : 0;
}

QString ReportManagerWindow::selected_name() const {
  const QTableWidgetItem* item = grid_->item(grid_->currentRow(), 0);
  return item ? item->text() : QString();
}

// Copies what the viewer needs from the print request into the shared viewer request, adds the
// stored template text and opens the viewer. The request is completely filled before the window is
// constructed.
void ReportManagerWindow::open_report_viewer(int mode) {
  // An empty list has no template to show.
  const qint64 id = selected_id();
  if (id == 0) return inform(QStringLiteral("请选择一个模板！"), this);
  const PrintRequest& request = print_request();
  ReportViewerRequest& v = report_viewer_request();
  // The reset matters because just one of the branches below fills its fields. Records left from
  // an earlier display would make bind_viewer_request take them instead of the SQL.
  v = ReportViewerRequest{};
  if (request.has_records()) {
    v.records_text = request.records_text;
    v.records = request.records;
  } else {
    v.connection_text = database_handles().connection_string;
    v.query_sql = request.query_sql;
  }
  v.mode = mode;
  v.parameter_text = request.parameter_text;
  v.template_code = request.template_code;
  const auto text = read_template_text(connection(), id);
  // Just a failed query stops here; a row that no longer exists gives an empty text and the viewer
  // still opens.
  if (!text) return;
  v.template_text = *text;
  ReportViewerWindow viewer(this);
  ui::open_modal(&viewer);
}

// Stores the selected template's text as a new row under the same report code, with the category
// from the window's tag. The source row is not changed.
void ReportManagerWindow::copy_template() {
  const qint64 id = selected_id();
  if (id == 0) return inform(QStringLiteral("请选择一个做为底稿的模板！"), this);
  const auto name = ui::input_box(QStringLiteral("请输入新的模板名称"),
                                  QStringLiteral("编辑模板名称"), selected_name(), this);
  if (!name) return;
  if (!template_name_fits(*name)) return inform(QString::fromUtf8(kTemplateNameTooLong), this);
  const auto text = read_template_text(connection(), id);
  // A template without text is not copied; the method ends without a message.
  if (!text || text->isEmpty()) return;
  if (!add_template_row(connection(), *name, ui::tag(this), print_request().template_code, *text))
    return;
  load_template_list();
}

void ReportManagerWindow::rename_template() {
  const qint64 id = selected_id();
  if (id == 0) return inform(QStringLiteral("请选择一个模板！"), this);
  const auto name = ui::input_box(QStringLiteral("请输入新的模板名称"),
                                  QStringLiteral("编辑模板名称"), selected_name(), this);
  if (!name) return;
  if (!template_name_fits(*name)) return inform(QString::fromUtf8(kTemplateNameTooLong), this);
  // The name is operator input and goes through quote_sql_text, so a quote character in it does
  // not end the SQL literal. On success the cell is updated in place, which keeps the selection
  // where a reload would move it to the first row.
  if (connection().execute(QStringLiteral("Update [报表模板] set 名称=") + quote_sql_text(*name) +
                           QStringLiteral(" where id=%1").arg(id)))
    grid_->item(grid_->currentRow(), 0)->setText(*name);
  else
    inform(QStringLiteral("模板名称保存 失败！"), this);
}

void ReportManagerWindow::delete_template() {
  // Checked first, so the last template of a code cannot be deleted from here. An empty list has a
  // row count of 0, passes this test and is caught by the ID check that follows.
  if (grid_->rowCount() == 1) return inform(QStringLiteral("必须保留一个报表模板！"), this);
  const qint64 id = selected_id();
  if (id == 0) return inform(QStringLiteral("请选择一个模板！"), this);
  if (ui::message_box(QStringLiteral("你确定要删除选中模板吗？"), ui::Buttons::YesNo,
                      ui::Icon::Question, QString(), this) != ui::Answer::Yes)
    return;
  // The grid row goes only after the database has accepted the delete, so a refused one stays
  // visible and selected.
  if (connection().execute(QStringLiteral("Delete From [报表模板]  where id=%1").arg(id)))
    grid_->removeRow(grid_->currentRow());
  else
    inform(QStringLiteral("模板名称删除失败！"), this);
}

void ReportManagerWindow::design_template() {
  const qint64 id = selected_id();
  if (id == 0) return;
  open_report_designer(this, QString::number(id));
}

void ReportManagerWindow::export_template() {
  const qint64 id = selected_id();
  if (id == 0) return;
  // with_default_extension passes an empty path through unchanged, so a cancelled dialog is still
  // recognised by the check below.
  const QString path = with_default_extension(
      choose_template_file(this, QStringLiteral("导出报表模板文件"), selected_name(),
                           QStringLiteral("报表文件（*.grf）|*.grf"), true));
  if (path.isEmpty()) return;
  const auto text = read_template_text(connection(), id);
  if (!text) return;
  inform(write_template_file(path, *text) ? QStringLiteral("模板导出成功！")
                                          : QStringLiteral("模板导出失败！"),
         this);
}

// No reload is needed here: the import window finds this open manager itself and calls
// load_template_list after storing the row.
void ReportManagerWindow::import_template() {
  open_report_import(this);
}

void open_report_manager(QWidget* parent) {
  ReportManagerWindow manager(parent);
  ui::open_modal(&manager);
}
