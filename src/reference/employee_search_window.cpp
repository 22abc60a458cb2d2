/*
 * Builds a SELECT on the employee table from a field, an operator and a value. The window never
 * runs the query: search_employees_by_field stores the text and closes the dialog as accepted, and
 * the caller then fetches it through search_sql. If the dialog is left without a search, that text
 * stays empty.
 */
#include "reference/employee_search_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data_utilities.h"
#include "platform/ui/form.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

EmployeeSearchWindow::EmployeeSearchWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("搜索员工记录"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  field_ = ui::make<QComboBox>(this, kFieldCombo);
  field_->addItems({u8("编号"), u8("姓名"), u8("性别"), u8("学历"), u8("部门名称")});
  operator_ = ui::make<QComboBox>(this, kOperatorCombo);
  // The order is tied to the switch in search_employees_by_field, which goes by index. The blank
  // fourth entry (index 3) ends in its default branch.
  operator_->addItems({u8("等于"), u8("不等于"), u8("包含于"), QString()});
  value_ = ui::make<QLineEdit>(this, kValueBox);
  form->addRow(u8("字段："), field_);
  form->addRow(u8("条件："), operator_);
  form->addRow(u8("内容："), value_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* ok = ui::make<QPushButton>(this, kOkButton, u8("确定(&O)"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开(&X)"));
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(leave);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { search_employees_by_field(); });
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  // Return in the value box moves the focus to the OK button; this handler does not start the
  // search itself.
  connect(value_, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
  value_->setFocus();
}

void EmployeeSearchWindow::search_employees_by_field() {
  // The field comes from the fixed list; the typed value only ever as a literal.
  const QString field = quote_sql_name(field_->currentText());
  const QString value = quote_sql_text(value_->text());
  const QString head = QStringLiteral("select * from 员工 where ") + field;
  // With 姓名 chosen, index 0 compares the whole name with the typed text, while index 2 asks
  // whether InStr finds the text at some position above 0, so 张 also matches longer names
  // containing it.
  switch (operator_->currentIndex()) {
    case 0:
      sql_ = head + QStringLiteral(" =") + value;
      break;
    case 1:
      sql_ = head + QStringLiteral(" <>") + value;
      break;
    case 2:
      sql_ = QStringLiteral("select * from 员工 where InStr(") + field + u',' + value +
             QStringLiteral(")>0");
      break;
    default:
      sql_ = head + u' ' + value;  // no operator: the database refuses it and says why
      break;
  }
  // Closes after each branch, the one without an operator included, so an error in the statement
  // only shows once the caller runs it.
  accept();
}
