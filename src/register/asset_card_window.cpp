/*
 * Builds the asset card dialog and keeps its layout in step with the window size. The constructor
 * creates the controls from top to bottom, connects them once they all exist and then hides the
 * parts that not every card needs. Data is not loaded there but through create_card, which the
 * first show triggers. Most controls are found again by their object names, while the frames, tabs
 * and grid that are moved or hidden are kept as members. What the card may do hangs on the mode,
 * which is stored as the window's tag.
 */
#include "register/asset_card_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_list.h"
#include "register/asset_numbering.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Starts at today's date, and a QDateEdit has no empty state here, so a box the user never touches
// is saved with that day.
QDateEdit* make_date_box(QWidget* parent, const char* name) {
  auto* box = ui::make<QDateEdit>(parent, name);
  box->setCalendarPopup(true);
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  box->setDate(QDate::currentDate());
  return box;
}

// Free text is allowed beside the listed choices; NoInsert keeps Enter from adding what was typed
// to the list.
QComboBox* make_combo(QWidget* parent, const char* name) {
  auto* combo = ui::make<QComboBox>(parent, name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

// A field with its small button on the right.
QWidget* with_button(QWidget* page, QWidget* field, const char* button_name, const char* caption) {
  // The returned box takes the field's place in the grid. The field was created on the page and
  // now belongs to this box, together with its button.
  auto* box = new QWidget(page);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  field->setParent(box);
  row->addWidget(field, 1);
  auto* button = ui::make<QPushButton>(box, button_name, u8(caption));
  button->setFixedWidth(26);
  // In a QDialog push buttons are auto-default unless told otherwise, so Enter in a field could
  // press this one.
  button->setAutoDefault(false);
  row->addWidget(button);
  return box;
}

}  // namespace

AssetCardWindow::AssetCardWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AssetCardWindow"));
  setWindowTitle(QStringLiteral("固定资产增加"));
  // Safe before the controls exist: Qt holds back the resize event of a hidden widget until it is
  // shown, and resizeEvent uses tabs_ and the bottom buttons.
  resize(kWidth, kHeight);
  build_top_controls();
  // Has to exist before the page builders run, as they add their pages to it.
  tabs_ = ui::make<QTabWidget>(this, kTabs);
  build_field_page();
  build_other_pages();
  build_bottom_controls();
  connect_handlers();
  // The configuration panel starts hidden, so a card saved without one leaves save.config unset.
  config_label_->hide();
  config_grid_->hide();
  browse_group_->hide();
}

AssetCardWindow::~AssetCardWindow() = default;

void AssetCardWindow::build_top_controls() {
  audit_group_ = ui::make<QGroupBox>(this, kAuditGroup);
  audit_group_->setGeometry(8, 2, 788, 46);
  // Each pair takes a caption of 66, its value and a gap of 12, so x runs 12, 160, 338 and ends at
  // 516, clear of the approve button at 600.
  int x = 12;
  for (const auto& [fixed, name, width] :
       {std::tuple{"审核状态：", kAuditStateLabel, 70}, std::tuple{"审核人：", kAuditorLabel, 100},
        std::tuple{"审核日期：", kAuditDateLabel, 100}}) {
    auto* label = new QLabel(u8(fixed), audit_group_);
    label->setGeometry(x, 16, 66, 22);
    auto* value = ui::make<QLabel>(audit_group_, name);
    value->setGeometry(x + 66, 16, width, 22);
    x += 66 + width + 12;
  }
  auto* approve = ui::make<QPushButton>(audit_group_, kApproveButton, QStringLiteral("审核通过"));
  approve->setGeometry(600, 13, 86, 26);
  auto* cancel = ui::make<QPushButton>(audit_group_, kCancelAuditButton, QStringLiteral("取消审核"));
  cancel->setGeometry(692, 13, 86, 26);

  date_frame_ = ui::make<QGroupBox>(this, kDateFrame);
  date_frame_->setGeometry(8, 52, 560, 38);
  auto* date_label = new QLabel(QStringLiteral("登记日期"), date_frame_);
  date_label->setGeometry(10, 8, 60, 22);
  make_date_box(date_frame_, kRegisterDateBox)->setGeometry(72, 8, 130, 22);
  auto* registrar_label = new QLabel(QStringLiteral("登记人员"), date_frame_);
  registrar_label->setGeometry(230, 8, 60, 22);
  ui::make<QLineEdit>(date_frame_, kRegistrarBox)->setGeometry(292, 8, 140, 22);

  // Begins 8 to the right of the date frame, which ends at 568, and ends at 796 like the audit
  // group above.
  continuous_frame_ = ui::make<QGroupBox>(this, kContinuousFrame);
  continuous_frame_->setGeometry(576, 52, 220, 38);
  ui::make<QCheckBox>(continuous_frame_, kContinuousCheck, QStringLiteral("连续增加"))
      ->setGeometry(14, 8, 90, 22);
  ui::make<QCheckBox>(continuous_frame_, kCopyRecordCheck, QStringLiteral("复制记录"))
      ->setGeometry(114, 8, 90, 22);
}

