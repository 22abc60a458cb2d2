/*
 * Builds the widgets, grid rows, SQL conditions and print requests that the movement windows have
 * in common. A list window makes its toolbar and grid here, arranges them with
 * lay_out_list_window(), then calls reset_list_grid() before filling rows with set_list_row(). The
 * record ID stored by set_list_row() is what current_record_id() later reads back for the selected
 * row. Query windows combine the condition builders with query_may_run(), which reports a refusal
 * to the user itself.
 */
#include "movements/movement_forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/status_panels.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"

namespace movements {

QDateEdit* make_date_box(QWidget* parent, const char* name) {
  auto* d = ui::make<QDateEdit>(parent, name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  d->setDate(QDate::currentDate());
  return d;
}

// Starts disabled, so the owning window has to enable it when its check box is ticked. The sample
// text is one digit longer than a real date, and 40 pixels are added to its width.
QDateEdit* make_criterion_date_box(QWidget* parent, const char* name) {
  QDateEdit* d = make_date_box(parent, name);
  d->setEnabled(false);
  d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")) + 40);
  return d;
}

QComboBox* make_edit_combo(QWidget* parent, const char* name) {
  auto* c = ui::make<QComboBox>(parent, name);
  c->setEditable(true);
  return c;
}

// The returned row has no parent yet; the caller must add it to a layout, which then owns it. OK
// only calls the callback and does not close the window, so the callback has to do that itself.
QHBoxLayout* make_ok_cancel_row(QDialog* window, const QString& cancel_caption,
                                const std::function<void()>& ok) {
  auto* ok_button = ui::make<QPushButton>(window, kOkButton, QStringLiteral("确定(&O)"));
  auto* cancel = ui::make<QPushButton>(window, kCancelButton, cancel_caption);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : {ok_button, cancel}) {
    // Dialog buttons are auto-default otherwise, and pressing Enter in a field could then trigger
    // one of these two.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  QObject::connect(ok_button, &QPushButton::clicked, window, ok);
  QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
  return row;
}

// The caption is at once the label, the object name and the dispatch key, so changing it means
// changing the handler that compares it, and captions within a toolbar should be distinct. Each
// action holds its own copies of the callback and the caption, so the arguments need not outlive
// the call.
QToolBar* make_caption_toolbar(QWidget* window, const char* name,
                               std::initializer_list<ToolbarButton> buttons,
                               const std::function<void(const QString&)>& dispatch) {
  auto* toolbar = ui::make<QToolBar>(window, name);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolbarButton& b : buttons) {
    const QString caption = QString::fromUtf8(b.caption);
    QAction* a = toolbar->addAction(caption);
    a->setObjectName(caption);
    a->setToolTip(QString::fromUtf8(b.tip));
    QObject::connect(a, &QAction::triggered, window, [dispatch, caption] { dispatch(caption); });
  }
  return toolbar;
}

QTableWidget* make_list_grid(QWidget* window, const char* name) {
  auto* grid = ui::make<QTableWidget>(window, name);
  ui::set_tag(grid, QString::fromUtf8(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  // 300 twips at 15 to the pixel give rows 20 pixels high.
  grid->verticalHeader()->setDefaultSectionSize(twips(300));
  return grid;
}

namespace {
// A role apart from the display text, so the ID travels with the cell without being shown.
constexpr int kRecordIdRole = Qt::UserRole;
}

void lay_out_list_window(QWidget* window, QToolBar* toolbar, QTableWidget* grid,
                         const char* status_bar) {
  auto* top = new QVBoxLayout(window);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(toolbar);
  top->addWidget(grid, 1);
  top->addWidget(make_panel_status_bar(window, status_bar, 3));
}

// Dropping the rows first also deletes their items, and with them the record IDs kept there.
void reset_list_grid(QTableWidget* grid, const QStringList& headers) {
  grid->setRowCount(0);
  grid->setColumnCount(int(headers.size()));
  grid->setHorizontalHeaderLabels(headers);
}

// The row must already exist, since setItem() adds none; the grid takes ownership of the items.
// Cells beyond the last column are ignored: five cells in a three-column grid fill columns 0 to 2.
// The ID needs an item in column 0, so `cells` should not be empty.
void set_list_row(QTableWidget* grid, int row, const QStringList& cells, int record_id) {
  for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
    grid->setItem(row, c, new QTableWidgetItem(cells[c]));
  if (QTableWidgetItem* first = grid->item(row, 0)) first->setData(kRecordIdRole, record_id);
}

// Without a current row currentRow() is -1 and item() returns null. A row whose first item never
// got an ID also gives nullopt, whereas a stored ID of 0 is valid and is returned.
std::optional<int> current_record_id(const QTableWidget* grid) {
  const QTableWidgetItem* first = grid->item(grid->currentRow(), 0);
  const QVariant id = first ? first->data(kRecordIdRole) : QVariant();
  if (!id.isValid()) return std::nullopt;
  return id.toInt();
}

QString current_cell(const QTableWidget* grid, int column) {
  const QTableWidgetItem* item = grid->item(grid->currentRow(), column);
  return item ? item->text() : QString();
}

// The # signs delimit date literals in Access SQL, and between includes both end dates.
QString between_dates(const QString& column, const QDate& from, const QDate& to) {
  return column + QStringLiteral(" between #") + format_date_ymd(from) + QStringLiteral("# and #") +
         format_date_ymd(to) + QStringLiteral("#");
}

// The wildcards are added before quoting so that they land inside the quoted text. The column goes
// in unchanged and must be a name fixed in the code, not user input.
QString containing_text(const QString& column, const QString& text) {
  return column + QStringLiteral(" like ") +
         quote_sql_text(QStringLiteral("%") + text + QStringLiteral("%"));
}

// Ticking only a name criterion and leaving its box empty passes the first test but gives no
// condition, which leads to the second message. The conditions must come from the same check
// boxes, and no pointer in `checks` may be null.
bool query_may_run(std::span<QCheckBox* const> checks, const QStringList& conditions) {
  const bool any_ticked =
      std::any_of(checks.begin(), checks.end(), [](const QCheckBox* c) { return c->isChecked(); });
  const QString refusal = !any_ticked ? QStringLiteral("请选择并输入查询条件！")
                          : conditions.isEmpty() ? QStringLiteral("没有设置查询条件！")
                                                 : QString();
  if (refusal.isEmpty()) return true;
  ui::message_box(refusal, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
  return false;
}

// Clearing first keeps the records of an earlier voucher out of the shared request; a list
// supplies its data through the query instead.
void request_list_print(const char* template_code, const QString& sql) {
  PrintRequest& r = print_request();
  r.clear();
  r.query_sql = sql;
  r.template_code = QString::fromUtf8(template_code);
  r.parameter_text = QStringLiteral("Parameter1=") + app_context().organisation_name;
}

}  // namespace movements
