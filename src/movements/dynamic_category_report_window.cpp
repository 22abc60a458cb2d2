/*
 * Shows an asset report in a viewer and lets the operator pick its columns and grouping. The
 * report object is shared and outlives the dialog, so the constructor loads the template, hooks
 * its events to this window and starts the viewer, and the destructor takes the hooks off. Column
 * ticks work indirectly: regenerating makes the engine raise its initialize event, whose handler
 * copies the ticks into the columns. Engine errors go through report_engine_error().
 */
#include "movements/dynamic_category_report_window.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/runtime_error.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "register/asset_list.h"
#include "reporting/print_output.h"
#include "reporting/print_request.h"
#include "reporting/report_templates.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void report_engine_error(const QString& error) {
  if (!error.isEmpty()) raise_runtime_error(u8(kReportEngineErrorCode), error);
}

}  // namespace

void category_field_display_text(const report::Field& field, QString& text) {
  if (field.name != u"资产类别") return;
  // Only a text of exactly two pieces is cut: "01 房屋" shows as "房屋", while "房屋" or a name with a
  // further space stays whole.
  const QStringList pieces = text.split(u' ');
  if (pieces.size() == 2) text = pieces.at(1);
}

report::Report& DynamicCategoryReportWindow::category_report() {
  auto& r = report_objects().category_report;
  // Created on first use and kept in report_objects(), so later openings get the same object.
  if (!r) r = std::make_unique<report::Report>();
  return *r;
}

QString DynamicCategoryReportWindow::layout_file_path() {
  const QDir folder(ui::run_path(QStringLiteral("report")));
  // Names are compared without case, so GDZCFLB.GRF is found on a case-sensitive file system too,
  // and a save overwrites it instead of adding a second file.
  const QString wanted = u8(kTemplateFile);
  for (const QString& name : folder.entryList(QDir::Files))
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(name);
  return folder.filePath(wanted);
}

DynamicCategoryReportWindow::DynamicCategoryReportWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("资产分类动态报表"));
  resize(960, 620);
  auto* top = new QHBoxLayout(this);
  auto* side = new QVBoxLayout;
  side->addWidget(ui::make<QLabel>(this, "标签2", QStringLiteral("选择要打印输出的字段:")));
  fields_ = ui::make<QListWidget>(this, kFieldList);
  fields_->setFixedWidth(170);
  side->addWidget(fields_, 1);
  side->addWidget(ui::make<QLabel>(this, "标签1", QStringLiteral("选择分类依据:")));
  grouping_ = ui::make<QComboBox>(this, kGroupBox);
  grouping_->addItems(
      {u8("资产类别"), u8("使用部门"), u8("存放地点"), u8("使用情况"), u8("资产来源")});
  grouping_->setCurrentIndex(0);
  side->addWidget(grouping_);
  auto* regenerate = ui::make<QPushButton>(this, kRegenerateButton, QStringLiteral("重新生成"));
  auto* preview = ui::make<QPushButton>(this, kPreviewButton, QStringLiteral("打印预览(&P)"));
  auto* back = ui::make<QPushButton>(this, kReturnButton, QStringLiteral("返回(&R)"));
  for (QPushButton* b : {regenerate, preview, back}) {
    b->setAutoDefault(false);
    side->addWidget(b);
  }
  top->addLayout(side);
  viewer_ = ui::make<report::DisplayViewer>(this, kViewer);
  top->addWidget(viewer_, 1);

  connect(fields_, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  connect(regenerate, &QPushButton::clicked, this,
          &DynamicCategoryReportWindow::regenerate_category_report);
  connect(preview, &QPushButton::clicked, this,
          &DynamicCategoryReportWindow::preview_category_report);
  connect(back, &QPushButton::clicked, this, &QDialog::reject);

  report::Report& r = category_report();
  QString error;
  const QString text = load_report_template_text(u8(kTemplateCode));
  if (text.isEmpty() || !r.loadFromText(text, &error)) {
    // Clearing keeps a layout left by an earlier opening from being shown in place of the failed
    // one.
    r.clear();
    report_engine_error(text.isEmpty() ? QStringLiteral("报表模板“") + u8(kTemplateCode) +
                                             QStringLiteral("”不存在或为空")
                                       : error);
  }
  // The handlers are set before the viewer starts, so they are in place for its first run. The
  // checklist is still empty then, and apply_field_ticks() changes no column.
  r.events.initialize = [this] { apply_field_ticks(); };
  r.events.field_display_text = category_field_display_text;
  r.events.column_layout_changed = [this] { save_column_layout(); };
  r.recordSet()->connection_text = database_handles().connection_string;
  // A template may lack the parameter, in which case null comes back and the text is not set.
  if (report::Parameter* p = r.parameter(QStringLiteral("单位名称")))
    p->setText(app_context().organisation_name);
  if (report::Parameter* p = r.parameter(QStringLiteral("分组字段")))
    p->setText(u8(kCategoryGrouping));
  viewer_->setReport(&r);
  if (!viewer_->start(&error)) report_engine_error(error);
  fill_report_field_checklist();
}

