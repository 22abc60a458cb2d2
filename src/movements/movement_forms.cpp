#include "movements/movement_forms.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolBar>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"

namespace movements {

QDateEdit* make_date_box(QWidget* parent, const char* name) {
  auto* d = ui::make<QDateEdit>(parent, name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  d->setDate(QDate::currentDate());
  return d;
}

QDateEdit* make_criterion_date_box(QWidget* parent, const char* name) {
  QDateEdit* d = make_date_box(parent, name);
  d->setEnabled(false);
  d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")) + 40);
  return d;
}

QComboBox* make_edit_combo(QWidget* parent, const char* name) {
  auto* c = ui::make<QComboBox>(parent, name);
  c->setEditable(true);
  return c;
}

QToolBar* make_caption_toolbar(QWidget* window, const char* name,
                               std::initializer_list<ToolbarButton> buttons,
                               const std::function<void(const QString&)>& dispatch) {
  auto* toolbar = ui::make<QToolBar>(window, name);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolbarButton& b : buttons) {
    const QString caption = QString::fromUtf8(b.caption);
    QAction* a = toolbar->addAction(caption);
    a->setObjectName(caption);
    a->setToolTip(QString::fromUtf8(b.tip));
    QObject::connect(a, &QAction::triggered, window, [dispatch, caption] { dispatch(caption); });
  }
  return toolbar;
}

QTableWidget* make_list_grid(QWidget* window, const char* name) {
  auto* grid = ui::make<QTableWidget>(window, name);
  ui::set_tag(grid, QString::fromUtf8(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(twips(300));
  return grid;
}

QString between_dates(const QString& column, const QDate& from, const QDate& to) {
  return column + QStringLiteral(" between #") + format_date_ymd(from) +
         QStringLiteral("# and #") + format_date_ymd(to) + QStringLiteral("#");
}

QString containing_text(const QString& column, const QString& text) {
  return column + QStringLiteral(" like ") +
         quote_sql_text(QStringLiteral("%") + text + QStringLiteral("%"));
}

void request_list_print(const char* template_code, const QString& sql) {
  PrintRequest& r = print_request();
  r.clear();
  r.query_sql = sql;
  r.template_code = QString::fromUtf8(template_code);
  r.parameter_text = QStringLiteral("Parameter1=") + app_context().organisation_name;
}

}  // namespace movements