// Lays out the main page: a grid of captioned fields on the left and the configuration panel on
// the right. The object names given here are the ones by which validation and saving find the
// boxes.
void AssetCardWindow::build_field_page() {
  auto* page = new QWidget;
  tabs_->addTab(page, QStringLiteral("主资产明细"));
  auto* page_row = new QHBoxLayout(page);
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(7);
  page_row->addLayout(fields, 1);

  auto line = [page](const char* name) { return ui::make<QLineEdit>(page, name); };
  struct Cell {
    const char* label;
    QWidget* field;
  };
  auto* number = line(kNumberBox);
  const Cell cells[] = {
      {"资产编号(*)", number},
      {"资产名称(*)", line(kNameBox)},
      {"资产类别(*)", with_button(page, line(kCategoryBox), kCategoryPickerButton, "选")},
      {"规格型号", line(kModelBox)},
      {"生产厂家", line(kMakerBox)},
      {"出厂日期", make_date_box(page, kMadeDateBox)},
      {"资产来源", with_button(page, make_combo(page, kSourceCombo), kSourceOptionsButton, "设")},
      {"使用情况", with_button(page, make_combo(page, kStateCombo), kStateOptionsButton, "设")},
      {"使用部门", with_button(page, line(kDepartmentBox), kDepartmentPickerButton, "选")},
      {"存放地点", with_button(page, line(kLocationBox), kLocationPickerButton, "选")},
      {"使用人员",
       with_button(page, make_combo(page, kCustodianCombo), kCustodianPickerButton, "设")},
      {"入帐日期", make_date_box(page, kEntryDateBox)},
      {"使用年限", line(kLifeBox)},
      {"净残值率", line(kResidualBox)},
      {"计量单位", with_button(page, make_combo(page, kUnitCombo), kUnitOptionsButton, "设")},
      {"数量", line(kQuantityBox)},
      {"单价", line(kPriceBox)},
      {"资产总价", line(kTotalBox)},
  };
  int i = 0;
  for (const Cell& c : cells) {
    // Two fields share a row, each with its caption to the left. Index 5, 出厂日期, goes to row 2 with
    // the caption in column 2 and the box in column 3.
    const int row = i / 2;
    const int column = (i % 2) * 2;
    fields->addWidget(new QLabel(u8(c.label), page), row, column);
    fields->addWidget(c.field, row, column + 1);
    ++i;
  }
  // The life box is left out and starts empty, which saving reads as 0 all the same.
  for (const char* zero : {kResidualBox, kQuantityBox, kPriceBox, kTotalBox})
    ui::control<QLineEdit>(page, zero)->setText(QStringLiteral("0"));
  auto* remark_label = new QLabel(QStringLiteral("备注"), page);
  remark_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The 18 cells fill rows 0 to 8, so the remark takes row 9. One more cell would land in row 9 as
  // well, and this number would have to move.
  fields->addWidget(remark_label, 9, 0);
  fields->addWidget(ui::make<QPlainTextEdit>(page, kRemarkBox), 9, 1, 1, 3);
  fields->setRowStretch(9, 1);
  // The two field columns share the spare width equally while the captions keep their size.
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* panel = new QVBoxLayout;
  page_row->addLayout(panel);
  config_label_ = ui::make<QLabel>(page, kConfigLabel, QStringLiteral("资产配置："));
  panel->addWidget(config_label_);
  config_grid_ = ui::make<QTableWidget>(page, kConfigGrid);
  // Column 0 holds the item's name and its ID, column 1 the value; read_card depends on this
  // order.
  config_grid_->setColumnCount(2);
  config_grid_->setHorizontalHeaderLabels({QStringLiteral("项目名称"), QStringLiteral("项目内容")});
  config_grid_->verticalHeader()->setVisible(false);
  config_grid_->horizontalHeader()->setStretchLastSection(true);
  config_grid_->setColumnWidth(0, 90);
  config_grid_->setFixedWidth(220);
  panel->addWidget(config_grid_, 1);
}

