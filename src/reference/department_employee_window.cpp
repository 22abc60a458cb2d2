/*
 * Shows the department tree, the employee grid and the current employee's photo, and runs the
 * commands on them. Selecting a node filters the grid by the department's path; expanding one
 * reloads its children through walk_, while the grid uses the shared scratch recordset. Successful
 * department changes tag the window, and done() then reloads the main list and the navigation
 * tree. list_sql_ holds the query for printing, which refills after a card or a search leave
 * alone. If a window that takes a department is open, the pick command writes the path there and
 * closes.
 */
#include "reference/department_employee_window.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "reference/department_store.h"
#include "reference/employee_card_window.h"
#include "reference/employee_import_window.h"
#include "reference/employee_search_window.h"
#include "reference/picker_targets.h"
#include "register/batch_modify_window.h"
#include "register/asset_query_window.h"
#include "register/asset_card_window.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

// Lets the operator move the photo about the list with the left button; it stays inside its
// parent so that it cannot be lost past the edge.
class DragAbout : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->parentWidget()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        grip_ = e->position().toPoint();
        dragging_ = true;
        // Taking the press keeps it from being passed on to the photo's parent.
        return true;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return false;
        const QRect room = widget->parentWidget()->rect();
        // Subtracting the grip keeps the grabbed point under the pointer: gripped at (10,10), with
        // the pointer now at (30,15) inside a photo at (100,50), the photo moves to (120,55).
        QPoint to = widget->mapToParent(e->position().toPoint()) - grip_;
        // The inner max keeps the range valid when the parent is smaller than the photo: 100 - 120
        // would give -20, and std::clamp requires an upper bound not below the lower one.
        to.setX(std::clamp(to.x(), 0, std::max(0, room.width() - widget->width())));
        to.setY(std::clamp(to.y(), 0, std::max(0, room.height() - widget->height())));
        widget->move(to);
        return true;
      }
      case QEvent::MouseButtonRelease:
        dragging_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  // Where in the photo the left button went down, in the photo's own coordinates.
  QPoint grip_;
  // Set by a left press and cleared by any release, so a move without a press of its own is
  // ignored.
  bool dragging_ = false;
};

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void information(const QString& text, const QString& title = u8("信息提示")) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, title);
}

// Windows that can receive a department, with the control that takes it; pick_department uses the
// index of the open one to find its control. A null control means that the window has two
// candidate boxes and the tags of its buttons decide.
constexpr picker::Target kTargets[] = {
    {picker::kAssetCardWindow, AssetCardWindow::kDepartmentBox},
    {picker::kBatchLendWindow, picker::kBorrowingDepartmentCombo},
    {picker::kAssetLendWindow, picker::kBorrowingDepartmentCombo},
    {picker::kAssetQueryWindow, AssetQueryWindow::kDepartmentBox},
    {picker::kDueAnalysisWindow, picker::kDueDepartmentBox},
    {picker::kBatchModifyWindow, BatchModifyWindow::kTextBox},
    {picker::kTransferQueryWindow, nullptr},
    {picker::kLoanQueryWindow, nullptr},
};
constexpr int kTargetCount = int(std::size(kTargets));
// 1440 twips to the inch at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

bool button_tag_is_one(QWidget* window, const char* button) {
  // A missing button counts as not tagged.
  QWidget* b = ui::control<QWidget>(window, button);
  return b && ui::tag(b) == u"1";
}

// The box of a query window that two buttons share: the one whose button carries tag "1".
const char* tagged_box(QWidget* window, const char* first_button, const char* first_box,
                       const char* second_button, const char* second_box) {
  // The first button wins if both carry the tag; with neither, the result is null and the pick
  // writes no text.
  if (button_tag_is_one(window, first_button)) return first_box;
  if (button_tag_is_one(window, second_button)) return second_box;
  return nullptr;
}

}  // namespace

