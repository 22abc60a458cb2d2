/*
 * Owns the main asset list and reloads it from a query, and gives other windows access to its
 * current and ticked rows. A load saves the layout in use, reads the template from the database,
 * binds the events, sets the query and starts the viewer. Row changes then flow from the report's
 * event to current_row_changed, which limits how often the detail panes are filled. The free
 * functions find the list through one guarded pointer and do nothing, or return an empty result,
 * while there is no list.
 */
#include "register/asset_list.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/main_window_menus.h"
#include "core/runtime_error.h"
#include "platform/db/recordset.h"
#include "platform/report_ui/viewer.h"
#include "platform/report_ui/viewer_ticks.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "register/detail_panes.h"

namespace {

// The quiet time after which a row reached by held-down arrow keys gets its panes.
constexpr int kDetailQuietMs = 60;

// The guarded pointer turns null by itself when the window deletes the list, so main_asset_list
// cannot return a dead object.
QPointer<MainAssetList>& current_list() {
  static QPointer<MainAssetList> list;
  return list;
}

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void clear_list_of_rows(MainAssetList* list) {
  list->viewer()->setReport(&list->report());
}

}  // namespace

// Without the container the viewer becomes a plain child of the window and is put into no layout.
// The list itself is a child of the window and goes with it.
MainAssetList::MainAssetList(QWidget* window) : QObject(window), window_(window) {
  QWidget* container = window->findChild<QWidget*>(u8(kMainListContainer));
  QWidget* host = container ? container : window;
  viewer_ = new report::DisplayViewer(host);
  viewer_->setObjectName(u8(kMainListViewer));
  if (container) {
    if (!container->layout()) new QVBoxLayout(container);
    container->layout()->addWidget(viewer_);
  }
  detail_timer_ = new QTimer(this);
  detail_timer_->setSingleShot(true);
  detail_timer_->setInterval(kDetailQuietMs);
  // Panes are filled at most once per interval. With row changes at 0, 20 and 40 ms, the first
  // fills them at once, the other two only set the pending flag, and the timeout at 60 ms fills
  // them once for the row then current. Restarting the timer keeps the spacing while the key is
  // still held; a timeout with nothing pending ends the cycle.
  connect(detail_timer_, &QTimer::timeout, this, [this] {
    if (!detail_pending_) return;
    detail_pending_ = false;
    show_details_now();
    detail_timer_->start();
  });
}

// The viewer belongs to the container or the window and may be destroyed before the list; its
// guarded pointer is then null.
MainAssetList::~MainAssetList() {
  // The viewer holds pointers into the report: let it go first.
  if (viewer_) viewer_->setReport(nullptr);
}

MainAssetList* attach_main_asset_list(QWidget* window) {
  auto* list = new MainAssetList(window);
  current_list() = list;
  return list;
}

MainAssetList* main_asset_list() {
  return current_list().data();
}

void MainAssetList::current_row_changed() {
  // A load moves the current row while the report is half set up; it fills the panes itself at its
  // end.
  if (loading_) return;
  if (detail_timer_->isActive()) {
    detail_pending_ = true;
    return;
  }
  show_details_now();
  detail_timer_->start();
}

void MainAssetList::flush_pending_details() {
  if (!detail_pending_) return;
  detail_pending_ = false;
  // With the timer stopped, the next row change counts as a first one and shows at once.
  detail_timer_->stop();
  show_details_now();
}

void MainAssetList::show_details_now() {
  ++detail_updates_;
  show_current_asset_details();
}