DynamicCategoryReportWindow::~DynamicCategoryReportWindow() {
  // Done while the viewer still exists: as a child widget it is deleted later, by the base class
  // destructor.
  viewer_->setReport(nullptr);
  // The report outlives the window: its handlers must not.
  report::Events& e = category_report().events;
  e.initialize = nullptr;
  e.field_display_text = nullptr;
  e.column_layout_changed = nullptr;
}

void DynamicCategoryReportWindow::fill_report_field_checklist() {
  fields_->clear();
  const report::DetailGrid* grid = category_report().grid();
  if (!grid) return;
  for (int i = 0; i < grid->columnCount(); ++i) {
    // Passing the list as parent adds the item to it and gives it ownership. The tick does not
    // follow the column's visible flag: it starts on.
    auto* item = new QListWidgetItem(grid->columnAt(i)->name, fields_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

void DynamicCategoryReportWindow::apply_field_ticks() {
  const report::Report& r = category_report();
  for (int i = 0; i < fields_->count(); ++i) {
    const QListWidgetItem* item = fields_->item(i);
    // Columns are matched by name; an item with no matching column is passed over.
    if (report::Column* c = r.column(item->text())) c->visible = item->checkState() == Qt::Checked;
  }
}

void DynamicCategoryReportWindow::save_column_layout() {
  // The file is written from the report object, so the viewer's layout has to be carried into it
  // first.
  viewer_->applyColumnLayout();
  QString error;
  const QString path = layout_file_path();
  if (!category_report().saveToFile(path, &error))
    report_engine_error(error.isEmpty() ? QStringLiteral("无法写入 ") + path : error);
}

void DynamicCategoryReportWindow::regenerate_category_report() {
  bool any = false;
  for (int i = 0; i < fields_->count() && !any; ++i)
    any = fields_->item(i)->checkState() == Qt::Checked;
  if (!any) {
    ui::message_box(QStringLiteral("没有任何列被选中,请选择要显示的报表字段.。"), ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("信息提示"), this);
    return;
  }
  report::Report& r = category_report();
  const QString grouping = grouping_->currentText();
  report::Group* group = r.groupAt(0);
  // Group field, parameter text and sort order change together. Records of one group must lie next
  // to each other: grouped by 使用部门 but still sorted by another field, one department would open
  // several groups.
  if (group && group->by_field != grouping) {
    group->by_field = grouping;
    if (report::Parameter* p = r.parameter(QStringLiteral("分组字段"))) p->setText(grouping);
    r.recordSet()->sort_fields = grouping;
  }
  QString error;
  if (!viewer_->regenerate(&error)) report_engine_error(error);
}

void DynamicCategoryReportWindow::preview_category_report() {
  report::Report& r = category_report();
  QString error;
  if (!preview_report(r, this, &error)) report_engine_error(error);
  // The preview fetched the records again under the viewer.
  viewer_->refresh();
}