DepartmentEmployeeWindow::DepartmentEmployeeWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("基础数据-[部门员工]"));
  resize(870, 560);  // beside x 135 within a 1024-pixel screen
  move(135, 100);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  toolbar_ = ui::make<QToolBar>(this, kToolbar);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  menu_ = new QMenu(u8("操作(&S)"), this);
  menu_->setObjectName(u8("操作"));
  for (const char* caption : {kAddSibling, kAddChild, kRename, kDelete, kExit}) {
    QAction* a = menu_->addAction(u8(caption));
    a->setObjectName(u8(caption));
  }
  // Menu entries are told apart by object name, which holds the bare caption constant given above.
  connect(menu_, &QMenu::triggered, this, [this](QAction* a) {
    const QString c = a->objectName();
    if (c == u8(kAddSibling)) add_sibling_department();
    else if (c == u8(kAddChild)) add_child_department();
    else if (c == u8(kRename)) rename_department();
    else if (c == u8(kDelete)) delete_department();
    else if (c == u8(kExit)) reject();
  });
  // A null entry stands for a separator.
  const char* captions[] = {kManage, nullptr, kNewEmployee, kEditEmployee, kDeleteEmployee,
                            kFindEmployee, nullptr, kPrint, kPick, nullptr, kImport, nullptr,
                            kLeave};
  for (const char* caption : captions) {
    if (!caption) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* a = toolbar_->addAction(u8(caption));
    // toolbar_action() finds the action by this name, so it must be the caption constant itself.
    a->setObjectName(u8(caption));
  }
  toolbar_action(kManage)->setMenu(menu_);
  // The arrow opens the menu by itself; the main part of the button triggers the action, and the
  // dispatcher then pops up the same menu at the cursor.
  if (auto* b = qobject_cast<QToolButton*>(toolbar_->widgetForAction(toolbar_action(kManage))))
    b->setPopupMode(QToolButton::MenuButtonPopup);
  connect(toolbar_, &QToolBar::actionTriggered, this, [this](QAction* a) {
    // Entries of the manage menu have menu_ as their parent and are handled by its own connection;
    // without this test one that reached this signal would be dispatched here as well.
    if (a->parent() == toolbar_) dispatch_department_employee_toolbar(a->text());
  });
  layout->addWidget(toolbar_);

  auto* body = new QHBoxLayout;
  tree_ = ui::make<QTreeWidget>(this, kTree);
  tree_->setHeaderHidden(true);
  tree_->setToolTip(u8("提示：鼠标右键单击部门目录树,可增加修改删除部门"));
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setMaximumWidth(260);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The position arrives in viewport coordinates, hence the mapping through the viewport; 20
    // pixels to the right keep the menu off the clicked spot.
    menu_->popup(tree_->viewport()->mapToGlobal(p + QPoint(20, 0)));
  });
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { expand_department_node(item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { list_employees_of_department(); });
  body->addWidget(tree_, 1);
  auto* right = new QVBoxLayout;
  auto* search_row = new QHBoxLayout;
  search_row->addWidget(new QLabel(u8("姓名："), this));
  search_ = ui::make<QLineEdit>(this, kSearchBox);
  search_row->addWidget(search_);
  auto* search_button = ui::make<QPushButton>(this, kSearchButton, u8("快速查找"));
  search_button->setAutoDefault(false);
  search_row->addWidget(search_button);
  search_row->addStretch(1);
  right->addLayout(search_row);
  grid_ = ui::make<QTableWidget>(this, kEmployeeGrid);
  grid_->setColumnCount(9);
  grid_->setHorizontalHeaderLabels({QString(), u8("编号"), u8("姓名"), u8("出生年月"), u8("职务"),
                                    u8("工作部门"), u8("身份证"), u8("录用时间"), u8("电话")});
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Twips again, with the fraction cut off: 250 becomes 16 pixels and 1600 becomes 106. The ninth
  // column keeps its default width.
  const int widths[] = {250, 1500, 1500, 1500, 1600, 2000, 1500, 1500};
  for (int c = 0; c < 8; ++c) grid_->setColumnWidth(c, widths[c] / kTwipsPerPixel);
  right->addWidget(grid_, 1);
  // The grid is the parent, so the photo floats over the rows and takes no room in the layout.
  photo_ = ui::make<QLabel>(grid_, kPhotoBox);
  photo_->setFixedSize(120, 150);
  photo_->setScaledContents(true);
  // The filter is a child of the photo and is destroyed with it.
  photo_->installEventFilter(new DragAbout(photo_));
  photo_->hide();
  body->addLayout(right, 3);
  layout->addLayout(body, 1);
  layout->addWidget(ui::make<QStatusBar>(this, kStatusBar));
  connect(search_button, &QPushButton::clicked, this, [this] { search_employees_by_name(); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { search_employees_by_name(); });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { toggle_employee_tick(row); });
  // Connected before the first fill, so the photo follows each change of the current cell,
  // including its reset to none.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { show_employee_photo(); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { open_employee_card(true); });
  for (const auto& [key, ticked] : {std::pair{Qt::Key_F3, true}, std::pair{Qt::Key_F4, false}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), grid_);
    // F3 ticks and F4 unticks every row, but only while the focus is in the grid or a child of it;
    // elsewhere in the window the keys stay free.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    const bool t = ticked;
    connect(shortcut, &QShortcut::activated, this, [this, t] { tick_all(t); });
  }

  // Decided once, at construction: a window that should receive the pick must be open before this
  // one is made.
  toolbar_action(kPick)->setVisible(picker::first_open_target(kTargets, kTargetCount, nullptr));
  // An index of older databases; it is gone after the first run, so the failure means nothing.
  database_handles().connection->execute(QStringLiteral("DROP INDEX 姓名 on 员工"));
  // A recordset of its own, so that walking the departments does not disturb the scratch recordset
  // behind the grid. It must exist before build_tree() uses it.
  walk_ = new db::Recordset(database_handles().connection);
  build_tree();
  fill_employee_grid(QStringLiteral("select * from 员工 order by 编号,部门编码"));
}

