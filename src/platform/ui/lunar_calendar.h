#pragma once
// A month calendar that shows the lunar day under each Gregorian day (the month name on the
// first day of a lunar month).

#include <QCalendarWidget>

namespace ui {

class LunarCalendar : public QCalendarWidget {
  Q_OBJECT

 public:
  explicit LunarCalendar(QWidget* parent = nullptr);

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

}  // namespace ui
