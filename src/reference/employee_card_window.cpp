/*
 * Shows one employee on a form of three tabs and writes it back to 员工 as a new or a changed row.
 * The constructor only builds the widgets; init_employee_card fills them according to the mode in
 * the window's tag, so the tag has to be set before that call. Loading and employee_values_sql are
 * mirror images and must agree on every column. After a changed department is saved, the person's
 * assets can be moved along with them.
 */
#include "reference/employee_card_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/notice_popup_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "register/department_drop_down.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void information(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, u8("信息提示"));
}

// The # signs delimit a date in Access SQL, so the value goes into the statement without text
// quotes.
QString date_literal(const QDateEdit* box) {
  return u'#' + format_date_ymd(box->date()) + u'#';
}

}  // namespace

// Resolves a stored photo path to a real file below the run folder, or returns an empty string.
// Relative paths are taken from the run folder, absolute ones as they are. The canonical form
// resolves links and ".." before the comparison and is empty for a file that does not exist.
QString employee_photo_file(const QString& stored) {
  if (stored.isEmpty()) return QString();
  const QString root = QDir(ui::run_directory()).canonicalPath();
  if (root.isEmpty()) return QString();
  const QString file = QFileInfo(QDir(root).filePath(stored)).canonicalFilePath();
  // The added slash keeps out neighbours with the same beginning: with root C:/app, the file
  // C:/app2/a.jpg starts with the root but not with C:/app/.
  return !file.isEmpty() && file.startsWith(root + u'/') ? file : QString();
}

