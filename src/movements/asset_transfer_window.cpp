/*
 * Shows the transfer dialog for one asset and writes the move. The function at the end runs the
 * gate, then the preparation, and opens the dialog modally only if both succeed. Preparation
 * copies the main list's current row into read-only boxes and loads the department tree. From then
 * on the widgets hold the input, and entry() takes the snapshot that both saving and printing use.
 * Both also read a few old values from the list again, so its current row must stay the same while
 * the dialog is open.
 */
#include "movements/asset_transfer_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "movements/movement_forms.h"
#include "movements/movement_sql.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/location_window.h"
#include "register/asset_commands.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");

void inform(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, kInfo);
}

// Every item of the tree shows the folder picture, selected or not.
void show_folder_pictures(QTreeWidget* tree) {
  constexpr int kFolder = 1;
  const QIcon& folder = navigation_tree_pictures()[kFolder];
  // Walks the whole tree, so a call after expanding one department also marks the items that
  // already had the picture, with the same result.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    (*it)->setData(0, kItemPictureRole, kFolder);
    (*it)->setData(0, kItemSelectedPictureRole, kFolder);
    (*it)->setIcon(0, folder);
  }
}

QPushButton* pick_button(QWidget* parent, const char* name) {
  auto* b = ui::make<QPushButton>(parent, name, QStringLiteral("选"));
  // Push buttons in a QDialog are auto-default, so without this Enter in a text box could press
  // one of them.
  b->setAutoDefault(false);
  b->setFixedWidth(32);
  return b;
}

// The returned layout has no parent yet; the addLayout call in the constructor takes ownership of
// it.
QHBoxLayout* with_button(QWidget* field, QPushButton* button) {
  auto* line = new QHBoxLayout;
  line->addWidget(field, 1);
  line->addWidget(button);
  return line;
}

}  // namespace

AssetTransferWindow::AssetTransferWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产调拨"));
  // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent could
  // not fold the tree on a plain hover.
  setMouseTracking(true);
  auto* top = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("请确认您要进行调拨的固定资产："), this);
  auto* asset = new QGridLayout(frame);
  number_ = ui::make<QLineEdit>(frame, kNumberBox);
  name_ = ui::make<QLineEdit>(frame, kNameBox);
  asset->addWidget(new QLabel(QStringLiteral("资产编号："), frame), 0, 0);
  asset->addWidget(number_, 0, 1);
  asset->addWidget(new QLabel(QStringLiteral("资产名称："), frame), 0, 2);
  asset->addWidget(name_, 0, 3);
  asset->setColumnStretch(1, 1);
  asset->setColumnStretch(3, 2);
  top->addWidget(frame);

  date_ = movements::make_date_box(this, kDateBox);
  approver_ = movements::make_edit_combo(this, kApprover);
  from_ = ui::make<QLineEdit>(this, kFromBox);
  to_ = ui::make<QLineEdit>(this, kToBox);
  location_ = ui::make<QLineEdit>(this, kLocationBox);
  user_ = movements::make_edit_combo(this, kUser);
  // The asset is the list's current row: what is confirmed here is not typed.
  for (QLineEdit* shown : {number_, name_, from_}) shown->setReadOnly(true);
  QPushButton* tree_button = pick_button(this, kTreeButton);
  QPushButton* location_button = pick_button(this, kLocationButton);

  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("调拨日期："), this), 0, 0);
  form->addWidget(date_, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("批准人："), this), 0, 2);
  form->addWidget(approver_, 0, 3);
  form->addWidget(new QLabel(QStringLiteral("调出部门："), this), 1, 0);
  form->addWidget(from_, 1, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("调入部门："), this), 2, 0);
  form->addLayout(with_button(to_, tree_button), 2, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("存放地点："), this), 3, 0);
  form->addLayout(with_button(location_, location_button), 3, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("使用人："), this), 4, 0);
  form->addWidget(user_, 4, 1);
  form->setColumnStretch(1, 1);
  form->setColumnStretch(3, 1);
  top->addLayout(form);
  top->addStretch(1);

  auto* print = ui::make<QPushButton>(this, kPrintButton, QStringLiteral("打印调拨单"));
  print->setAutoDefault(false);
  QHBoxLayout* buttons =
      movements::make_ok_cancel_row(this, QStringLiteral("离开(&X)"), [this] { transfer_asset(); });
  buttons->insertWidget(0, print);
  top->addLayout(buttons);

  // The department tree drops down over the form, under 编辑框_调入部门.
  tree_ = ui::make<QTreeWidget>(this, kTree);
  // The tree is in no layout: show_department_tree sets its geometry at each opening, so it can
  // lie over the other fields.
  tree_->setHeaderHidden(true);
  tree_->hide();

  connect(tree_button, &QPushButton::clicked, this, &AssetTransferWindow::show_department_tree);
  // Moving through the tree, by keyboard too, only writes the path into the target box. A click
  // also refills the users and folds the tree.
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { show_department_path(item); });
  connect(tree_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { pick_transfer_department(item); });
  connect(tree_, &QTreeWidget::itemExpanded, this,
          &AssetTransferWindow::expand_transfer_department);
  connect(location_button, &QPushButton::clicked, this, [this] {
    LocationWindow picker(this);
    ui::open_modal(&picker);
  });
  connect(print, &QPushButton::clicked, this, &AssetTransferWindow::print_transfer_voucher);
  // Room below 编辑框_调入部门 for the dropped-down tree.
  resize(560, sizeHint().height() + 120);
}

