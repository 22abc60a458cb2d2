/*
 * Lets the user look up assets by the value of one custom field. The constructor builds the
 * controls and fills the combo from 自定项目, keeping each field's type code as item data. That code
 * decides which value box shows and which comparison enters the SQL. 确定 or Return in the text box
 * leads to run_custom_field_query, which checks the input, has custom_field_query_sql build the
 * statement and hands it to the main asset list. Nothing on that path closes the dialog, so
 * another query can follow.
 */
#include "register/custom_field_query_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"

namespace {

void inform(QWidget* parent, const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"),
                  parent);
}

}  // namespace

// Sets one comparison, chosen by type, between a fixed join and a fixed ordering. `value` is read
// for types 1 and 2 and `date` for type 3, so the caller can pass both without choosing.
std::optional<QString> custom_field_query_sql(const QString& name, int type, const QString& value,
                                              const QDate& date) {
  QString condition;
  if (type == 1) {
    // The wildcards are added before quoting, so that they become part of the literal: for 泵 the
    // text quoted is %泵%.
    condition = QStringLiteral(" like ") + quote_sql_text(u'%' + value + u'%');
  } else if (type == 2) {
    // The typed number goes into the statement as the number it reads as, never as typed.
    const std::optional<double> n = text::parse_number(value);
    if (!n) return std::nullopt;
    // Seventeen significant digits carry a double through text unchanged; 1200.5 gives "=1200.5".
    condition = u'=' + QString::number(*n, 'g', 17);
  } else if (type == 3) {
    // The # signs delimit a date literal in Access SQL.
    condition = QStringLiteral("=#") + format_date_ymd(QDateTime(date, QTime(0, 0))) + u'#';
  } else {
    return std::nullopt;
  }
  return QStringLiteral("select * from 固定资产 as a  inner join 自定数据 as b on "
                        "a.资产编号=b.资产编号 where a.清理标志=no and b.") +
         quote_sql_name(name) + condition + QStringLiteral(" order by a.资产编号 asc");
}

CustomFieldQueryWindow::CustomFieldQueryWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CustomFieldQueryWindow"));
  setWindowTitle(QStringLiteral("根据自定义字段查询资产"));
  resize(340, 150);
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("查询项目："), this), 0, 0);
  field_combo_ = ui::make<QComboBox>(this, kFieldCombo);
  grid->addWidget(field_combo_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("查询值："), this), 1, 0);
  // The two value boxes share one spot; the one that suits the field shows.
  auto* spot = new QWidget(this);
  auto* spot_layout = new QHBoxLayout(spot);
  spot_layout->setContentsMargins(0, 0, 0, 0);
  value_box_ = ui::make<QLineEdit>(spot, kValueBox);
  date_box_ = ui::make<QDateEdit>(spot, kDateBox);
  date_box_->setCalendarPopup(true);
  date_box_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date_box_->setDate(QDate::currentDate());
  date_box_->hide();
  spot_layout->addWidget(value_box_);
  spot_layout->addWidget(date_box_);
  grid->addWidget(spot, 1, 1);
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* run = ui::make<QPushButton>(this, kRunButton, QStringLiteral("确定(&O)"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开(&C)"));
  for (QPushButton* b : {run, leave}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  connect(run, &QPushButton::clicked, this, [this] { run_custom_field_query(); });
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
  connect(value_box_, &QLineEdit::returnPressed, this, [this] { run_custom_field_query(); });
  load_custom_field_choices();
  // `activated` reports the user's choices but not setCurrentIndex, which is why
  // load_custom_field_choices has to call show_query_value_box itself.
  connect(field_combo_, &QComboBox::activated, this, [this] { show_query_value_box(); });
}

void CustomFieldQueryWindow::load_custom_field_choices() {
  field_combo_->clear();
  db::Connection* c = database_handles().connection;
  if (!c) return;
  db::Recordset rs(c);
  // Column 0 becomes the caption and column 1 the item data, which the other methods read back as
  // the type.
  if (!open_checked(rs, QStringLiteral("select Distinct 项目名称,字段类型 from 自定项目"))) return;
  for (; !rs.eof(); rs.moveNext()) field_combo_->addItem(rs.text(0), rs.integer(1));
  rs.close();
  if (field_combo_->count() > 0) field_combo_->setCurrentIndex(0);
  // The first field's box, so that a date field opens with its date box.
  show_query_value_box();
  value_box_->setFocus();
}

// Swaps the boxes by the type stored with the chosen field. An empty combo reads as type 0 and,
// like other types outside 1 to 3, leaves both boxes as they are.
void CustomFieldQueryWindow::show_query_value_box() {
  const int type = field_combo_->currentData().toInt();
  if (type == 1 || type == 2) {
    date_box_->hide();
    value_box_->show();
    value_box_->setFocus();
  } else if (type == 3) {
    value_box_->hide();
    date_box_->show();
    date_box_->setFocus();
  }
}

void CustomFieldQueryWindow::run_custom_field_query() {
  if (field_combo_->currentIndex() < 0) return;
  const int type = field_combo_->currentData().toInt();
  if (type < 1 || type > 3) return;
  const QString value = value_box_->text();
  // A date edit holds a date at all times, so just the text box can be empty.
  if (type != 3 && value.isEmpty()) {
    inform(this, QStringLiteral("请输入查询值"));
    return;
  }
  const std::optional<QString> sql =
      custom_field_query_sql(field_combo_->currentText(), type, value, date_box_->date());
  // The type is known to be 1, 2 or 3 here, so a missing statement means a value that does not
  // read as a number.
  if (!sql) {
    inform(this, QStringLiteral("查询值必须是数字，请你重新输入！"));
    value_box_->setFocus();
    return;
  }
  database_handles().scratch_sql = *sql;
  load_main_asset_list(*sql);
}

void CustomFieldQueryWindow::keyPressEvent(QKeyEvent* event) {
  // The line edit emits returnPressed before the key reaches the dialog. Passing it on to QDialog
  // could press a default button as well; other keys, such as Escape, keep their usual effect.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}
