/*
 * Shows a month calendar opened on today's date, with the selected day's lunar date written out
 * below it. One lambda produces that text, both at opening and at each change of selection.
 */
#include "core/calendar_window.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/form.h"
#include "platform/ui/lunar.h"
#include "platform/ui/lunar_calendar.h"

CalendarWindow::CalendarWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CalendarWindow"));
  setWindowTitle(QStringLiteral("万年历"));

  auto* calendar = new ui::LunarCalendar(this);
  calendar->setObjectName(QStringLiteral("农历月历1"));
  calendar->setSelectedDate(QDateTime::currentDateTime().date());

  // The lunar date of the chosen day, in words.
  auto* lunar_label = ui::make<QLabel>(this, "标签_农历");
  // The calendar and label pointers are captured by value and stay valid because the dialog owns
  // both. A day without a lunar conversion clears the label.
  auto show_lunar = [calendar, lunar_label] {
    const auto lunar = ui::lunar_from_solar(calendar->selectedDate());
    lunar_label->setText(lunar ? QStringLiteral("农历：") + ui::lunar_text(*lunar) : QString());
  };
  connect(calendar, &QCalendarWidget::selectionChanged, this, show_lunar);
  // Today was selected before the signal was connected, so the label needs this first call.
  show_lunar();

  auto* close = ui::make<QPushButton>(this, "按钮_关闭", QStringLiteral("关闭(&C)"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lunar_label, 1);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar, 1);
  layout->addLayout(bottom);
  resize(480, 400);
}
