/*
 * Fills tree widgets with sources, departments, usage states, locations, users, custom choices and
 * asset categories, one level at a time for the nested ones. A loader runs a query, turns each row
 * into an item through add_tree_item and, where the row has children, adds a placeholder below it;
 * the expand functions later delete that placeholder and query the next level. What an item stands
 * for is kept in its data roles, so expanding needs only the item and the database. The branch
 * loaders take turns on the recordsets of database_handles(), so each must close the one it used
 * before the next opens it.
 */
#include "register/navigation_tree.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTreeWidget>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/main_window_menus.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QString without_spaces(QString s) {
  return s.remove(u' ');
}

enum class Shape { Folder, OpenFolder, Disc, Square, Person, People, House, Diamond, Pin };

// Paints the icon in memory on a transparent 16 x 16 pixmap, so no image file is needed. All
// coordinates below are pixels in that square, and the outline is a darker tone of the fill.
// QPixmap needs a running QGuiApplication.
QIcon draw_picture(Shape shape, QColor colour) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colour.darker(150));
  p.setBrush(colour);
  switch (shape) {
    case Shape::Folder:
      p.drawRect(1, 4, 14, 10);
      p.drawRect(1, 2, 6, 2);
      break;
    case Shape::OpenFolder:
      p.drawRect(1, 3, 12, 11);
      p.setBrush(colour.lighter(130));
      p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
      break;
    case Shape::Disc:
      p.drawEllipse(3, 3, 10, 10);
      break;
    case Shape::Square:
      p.drawRect(3, 3, 10, 10);
      break;
    case Shape::Person:
      p.drawEllipse(5, 1, 6, 6);
      p.drawRoundedRect(3, 8, 10, 7, 3, 3);
      break;
    case Shape::People:
      p.drawEllipse(2, 2, 5, 5);
      p.drawEllipse(9, 2, 5, 5);
      p.drawRoundedRect(1, 8, 14, 7, 3, 3);
      break;
    case Shape::House:
      p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 7), QPoint(1, 7)}));
      p.drawRect(3, 7, 10, 8);
      break;
    case Shape::Diamond:
      p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(1, 8)}));
      break;
    case Shape::Pin: {
      QPainterPath path;
      path.moveTo(8, 15);
      path.cubicTo(1, 8, 3, 1, 8, 1);
      path.cubicTo(13, 1, 15, 8, 8, 15);
      p.drawPath(path);
      break;
    }
  }
  return QIcon(pm);
}

// Every walk reads the rows first and then probes children: one query gives the parents that
// have children, so no probe runs per row.
QSet<qint64> parents_with_children(const QString& table) {
  QSet<qint64> out;
  // Uses a recordset of its own because the callers still have theirs open on the rows they are
  // about to walk.
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select distinct 上级 from ") + table)) {
    // With an empty set no item gets a placeholder, so after a failed query every row looks like a
    // leaf.
    return out;
  }
  for (; !rs.eof(); rs.moveNext()) out.insert(rs.integer(0));
  return out;
}

// Codes are trimmed and lower-cased, so "A01 " and "a01" count as one. Whoever looks a code up
// must fold it the same way, as add_category_items does.
QSet<QString> parent_category_codes() {
  QSet<QString> out;
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select distinct 上级编码 from 资产类别"))) {
    return out;
  }
  for (; !rs.eof(); rs.moveNext()) out.insert(rs.text(0).trimmed().toLower());
  return out;
}

// Guards the ids that are pasted into SQL text as numbers: "12" and "-3" pass, while "" and "1 or
// 2" do not.
bool is_whole_number(const QString& text) {
  bool ok = false;
  text.toLongLong(&ok);
  return ok;
}

// takeChildren detaches the items and hands their ownership to the caller, so they have to be
// deleted here. Deleting an item also deletes everything below it, and pointers kept to any of
// them become invalid.
void delete_children(QTreeWidgetItem* item) {
  qDeleteAll(item->takeChildren());
}

QTreeWidgetItem* tree_first_item(QTreeWidget* tree) {
  return tree && tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
}

// A table's column by position, one value item per row, in table order.
void add_value_items(QTreeWidget* tree, QTreeWidgetItem* branch, const QString& table, int column) {
  // The scratch recordset is shared with the other branch loaders that load_navigation_tree calls
  // in turn, hence the close at the end.
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!open_checked(*rs, table, db::Recordset::Mode::Table)) {
    return;
  }
  for (; !rs->eof(); rs->moveNext())
    add_tree_item(tree, branch, rs->text(column), 11, 14, 0, TreeItemKind::Value);
  rs->close();
}

