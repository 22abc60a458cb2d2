// The asset card's custom-field page: the labels and value controls built from 自定项目, the
// loading of the asset's 自定数据 row into them and the values the card's save writes back.

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_commands.h"
#include "register/custom_fields.h"

namespace {

constexpr int kRowsPerColumn = 15;
constexpr int kTextLimit = 50;
// The date a custom date box shows as empty.
const QDate kNoDate(1752, 9, 14);

QString column_of(const QWidget* w) {
  return w->property(AssetCardWindow::kCustomColumnProperty).toString();
}

bool is_empty_date(const QDateEdit* box) {
  return box->date() == box->minimumDate();
}

void set_empty_date(QDateEdit* box) {
  box->setDate(box->minimumDate());
}

QDateEdit* make_custom_date_box(QWidget* parent, const char* name) {
  auto* box = ui::make<QDateEdit>(parent, name);
  box->setCalendarPopup(true);
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  box->setMinimumDate(kNoDate);
  box->setSpecialValueText(QStringLiteral(" "));
  set_empty_date(box);
  return box;
}

}  // namespace

void AssetCardWindow::build_custom_field_controls() {
  auto* panel = ui::control<QWidget>(this, kCustomFieldPanel);
  if (!panel) return;
  auto* label_template = ui::make<QLabel>(panel, kLabelTemplate, QStringLiteral("标签"));
  label_template->resize(88, 20);
  auto* edit_template = ui::make<QLineEdit>(panel, kEditTemplate);
  edit_template->resize(150, 20);
  auto* date_template = make_custom_date_box(panel, kDateTemplate);
  date_template->resize(150, 20);
  auto* combo_template = ui::make<QComboBox>(panel, kComboTemplate);
  combo_template->resize(150, 20);
  for (QWidget* t : {static_cast<QWidget*>(label_template), static_cast<QWidget*>(edit_template),
                     static_cast<QWidget*>(date_template), static_cast<QWidget*>(combo_template)})
    t->hide();
  db::Connection* c = database_handles().connection;
  if (!c) return;
  std::vector<CustomFieldDefinition> fields;
  QString error;
  if (!read_custom_field_definitions(*c, &fields, &error)) {
    report_database_error(error);
    return;
  }
  const int column_step = label_template->width() + edit_template->width() + 10;
  for (size_t at = 0; at < fields.size(); ++at) {
    const CustomFieldDefinition& f = fields[at];
    const int i = int(at) + 1;
    const int col = i <= kRowsPerColumn ? 1 : 2;
    const int row = (i - 1) % kRowsPerColumn + 1;
    auto* label = new QLabel(f.name, panel);
    label->setGeometry((col - 1) * column_step + 5, (row - 1) * 5 + (row - 1) * 20 + 15,
                       label_template->width(), label_template->height());
    label->show();
    QWidget* value = nullptr;
    const QByteArray name = QStringLiteral("自定字段_%1").arg(i).toUtf8();
    if (f.type == int(CustomFieldType::Text)) {
      auto* combo = ui::make<QComboBox>(panel, name.constData());
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->lineEdit()->setMaxLength(kTextLimit);
      combo->addItems(f.choices);
      combo->setCurrentIndex(-1);
      value = combo;
    } else if (f.type == int(CustomFieldType::Number)) {
      value = ui::make<QLineEdit>(panel, name.constData());
    } else if (f.type == int(CustomFieldType::Date)) {
      value = make_custom_date_box(panel, name.constData());
    } else {
      continue;
    }
    if (!qobject_cast<QComboBox*>(value)) value->installEventFilter(this);
    value->setProperty(kCustomColumnProperty, f.name);
    ui::set_tag(value, QString::number(i));
    value->setGeometry(label->x() + label->width() + 5, label->y(), edit_template->width(),
                       edit_template->height());
    value->show();
    custom_control_count_ = i;
  }
}

QList<QWidget*> AssetCardWindow::custom_field_controls() const {
  QList<QWidget*> out;
  auto* panel = ui::control<QWidget>(this, kCustomFieldPanel);
  if (!panel) return out;
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!column_of(w).isEmpty()) out << w;
  return out;
}

void AssetCardWindow::clear_custom_controls() {
  for (QWidget* w : custom_field_controls()) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* d = qobject_cast<QDateEdit*>(w)) set_empty_date(d);
    if (auto* b = qobject_cast<QComboBox*>(w)) b->setEditText(QString());
  }
}

void AssetCardWindow::load_custom_values_into_card() {
  const QList<QWidget*> controls = custom_field_controls();
  // Every control starts empty, so that nothing of the asset shown before stays.
  clear_custom_controls();
  db::Connection* c = database_handles().connection;
  if (!c || controls.isEmpty()) return;
  db::Recordset rs(c);
  if (!open_checked(rs, QStringLiteral("select * from 自定数据 where 资产编号=") +
                            quote_sql_text(control_text(kNumberBox))))
    return;
  if (rs.eof()) return;
  for (QWidget* w : controls) {
    const QString column = column_of(w);
    if (rs.fieldIndex(column) < 0 || rs.isNull(column)) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text::number_text(rs.dbl(column)));
    if (auto* d = qobject_cast<QDateEdit*>(w)) {
      bool ok = false;
      const QDateTime when = rs.date(column, &ok);
      if (ok) d->setDate(when.date());
    }
    if (auto* b = qobject_cast<QComboBox*>(w)) b->setEditText(rs.text(column));
  }
  rs.close();
}

std::optional<std::vector<CustomFieldValue>> AssetCardWindow::read_custom_values() {
  std::vector<CustomFieldValue> out;
  for (QWidget* w : custom_field_controls()) {
    const QString column = column_of(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // An empty number keeps what the row holds.
      if (e->text().trimmed().isEmpty()) continue;
      const std::optional<double> n = text::parse_number(e->text());
      if (!n) {
        show_information(column + QStringLiteral("必须是数字，请你重新输入！"));
        tabs_->setCurrentWidget(w->parentWidget()->parentWidget());
        e->setFocus();
        return std::nullopt;
      }
      out.push_back({column, *n});
    } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
      out.push_back({column, is_empty_date(d) ? QVariant()
                                              : QVariant(QDateTime(d->date(), QTime(0, 0)))});
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
      out.push_back({column, b->currentText()});
    }
  }
  return out;
}

bool AssetCardWindow::move_to_next_custom_control(QWidget* from, int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) return false;
  const int k = ui::tag(from).toInt();
  const int target = k + 1 > custom_control_count_ ? 1 : k + 1;
  for (QWidget* w : custom_field_controls()) {
    if (ui::tag(w).toInt() != target) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QDateEdit*>(w)) w->setFocus();
    break;
  }
  return true;
}

bool AssetCardWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::Resize && w && w->objectName() == QLatin1String(kPhotoBox))
    show_photo_picture(QString());
  if (event->type() == QEvent::KeyPress && w && !column_of(w).isEmpty()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
      if (move_to_next_custom_control(w, key->key())) return true;
  }
  return QDialog::eventFilter(watched, event);
}
