#pragma once
// The designer's object tree: the report's page, parameters, record set and fields, sections,
// grid columns and cells, groups and controls, each item knowing the path of its object.

#include <QTreeWidget>

#include "platform/report_ui/designer_document.h"

namespace report {

// The text of a tree item for an object: its kind and its name (or text).
QString object_label(const QString& type, const RawNode* node);
// The children shown below an object: its own, and the objects the report always has that the
// text left out, in the order the text would hold them. Pairs of type and ordinal.
std::vector<std::pair<QString, int>> shown_children(const QString& type, const RawNode* node);

class DesignerTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DesignerTree(QWidget* parent = nullptr);
  // Rebuilds the items from the document and selects `select` (else its nearest existing
  // parent), without raising pathSelected.
  void rebuild(const DesignerDocument& doc, const NodePath& select);
  void selectPath(const NodePath& path);
  NodePath currentPath() const;
  QTreeWidgetItem* itemFor(const NodePath& path) const;

 signals:
  void pathSelected(const report::NodePath& path);

 private:
  void addItems(QTreeWidgetItem* parent_item, const DesignerDocument& doc, const NodePath& path);
  bool quiet_ = false;
};

}  // namespace report