// Top departments are the rows with 上级=0. Their names are shown as stored, spaces included;
// build_department_path takes the spaces out when it forms a path.
void add_top_departments(QTreeWidget* tree, QTreeWidgetItem* branch) {
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!open_checked(*rs, QStringLiteral("select * from 部门 where 上级=0"))) {
    return;
  }
  const QSet<qint64> parents = parents_with_children(QStringLiteral("部门"));
  for (; !rs->eof(); rs->moveNext()) {
    const int id = int(rs->integer(QStringLiteral("ID")));
    QTreeWidgetItem* item =
        add_tree_item(tree, branch, rs->text(1), 6, 6, id, TreeItemKind::Department);
    // By default Qt draws an expand arrow only beside an item that has children, so without this
    // child the user could not open the department.
    if (parents.contains(id))
      add_tree_item(tree, item, u8("正在加载项目..."), 6, 6, id, TreeItemKind::Placeholder);
  }
  rs->close();
}

void add_custom_branches(QTreeWidget* tree, QTreeWidgetItem* root) {
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!open_checked(*rs, QStringLiteral("select  * from 自定项目 where 字段类型=1"))) {
    return;
  }
  for (; !rs->eof(); rs->moveNext()) {
    const QString choices = rs->text(QStringLiteral("项目"));
    // A field whose choices are empty or only spaces gets no branch at all.
    if (without_spaces(choices).isEmpty()) continue;
    QTreeWidgetItem* branch = add_tree_item(tree, root, rs->text(QStringLiteral("项目名称")), 21,
                                            21, 0, TreeItemKind::CustomBranch);
    // CR LF together separates the choices: "A\r\nB" gives the items A and B. All of them carry
    // kCustomChoiceData, so a choice is told apart by its text and its parent branch.
    for (const QString& line : choices.split(QStringLiteral("\r\n")))
      add_tree_item(tree, branch, line, 21, 21, kCustomChoiceData, TreeItemKind::CustomChoice);
  }
  rs->close();
}

void load_category_tree(QTreeWidget* tree, const QString& sql, bool id_as_data) {
  if (!tree) return;
  // Repainting is held back while the tree is emptied and refilled, and must be switched on again
  // before leaving.
  tree->setUpdatesEnabled(false);
  tree->clear();
  add_category_items(tree, nullptr, sql, id_as_data);
  // Making an item current emits the tree's current-item signals, so handlers already connected to
  // the tree run during the load, while updates are still off.
  if (QTreeWidgetItem* first = tree_first_item(tree)) tree->setCurrentItem(first);
  tree->setUpdatesEnabled(true);
}

// Gives null while there is no main asset list. The loaders return at once on a null tree, so the
// overloads without arguments can be called at that time and do nothing.
QTreeWidget* main_tree(const char* name) {
  MainAssetList* list = main_asset_list();
  return list ? ui::control<QTreeWidget>(list->window(), name) : nullptr;
}

}  // namespace

// Columns are read by position: 0 is the name, 1 the code and, with id_as_data, 2 the ID, so the
// select must keep that order. Name 电脑 with code 0101 shows as "0101 电脑". A null parent puts the
// items at the top level.
void add_category_items(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& sql,
                        bool id_as_data) {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, sql)) {
    return;
  }
  const QSet<QString> parents = parent_category_codes();
  for (; !rs.eof(); rs.moveNext()) {
    const QString code = rs.text(1).trimmed();
    const int data = id_as_data ? int(rs.integer(2)) : 2;
    QTreeWidgetItem* item = add_tree_item(tree, parent, code + u' ' + rs.text(0).trimmed(), 1, 0,
                                          data, TreeItemKind::Category);
    item->setData(0, kItemCodeRole, code);
    // Top categories may have '' as their parent code, so the set can contain an empty string;
    // without the first test a category lacking a code would appear to have children.
    if (!code.isEmpty() && parents.contains(code.toLower()))
      add_tree_item(tree, item, u8("正在加载......"), 1, 0, 2, TreeItemKind::Placeholder);
  }
}