DepartmentEmployeeWindow::~DepartmentEmployeeWindow() {
  // Created without an owner, so it is released here.
  delete walk_;
}

QAction* DepartmentEmployeeWindow::toolbar_action(const char* caption) const {
  return toolbar_->findChild<QAction*>(u8(caption));
}

void DepartmentEmployeeWindow::build_tree() {
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  QTreeWidgetItem* root = add_tree_item(tree_, nullptr, u8("部门"), 20, 20, 0, TreeItemKind::Root);
  // The walk starts at parent "0", the 上级 value of the departments directly below the root.
  load_department_subtree(*walk_, tree_, QStringLiteral("0"), root);
  tree_->setUpdatesEnabled(true);
}

void DepartmentEmployeeWindow::expand_department_node(QTreeWidgetItem* item) {
  // The root is no department row and keeps the children build_tree() gave it.
  if (!item || tree_item_kind(item) != TreeItemKind::Department) return;
  tree_->setUpdatesEnabled(false);
  // The branch is read anew on each expansion; taking the old children out first prevents doubled
  // departments.
  qDeleteAll(item->takeChildren());
  load_department_subtree(*walk_, tree_, QString::number(tree_item_data(item)), item);
  tree_->setUpdatesEnabled(true);
}

void DepartmentEmployeeWindow::dispatch_department_employee_toolbar(const QString& caption) {
  if (caption == u8(kPick)) pick_department();
  else if (caption == u8(kLeave)) reject();
  else if (caption == u8(kDeleteEmployee)) delete_ticked_employees();
  else if (caption == u8(kNewEmployee)) open_employee_card(false);
  else if (caption == u8(kEditEmployee)) open_employee_card(true);
  else if (caption == u8(kFindEmployee)) find_employees();
  else if (caption == u8(kPrint)) print_employee_list();
  else if (caption == u8(kImport)) {
    EmployeeImportWindow w(this);
    ui::open_modal(&w);
  }
  else if (caption == u8(kManage)) {
    menu_->popup(QCursor::pos());
  }
}

void DepartmentEmployeeWindow::print_employee_list() {
  PrintRequest& request = print_request();
  // The request is shared state and must be complete before the report manager opens. It prints
  // list_sql_, which can differ from the rows now in the grid after a card or a search.
  request.query_sql = list_sql_;
  request.template_code = QStringLiteral("YGDA");
  request.parameter_text = u8("使用单位=") + app_context().organisation_name;
  open_report_manager(this);
}

void DepartmentEmployeeWindow::list_employees_of_department() {
  QTreeWidgetItem* item = tree_->currentItem();
  // Rebuilding the tree can leave no current item; the grid then keeps its rows.
  if (!item) return;
  if (item == tree_->topLevelItem(0)) {
    fill_employee_grid(QStringLiteral("select * from 员工"));
    return;
  }
  // The department and those below it, not a department whose name merely begins the same.
  fill_employee_grid(QStringLiteral("select * from 员工 where ") +
                     path_condition(QStringLiteral("部门名称"), build_department_path(tree_, item)) +
                     QStringLiteral(" order by 部门名称"));
}