// Runs at each load, after the template text has been read. The handlers capture plain pointers to
// the report and the viewer, which the list's destructor separates before the report goes.
void MainAssetList::bind_events() {
  report::Events& e = report_.events;
  report::Report* r = &report_;
  report::DisplayViewer* v = viewer_;
  // Works for any record set but looks the field up per record; load_main_asset_list replaces it
  // once the tick field exists.
  e.before_post_record = [r] { report::tick_before_post(*r); };
  e.current_row_changed = [this](int) { current_row_changed(); };
  e.content_cell_click = [r, v](int row, const QString& column) {
    // The rest of the program reads the current asset from the record set: keep it on the
    // viewer's current row.
    if (report::toggle_tick(*r, v, row, column) && v->currentRow() >= 0)
      r->recordSet()->moveTo(v->currentRow());
  };
  e.control_click = [r, v](const QString& control, int, const QString&) {
    report::select_all_clicked(*r, v, control);
  };
  e.content_cell_dbl_click = [](int, const QString&) {
    run_menu_command(QStringLiteral("资产修改"));
  };
  e.column_layout_changed = [v] { v->applyColumnLayout(); };
  // Ctrl+A ticks all rows and Ctrl+U clears all ticks; an empty list ignores both.
  e.key_press = [r, v](int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) || v->rowCount() < 1) return;
    if (key == Qt::Key_A) report::set_all_ticks(*r, v, true);
    if (key == Qt::Key_U) report::set_all_ticks(*r, v, false);
  };
  QPointer<QWidget> w(window_);
  e.right_button_up = [w](QPoint at) {
    if (!w) return;
    if (QMenu* menu = main_menu(w, u8(kReportPopupMenu))) menu->popup(at);
  };
}

// Uses the shared scratch record set, so the text is copied out and the set closed before
// returning. A failed query, a missing row and an empty template all give "", which the caller
// treats alike.
QString load_report_template_text(const QString& template_code) {
  db::Recordset* rs = database_handles().scratch_recordset;
  if (!rs) return QString();
  if (!open_checked(*rs, QStringLiteral("select 文件 from [报表模板] where 文件名=") +
                             quote_sql_text(template_code))) {
    return QString();
  }
  const QString text = rs->eof() ? QString() : rs->text(0);
  rs->close();
  return text;
}

namespace {

// The template as the list shows it, set up for a load.
void prepare_list_report(report::Report& r, const QString& list_sql) {
  const DatabaseHandles& handles = database_handles();
  // A template without this column is accepted; with it, the column shows only while auditing is
  // switched on.
  if (report::Column* audit = r.column(u8(kAuditColumn)))
    audit->visible = system_settings().audit_enabled;
  report::RecordSet* rs = r.recordSet();
  r.setConnection(handles.connection);
  rs->connection_text = handles.connection_string;
  rs->query_sql = list_sql;
  rs->sort_fields = QStringLiteral("登记日期");
  report::DetailGrid* g = r.ensureGrid();
  g->column_line_color = QColor(192, 192, 192);
  g->row_line_color = QColor(192, 192, 192);
  g->content_row_height = 0.5;
  if (report::Section* footer = r.reportFooter(0)) footer->back_color = QColor(153, 204, 255);
}

// The query is kept twice: in the list state, from which the reports read it, and as the tag of
// the main toolbar, if the window has one.
void record_shown_sql(QWidget* window, const QString& list_sql) {
  asset_list_state().shown_list_sql = list_sql;
  if (auto* toolbar = window->findChild<QToolBar*>(u8(kMainToolbar)))
    ui::set_tag(toolbar, list_sql);
}

}  // namespace

