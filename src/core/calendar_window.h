#pragma once
// 万年历: a month calendar with the lunar dates, on today's date.

#include <QDialog>

class CalendarWindow : public QDialog {
  Q_OBJECT

 public:
  explicit CalendarWindow(QWidget* parent = nullptr);
};
