/*
 * Draws a "..." button inside a grid cell and reacts to clicks on it without creating a widget.
 * paint and editorEvent both take the rectangle from button_rect, so the drawn and the clickable
 * area stay the same.
 */
#include "consumables/ellipsis_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

EllipsisDelegate::EllipsisDelegate(QObject* parent, std::function<void(int)> clicked)
    : QStyledItemDelegate(parent), clicked_(std::move(clicked)) {}

QRect EllipsisDelegate::button_rect(const QRect& cell) {
  // At most 20 pixels, or half of a narrow cell. A cell 100 wide starting at x 0 has right() 99,
  // so the button covers x 80 to 98.
  const int width = std::min(cell.width() / 2, 20);
  return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
}

void EllipsisDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem text_option = option;
  // The text ends just before the button, so long text is not hidden beneath it.
  text_option.rect.setRight(button_rect(option.rect).left() - 1);
  QStyledItemDelegate::paint(painter, text_option, index);
  QStyleOptionButton button;
  button.rect = button_rect(option.rect);
  button.text = QStringLiteral("...");
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool EllipsisDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        button_rect(option.rect).contains(mouse->position().toPoint())) {
      // The release is consumed even when no action was given, so the base class never sees it.
      if (clicked_) clicked_(index.row());
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}
