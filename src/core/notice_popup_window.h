#pragma once
// The notice popup: the way a window confirms a successful save without a message box. The
// caller writes the text into the popup's tag and opens it modally; the popup shows the text
// at the bottom right of the asset card window (or of the active window when the card is not
// open) and closes itself on the first tick of its timer.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QTimer;

class NoticePopupWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 325;
  static constexpr int kHeight = 105;
  static constexpr int kTimerPeriodMs = 250;

  explicit NoticePopupWindow(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* text_label_ = nullptr;
  QTimer* timer_ = nullptr;
};

// Top-left corner that puts a popup of `popup` size flush with the bottom-right corner of
// `anchor` (an outer window rectangle).
QPoint notice_popup_position(const QRect& anchor, const QSize& popup);

// Opens the popup with the text and returns once it has closed itself.
void show_notice(const QString& text);