// Called after build_field_page, so the main page stays the first tab. The custom page gets only
// an empty panel here.
void AssetCardWindow::build_other_pages() {
  build_attached_page();

  auto* custom = new QWidget;
  tabs_->addTab(custom, QStringLiteral("自定义项目"));
  auto* custom_column = new QVBoxLayout(custom);
  custom_column->addWidget(ui::make<QWidget>(custom, kCustomFieldPanel), 1);

  build_photo_page();
}

void AssetCardWindow::build_bottom_controls() {
  browse_group_ = ui::make<QGroupBox>(this, kBrowseGroup);
  // Six buttons of 80 at steps of 86 end at 518, inside the width of 526 that resizeEvent gives
  // the group. Another button would need a wider group.
  int x = 8;
  for (const auto& [name, caption] :
       {std::pair{kFirstButton, "首记录(&B)"}, std::pair{kPreviousButton, "上一条(&U)"},
        std::pair{kNextButton, "下一条(&N)"}, std::pair{kLastButton, "尾记录(&E)"},
        std::pair{kLabelPrintButton, "条码打印"}, std::pair{kCardPrintButton, "卡片打印"}}) {
    auto* b = ui::make<QPushButton>(browse_group_, name, u8(caption));
    b->setGeometry(x, 12, 80, 28);
    b->setAutoDefault(false);
    x += 86;
  }
  // Save and leave get no position here; resizeEvent places them from the right edge before the
  // first show.
  save_button_ = ui::make<QPushButton>(this, kSaveButton, QStringLiteral("保存(&O)"));
  save_button_->setAutoDefault(false);
  leave_button_ = ui::make<QPushButton>(this, kLeaveButton, QStringLiteral("离开(X)"));
  leave_button_->setAutoDefault(false);
}

void AssetCardWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width();
  const int h = height();
  // A top already set, such as by close_up_layout, is kept; 96 serves only while the tabs still
  // sit at 0.
  const int tabs_top = tabs_->y() > 0 ? tabs_->y() : 96;
  // The 60 leaves room for the bottom row: at a height of 600 and a top of 96 the tabs are 444
  // high and end at 540, just above the browse group at 544.
  tabs_->setGeometry(8, tabs_top, w - 16, h - tabs_top - 60);
  // Clear of the two buttons also at the narrow width.
  browse_group_->setGeometry(8, h - 56, 526, 48);
  // The browse group ends at 534, so the buttons stay clear of it from a width of 734 upwards.
  save_button_->setGeometry(w - 200, h - 46, 90, 30);
  leave_button_->setGeometry(w - 102, h - 46, 90, 30);
}

// Moves the two frames up into the audit group's place and gives the tabs the height gained. With
// the group at 2, the frames go to 5 and the tabs to 53, which resizeEvent then keeps. The audit
// group itself isn't hidden here.
void AssetCardWindow::close_up_layout() {
  const int top = audit_group_->y() + 3;
  date_frame_->move(date_frame_->x(), top);
  continuous_frame_->move(continuous_frame_->x(), top);
  const int tabs_top = date_frame_->y() + date_frame_->height() + 10;
  tabs_->setGeometry(8, tabs_top, width() - 16, height() - tabs_top - 60);
}

// The tag has to equal one of the mode constants; with any other text, saving and adding photos
// store nothing.
QString AssetCardWindow::mode() const {
  return ui::tag(this);
}

void AssetCardWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Run at show time and not in the constructor, so the code opening the card can set the mode tag
  // in between. Qt sends this event on later shows too, hence the check.
  if (!created_) create_card();
}