void DepartmentEmployeeWindow::search_employees_by_name() {
  // InStr above 0 means that the text occurs anywhere in the name, not only at its start. The
  // typed text is quoted because it becomes part of the statement.
  fill_employee_grid(QStringLiteral("select * from 员工 where InStr(姓名,") +
                     quote_sql_text(search_->text()) + QStringLiteral(")>0"));
}

void DepartmentEmployeeWindow::open_employee_card(bool modify) {
  qint64 id = 0;
  if (modify) {
    const int row = grid_->currentRow();
    QTableWidgetItem* tick = row >= 0 ? grid_->item(row, 0) : nullptr;
    // Editing goes by the current row, not by the ticks, and does nothing without one. A new
    // employee is opened with ID 0.
    if (!tick || !tick->data(Qt::UserRole).isValid()) return;
    id = tick->data(Qt::UserRole).toLongLong();
  }
  EmployeeCardWindow card(id, this);
  // The tag tells the card its mode and is set before the card is initialised and shown.
  ui::set_tag(&card, u8(modify ? EmployeeCardWindow::kModeModify : EmployeeCardWindow::kModeAdd));
  card.init_employee_card();
  // The result is not looked at, so the grid is refilled even when the card was cancelled.
  ui::open_modal(&card);
  // Every employee in table order; the list query (and so 打印) stays the one shown before.
  fill_employee_grid(QStringLiteral("select * from 员工"), false);
}

void DepartmentEmployeeWindow::find_employees() {
  EmployeeSearchWindow search(this);
  // Passing false leaves list_sql_ alone, so printing keeps to the query before the search.
  if (ui::open_modal(&search) == QDialog::Accepted) fill_employee_grid(search.search_sql(), false);
}

void DepartmentEmployeeWindow::fill_employee_grid(const QString& sql, bool as_list_query) {
  db::Recordset* rs = database_handles().scratch_recordset;
  // A failed query returns before anything is touched: the old rows stay, and list_sql_ still
  // names a query that opened.
  if (!open_checked(*rs, sql)) return;
  if (as_list_query) list_sql_ = sql;
  grid_->setRowCount(0);
  auto date_text = [rs](const char* field) {
    bool ok = false;
    // A field that yields no valid date shows as an empty cell.
    const QDateTime d = rs->date(u8(field), &ok);
    return ok ? format_date_ymd(d) : QString();
  };
  for (; !rs->eof(); rs->moveNext()) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    auto* tick = new QTableWidgetItem;
    tick->setCheckState(Qt::Unchecked);
    tick->setFlags(tick->flags() & ~Qt::ItemIsUserCheckable);  // a click on the row toggles it
    // The employee's ID travels on the tick cell, from which editing and deletion take it.
    tick->setData(Qt::UserRole, rs->integer(QStringLiteral("ID")));
    grid_->setItem(r, 0, tick);
    // The order must match the headings from column 1 on, since cells[c] goes into column c + 1.
    const QString cells[] = {rs->text(QStringLiteral("编号")),     rs->text(QStringLiteral("姓名")),
                             date_text("出生年月"),                 rs->text(QStringLiteral("职务")),
                             rs->text(QStringLiteral("部门名称")), rs->text(QStringLiteral("身份证号")),
                             date_text("录用时间"),                 rs->text(QStringLiteral("联系电话"))};
    for (int c = 0; c < 8; ++c) grid_->setItem(r, c + 1, new QTableWidgetItem(cells[c]));
    // The number cell also carries 部门编码, which show_employee_photo() uses as the name of the
    // picture file.
    grid_->item(r, 1)->setData(Qt::UserRole, rs->text(QStringLiteral("部门编码")));
  }
  rs->close();
  // No row is current until the operator chooses one: a pick takes a custodian only from it.
  grid_->setCurrentCell(-1, -1);
}

