#include "movements/movement_forms.h"

#include <QDateEdit>

#include "platform/ui/form.h"

namespace movements {

QDateEdit* date_box(QWidget* parent, const char* name) {
  auto* d = ui::make<QDateEdit>(parent, name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  d->setDate(QDate::currentDate());
  return d;
}

QDateEdit* criterion_date_box(QWidget* parent, const char* name) {
  QDateEdit* d = date_box(parent, name);
  d->setEnabled(false);
  d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")) + 40);
  return d;
}

}  // namespace movements
