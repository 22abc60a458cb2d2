/*
 * Turns a choice in one of the two trees, or a scanned asset number, into one complete select
 * statement and loads the main list with it. The builders cut the default query after its
 * condition on 清理标志, add one condition of their own and then the order. A mouse selection runs
 * from MouseSelectionWatch through navigation_item_selected to navigation_filter_sql, where an
 * empty statement means that the list stays as it is. A double-clicked category loads from a
 * timer, so its item may be gone by the time the load ends. attach_navigation_filters connects all
 * this and needs the window's controls to exist already.
 */
#include "register/asset_filters.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/main_window_menus.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"

namespace {

// The wait that lets "读取数据..." show on a double-clicked category before the list loads.
constexpr int kCategoryLoadDelayMs = 300;
constexpr char kOrderByNumber[] = "  order by a.资产编号 asc";

// The default list query up to and including its condition on 清理标志.
QString default_head() {
  // The cut is found by searching for the condition's text, so kDefaultAssetListSql has to contain
  // it letter for letter. What follows it there is dropped, which leaves room for a further "and".
  const QString sql = QString::fromUtf8(kDefaultAssetListSql);
  const QString cut = QStringLiteral("a.清理标志=no");
  return sql.left(sql.indexOf(cut) + cut.size());
}

// Overwrites the first seven characters, the length of "select " with its blank, so the default
// query has to begin with exactly that word and one blank.
QString head_two_blanks() {
  return default_head().replace(0, 7, QStringLiteral("select  "));
}

// Same replacement as in head_two_blanks: "select x" becomes "select a.ID, x", which puts the ID
// in front of the default columns.
QString head_with_id() {
  return default_head().replace(0, 7, QStringLiteral("select a.ID, "));
}

// The captions of these branches double as column names in the statement. A branch with another
// caption gets no lookup filter.
bool is_lookup_column(const QString& column) {
  return column == u"资产来源" || column == u"使用情况" || column == u"使用人";
}

// Shows "读取数据..." on the item while `load` runs.
template <class F>
void with_loading_text(QTreeWidget* tree, QTreeWidgetItem* item, F load) {
  const QString own = item->text(0);
  item->setText(0, QString::fromUtf8(kLoadingText));
  // repaint draws at once; an ordinary update would wait for the event loop, which does not run
  // again until the load is over.
  tree->repaint();
  load();
  // The item is written to again here, so `load` must not remove it from the tree.
  item->setText(0, own);
}

// Walks the items the tree holds now and compares addresses only. `wanted` is not dereferenced, so
// it may point to an item that has been deleted.
bool tree_holds(QTreeWidget* tree, const QTreeWidgetItem* wanted) {
  QList<QTreeWidgetItem*> todo;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) todo << tree->topLevelItem(i);
  while (!todo.isEmpty()) {
    QTreeWidgetItem* it = todo.takeLast();
    if (it == wanted) return true;
    for (int i = 0; i < it->childCount(); ++i) todo << it->child(i);
  }
  return false;
}

// Mouse presses on a tree's items: the selection they cause loads the list, a selection moved
// with the keyboard does not.
class MouseSelectionWatch : public QObject {
 public:
  // The tree is the parent, so the watch lives exactly as long as the tree it points to. The
  // filter sits on the viewport because that is the widget that receives the mouse presses.
  MouseSelectionWatch(QTreeWidget* tree) : QObject(tree), tree_(tree) {
    tree->viewport()->installEventFilter(this);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
      if (!by_mouse_ || !item) return;
      // Cleared before the load, so one press loads at most once even if the current item changes
      // again meanwhile.
      by_mouse_ = false;
      navigation_item_selected(tree_, item);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      by_mouse_ = true;
      // The zero timer fires after the press has been handled. Without it, a press that changes no
      // selection, such as one on the current item, would leave the flag set and the next arrow
      // key would load the list.
      QTimer::singleShot(0, this, [this] { by_mouse_ = false; });
    }
    // The press has to travel on to the tree, otherwise it would select nothing.
    return false;
  }

 private:
  QTreeWidget* tree_;
  bool by_mouse_ = false;
};

}  // namespace

QString department_filter_sql(const QString& path) {
  return head_two_blanks() + QStringLiteral("  and ") +
         path_condition(QStringLiteral("a.使用部门"), path) + QString::fromUtf8(kOrderByNumber);
}

QString location_filter_sql(const QString& path) {
  return head_two_blanks() + QStringLiteral("  and ") +
         path_condition(QStringLiteral("a.存放地点"), path) + QString::fromUtf8(kOrderByNumber);
}

// The column name is bracketed after the alias, and the value matches as a prefix: "张" also finds
// "张三".
QString lookup_filter_sql(const QString& column, const QString& value) {
  return head_two_blanks() + QStringLiteral("  and ") +
         prefix_condition(QStringLiteral("a.") + quote_sql_name(column), value) +
         QString::fromUtf8(kOrderByNumber);
}

