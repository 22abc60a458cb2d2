/*
 * Builds the depreciation report for the chosen month, shows it in the embedded viewer and
 * previews it for printing. run_depreciation_report loads a template, stores the period and
 * layout, hooks the report's events and starts the viewer; the amounts are then filled in record
 * by record by fill_depreciation_record while the report fetches. The window owns the report and
 * the viewer only points to it, so the viewer is detached before a report is replaced or
 * destroyed. Printing reuses the report already built and the inputs stored with it.
 */
#include "movements/depreciation_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/runtime_error.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "reporting/print_output.h"
#include "reporting/report_templates.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// An empty error text raises nothing, so callers can pass on what the engine left without checking
// it.
void report_engine_error(const QString& error) {
  if (!error.isEmpty()) raise_runtime_error(u8(kReportEngineErrorCode), error);
}

const QString kCategoryField = QStringLiteral("资产类别");

// The category summary: the summary template regrouped by the category, its department column
// showing the category instead.
void regroup_by_category(report::Report& r) {
  // The template may lack the group or the column, so each is changed only if present.
  if (report::Group* g = r.groupAt(0)) g->by_field = kCategoryField;
  if (report::Column* c = r.column(QStringLiteral("使用部门"))) {
    c->title.text = kCategoryField;
    c->content.data_field = kCategoryField;
  }
  // Groups are runs of equal values: the records must come in category order.
  r.recordSet()->sort_fields = kCategoryField;
}

}  // namespace

