/*
 * Holds a report template as a tree of raw nodes together with its text, and edits it by steps
 * that can be undone. An edit copies the tree, changes the copy and hands it to commit(), which
 * writes it as text and has adopt() load it through Report before it replaces the current state. A
 * rejected edit therefore leaves the tree, text and history as they were. The history holds whole
 * texts, and at_ marks the current one.
 */
#include "platform/report_ui/designer_document.h"

#include <cmath>

#include "platform/report/template_text.h"

namespace report {

// The ordinal counts children of that type only: among Box, Field, Box, Box 1 is the third child.
// The counter moves only on a matching type because of the short-circuit.
const RawNode* find_child(const RawNode& parent, const QString& type, int ordinal) {
  int n = 0;
  for (const RawNode& c : parent.children)
    if (c.type == type && n++ == ordinal) return &c;
  return nullptr;
}

// An absent property and one set to empty both return an empty string; only found tells them
// apart.
QString raw_property(const RawNode& node, const QString& name, bool* found) {
  for (const auto& [k, v] : node.properties)
    if (k == name) {
      if (found) *found = true;
      return v;
    }
  if (found) *found = false;
  return {};
}

// Halves round away from zero, so 1.25 becomes 1.3.
double snap_to_grid(double cm) {
  return std::round(cm * 10.0) / 10.0;
}

// Keeps three decimals and drops trailing zeros, so 2.5004 gives "2.5".
QString length_text(double cm) {
  double r = std::round(cm * 1000.0) / 1000.0;
  if (r == 0) r = 0;  // no "-0"
  return QString::number(r, 'g', 12);
}

namespace {

bool always_present(const QString& parent_type, const QString& type) {
  const ObjectSpec* o = object_spec(parent_type);
  return o && o->always_present.contains(type);
}

RawNode* find_child_mut(RawNode& parent, const QString& type, int ordinal) {
  return const_cast<RawNode*>(find_child(parent, type, ordinal));
}

// The node of the path, making the always-present objects on the way that the text left out.
RawNode* reach(RawNode& root, const NodePath& path, bool create) {
  // A path must start at the root itself, with ordinal 0.
  if (path.empty() || path[0].first != root.type || path[0].second != 0) return nullptr;
  RawNode* at = &root;
  for (size_t i = 1; i < path.size(); ++i) {
    RawNode* next = find_child_mut(*at, path[i].first, path[i].second);
    if (!next) {
      // Only the first object of an always-present type may be made; anything else that is missing
      // ends the search.
      if (!create || path[i].second != 0 || !always_present(at->type, path[i].first))
        return nullptr;
      at->children.push_back(RawNode{path[i].first, {}, {}});
      // Taken after push_back, which may move the children in memory and void earlier pointers to
      // them.
      next = &at->children.back();
    }
    at = next;
  }
  return at;
}

// Replaces a value in place and appends a new one at the end, so the order of existing properties
// is kept.
void set_raw(RawNode& node, const QString& name, const QString& value) {
  for (auto& [k, v] : node.properties)
    if (k == name) {
      v = value;
      return;
    }
  node.properties.emplace_back(name, value);
}

int count_of(const RawNode& parent, const QString& type) {
  int n = 0;
  for (const RawNode& c : parent.children) n += c.type == type;
  return n;
}

// Index in parent.children of the ordinal-th child of that type; -1 when none.
int index_of(const RawNode& parent, const QString& type, int ordinal) {
  int n = 0;
  for (int i = 0; i < int(parent.children.size()); ++i)
    if (parent.children[i].type == type && n++ == ordinal) return i;
  return -1;
}

// Every Name value of objects of that type anywhere in the tree.
void collect_names(const RawNode& n, const QString& type, QStringList* out) {
  if (n.type == type) *out << raw_property(n, QStringLiteral("Name"));
  for (const RawNode& c : n.children) collect_names(c, type, out);
}

// Picks the lowest free number, ignoring case: with stem1 and stem3 taken, the result is stem2.
QString unique_name(const RawNode& root, const QString& type, const QString& stem) {
  QStringList names;
  collect_names(root, type, &names);
  for (int i = 1;; ++i) {
    QString candidate = stem + QString::number(i);
    if (!names.contains(candidate, Qt::CaseInsensitive)) return candidate;
  }
}

// Builds a detached node; the root is needed only to find a free name. Types not listed here start
// with no properties and rely on their defaults.
RawNode new_object(const RawNode& root, const QString& type) {
  RawNode n{type, {}, {}};
  auto name = [&](const char* stem) {
    n.properties.emplace_back(QStringLiteral("Name"),
                              unique_name(root, type, QString::fromUtf8(stem)));
  };
  if (type == QLatin1String("Box")) {
    n.properties.emplace_back(QStringLiteral("Kind"), QStringLiteral("StaticText"));
    name("文本");
    n.properties.emplace_back(QStringLiteral("Text"), QString::fromUtf8("文本"));
  } else if (type == QLatin1String("Column")) {
    name("列");
    // Must follow name(), whose entry is the last property; the new column's title starts out
    // equal to its name.
    QString title = n.properties.back().second;
    n.children.push_back(
        RawNode{QStringLiteral("TitleCell"), {{QStringLiteral("Text"), title}}, {}});
  } else if (type == QLatin1String("Parameter")) {
    name("参数");
  } else if (type == QLatin1String("Field")) {
    name("字段");
  } else if (type == QLatin1String("Group")) {
    name("分组");
  } else if (type == QLatin1String("Report")) {
    n.properties.emplace_back(QStringLiteral("Version"), QStringLiteral("1"));
  }
  return n;
}

}  // namespace

DesignerDocument::DesignerDocument() {
  load(Report().saveToText());
}

// Loads the text through Report, saves it again and parses that canonical form, so equal reports
// compare equal as text. Members are assigned only after both steps succeed, so a failure changes
// nothing.
bool DesignerDocument::adopt(const QString& text, QString* error) {
  Report check;
  QString why;
  if (!check.loadFromText(text, &why)) {
    if (error) *error = why;
    return false;
  }
  QString canonical = check.saveToText();
  RawNode tree;
  if (!parse_template_tree(canonical, &tree, &why)) {
    if (error) *error = why;
    return false;
  }
  root_ = std::move(tree);
  text_ = canonical;
  return true;
}

// The loaded text becomes the only history step, so undo cannot go back to an earlier document.
bool DesignerDocument::load(const QString& text, QString* error) {
  if (!adopt(text, error)) return false;
  history_ = {text_};
  at_ = 0;
  return true;
}

bool DesignerDocument::commit(RawNode next, QString* error) {
  // Copied first because adopt() overwrites text_.
  QString before = text_;
  if (!adopt(write_template_tree(next), error)) return false;
  if (text_ == before) return true;  // nothing changed: no step
  // An edit after an undo discards the steps that could be redone: with four steps and at_ 1, two
  // remain, the new one is added and at_ becomes 2.
  history_.resize(at_ + 1);
  history_.push_back(text_);
  at_ = int(history_.size()) - 1;
  return true;
}

bool DesignerDocument::undo() {
  if (!canUndo()) return false;
  --at_;
  // Goes through adopt() rather than commit(), so moving in the history adds no step.
  return adopt(history_[at_], nullptr);
}

bool DesignerDocument::redo() {
  if (!canRedo()) return false;
  ++at_;
  return adopt(history_[at_], nullptr);
}

// Null also for an always-present object that the text leaves out. The cast is sound because
// reach() does not modify the tree when create is false. The pointer is good only until the next
// edit, undo or load replaces the tree.
const RawNode* DesignerDocument::node(const NodePath& path) const {
  return reach(const_cast<RawNode&>(root_), path, false);
}

// Counts left-out always-present objects as existing. It works on a copy because reach() may add
// nodes.
bool DesignerDocument::exists(const NodePath& path) const {
  RawNode copy = root_;
  return reach(copy, path, true) != nullptr;
}

// A value set to empty is returned as it is; the default applies only if the property, or the
// whole object, is absent from the text.
QString DesignerDocument::property(const NodePath& path, const QString& name) const {
  bool found = false;
  if (const RawNode* n = node(path)) {
    QString v = raw_property(*n, name, &found);
    if (found) return v;
  }
  if (path.empty()) return {};
  const PropertySpec* p = property_spec(path.back().first, name);
  return p ? p->default_value : QString();
}

bool DesignerDocument::setProperties(const NodePath& path,
                                     const std::vector<std::pair<QString, QString>>& values,
                                     QString* error) {
  RawNode next = root_;
  RawNode* n = reach(next, path, true);
  if (!n) {
    if (error) *error = QStringLiteral("所选对象已不存在");
    return false;
  }
  // All values go into one commit, so a single undo takes them back together.
  for (const auto& [k, v] : values) set_raw(*n, k, v);
  return commit(std::move(next), error);
}

bool DesignerDocument::setProperty(const NodePath& path, const QString& name, const QString& value,
                                   QString* error) {
  return setProperties(path, {{name, value}}, error);
}

std::optional<NodePath> DesignerDocument::addChild(const NodePath& parent, const QString& type,
                                                   QString* error) {
  RawNode next = root_;
  RawNode* p = reach(next, parent, true);
  const ObjectSpec* spec = p ? object_spec(p->type) : nullptr;
  if (!spec || !spec->child_types.contains(type)) {
    if (error) *error = QStringLiteral("此处不能添加该对象");
    return std::nullopt;
  }
  // Counted before the insertion, this is the ordinal of the new last child.
  int ordinal = count_of(*p, type);
  if (ordinal > 0 && spec->single.contains(type)) {
    if (error) *error = QStringLiteral("该对象只能有一个");
    return std::nullopt;
  }
  p->children.push_back(new_object(next, type));
  if (!commit(std::move(next), error)) return std::nullopt;
  NodePath out = parent;
  out.emplace_back(type, ordinal);
  return out;
}

bool DesignerDocument::remove(const NodePath& path, QString* error) {
  if (path.size() < 2) {
    if (error) *error = QStringLiteral("不能删除报表本身");
    return false;
  }
  RawNode next = root_;
  NodePath parent_path(path.begin(), path.end() - 1);
  RawNode* p = reach(next, parent_path, true);
  int i = p ? index_of(*p, path.back().first, path.back().second) : -1;
  // Always-present types are refused, as the object would count as existing again right after its
  // removal.
  if (i < 0 || always_present(p->type, path.back().first)) {
    if (error) *error = QStringLiteral("该对象不能删除");
    return false;
  }
  p->children.erase(p->children.begin() + i);
  return commit(std::move(next), error);
}

// Only the sign of delta matters: each call moves by one place, and zero counts as forward.
std::optional<NodePath> DesignerDocument::move(const NodePath& path, int delta, QString* error) {
  if (path.size() < 2) return std::nullopt;
  RawNode next = root_;
  NodePath parent_path(path.begin(), path.end() - 1);
  RawNode* p = reach(next, parent_path, false);
  const QString& type = path.back().first;
  int to = path.back().second + (delta < 0 ? -1 : 1);
  int i = p ? index_of(*p, type, path.back().second) : -1;
  int j = p ? index_of(*p, type, to) : -1;
  if (i < 0 || j < 0) {
    if (error) *error = QStringLiteral("已无法再移动");
    return std::nullopt;
  }
  // Swaps with the nearest sibling of the same type, even with other types between them, whose
  // positions do not change.
  std::swap(p->children[i], p->children[j]);
  if (!commit(std::move(next), error)) return std::nullopt;
  NodePath out = path;
  out.back().second = to;
  return out;
}

QString DesignerDocument::copy(const NodePath& path) const {
  RawNode copy = root_;
  // An always-present object missing from the text is copied as an empty node rather than refused.
  const RawNode* n = reach(copy, path, true);
  return n ? write_template_tree(*n) : QString();
}

std::optional<NodePath> DesignerDocument::paste(const NodePath& at, const QString& text,
                                                QString* error) {
  RawNode piece;
  QString why;
  if (text.trimmed().isEmpty() || !parse_template_tree(text, &piece, &why)) {
    if (error) *error = QStringLiteral("剪贴板中没有可粘贴的报表对象");
    return std::nullopt;
  }
  RawNode next = root_;
  NodePath parent_path = at;
  RawNode* p = reach(next, parent_path, true);
  int insert_at = -1;
  // True if the node may take the piece as a child and does not already hold the one copy allowed
  // of a single type.
  auto holds = [&](const RawNode* n) {
    const ObjectSpec* spec = n ? object_spec(n->type) : nullptr;
    return spec && spec->child_types.contains(piece.type) &&
           !(spec->single.contains(piece.type) && count_of(*n, piece.type) > 0);
  };
  // If the target cannot hold the piece, its parent is tried and the piece goes right after the
  // target. Pasting a box onto a box thus makes a sibling.
  if (!holds(p) && at.size() >= 2) {
    parent_path.assign(at.begin(), at.end() - 1);
    p = reach(next, parent_path, true);
    if (p) insert_at = index_of(*p, at.back().first, at.back().second) + 1;
  }
  if (!holds(p)) {
    if (error) *error = QStringLiteral("此处不能粘贴该对象");
    return std::nullopt;
  }
  if (piece.type == QLatin1String("Box")) {
    // A pasted control gets a name of its own, so that it can be told from the copied one.
    set_raw(piece, QStringLiteral("Name"),
            unique_name(next, piece.type, QString::fromUtf8("文本")));
  }
  if (insert_at < 0 || insert_at > int(p->children.size())) insert_at = int(p->children.size());
  int ordinal = 0;
  // Turns the position into an ordinal: inserting a Box at 2 into Field, Box, Box gives Box 1.
  for (int i = 0; i < insert_at; ++i) ordinal += p->children[i].type == piece.type;
  p->children.insert(p->children.begin() + insert_at, piece);
  if (!commit(std::move(next), error)) return std::nullopt;
  parent_path.emplace_back(piece.type, ordinal);
  return parent_path;
}

// Replaces the whole field list. Other children of the record set keep their order and come first,
// and each new field carries only its name, so further properties of earlier fields are dropped.
bool DesignerDocument::setFields(const QStringList& names, QString* error) {
  RawNode next = root_;
  RawNode* rs =
      reach(next, {{QStringLiteral("Report"), 0}, {QStringLiteral("RecordSet"), 0}}, true);
  std::vector<RawNode> kept;
  for (RawNode& c : rs->children)
    if (c.type != QLatin1String("Field")) kept.push_back(std::move(c));
  for (const QString& name : names)
    kept.push_back(RawNode{QStringLiteral("Field"), {{QStringLiteral("Name"), name}}, {}});
  rs->children = std::move(kept);
  return commit(std::move(next), error);
}

namespace {
// A null parent gives an empty list, so the callers need not check whether the record set or grid
// is there.
QStringList names_below(const RawNode* n, const QString& type) {
  QStringList out;
  if (!n) return out;
  for (const RawNode& c : n->children)
    if (c.type == type) out << raw_property(c, QStringLiteral("Name"));
  return out;
}
}  // namespace

QStringList DesignerDocument::fieldNames() const {
  return names_below(find_child(root_, QStringLiteral("RecordSet"), 0), QStringLiteral("Field"));
}
QStringList DesignerDocument::parameterNames() const {
  return names_below(&root_, QStringLiteral("Parameter"));
}
// Lists hidden columns too, in document order.
QStringList DesignerDocument::columnNames() const {
  return names_below(find_child(root_, QStringLiteral("DetailGrid"), 0), QStringLiteral("Column"));
}

}  // namespace report