EmployeeCardWindow::EmployeeCardWindow(qint64 employee_id, QWidget* parent)
    : QDialog(parent), employee_id_(employee_id) {
  setWindowTitle(u8("部门员工信息"));
  auto* layout = new QVBoxLayout(this);
  tabs_ = ui::make<QTabWidget>(this, kTabs);
  auto* basic = new QWidget;
  build_basic_page(basic);
  tabs_->addTab(basic, u8("基本资料"));
  auto* resume_page = new QWidget;
  auto* resume_layout = new QVBoxLayout(resume_page);
  resume_ = ui::make<QPlainTextEdit>(resume_page, kResumeBox);
  resume_layout->addWidget(resume_);
  tabs_->addTab(resume_page, u8("个人简历"));
  auto* photo_page = new QWidget;
  auto* photo_layout = new QVBoxLayout(photo_page);
  auto* photo_row = new QHBoxLayout;
  photo_path_ = ui::make<QLineEdit>(photo_page, kPhotoPathBox);
  auto* choose = ui::make<QPushButton>(photo_page, kPhotoButton, u8("选择..."));
  photo_row->addWidget(photo_path_);
  photo_row->addWidget(choose);
  photo_layout->addLayout(photo_row);
  photo_ = ui::make<QLabel>(photo_page, kPhotoBox);
  photo_->setMinimumSize(160, 200);
  photo_->setScaledContents(true);
  photo_layout->addWidget(photo_, 1);
  tabs_->addTab(photo_page, u8("照片"));
  layout->addWidget(tabs_, 1);
  auto* buttons = new QHBoxLayout;
  auto* print = ui::make<QPushButton>(this, kPrintButton, u8("打印基本资料(&P)"));
  auto* save = ui::make<QPushButton>(this, kSaveButton, u8("确定(&O)"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, u8("关闭(&C)"));
  buttons->addWidget(print);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(close);
  // Without this, QDialog could treat Enter in an input box as a click on one of these buttons.
  for (QPushButton* b : {print, save, close, choose}) b->setAutoDefault(false);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, [this] { print_employee_resume(); });
  connect(save, &QPushButton::clicked, this, [this] { save_employee_record(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(choose, &QPushButton::clicked, this, [this] { choose_employee_photo(); });
}

void EmployeeCardWindow::build_basic_page(QWidget* page) {
  auto* outer = new QVBoxLayout(page);
  auto* frame = ui::make<QGroupBox>(page, kFrame);
  frame_ = frame;
  // The tree drops down over the frame; the mouse passing over the frame folds it away.
  frame->setMouseTracking(true);
  frame->installEventFilter(this);
  auto* form = new QFormLayout(frame);
  number_ = ui::make<QLineEdit>(frame, kNumberBox);
  name_ = ui::make<QLineEdit>(frame, kNameBox);
  sex_ = ui::make<QComboBox>(frame, kSexCombo);
  sex_->addItems({u8("男"), u8("女")});
  birth_ = ui::make<QDateEdit>(frame, kBirthBox);
  hired_ = ui::make<QDateEdit>(frame, kHiredBox);
  for (QDateEdit* d : {birth_, hired_}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    // Both dates start at today, and that value stays when the loaded row has no readable date.
    d->setDate(QDate::currentDate());
  }
  department_ = ui::make<QLineEdit>(frame, kDepartmentBox);
  auto* pick = ui::make<QPushButton>(frame, kDepartmentButton, u8("选"));
  pick->setAutoDefault(false);
  pick->setFixedWidth(32);
  auto* department_row = new QHBoxLayout;
  department_row->addWidget(department_);
  department_row->addWidget(pick);
  phone_ = ui::make<QLineEdit>(frame, kPhoneBox);
  position_ = ui::make<QComboBox>(frame, kPositionCombo);
  // Has to be editable: setEditText, used when loading and clearing, has no effect on a combo box
  // without an edit line.
  position_->setEditable(true);
  id_card_ = ui::make<QLineEdit>(frame, kIdCardBox);
  address_ = ui::make<QLineEdit>(frame, kAddressBox);
  left_ = ui::make<QCheckBox>(frame, kLeftCheck, u8("是否离职"));
  form->addRow(u8("编号："), number_);
  form->addRow(u8("姓名："), name_);
  form->addRow(u8("性别："), sex_);
  form->addRow(u8("出生年月："), birth_);
  form->addRow(u8("部门名称："), department_row);
  form->addRow(u8("联系电话："), phone_);
  form->addRow(u8("职务："), position_);
  form->addRow(u8("录用时间："), hired_);
  form->addRow(u8("身份证号："), id_card_);
  form->addRow(u8("现住所："), address_);
  form->addRow(QString(), left_);
  outer->addWidget(frame);
  // The drop-down department tree lies over the frame while it is shown.
  tree_ = make_department_drop_down(page, kDepartmentTree, department_, pick,
                                    [this](const QString& path) { department_->setText(path); });
}

// Mouse tracking on the frame makes these moves arrive with no button pressed. The event is passed
// on to the base class, so hiding the tree does not consume it.
bool EmployeeCardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == frame_ && event->type() == QEvent::MouseMove) tree_->hide();
  return QDialog::eventFilter(watched, event);
}

// Loads the department tree in either mode, but reads the employee's row only when the tag says
// modify. In add mode the form keeps what the constructor or clear_employee_form left in it.
void EmployeeCardWindow::init_employee_card() {
  load_department_drop_down(tree_);
  if (ui::tag(this) == u8(kModeModify)) load_employee_into_form();
}

// Returns false when the query fails or the ID no longer exists; the boxes are untouched in both
// cases.
bool EmployeeCardWindow::load_employee_into_form() {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select * from 员工 where ID=") + QString::number(employee_id_)))
    return false;
  if (rs.eof()) return false;
  number_->setText(rs.text(QStringLiteral("编号")).trimmed());
  name_->setText(rs.text(QStringLiteral("姓名")).trimmed());
  // A yes in 性别 stands for the first entry, 男. employee_values_sql uses the same mapping: index 1
  // is saved as 0, which is read back here as index 1.
  sex_->setCurrentIndex(rs.yesNo(QStringLiteral("性别")) ? 0 : 1);
  for (const auto& [box, field] : {std::pair{birth_, "出生年月"}, std::pair{hired_, "录用时间"}}) {
    bool ok = false;
    const QDateTime d = rs.date(u8(field), &ok);
    if (ok) box->setDate(d.date());
  }
  phone_->setText(rs.text(QStringLiteral("联系电话")));
  department_->setText(QString(rs.text(QStringLiteral("部门名称"))).remove(u' '));
  // The tag remembers the department as stored, apart from outer blanks. save_employee_record
  // compares the box with it and later uses it to find the assets listed under the former
  // department.
  ui::set_tag(department_, rs.text(QStringLiteral("部门名称")).trimmed());
  // The photo path lives in the column 部门编码, despite that name; employee_values_sql writes it to
  // the same place.
  photo_path_->setText(rs.text(QStringLiteral("部门编码")));
  position_->setEditText(rs.text(QStringLiteral("职务")));
  id_card_->setText(rs.text(QStringLiteral("身份证号")));
  address_->setText(rs.text(QStringLiteral("现住所")));
  left_->setChecked(rs.yesNo(QStringLiteral("是否离职")));
  resume_->setPlainText(rs.text(QStringLiteral("个人简历")));
  rs.close();
  show_photo();
  return true;
}

// Prepares the form for another new employee after a successful add. The two date boxes are not
// reset, so the next entry starts with the dates of the previous one.
void EmployeeCardWindow::clear_employee_form() {
  for (QLineEdit* e : {number_, name_, phone_, department_, id_card_, address_, photo_path_})
    e->clear();
  position_->setEditText(QString());
  resume_->clear();
  sex_->setCurrentIndex(0);
  left_->setChecked(false);
  init_employee_card();
  // The path box is empty by now, so this removes the previous employee's picture.
  show_photo();
}

// Checks the path anew on each call, so a file that has since gone or lies outside the run folder
// leaves the picture blank.
void EmployeeCardWindow::show_photo() {
  const QString file = employee_photo_file(photo_path_->text());
  if (file.isEmpty()) photo_->clear();
  else photo_->setPixmap(QPixmap(file));
}

void EmployeeCardWindow::choose_employee_photo() {
  const QString file = ui::open_file_name(this, QString(), QString(),
                                          u8("图片文件(*.bmp;*.jpg;*.jpeg;*.gif)|*.bmp;*.jpg;*.jpeg;*.gif"));
  // Empty means that no file was chosen; the present photo stays.
  if (file.isEmpty()) return;
  // Only a picture inside the run folder is ever shown again, so one outside is not stored.
  if (employee_photo_file(file).isEmpty()) {
    ui::message_box(u8("照片文件必须放在程序所在的文件夹内！"), ui::Buttons::Ok, ui::Icon::Warning,
                    u8("信息提示"));
    return;
  }
  photo_path_->setText(file);
  show_photo();
}

// Builds the insert or the update from one set of values, so both write the same columns. values
// and columns are matched by position: a new field needs an entry at the same index in both, and
// the loop bound of 13 raised with them. The update addresses the row by employee_id_, while the
// insert leaves ID out.
QString EmployeeCardWindow::employee_values_sql(bool for_insert) const {
  const QString values[] = {
      quote_sql_text(number_->text().trimmed()), quote_sql_text(name_->text().trimmed()),
      quote_sql_text(department_->text().trimmed()),
      sex_->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"), date_literal(birth_),
      quote_sql_text(phone_->text()), date_literal(hired_), quote_sql_text(position_->currentText()),
      quote_sql_text(id_card_->text()), quote_sql_text(address_->text()),
      left_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
      quote_sql_text(resume_->toPlainText()), quote_sql_text(photo_path_->text())};
  const char* columns[] = {"编号", "姓名", "部门名称", "性别", "出生年月", "联系电话", "录用时间",
                           "职务", "身份证号", "现住所", "是否离职", "个人简历", "部门编码"};
  QStringList names, list, pairs;
  for (int i = 0; i < 13; ++i) {
    names << u8(columns[i]);
    list << values[i];
    pairs << u8(columns[i]) + u'=' + values[i];
  }
  if (for_insert)
    return QStringLiteral("insert into 员工 (") + names.join(u',') + QStringLiteral(") values (") +
           list.join(u',') + u')';
  return QStringLiteral("update 员工 set ") + pairs.join(u',') + QStringLiteral(" where ID=") +
         QString::number(employee_id_);
}

// Runs in a fixed order: required boxes, duplicate number, the write, then the follow-up. Each
// failure up to and including the write returns with the window open and the input intact.
void EmployeeCardWindow::save_employee_record() {
  // Blanks alone count as empty.
  const std::pair<QLineEdit*, const char*> required[] = {
      {number_, "员工编号不能为空！"}, {name_, "员工姓名不能为空！"}, {department_, "部门不能为空！"}};
  for (const auto& [box, text] : required)
    if (box->text().trimmed().isEmpty()) return information(u8(text));
  const bool adding = ui::tag(this) == u8(kModeAdd);
  db::Recordset* rs = database_handles().scratch_recordset;
  QString probe = QStringLiteral("select ID from 员工 where 编号=") + quote_sql_text(number_->text().trimmed());
  // A changed row must not collide with itself. For the employee with ID 5, the probe without this
  // condition would find that same row and report the number as repeated.
  if (!adding) probe += QStringLiteral(" and ID<>") + QString::number(employee_id_);
  if (!open_checked(*rs, probe)) return;
  // The result is read before closing, and the shared recordset is released before any message
  // appears.
  const bool repeated = !rs->eof();
  rs->close();
  if (repeated) return information(u8("职员编号不能重复，请重新输入！"));
  db::Connection* c = database_handles().connection;
  if (!c->execute(employee_values_sql(adding))) {
    ui::message_box(u8("保存失败！错误信息：") + QStringLiteral("\r\n") + c->lastError());
    return;
  }
  if (adding) {
    // Yes empties the form and keeps the window open in add mode; any other answer closes it as
    // accepted.
    if (ui::message_box(u8("保存成功！是否继续添加？"), ui::Buttons::YesNo) == ui::Answer::Yes) {
      clear_employee_form();
      return;
    }
    accept();
    return;
  }
  const QString name = name_->text().trimmed();
  const QString old_department = ui::tag(department_);
  const QString new_department = department_->text().trimmed();
  // The question appears only for a changed department. The employee's row is already saved at
  // this point, so answering no affects the assets alone.
  if (new_department != old_department &&
      ui::message_box(u8("你修改了【") + name + u8("】的工作部门，是否将他名下的资产使用部门自动修改为新的部门？"),
                      ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes) {
    // Assets refer to their user by name, so the former department narrows the match: assets under
    // the same name in other departments keep theirs. If this update fails, the employee's new
    // department still stands and the window closes as accepted.
    if (c->execute(QStringLiteral("update 固定资产 set 使用部门=") + quote_sql_text(new_department) +
                   QStringLiteral(" where 使用人=") + quote_sql_text(name) +
                   QStringLiteral(" and 使用部门=") + quote_sql_text(old_department)))
      show_notice(name + u8("名下的资产档案成功转移！"));
    else
      information(u8("资产档案转移失败！") + QStringLiteral("\r\n") + c->lastError());
  }
  accept();
}

// Prints what the boxes hold now, including edits not yet saved.
void EmployeeCardWindow::print_employee_resume() {
  PrintRequest& request = print_request();
  request.template_code = QStringLiteral("YGJL");
  // The request is a shared object, so records from an earlier print are dropped before this
  // single one is added.
  request.records.clear();
  // Some keys differ from the column names in 员工, such as 出生日期 for 出生年月 and 所在部门 for 部门名称, so the
  // two sets of names cannot be swapped.
  request.records.push_back({{u8("编号"), number_->text()},
                             {u8("姓名"), name_->text()},
                             {u8("性别"), sex_->currentText()},
                             {u8("出生日期"), format_date_ymd(birth_->date())},
                             {u8("联系电话"), phone_->text()},
                             {u8("所在部门"), department_->text()},
                             {u8("职务"), position_->currentText()},
                             {u8("录用时间"), format_date_ymd(hired_->date())},
                             {u8("身份证号码"), id_card_->text()},
                             {u8("住址"), address_->text()},
                             {u8("个人简历"), resume_->toPlainText()}});
  open_report_manager(this);
}