// The list is built on the first call and kept for the rest of the run. Positions matter: items
// store them as numbers, and add_category_items passes 1 and 0 so that a selected category shows
// the open folder. A new picture must fit the size of 23 or enlarge it.
const QList<QIcon>& navigation_tree_pictures() {
  static const QList<QIcon> pictures = [] {
    QList<QIcon> p(23);
    p[0] = draw_picture(Shape::OpenFolder, QColor(240, 200, 80));
    p[1] = draw_picture(Shape::Folder, QColor(230, 180, 60));
    p[4] = draw_picture(Shape::Diamond, QColor(90, 170, 90));
    p[6] = draw_picture(Shape::People, QColor(80, 130, 200));
    p[11] = draw_picture(Shape::Square, QColor(170, 170, 170));
    p[13] = draw_picture(Shape::House, QColor(200, 120, 60));
    p[14] = draw_picture(Shape::Square, QColor(60, 140, 220));
    p[16] = draw_picture(Shape::Person, QColor(120, 100, 180));
    p[19] = draw_picture(Shape::Pin, QColor(200, 80, 80));
    p[20] = draw_picture(Shape::People, QColor(60, 100, 170));
    p[21] = draw_picture(Shape::Disc, QColor(220, 150, 40));
    p[22] = draw_picture(Shape::Pin, QColor(220, 110, 110));
    return p;
  }();
  return pictures;
}

QTreeWidgetItem* add_tree_item(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text,
                               int picture, int selected_picture, int data, TreeItemKind kind) {
  // Either constructor attaches the new item, and its parent or the tree then owns it; callers
  // must not delete the returned pointer while it is attached. The tree argument matters only when
  // parent is null.
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, text);
  item->setData(0, kItemDataRole, data);
  item->setData(0, kItemPictureRole, picture);
  item->setData(0, kItemSelectedPictureRole, selected_picture);
  item->setData(0, kItemKindRole, int(kind));
  const QList<QIcon>& pictures = navigation_tree_pictures();
  // One icon holds both pictures, and Qt picks the Selected one for a selected row by itself, so
  // no selection handler has to swap them. An index outside the list, such as -1, adds no pixmap
  // for that state.
  QIcon icon;
  if (picture >= 0 && picture < pictures.size())
    icon.addPixmap(pictures[picture].pixmap(16), QIcon::Normal);
  if (selected_picture >= 0 && selected_picture < pictures.size())
    icon.addPixmap(pictures[selected_picture].pixmap(16), QIcon::Selected);
  item->setIcon(0, icon);
  return item;
}

// Counts the item itself and its ancestors: 固定资产 is 1, 使用部门 is 2, a top department is 3, and null
// gives 0.
int tree_item_level(const QTreeWidgetItem* item) {
  int level = 0;
  for (; item; item = item->parent()) ++level;
  return level;
}

QString category_item_code(const QTreeWidgetItem* item) {
  if (!item) return QString();
  const QVariant code = item->data(0, kItemCodeRole);
  // An item without the code role falls back to its text up to the first space, so "0101 电脑" gives
  // "0101".
  return code.isValid() ? code.toString() : item->text(0).section(u' ', 0, 0);
}

int tree_item_data(const QTreeWidgetItem* item) {
  // The 0 for a null item is also the data of the root, branch and value items, so it does not
  // prove that there is no item.
  return item ? item->data(0, kItemDataRole).toInt() : 0;
}

int tree_item_picture(const QTreeWidgetItem* item) {
  // -1 is no valid index, so a null item cannot be mistaken for one showing picture 0.
  return item ? item->data(0, kItemPictureRole).toInt() : -1;
}

int tree_item_selected_picture(const QTreeWidgetItem* item) {
  return item ? item->data(0, kItemSelectedPictureRole).toInt() : -1;
}

TreeItemKind tree_item_kind(const QTreeWidgetItem* item) {
  // Null counts as a placeholder, which the expand functions ignore. An item made without
  // add_tree_item has no kind role and reads as 0, which is Root.
  return item ? TreeItemKind(item->data(0, kItemKindRole).toInt()) : TreeItemKind::Placeholder;
}