AssetTransferWindow::~AssetTransferWindow() = default;

// Checks and fills in one pass. The boxes are set only after the asset number has been confirmed,
// and any false result keeps the dialog from being shown.
bool AssetTransferWindow::prepare_transfer_window() {
  if (is_current_asset_cleared()) {
    inform(QStringLiteral("你所选择的资产已经被清理！"));
    return false;
  }
  tree_->clear();
  // The top node has the kind Root, not Department, so the handlers below never take it as a
  // target; clicking it only folds the tree.
  QTreeWidgetItem* root = add_tree_item(tree_, nullptr, u8("部门"), 1, 1, 0, TreeItemKind::Root);
  {
    // The braces end this recordset's life before the later lookups run.
    db::Recordset rs(database_handles().connection);
    load_department_subtree(rs, tree_, QStringLiteral("0"), root);
  }
  show_folder_pictures(tree_);

  const QString number = current_asset_text(u8(kAssetNumberField));
  const std::optional<bool> found = movements::asset_number_exists(number);
  // No value and false are kept apart: only a definite false brings the message that no asset is
  // selected, but both stop the opening.
  if (!found) return false;
  if (!*found) {
    inform(QStringLiteral("没有选择要调拨的资产！"));
    return false;
  }
  number_->setText(number);
  name_->setText(current_asset_text(u8("资产名称")));
  from_->setText(current_asset_text(u8("使用部门")));
  // The approvers are loaded without a condition, whereas the users depend on the chosen
  // department and are filled in pick_transfer_department.
  fill_combo_from_table(this, approver_, u8("员工"), u8("姓名"), QString(), false);
  approver_->setFocus();
  return true;
}

void AssetTransferWindow::show_department_tree() {
  // Both corners are mapped into dialog coordinates, which setGeometry expects. The tree then
  // spans from the left edge of the box to the right edge of its button.
  const QPoint at = to_->mapTo(this, QPoint(0, to_->height()));
  const QWidget* button = ui::control<QWidget>(this, kTreeButton);
  const int right = button->mapTo(this, QPoint(button->width(), 0)).x();
  // At most 240 pixels, and always 4 short of the dialog's bottom edge. With the box ending at
  // 150, a dialog 400 high gives min(240, 246) = 240, and one 300 high gives 146.
  const int height = std::min(240, this->height() - at.y() - 4);
  tree_->setGeometry(at.x(), at.y(), right - at.x(), height);
  tree_->show();
  tree_->raise();
  tree_->setFocus();
}

void AssetTransferWindow::mouseMoveEvent(QMouseEvent* event) {
  // Only the bare form and its labels fold the tree away, so that the way from 按钮1 down to
  // the tree keeps it open.
  const QPoint at = event->position().toPoint();
  // childAt returns null over the bare form. Over an input box or a button it returns that widget,
  // which matches none of the tests below, so the tree stays open there.
  QWidget* under = childAt(at);
  if (tree_->isVisible() && !tree_->geometry().contains(at) &&
      (!under || qobject_cast<QLabel*>(under) || qobject_cast<QGroupBox*>(under)))
    tree_->hide();
  QDialog::mouseMoveEvent(event);
}

