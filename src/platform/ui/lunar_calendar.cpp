/*
 * Sets up a Chinese month calendar limited to the days that the lunar table covers, and paints
 * each cell itself. paintCell draws the background, then the day number in the upper part and the
 * text from lunar_from_solar and lunar_cell_text in the lower part.
 */
#include "platform/ui/lunar_calendar.h"

#include <QPainter>

#include "platform/ui/lunar.h"

namespace ui {

LunarCalendar::LunarCalendar(QWidget* parent) : QCalendarWidget(parent) {
  // Month and weekday names in Chinese, whatever the system's locale.
  setLocale(QLocale(QLocale::Chinese, QLocale::China));
  setGridVisible(true);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setFirstDayOfWeek(Qt::Sunday);
  setMinimumDate(lunar_range_first());
  setMaximumDate(lunar_range_last());
  setMinimumSize(420, 320);
}

void LunarCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
  // The font and pen changed below must not leak into the next cell; restore() at the end undoes
  // them.
  painter->save();
  const bool selected = date == selectedDate();
  const bool this_month = date.month() == monthShown() && date.year() == yearShown();
  const QPalette& pal = palette();
  painter->fillRect(rect, selected ? pal.highlight() : pal.base());
  if (date == QDate::currentDate() && !selected) {
    painter->setPen(QPen(pal.highlight().color(), 1));
    // drawRect with a 1-pixel pen reaches one pixel past the width and height, so -2 leaves an
    // even gap of 1 on every side.
    painter->drawRect(rect.adjusted(1, 1, -2, -2));
  }
  // Selection wins over the other colours, then days of a neighbouring month are greyed, even at
  // weekends, and only then do weekends turn red.
  QColor day_colour = selected ? pal.highlightedText().color() : pal.text().color();
  const int weekday = date.dayOfWeek();
  if (!selected && (weekday == Qt::Saturday || weekday == Qt::Sunday))
    day_colour = QColor(0xc0, 0x20, 0x20);
  if (!this_month)
    day_colour = selected ? day_colour : pal.color(QPalette::Disabled, QPalette::Text);

  // The number gets 11/20 of the height: 22 pixels of a 40-pixel cell.
  const QRect upper(rect.left(), rect.top() + 2, rect.width(), rect.height() * 11 / 20);
  const QRect lower(rect.left(), upper.bottom(), rect.width(), rect.bottom() - upper.bottom());
  QFont day_font = painter->font();
  day_font.setBold(true);
  painter->setFont(day_font);
  painter->setPen(day_colour);
  painter->drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QString::number(date.day()));

  // Cells of neighbouring months can lie outside the table's range; they show the day number
  // alone.
  if (const auto lunar = lunar_from_solar(date)) {
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter->setFont(small);
    QColor lunar_colour = day_colour;
    if (!selected && this_month)
      lunar_colour =
          lunar->day == 1 ? QColor(0xc0, 0x20, 0x20) : pal.color(QPalette::PlaceholderText);
    painter->setPen(lunar_colour);
    painter->drawText(lower, Qt::AlignHCenter | Qt::AlignTop, lunar_cell_text(*lunar));
  }
  painter->restore();
}

}  // namespace ui