void load_main_asset_list(const QString& list_sql) {
  MainAssetList* list = main_asset_list();
  if (!list) return;
  const QString sql = list_sql;  // the caller may pass the text this load replaces
  report::Report& r = list->report_;
  report::DisplayViewer* v = list->viewer_;
  // Set until the rows are in place, so that row events during the load fill no panes. Both ways
  // out below have to clear it again.
  list->loading_ = true;
  // A waiting update belongs to the rows about to be replaced, so it is dropped together with its
  // timer.
  list->detail_pending_ = false;
  list->detail_timer_->stop();

  // The layout in force goes to the layout file before the template replaces it.
  if (v->isRunning()) {
    // The column layout is applied before saving so that the file holds what the user sees. On the
    // first load the viewer is not running, and no file is written.
    v->applyColumnLayout();
    QString error;
    if (!r.saveToFile(ui::run_path(u8(kMainListLayoutFile)), &error)) report_database_error(error);
    v->stop();
  }

  // The list template, from the database.
  const QString code = u8(kMainListTemplateCode);
  const QString text = load_report_template_text(code);
  QString error;
  // An empty text is not parsed, so `error` stays empty and the message below can tell a missing
  // template from an unreadable one.
  const bool have_template = !text.isEmpty() && r.loadFromText(text, &error);
  list->bind_events();
  if (!have_template) {
    r.clear();
    // The wanted query is recorded although no rows appear, so the shown-list reports print this
    // query and not the previous one.
    record_shown_sql(list->window_, sql);
    clear_list_of_rows(list);
    report_database_error(
        QStringLiteral("报表模板“") + code + QStringLiteral("”") +
        (text.isEmpty() ? QStringLiteral("不存在或为空") : QStringLiteral("无法读取：") + error));
    list->loading_ = false;
    // Called after the report was emptied, so the panes do not go on showing an asset of the old
    // list.
    list->show_details_now();
    return;
  }

  // The shown query, the tick column frozen at the left.
  prepare_list_report(r, sql);
  // Recorded before the viewer starts, so the state already names the new query if the start
  // fails.
  record_shown_sql(list->window_, sql);
  report::add_tick_column(r);
  r.grid()->frozen_columns = 1;
  // The tick rule runs for every record posted (100,000 at a load, at Ctrl+A): the field is
  // looked up once per load, not per record.
  if (report::Field* tag = r.field(QString::fromLatin1(report::kTickField)))
    r.events.before_post_record = [tag] {
      // Only a zero becomes the unticked picture; a record that is already ticked keeps its tick
      // when it is posted.
      if (tag->integer() == 0) tag->setInteger(report::kPictureUnticked);
    };

  // The viewer's own current-row event at start is not passed on: the panes are filled below.
  v->setReport(&r);
  // A failed start is reported but does not end the load: the flag is still cleared and the panes
  // are still updated.
  if (!v->start(&error)) report_database_error(error);
  v->refresh();
  list->loading_ = false;

  // Direct call, so exactly one update follows a load, even when the query returned no rows.
  list->show_details_now();
}

void set_frozen_list_columns() {
  MainAssetList* list = main_asset_list();
  if (!list || !list->viewer()->isRunning()) return;
  report::DisplayViewer* v = list->viewer();
  const std::optional<QString> typed = ui::input_box(
      QStringLiteral("设置不滚动列可以在查看资产表数据时，指定列数不随滚动条滚动；输入0可解除设置。"
                     "\r\n请输入不滚动的列数："),
      QStringLiteral("设置不滚动列"), QStringLiteral("0"), list->window());
  // No value means the box was cancelled, which is different from typing 0 to release the columns.
  if (!typed) return;
  // Hidden columns do not count towards the limit. With 12 visible columns, 0 to 12 are accepted
  // and 13 is refused.
  int shown = 0;
  for (int i = 0; i < v->tableView()->model()->columnCount(); ++i)
    if (!v->tableView()->isColumnHidden(i)) ++shown;
  bool ok = false;
  // Blanks around the number are ignored; an empty or non-numeric entry leaves `ok` false and is
  // refused like a number out of range.
  const int count = typed->trimmed().toInt(&ok);
  if (!ok || count < 0 || count > shown) {
    ui::message_box(QStringLiteral("请输入0到%1之间的整数！").arg(shown), ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral("设置不滚动列"), list->window());
    return;
  }
  v->setFrozenColumns(count);
}

void customise_list_columns() {
  MainAssetList* list = main_asset_list();
  if (!list || !list->viewer()->isRunning()) return;
  report::DisplayViewer* v = list->viewer();
  // The order matters: the dialog changes the columns, applyColumnLayout takes the result over,
  // and only then is the layout saved.
  v->showColumnVisibleDialog();
  v->refresh();
  v->applyColumnLayout();
  QString error;
  if (!list->report().saveToFile(ui::run_path(u8(kMainListLayoutFile)), &error))
    report_database_error(error);
}