void AssetTransferWindow::show_department_path(QTreeWidgetItem* item) {
  if (tree_item_kind(item) == TreeItemKind::Department)
    to_->setText(build_department_path(tree_, item));
}

void AssetTransferWindow::pick_transfer_department(QTreeWidgetItem* item) {
  if (tree_item_kind(item) == TreeItemKind::Department) {
    // Clicking the item that is already current raises no currentItemChanged, so the path is
    // written here as well. It must come before the combo is filled, because the condition reads
    // it back from the box.
    show_department_path(item);
    fill_combo_from_table(this, user_, u8("员工"), u8("姓名"),
                          QStringLiteral("部门名称=") + quote_sql_text(to_->text()), true);
  }
  tree_->hide();
}

// Replaces the children of a department with a fresh load each time it is opened. The root is left
// alone and keeps what prepare_transfer_window loaded.
void AssetTransferWindow::expand_transfer_department(QTreeWidgetItem* item) {
  if (tree_item_kind(item) != TreeItemKind::Department) return;
  // takeChildren hands ownership to the caller, so the items must be deleted here. Leaving them in
  // place would show them beside the newly loaded ones.
  qDeleteAll(item->takeChildren());
  db::Recordset rs(database_handles().connection);
  // The item's data is the department's key, used as the parent to load under, just as "0" is for
  // the root.
  load_department_subtree(rs, tree_, QString::number(tree_item_data(item)), item);
  show_folder_pictures(tree_);
}

TransferEntry AssetTransferWindow::entry() const {
  TransferEntry e;
  e.asset_number = number_->text();
  e.asset_name = name_->text();
  e.date = date_->date();
  e.from_department = from_->text();
  e.to_department = to_->text();
  e.approver = approver_->currentText();
  e.location = location_->text();
  e.user = user_->currentText();
  return e;
}

// Refusal, confirmation and writing follow in this order, and all work on the one snapshot taken
// first. Each early return leaves the dialog open with its input, so the user can correct it and
// try again.
void AssetTransferWindow::transfer_asset() {
  const TransferEntry e = entry();
  // The second argument is the user the list shows now, while the entry carries the user typed for
  // the transfer. An empty answer means that nothing stands against it.
  const QString refusal = transfer_refusal(e, current_asset_text(u8("使用人")));
  if (!refusal.isEmpty()) {
    inform(refusal);
    return;
  }
  if (ui::message_box(QStringLiteral("您确定要将编号为【") + e.asset_number +
                          QStringLiteral("】的【") + e.asset_name + QStringLiteral("】\r\n从") +
                          e.from_department + QStringLiteral("拨入") + e.to_department +
                          QStringLiteral("吗"),
                      ui::Buttons::OkCancel, ui::Icon::Question, kInfo) != ui::Answer::Ok)
    return;
  TransferStep failed = TransferStep::None;
  QString error;
  if (!write_transfer(e, &failed, &error)) {
    // The failed step chooses the message: Asset names the asset record, and any other value names
    // the history row.
    inform((failed == TransferStep::Asset ? QStringLiteral("资产记录调拨失败！")
                                          : QStringLiteral("调拨记录增加失败！")) +
           QStringLiteral("\r\n") + error);
    return;
  }
  // The list goes back to this fixed query, whatever it showed before, and the same text is stored
  // in scratch_sql.
  const QString list = u8(kListAfterTransfer);
  database_handles().scratch_sql = list;
  load_main_asset_list(list);
  accept();
}

void AssetTransferWindow::print_transfer_voucher() {
  const TransferEntry e = entry();
  // The braces fill the request by position, so the order of these values gives them their
  // meaning. The location from the entry is the new one; the one read from the list further on is
  // the old one. Nothing is saved here, so a voucher can be printed before the transfer is made.
  fill_transfer_voucher_request(
      {format_date_ymd(e.date), e.asset_number, e.asset_name, e.user, e.location, e.from_department,
       e.to_department, current_asset_text(u8("存放地点")), current_asset_text(u8("规格型号")),
       QString::number(current_asset_integer(u8("资产数量")))});
  open_report_manager(this);
}

void open_asset_transfer(QWidget* parent) {
  if (!may_open_asset_transfer()) return;
  AssetTransferWindow w(parent);
  if (w.prepare_transfer_window()) ui::open_modal(&w);
}