void DepartmentEmployeeWindow::toggle_employee_tick(int row) {
  QTableWidgetItem* tick = grid_->item(row, 0);
  if (!tick) return;
  tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void DepartmentEmployeeWindow::tick_all(bool ticked) {
  for (int r = 0; r < grid_->rowCount(); ++r)
    if (QTableWidgetItem* tick = grid_->item(r, 0))
      tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void DepartmentEmployeeWindow::show_employee_photo() {
  // With no current row the name is empty.
  QTableWidgetItem* cell = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 1) : nullptr;
  const QString file = cell ? cell->data(Qt::UserRole).toString() : QString();
  // Only a picture inside the run folder is shown: the stored name is outside text.
  const QString canonical = employee_photo_file(file);
  // Clearing and hiding keeps the picture of the employee chosen before from staying beside
  // another one.
  if (canonical.isEmpty()) {
    photo_->clear();
    photo_->hide();
    return;
  }
  photo_->setPixmap(QPixmap(canonical));
  photo_->show();
}

void DepartmentEmployeeWindow::delete_ticked_employees() {
  QList<int> rows;
  QStringList ids;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    if (grid_->item(r, 0) && grid_->item(r, 0)->checkState() == Qt::Checked) {
      rows << r;
      // Going through a number leaves only digits for the list in the statement: ticked IDs 3 and
      // 7 become "3,7".
      ids << QString::number(grid_->item(r, 0)->data(Qt::UserRole).toLongLong());
    }
  }
  // Besides informing the operator, this avoids "in ()", which is not valid SQL.
  if (rows.isEmpty()) {
    ui::message_box(u8("你没有钩选要删除的行！"), ui::Buttons::Ok, ui::Icon::None, u8("信息"));
    return;
  }
  if (ui::message_box(u8("你确定要删除选中记录吗？"), ui::Buttons::YesNo, ui::Icon::Information,
                      u8("信息提示")) != ui::Answer::Yes)
    return;
  // One statement in one transaction: either every ticked row goes or none does.
  db::Connection* c = database_handles().connection;
  bool ok = c->beginTrans() &&
            c->execute(QStringLiteral("delete from 员工 where id in (") + ids.join(u',') + u')');
  if (ok) ok = c->commitTrans();
  if (!ok) {
    // Fetched before the rollback can replace it; inTransaction() covers a transaction that never
    // began.
    const QString error = c->lastError();
    if (c->inTransaction()) c->rollbackTrans();
    information(u8("删除失败!") + QStringLiteral("\r\n") + error);
    return;
  }
  // From the bottom up, because each removal shifts the rows below it: with 2 and 5 ticked,
  // removing 2 first would move the other to 4.
  for (int i = rows.size() - 1; i >= 0; --i) grid_->removeRow(rows[i]);
}

void DepartmentEmployeeWindow::mark_updated() {
  // done() looks for this tag when the window closes.
  ui::set_tag(this, u8(kUpdatedTag));
}

void DepartmentEmployeeWindow::add_department(bool as_child) {
  QTreeWidgetItem* item = tree_->currentItem();
  const std::optional<QString> name =
      ui::input_box(u8("请输入新部门名称:"), u8("新增部门:"), QString(), this);
  if (!name) return;
  // A child goes below the current item, a sibling below that item's parent. Without a current
  // item, or beside a top-level one, parent is null.
  QTreeWidgetItem* parent = as_child ? item : (item ? item->parent() : nullptr);
  if (!execute_checked(*database_handles().connection,
                       QStringLiteral("insert into 部门 (部门,上级) values (") +
                           quote_sql_text(*name) + u',' +
                           QString::number(tree_item_data(parent)) + u')'))
    return;
  mark_updated();
  // Read again from the database, since the new department's ID is known only there.
  build_tree();
}

void DepartmentEmployeeWindow::add_sibling_department() {
  add_department(false);
}

void DepartmentEmployeeWindow::add_child_department() {
  add_department(true);
}

void DepartmentEmployeeWindow::rename_department() {
  QTreeWidgetItem* item = tree_->currentItem();
  // The root stands for no row in 部门 and cannot be renamed.
  if (!item || item == tree_->topLevelItem(0)) return;
  const std::optional<QString> name =
      ui::input_box(u8("请输入部门名称:"), u8("编辑部门:"), item->text(0), this);
  if (!name) return;
  const QString old_path = build_department_path(tree_, item);
  const QString old_text = item->text(0);
  // The new path is obtained by giving the item its new text for a moment, blanks removed, and
  // building the path as usual. The old text goes back at once, because the write may still fail.
  item->setText(0, QString(*name).remove(u' '));
  const QString new_path = build_department_path(tree_, item);
  item->setText(0, old_text);
  // Asked first, so that the row and every stored path change together or not at all.
  const bool rewrite =
      ui::message_box(u8("你是否自动更新固定资产表中的使用部门数据?"), ui::Buttons::YesNo,
                      ui::Icon::Information, u8("信息提示")) == ui::Answer::Yes;
  QString error;
  // The leading :: calls the store's function; the bare name would find this member, which takes
  // no arguments.
  if (!::rename_department(tree_item_data(item), *name, rewrite, old_path, new_path, &error)) {
    information(u8("更新资产数据中部门数据失败") + QStringLiteral("\r\n") + error);
    return;
  }
  // The label changes for good only now that the database holds the new name.
  item->setText(0, QString(*name).remove(u' '));
  mark_updated();
  if (rewrite) {
    build_tree();
    information(u8("成功更新固定资产表中的部门数据！"));
  }
}