// Compares for equality, unlike the lookup filter: "红" does not find "红色". The field belongs to
// the table that the default query calls b.
QString custom_field_filter_sql(const QString& field_name, const QString& value) {
  return head_two_blanks() + QStringLiteral("  and b.") + quote_sql_name(field_name) + u'=' +
         quote_sql_text(value) + QString::fromUtf8(kOrderByNumber);
}

// With the prefix condition, code "01" also takes assets filed under "0102".
QString category_filter_sql(const QString& category_code) {
  return head_with_id() + QStringLiteral("  and ") +
         prefix_condition(QStringLiteral("a.资产类别"), category_code) +
         QString::fromUtf8(kOrderByNumber);
}

QString barcode_filter_sql(const QString& asset_number) {
  return default_head() + QStringLiteral("  and a.资产编号=") + quote_sql_text(asset_number) +
         QStringLiteral(" order by a.资产编号 asc");
}

// The level decides first: level 1 loads the default query, level 2 nothing. From level 3 on, the
// item's selected picture tells which kind of condition to build.
QString navigation_filter_sql(QTreeWidget* tree, QTreeWidgetItem* item) {
  const int level = tree_item_level(item);
  if (level == 1) return QString::fromUtf8(kDefaultAssetListSql);
  if (level < 3) return QString();
  const int selected = tree_item_selected_picture(item);
  // The branch caption is cut from the path, so "使用部门\财务部" filters on "财务部".
  if (selected == 6)
    return department_filter_sql(
        build_department_path(tree, item).remove(QStringLiteral("使用部门\\")));
  if (selected == 21) {
    // Only an item marked as a choice holds a value; its parent's text is then the name of the
    // custom field.
    if (tree_item_data(item) != kCustomChoiceData) return QString();
    return custom_field_filter_sql(item->parent()->text(0), item->text(0));
  }
  if (selected == 22)
    return location_filter_sql(
        build_tree_item_path(tree, item).remove(QStringLiteral("固定资产\\存放地点\\")));
  // What remains is a lookup value, whose parent's caption names the column.
  const QString column = item->parent()->text(0);
  if (!is_lookup_column(column)) return QString();
  return lookup_filter_sql(column, item->text(0));
}

void navigation_item_selected(QTreeWidget* tree, QTreeWidgetItem* item) {
  const QString sql = navigation_filter_sql(tree, item);
  if (sql.isEmpty()) return;
  with_loading_text(tree, item, [&] { load_main_asset_list(sql); });
}

void category_item_double_clicked(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (!item || tree_item_kind(item) != TreeItemKind::Category) return;
  // Code and caption are read now, because the item may no longer exist when the timer fires.
  const QString code = category_item_code(item);
  const QString own = item->text(0);
  item->setText(0, QString::fromUtf8(kLoadingText));
  tree->repaint();
  QPointer<QTreeWidget> guard(tree);
  // With the tree as context, the timer's call is dropped if the tree is destroyed first. The
  // guard covers the time of the load itself.
  QTimer::singleShot(kCategoryLoadDelayMs, tree, [guard, item, code, own] {
    load_main_asset_list(category_filter_sql(code));
    // A rebuild of the tree meanwhile took the item with it.
    if (guard && tree_holds(guard, item)) item->setText(0, own);
  });
}

// The statement keeps the condition on 清理标志, so a disposed asset's number is reported as not found
// too.
void barcode_entered(QLineEdit* box) {
  const QString number = box->text();
  load_main_asset_list(barcode_filter_sql(number));
  if (main_list_row_count() == 0)
    ui::message_box(QStringLiteral("没有找到编号为 ") + number + QStringLiteral(" 的资产"),
                    ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
  // Selected, so that the next scan replaces this number instead of adding to it.
  box->setFocus();
  box->selectAll();
}

void attach_navigation_filters(QWidget* window) {
  auto* tree = ui::control<QTreeWidget>(window, kNavigationTree);
  auto* categories = ui::control<QTreeWidget>(window, kCategoryNavigationTree);
  if (tree) {
    tree->setIconSize(QSize(16, 16));
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     [tree](QTreeWidgetItem* item) { expand_navigation_item(tree, item); });
    new MouseSelectionWatch(tree);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is looked up at each request, through a guarded pointer to the window.
    QPointer<QWidget> w(window);
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [w, tree](QPoint at) {
      if (!w) return;
      if (QMenu* menu = main_menu(w, QString::fromUtf8(kRefreshTreePopupMenu)))
        menu->popup(tree->viewport()->mapToGlobal(at));
    });
  }
  if (categories) {
    QObject::connect(
        categories, &QTreeWidget::itemExpanded, categories,
        [categories](QTreeWidgetItem* item) { expand_category_item(categories, item); });
    QObject::connect(
        categories, &QTreeWidget::itemDoubleClicked, categories,
        [categories](QTreeWidgetItem* item) { category_item_double_clicked(categories, item); });
  }
  if (auto* box = ui::control<QLineEdit>(window, kBarcodeBox))
    QObject::connect(box, &QLineEdit::returnPressed, box, [box] { barcode_entered(box); });
  set_menu_command(QStringLiteral("刷新列表"), [] { reload_navigation_trees(); });
  set_menu_command(QStringLiteral("刷新导航列表"), [] { reload_navigation_trees(); });
}