// Needs both a tree and a connection; otherwise the existing content stays. Past that test all old
// items are deleted, so no item pointer may be kept across a reload.
void load_navigation_tree(QTreeWidget* tree) {
  if (!tree || !database_handles().connection) return;
  tree->setUpdatesEnabled(false);
  tree->clear();
  QTreeWidgetItem* root =
      add_tree_item(tree, nullptr, u8("固定资产"), 13, 13, 0, TreeItemKind::Root);
  QTreeWidgetItem* sources =
      add_tree_item(tree, root, u8("资产来源"), 13, 13, 0, TreeItemKind::Branch);
  add_value_items(tree, sources, u8("资产来源"), 1);
  QTreeWidgetItem* departments =
      add_tree_item(tree, root, u8("使用部门"), 20, 20, 0, TreeItemKind::Branch);
  add_top_departments(tree, departments);
  QTreeWidgetItem* states =
      add_tree_item(tree, root, u8("使用情况"), 4, 4, 0, TreeItemKind::Branch);
  add_value_items(tree, states, u8("资产状态"), 1);
  QTreeWidgetItem* locations =
      add_tree_item(tree, root, u8("存放地点"), 19, 19, 0, TreeItemKind::Branch);
  // Parent 0 selects the top locations. They are read through second_recordset, not the scratch
  // one that the neighbouring branches use.
  load_location_subtree(*database_handles().second_recordset, tree, QStringLiteral("0"), locations,
                        0, true);
  QTreeWidgetItem* users = add_tree_item(tree, root, u8("使用人"), 16, 16, 0, TreeItemKind::Branch);
  // The shown column is chosen by position, 2 here and 1 for sources and states, so a change in
  // the column order of these tables changes what the branch lists.
  add_value_items(tree, users, u8("员工"), 2);
  add_custom_branches(tree, root);
  root->setExpanded(true);
  tree->setUpdatesEnabled(true);
  tree->update();
}

void load_navigation_tree() {
  load_navigation_tree(main_tree(kNavigationTree));
}

// The select returns no ID, so id_as_data must be false and each item carries 2 instead. A top
// category is one whose parent code is null or empty; both forms are accepted.
void load_category_navigation_tree(QTreeWidget* tree) {
  load_category_tree(
      tree,
      QStringLiteral("select 类别名称,类别编码 from 资产类别 where 上级编码 is null or "
                     "上级编码='' order by 类别编码"),
      false);
}

void load_category_navigation_tree() {
  load_category_navigation_tree(main_tree(kCategoryNavigationTree));
}

// Here the ID is the third column, the position add_category_items reads when id_as_data is true.
void load_category_tree_for_base_data(QTreeWidget* tree) {
  load_category_tree(
      tree,
      QStringLiteral("select 类别名称,类别编码,ID from 资产类别 where 上级编码='' or "
                     "上级编码 is null  order by 类别编码"),
      true);
}

void reload_navigation_trees() {
  load_navigation_tree();
  load_category_navigation_tree();
}

void load_department_subtree(db::Recordset& recordset, QTreeWidget* tree, const QString& parent_id,
                             QTreeWidgetItem* parent_item) {
  // parent_id goes into the SQL unquoted, so anything but a whole number ends the call before a
  // query is built, and the tree stays as it is.
  if (!tree || !is_whole_number(parent_id)) return;
  if (!open_checked(recordset, QStringLiteral("select * From 部门 where 上级=") + parent_id)) {
    return;
  }
  const QSet<qint64> parents = parents_with_children(QStringLiteral("部门"));
  for (; !recordset.eof(); recordset.moveNext()) {
    const int id = int(recordset.integer(QStringLiteral("ID")));
    QTreeWidgetItem* item =
        add_tree_item(tree, parent_item, without_spaces(recordset.text(QStringLiteral("部门"))), 6,
                      6, id, TreeItemKind::Department);
    if (parents.contains(id))
      add_tree_item(tree, item, u8("正在读取项目"), 6, 6, 6, TreeItemKind::Placeholder);
  }
  recordset.close();
  if (QTreeWidgetItem* first = tree_first_item(tree)) first->setExpanded(true);
}

void load_location_subtree(db::Recordset& recordset, QTreeWidget* tree, const QString& parent_id,
                           QTreeWidgetItem* parent_item, int, bool main_tree_pictures) {
  if (!tree || !is_whole_number(parent_id)) return;
  if (!open_checked(recordset, QStringLiteral("select * From 存放地点 where 上级=") + parent_id +
                                   QStringLiteral(" order by id asc"))) {
    return;
  }
  // The choice also decides how an item opens: expand_navigation_item recognises locations by
  // selected picture 22, so items loaded with 1 / 0 are passed over by it.
  const int picture = main_tree_pictures ? 22 : 1;
  const int selected = main_tree_pictures ? 22 : 0;
  const QSet<qint64> parents = parents_with_children(QStringLiteral("存放地点"));
  for (; !recordset.eof(); recordset.moveNext()) {
    const int id = int(recordset.integer(QStringLiteral("ID")));
    QTreeWidgetItem* item =
        add_tree_item(tree, parent_item, without_spaces(recordset.text(QStringLiteral("存放地点"))),
                      picture, selected, id, TreeItemKind::Location);
    if (parents.contains(id))
      add_tree_item(tree, item, u8("正在读取项目"), picture, selected, 6,
                    TreeItemKind::Placeholder);
  }
  recordset.close();
}

