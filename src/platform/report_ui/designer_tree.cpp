/*
 * Shows a report document as a tree whose items carry the path of their object, so a clicked item
 * can be turned into a path and a path back into an item. rebuild() makes the items top down from
 * shown_children() and object_label(), then leaves the selection to selectPath(). quiet_ is set
 * while this class changes the current item itself, and pathSelected is held back during that
 * time.
 */
#include "platform/report_ui/designer_tree.h"

#include <QHeaderView>

namespace report {

namespace {

constexpr int kPathRole = Qt::UserRole + 1;

// One string per step, type and ordinal joined by a colon: {{"Report",0},{"Box",2}} gives
// "Report:0", "Box:2". A string list fits into the item's QVariant and compares by value, which
// itemFor() relies on.
QStringList path_to_list(const NodePath& path) {
  QStringList out;
  for (const auto& [type, ordinal] : path) out << type + u':' + QString::number(ordinal);
  return out;
}

NodePath list_to_path(const QStringList& list) {
  NodePath out;
  for (const QString& s : list) {
    // The last colon splits the step, so a type that held a colon itself would still come back
    // whole.
    int colon = s.lastIndexOf(u':');
    out.emplace_back(s.left(colon), s.mid(colon + 1).toInt());
  }
  return out;
}

// The order the template text holds the children of an object in.
int rank(const QString& type) {
  static const QStringList order = {
      QStringLiteral("Page"),         QStringLiteral("LabelSheet"),   QStringLiteral("Parameter"),
      QStringLiteral("RecordSet"),    QStringLiteral("ReportHeader"), QStringLiteral("PageHeader"),
      QStringLiteral("DetailGrid"),   QStringLiteral("Detail"),       QStringLiteral("PageFooter"),
      QStringLiteral("ReportFooter"), QStringLiteral("TitleCell"),    QStringLiteral("ContentCell"),
      QStringLiteral("GroupHeader"),  QStringLiteral("GroupFooter")};
  int i = order.indexOf(type);
  // A type missing from the list ranks 14, behind the listed ones at 0 to 13.
  return i < 0 ? int(order.size()) : i;
}

}  // namespace

QString object_label(const QString& type, const RawNode* node) {
  const ObjectSpec* spec = object_spec(type);
  QString label = spec ? spec->caption : type;
  if (!node) return label;
  QString name = raw_property(*node, QStringLiteral("Name"));
  if (type == QLatin1String("Box")) {
    QString text = raw_property(*node, QStringLiteral("Text"));
    QString field = raw_property(*node, QStringLiteral("DataField"));
    QString shown = !text.isEmpty() ? text : !field.isEmpty() ? u'[' + field + u']' : QString();
    shown.replace(u'\n', u' ');
    if (shown.size() > 16) shown = shown.left(16) + QStringLiteral("…");
    if (!name.isEmpty()) label += u' ' + name;
    if (!shown.isEmpty()) label += QStringLiteral("：") + shown;
    return label;
  }
  if (type == QLatin1String("TitleCell") || type == QLatin1String("ContentCell")) {
    QString text =
        raw_property(*node, type == QLatin1String("TitleCell") ? QStringLiteral("Text")
                                                               : QStringLiteral("DataField"));
    return text.isEmpty() ? label : label + QStringLiteral("：") + text;
  }
  if (type == QLatin1String("Report")) {
    QString title = raw_property(*node, QStringLiteral("Title"));
    return title.isEmpty() ? label : label + QStringLiteral("：") + title;
  }
  return name.isEmpty() ? label : label + u' ' + name;
}

std::vector<std::pair<QString, int>> shown_children(const QString& type, const RawNode* node) {
  std::vector<std::pair<QString, int>> out;
  QHash<QString, int> seen;
  // Ordinals count per type in document order: children of types A, B, A become (A,0), (B,0),
  // (A,1). Afterwards the keys of seen tell which types the text holds.
  if (node)
    for (const RawNode& c : node->children) out.emplace_back(c.type, seen[c.type]++);
  if (const ObjectSpec* spec = object_spec(type)) {
    for (const QString& t : spec->always_present) {
      if (seen.contains(t)) continue;
      // The object goes in front of the first child with a higher rank: between PageHeader and
      // Detail, a left-out DetailGrid lands in the middle. Ordinal 0 is free, as no child of its
      // type exists. The search starts over for each type because insert() invalidates iterators.
      auto at = out.begin();
      while (at != out.end() && rank(at->first) <= rank(t)) ++at;
      out.insert(at, {t, 0});
    }
  }
  return out;
}

DesignerTree::DesignerTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  // Long captions scroll instead of being cut.
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!quiet_ && item) emit pathSelected(list_to_path(item->data(0, kPathRole).toStringList()));
  });
}

void DesignerTree::addItems(QTreeWidgetItem* parent_item, const DesignerDocument& doc,
                            const NodePath& path) {
  const RawNode* node = doc.node(path);
  for (const auto& [type, ordinal] : shown_children(path.back().first, node)) {
    NodePath child = path;
    child.emplace_back(type, ordinal);
    auto* item = new QTreeWidgetItem(parent_item);
    // The label and the recursion must cope with a null node, since shown_children() also lists
    // objects the text left out.
    item->setText(0, object_label(type, doc.node(child)));
    item->setData(0, kPathRole, path_to_list(child));
    addItems(item, doc, child);
  }
}

void DesignerTree::rebuild(const DesignerDocument& doc, const NodePath& select) {
  // Clearing and refilling can change the current item, which must not reach listeners as a
  // selection.
  quiet_ = true;
  clear();
  NodePath root_path = {{doc.root().type, 0}};
  auto* root = new QTreeWidgetItem(this);
  root->setText(0, object_label(doc.root().type, &doc.root()));
  root->setData(0, kPathRole, path_to_list(root_path));
  addItems(root, doc, root_path);
  expandAll();
  quiet_ = false;
  // selectPath() sets and clears quiet_ itself. The flag does not nest: a call from inside another
  // quiet stretch would end that stretch early.
  selectPath(select);
}

QTreeWidgetItem* DesignerTree::itemFor(const NodePath& path) const {
  const QStringList want = path_to_list(path);
  for (QTreeWidgetItemIterator it(const_cast<DesignerTree*>(this)); *it; ++it)
    if ((*it)->data(0, kPathRole).toStringList() == want) return *it;
  return nullptr;
}

// Shortens the path from its end until an item matches: a/b/c falls back to a/b, then a, and at
// last to the first top-level item. On an empty tree the item stays null and nothing is scrolled
// to.
void DesignerTree::selectPath(const NodePath& path) {
  NodePath p = path;
  QTreeWidgetItem* item = nullptr;
  while (!p.empty() && !(item = itemFor(p))) p.pop_back();
  if (!item) item = topLevelItem(0);
  quiet_ = true;
  setCurrentItem(item);
  if (item) scrollToItem(item);
  quiet_ = false;
}

NodePath DesignerTree::currentPath() const {
  QTreeWidgetItem* item = currentItem();
  return item ? list_to_path(item->data(0, kPathRole).toStringList()) : NodePath{};
}

}  // namespace report
