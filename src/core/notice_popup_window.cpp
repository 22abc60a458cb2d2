#include "core/notice_popup_window.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "platform/ui/form.h"
#include "platform/ui/windows.h"

NoticePopupWindow::NoticePopupWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("NoticePopupWindow"));
  setFixedSize(kWidth, kHeight);

  auto* heading = ui::make<QLabel>(this, "标签_标题", QStringLiteral("    系统提示信息："));
  heading->setGeometry(8, 6, 300, 20);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);

  auto* icon = ui::make<QLabel>(this, "图片框_图标");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(40, 40));
  icon->setGeometry(18, 38, 48, 48);

  text_label_ = ui::make<QLabel>(this, "标签_信息提示");
  text_label_->setGeometry(78, 38, 234, 46);
  text_label_->setWordWrap(true);
  text_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("时钟1"));
  timer_->setInterval(kTimerPeriodMs);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &QDialog::accept);
}

QPoint notice_popup_position(const QRect& anchor, const QSize& popup) {
  return QPoint(anchor.left() + anchor.width() - popup.width(),
                anchor.top() + anchor.height() - popup.height());
}

void NoticePopupWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  text_label_->setText(ui::tag(this));
  // The card window when it is open; otherwise the window that opened the popup.
  QRect anchor;
  if (QWidget* card = ui::find_window("AssetCardWindow")) {
    anchor = card->frameGeometry();
  } else if (QWidget* active = QApplication::activeWindow(); active && active != this) {
    anchor = active->frameGeometry();
  } else if (parentWidget()) {
    anchor = parentWidget()->window()->frameGeometry();
  } else if (QScreen* screen = QApplication::primaryScreen()) {
    anchor = screen->availableGeometry();
  }
  if (anchor.isValid()) move(notice_popup_position(anchor, size()));
  timer_->start();
}

void NoticePopupWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
  background.setColorAt(1, QColor(0xc6, 0xdb, 0xf3));
  p.fillRect(rect(), background);
  p.setPen(QColor(0x5b, 0x8b, 0xc6));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.drawLine(6, 30, width() - 7, 30);
}

void show_notice(const QString& text) {
  NoticePopupWindow popup(QApplication::activeWindow());
  ui::set_tag(&popup, text);
  ui::open_modal(&popup);
}