namespace {

// False means either no matching row or a failed query; callers cannot tell the two apart.
bool count_above_zero(db::Recordset& recordset, const QString& sql) {
  if (!open_checked(recordset, sql)) {
    return false;
  }
  // The value has to be read before close, while the recordset still stands on its row. Closing
  // leaves the caller's recordset free for the next query.
  const bool any = !recordset.eof() && recordset.integer(0) > 0;
  recordset.close();
  return any;
}

}  // namespace

bool department_has_children(db::Recordset& recordset, const QString& department_id) {
  // The number test comes first, and && then skips the query, so no SQL runs with an id that is
  // not a number.
  return is_whole_number(department_id) &&
         count_above_zero(recordset,
                          QStringLiteral("select count(*) from 部门 where 上级=") + department_id);
}

bool location_has_children(db::Recordset& recordset, const QString& location_id) {
  return is_whole_number(location_id) &&
         count_above_zero(
             recordset, QStringLiteral("select count(*) from 存放地点 where 上级=") + location_id);
}

// Walks upwards and puts each name in front. For 固定资产 > 使用部门 > 总部 > 财务部 it starts with 财务部, adds
// 总部, skips 使用部门 and stops at the root on level 1, giving 总部\财务部. In a tree without that branch,
// the top-level ancestor is left out in the same way.
QString build_department_path(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!item || item == tree_first_item(tree)) return QString();
  QString path = item->text(0);
  for (QTreeWidgetItem* p = item->parent();
       p && tree_item_level(p) > 1 && p != tree_first_item(tree); p = p->parent()) {
    if (p->text(0) != u"使用部门") path = p->text(0) + u'\\' + path;
  }
  return without_spaces(path);
}

// Unlike build_department_path this keeps the root and the branch: 固定资产\使用部门\总部. Ancestors with
// empty text are skipped, so they leave no doubled separator.
QString build_tree_item_path(QTreeWidget*, QTreeWidgetItem* item) {
  if (!item) return QString();
  QString path = item->text(0);
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
    if (!p->text(0).isEmpty()) path = p->text(0) + u'\\' + path;
  return without_spaces(path);
}

void expand_navigation_item(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!item || item == tree_first_item(tree)) return;
  // The selected picture tells what to load: 6 is a department, 22 a location. The branch items
  // use 20 and 19 and so keep the children they were loaded with. Placeholders share 6 and 22 with
  // the real items, which is why their kind is tested too.
  const int selected = tree_item_selected_picture(item);
  if (selected != 6 && selected != 22) return;
  if (tree_item_kind(item) == TreeItemKind::Placeholder) return;
  // Serves locations as well as departments. It is checked before the children are deleted, so
  // without it the item keeps what it has.
  db::Recordset* walk = database_handles().department_recordset;
  if (!walk) return;
  tree->setUpdatesEnabled(false);
  // Real children from an earlier expansion go as well as the placeholder, so each expansion reads
  // the level afresh and nothing appears twice.
  delete_children(item);
  const QString id = QString::number(tree_item_data(item));
  if (selected == 6)
    load_department_subtree(*walk, tree, id, item);
  else
    load_location_subtree(*walk, tree, id, item, 0, true);
  tree->setUpdatesEnabled(true);
}

void expand_category_item(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!item || tree_item_kind(item) != TreeItemKind::Category) return;
  tree->setUpdatesEnabled(false);
  delete_children(item);
  const QString code = category_item_code(item);
  // This select has no ID column, so the new items carry 2 as data even when the expanded item
  // holds an ID. Code that works on deeper categories has to go by the code role.
  add_category_items(tree, item,
                     QStringLiteral("select 类别名称,类别编码 from 资产类别 where 上级编码=") +
                         quote_sql_text(code) + QStringLiteral(" order by 类别编码 asc"),
                     false);
  tree->setUpdatesEnabled(true);
}
