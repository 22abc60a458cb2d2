#pragma once
// The "..." button at the right of a grid cell: drawn over the cell's text, and a click on it
// (not on the rest of the cell) runs the given action for the cell's row.

#include <QStyledItemDelegate>

#include <functional>

class EllipsisDelegate : public QStyledItemDelegate {
 public:
  EllipsisDelegate(QObject* parent, std::function<void(int row)> clicked);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // Where the button of a cell lies.
  static QRect button_rect(const QRect& cell);

 private:
  std::function<void(int)> clicked_;
};