int main_list_row_count() {
  MainAssetList* list = main_asset_list();
  return list ? list->viewer()->rowCount() : 0;
}

int main_list_current_row() {
  MainAssetList* list = main_asset_list();
  return list ? list->viewer()->currentRow() : -1;
}

void set_main_list_current_row(int row) {
  if (MainAssetList* list = main_asset_list()) list->viewer()->setCurrentRow(row);
}

namespace {

// The current record's field, or nullptr when there is no current record.
report::Field* current_field(const QString& name) {
  // The viewer's row decides whether there is a current asset, while the value comes from the
  // record set's current record. The two have to stay in step, which the cell click handler sees
  // to after a tick.
  MainAssetList* list = main_asset_list();
  if (!list || list->viewer()->currentRow() < 0) return nullptr;
  return list->report().field(name);
}

}  // namespace

QString current_asset_text(const QString& field_name) {
  report::Field* f = current_field(field_name);
  return f ? f->text() : QString();
}

// A result of 0 can also mean that there is no current row or no such field; callers that must
// tell these apart check main_list_current_row first.
qint64 current_asset_integer(const QString& field_name) {
  report::Field* f = current_field(field_name);
  return f ? f->integer() : 0;
}

bool current_asset_flag(const QString& field_name) {
  report::Field* f = current_field(field_name);
  return f && f->value().toBool();
}

// Numbers are appended, so the caller's list is not emptied first, whereas `any_audited` is reset
// and speaks only for the rows added here.
bool collect_ticked_asset_numbers(QStringList& asset_numbers, bool& any_audited, int) {
  any_audited = false;
  MainAssetList* list = main_asset_list();
  if (!list) return !asset_numbers.isEmpty();
  report::Report& r = list->report();
  report::RecordSet* rs = r.recordSet();
  const int tag = rs->fieldIndex(QString::fromLatin1(report::kTickField));
  const int number = rs->fieldIndex(u8(kAssetNumberField));
  const int audit = rs->fieldIndex(u8(kAuditColumn));
  // Remembering the size shows whether a tick was found even when the list came in filled. With
  // two numbers passed in and nothing ticked, the size is still 2 and the current row is added as
  // the third.
  const int before = int(asset_numbers.size());
  // Read by position: the record set's current record is not moved.
  if (tag >= 0 && number >= 0) {
    for (int p = 0; p < rs->recordCount(); ++p) {
      if (rs->value(p, tag).toLongLong() != report::kPictureTicked) continue;
      asset_numbers << rs->text(p, number);
      if (audit >= 0 && rs->value(p, audit).toBool()) any_audited = true;
    }
  }
  const int current = list->viewer()->currentRow();
  // Also reached when the report has no tick field: the current row then stands in. Without the
  // number field nothing is added.
  if (int(asset_numbers.size()) == before && current >= 0 && number >= 0) {
    asset_numbers << rs->text(current, number);
    if (audit >= 0 && rs->value(current, audit).toBool()) any_audited = true;
  }
  // Tells whether the list holds anything, including numbers the caller passed in.
  return !asset_numbers.isEmpty();
}

QStringList collect_only_ticked_asset_numbers() {
  QStringList numbers;
  MainAssetList* list = main_asset_list();
  if (!list) return numbers;
  report::RecordSet* rs = list->report().recordSet();
  const int tag = rs->fieldIndex(QString::fromLatin1(report::kTickField));
  const int number = rs->fieldIndex(u8(kAssetNumberField));
  // Without the tick or the number field the result is empty, as it is when no row is ticked, so
  // callers have to expect an empty list.
  if (tag < 0 || number < 0) return numbers;
  // Read by position: the record set's current record is not moved.
  for (int p = 0; p < rs->recordCount(); ++p)
    if (rs->value(p, tag).toLongLong() == report::kPictureTicked) numbers << rs->text(p, number);
  return numbers;
}
