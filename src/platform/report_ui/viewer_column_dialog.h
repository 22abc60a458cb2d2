#pragma once
// The display viewer's column-visibility dialog: every grid column as a ticked (shown) or
// unticked (hidden) item, in the order the viewer shows them.

#include <QDialog>

#include <vector>

class QListWidget;
class QCheckBox;

namespace report {

class ColumnVisibleDialog : public QDialog {
  Q_OBJECT

 public:
  struct Item {
    QString name;   // column name
    QString title;  // what the list shows
    bool shown = true;
  };

  explicit ColumnVisibleDialog(const std::vector<Item>& items, QWidget* parent = nullptr);
  // The items with their ticks as they are now.
  std::vector<Item> items() const;
  QListWidget* list() const { return list_; }

 private:
  std::vector<Item> items_;
  QListWidget* list_;
  QCheckBox* all_;
};

}  // namespace report