void DepartmentEmployeeWindow::delete_department() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item || item == tree_->topLevelItem(0)) return;
  const QString id = QString::number(tree_item_data(item));
  // The tree can be older than the table, so the database is asked too, unless the tree already
  // shows children.
  if (item->childCount() > 0 || department_has_children(*walk_, id)) {
    information(u8("选中部门有下级部门，不允许删除！"));
    return;
  }
  const QString path = build_department_path(tree_, item);
  bool failed = false;
  const bool used = department_path_in_use(path, &failed);
  // A failed check is kept apart from "not in use"; otherwise an error would open the way to the
  // deletion.
  if (failed) return;
  if (used) {
    information(u8("〖") + path + u8("〗已经使用不允许删除！"));
    return;
  }
  if (ui::message_box(u8("你确定要删除〖") + path + u8("〗吗？"), ui::Buttons::OkCancel,
                      ui::Icon::Question, u8("信息提示")) != ui::Answer::Ok)
    return;
  db::Connection* c = database_handles().connection;
  if (!c->execute(QStringLiteral("delete from 部门 where ID=") + id)) {
    information(u8("删除失败!") + QStringLiteral("\r\n") + c->lastError());
    return;
  }
  // Only this item goes, after the row is gone, so the rest of the tree keeps its state.
  delete item;
  mark_updated();
}

bool DepartmentEmployeeWindow::pick_department() {
  int index = 0;
  QWidget* target = picker::first_open_target(kTargets, kTargetCount, &index);
  // With no window to receive the department, the pick does nothing and this window stays open.
  if (!target) return false;
  const QString path = build_department_path(tree_, tree_->currentItem());
  const QString kind = ui::window_kind(target);
  const char* box = kTargets[index].control;
  // These two kinds have no fixed control in the table; the tagged button says which of their
  // boxes is meant.
  if (kind == u8(picker::kTransferQueryWindow))
    box = tagged_box(target, picker::kTransferInButton, picker::kTransferInBox,
                     picker::kTransferOutButton, picker::kTransferOutBox);
  else if (kind == u8(picker::kLoanQueryWindow))
    box = tagged_box(target, picker::kLendingButton, picker::kLendingBox, picker::kBorrowingButton,
                     picker::kBorrowingBox);
  if (box) picker::write_control_text(target, box, path);
  if (auto* card = qobject_cast<AssetCardWindow*>(target)) {
    // The order matters: the department is already in the card, the combo is then filled for it,
    // and only after that is the custodian's name written, so the refill cannot wipe it.
    card->fill_custodian_combo_by_department();
    const int row = grid_->currentRow();
    // Column 2 holds the name. Without a current row no custodian is written.
    if (row >= 0 && grid_->item(row, 2))
      picker::write_control_text(card, AssetCardWindow::kCustodianCombo, grid_->item(row, 2)->text());
  }
  accept();
  return true;
}

void DepartmentEmployeeWindow::done(int result) {
  QDialog::done(result);
  // Without the tag neither the list nor the navigation tree is reloaded.
  if (ui::tag(this) != u8(kUpdatedTag)) return;
  // The main list returns to all assets with 清理标志=no, whatever query it showed before.
  load_main_asset_list(QStringLiteral("select * from 固定资产 where 清理标志=no order by 资产编号 asc"));
  load_navigation_tree();
}

void DepartmentEmployeeWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Puts the photo 20 pixels in from the grid's lower right corner, undoing any drag: in a grid of
  // 600 by 400 its corner lands at (460,230). The test covers a resize that comes before the photo
  // exists.
  if (photo_) photo_->move(grid_->width() - photo_->width() - 20, grid_->height() - photo_->height() - 20);
}
