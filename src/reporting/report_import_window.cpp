/*
 * Takes a template file chosen by the operator and stores its text as a new template row. The
 * constructor and import_code both look for an open ReportManagerWindow first and a
 * ReportDesignerWindow second, so the manager's print request wins when both are open.
 * import_template_file is a chain of checks that return with the dialog still open; only a stored
 * row leads to the refresh of those windows and to accept().
 */
#include "reporting/report_import_window.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "core/runtime_error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_designer_window.h"
#include "reporting/report_manager_window.h"
#include "reporting/report_templates.h"

namespace {

void inform(const QString& text, QWidget* parent) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QString(), parent);
}

}  // namespace

ReportImportWindow::ReportImportWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportImportWindow"));
  setWindowTitle(QStringLiteral("报表导入"));
  setFixedSize(460, 150);

  ui::make<QLabel>(this, "标签_导入文件名", QStringLiteral("导入文件名："))
      ->setGeometry(12, 16, 90, 24);
  file_edit_ = ui::make<QLineEdit>(this, kFileEdit, QStringLiteral("*"));
  file_edit_->setGeometry(104, 16, 240, 24);
  auto* choose = ui::make<QPushButton>(this, kChooseButton, QStringLiteral("选择文件…"));
  choose->setGeometry(352, 15, 96, 26);
  ui::make<QLabel>(this, "标签_模板类别", QStringLiteral("模板类别："))
      ->setGeometry(12, 56, 90, 24);
  category_combo_ = ui::make<QComboBox>(this, kCategoryCombo);
  category_combo_->setEditable(true);
  category_combo_->setGeometry(104, 56, 240, 24);
  auto* import = ui::make<QPushButton>(this, kImportButton, QStringLiteral("确定导入"));
  import->setGeometry(244, 104, 96, 30);
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开"));
  leave->setGeometry(352, 104, 96, 30);
  // Push buttons in a QDialog are auto-default, so Enter in an input field would otherwise click
  // one of them.
  for (QPushButton* b : {choose, import, leave}) b->setAutoDefault(false);
  connect(choose, &QPushButton::clicked, this, [this] { choose_file(); });
  connect(import, &QPushButton::clicked, this, [this] { import_template_file(); });
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);

  db::Recordset rs(database_handles().connection);
  // When the query fails the list stays empty and the dialog still opens.
  if (open_checked(rs, QStringLiteral("select distinct 分类 from 报表模板 order by 分类"))) {
    for (; !rs.eof(); rs.moveNext()) category_combo_->addItem(rs.text(0));
    rs.close();
  }
  // The manager case shows the report code itself rather than one of the categories listed above;
  // the designer case shows the current tree node's text, or nothing without a current node.
  if (ui::is_window_open("ReportManagerWindow")) {
    category_combo_->setEditText(print_request().template_code);
  } else if (auto* designer = ui::find_window<ReportDesignerWindow>()) {
    const QTreeWidgetItem* node = designer->tree()->currentItem();
    category_combo_->setEditText(node ? node->text(0) : QString());
  }
}

void ReportImportWindow::choose_file() {
  const QString path =
      choose_template_file(this, QString(), QString(), QStringLiteral("模板文件(*.grf)|*.grf"), false);
  // A cancelled dialog gives an empty path and leaves the earlier choice in place.
  if (!path.isEmpty()) file_edit_->setText(path);
}

// With the manager open its code is returned even when empty, without asking. The question appears
// only when no designer is open or its selection has no code. Typed text is trimmed and
// upper-cased, so " gdzckp " becomes "GDZCKP"; cancelling and typing blanks both give an empty
// string.
QString ReportImportWindow::import_code() {
  if (ui::is_window_open("ReportManagerWindow")) return print_request().template_code;
  // A category's name is no report code: the template goes with the templates of the selected
  // category, or under the code the operator gives.
  auto* designer = ui::find_window<ReportDesignerWindow>();
  QString code = designer ? designer->selected_category_code() : QString();
  if (!code.isEmpty()) return code;
  const auto typed =
      ui::input_box(QStringLiteral("请输入模板的报表代码"), QStringLiteral("报表导入"), {}, this);
  return typed ? typed->trimmed().toUpper() : QString();
}

void ReportImportWindow::import_template_file() {
  const QString path = file_edit_->text().trimmed();
  if (path.isEmpty()) return inform(QStringLiteral("没有选择导入文件名！"), this);
  if (!QFileInfo(path).isFile()) return;
  QString text, error;
  // The file is loaded before the code is asked for, so the operator is not questioned about a
  // file the engine rejects.
  if (!read_template_file(path, &text, &error))
    return void(raise_runtime_error(QString::fromLatin1(kReportEngineErrorCode), error));
  const QString base = template_base_name(path);
  if (!template_name_fits(base)) return inform(QString::fromUtf8(kTemplateNameTooLong), this);
  const QString code = import_code();
  if (code.isEmpty()) return;
  // The base name serves as both name and category: "D:/x/Card.grf" gives "Card" for each, so the
  // one length check above covers both fields.
  if (!add_template_row(*database_handles().connection, base, base, code, text)) return;
  if (auto* manager = ui::find_window<ReportManagerWindow>()) manager->load_template_list();
  if (auto* designer = ui::find_window<ReportDesignerWindow>())
    designer->show_imported_category(base);
  accept();
}

void open_report_import(QWidget* parent) {
  ReportImportWindow window(parent);
  ui::open_modal(&window);
}