DepreciationWindow::DepreciationWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产折旧管理"));
  resize(900, 600);
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  date_ = ui::make<QDateEdit>(this, kPeriodDate);
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date_->setDate(QDate::currentDate());
  layout_ = ui::make<QComboBox>(this, kLayoutBox);
  // The order must match the Layout enum, since the index of the chosen item is compared with its
  // values.
  layout_->addItems({u8("折旧明细表"), u8("折旧部门汇总表"), u8("折旧分类汇总表")});
  layout_->setCurrentIndex(kDetailLayout);
  auto* build = ui::make<QPushButton>(this, kBuildButton, QStringLiteral("计提折旧"));
  auto* print = ui::make<QPushButton>(this, kPrintButton, QStringLiteral("打印"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, QStringLiteral("离开"));
  bar->addWidget(ui::make<QLabel>(this, "标签1", QStringLiteral("折旧会计期间")));
  bar->addWidget(date_);
  bar->addSpacing(16);
  bar->addWidget(ui::make<QLabel>(this, "标签2", QStringLiteral("生成模式：")));
  bar->addWidget(layout_);
  bar->addStretch(1);
  for (QPushButton* b : {build, print, close}) {
    // In a dialog, push buttons are auto-default, and Enter in the date box would otherwise press
    // one of them.
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  top->addLayout(bar);
  viewer_ = ui::make<report::DisplayViewer>(this, kViewer);
  top->addWidget(viewer_, 1);
  top->addWidget(ui::make<QStatusBar>(this, kStatusBar));

  connect(build, &QPushButton::clicked, this, &DepreciationWindow::run_depreciation_report);
  connect(print, &QPushButton::clicked, this, &DepreciationWindow::print_depreciation_report);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires only on a choice by the user, even of the item already shown, and not when
  // code sets the index.
  connect(layout_, &QComboBox::activated, this, &DepreciationWindow::run_depreciation_report);
}

// The viewer is a child widget, deleted by the base class after report_ is already gone, so it
// must let go of the report here.
DepreciationWindow::~DepreciationWindow() {
  viewer_->setReport(nullptr);
}

void DepreciationWindow::run_depreciation_report() {
  // The viewer still points to the old report, which is deleted when report_ is reassigned below,
  // so it is stopped and detached first. After an early return the viewer has no report, while
  // report_ still owns the previous one.
  viewer_->stop();
  viewer_->setReport(nullptr);
  auto r = std::make_unique<report::Report>();
  const int layout = layout_->currentIndex();
  if (layout >= 0) {
    // The department and category summaries share one template; the category one is altered after
    // loading.
    const QString text =
        load_report_template_text(u8(layout == kDetailLayout ? kDetailCode : kSummaryCode));
    QString error;
    // An empty template text is not treated as an error here: the build goes on with a blank
    // report. Only text that fails to parse ends it.
    if (!text.isEmpty() && !r->loadFromText(text, &error)) return report_engine_error(error);
    if (layout == kCategoryLayout) {
      regroup_by_category(*r);
      // The failed query has already been reported, so there is nothing to show here.
      if (!read_top_category_names(&top_categories_)) return;
    }
  }
  // The period is read once: a preview fetches the records again and must give the amounts the
  // viewer shows, whatever the date box says by then.
  period_ = date_->date();
  // Records are filled by the layout the report was built with, not by what the box shows at that
  // moment.
  built_layout_ = layout;
  fields_ = RecordFields();
  // The labels contain category names, so they are worked out again from the names just read.
  category_labels_.clear();
  // Each fetch forgets the field pointers of the one before, and the first record looks them up
  // again. Both handlers use this window's members, which works because the window owns the
  // report.
  r->events.initialize = [this] { fields_ = RecordFields(); };
  r->events.fetch_record = [this] { fill_depreciation_record(); };
  report_ = std::move(r);
  viewer_->setReport(report_.get());
  if (report::Parameter* p = report_->parameter(QStringLiteral("使用单位")))
    p->setText(app_context().organisation_name);
  report::RecordSet* rs = report_->recordSet();
  // Connection and query are set on the record set before start(), as starting the viewer makes
  // the report fetch its records.
  rs->connection_text = database_handles().connection_string;
  rs->query_sql = u8(kAssetQuery);
  QString error;
  if (!viewer_->start(&error)) report_engine_error(error);
}

void DepreciationWindow::find_record_fields() {
  const report::RecordSet* rs = report_->recordSet();
  fields_.years = rs->field(QStringLiteral("预计使用年限"));
  fields_.residual_rate = rs->field(QStringLiteral("净残值率"));
  fields_.value = rs->field(QStringLiteral("资产总价"));
  fields_.entry_date = rs->field(QStringLiteral("入帐日期"));
  fields_.category = rs->field(kCategoryField);
  fields_.monthly = rs->field(QStringLiteral("本月折旧额"));
  fields_.accumulated = rs->field(QStringLiteral("累计折旧额"));
  // Set even when some fields were not found, so a template without them is not searched again at
  // every record; fill_depreciation_record checks the pointers instead.
  fields_.found = true;
}

void DepreciationWindow::fill_depreciation_record() {
  if (!report_) return;
  if (!fields_.found) find_record_fields();
  const double value = depreciation_number_of(fields_.value);
  // A missing or empty input field reads as 0 or an invalid date. Without years or an entry date
  // the amounts are 0; without a residual rate the whole value is depreciated.
  const DepreciationAmounts a = record_depreciation(
      depreciation_years_of(fields_.years), depreciation_number_of(fields_.residual_rate), value,
      period_, depreciation_date_of(fields_.entry_date));
  if (built_layout_ == kCategoryLayout && fields_.category) {
    // Few categories among many assets: each text is worked out once.
    const QString text = fields_.category->text();
    auto it = category_labels_.find(text);
    if (it == category_labels_.end())
      it = category_labels_.insert(text, category_summary_label(text, top_categories_));
    // *it is the cached optional and **it the label in it. A cached nullopt means the text stays
    // as it is, and it too is looked up rather than worked out again.
    if (*it) fields_.category->setText(**it);
  }
  if (fields_.monthly) fields_.monthly->setDbl(a.monthly);
  if (fields_.accumulated) fields_.accumulated->setDbl(a.accumulated);
}

void DepreciationWindow::print_depreciation_report() {
  // A report can exist without running in the viewer, for instance when its start failed, so both
  // are checked.
  if (!report_ || !viewer_->isRunning()) {
    ui::message_box(QStringLiteral("您没有计提折旧."), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("信息提示"), this);
    return;
  }
  QString error;
  // The preview works on the same report object as the viewer, so its fetch goes through
  // fill_depreciation_record too.
  if (!preview_report(*report_, this, &error)) report_engine_error(error);
  // The preview fetched the records again under the viewer.
  viewer_->refresh();
}
