/*
 * Gives the report windows their common steps around a report and its viewer. A window first adds
 * its buttons, then loads a template into a report it supplies, and from then on opens documents
 * or previews from that same report. Failures are shown to the user here; only the loading step
 * also tells its caller.
 */
#include "consumables/report_windows.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "consumables/stock_document_opener.h"
#include "core/app_state.h"
#include "core/database_errors.h"
#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "reporting/print_output.h"

void add_window_buttons(QWidget* window, QHBoxLayout* row, std::initializer_list<WindowButton> buttons,
                        const char* leave_name) {
  for (const WindowButton& b : buttons) {
    auto* button = ui::make<QPushButton>(window, b.name, QString::fromUtf8(b.caption));
    button->setAutoDefault(false);
    // The handler is copied into the connection, so the initializer list may end with the call.
    // The window as context ends the connection together with it.
    QObject::connect(button, &QPushButton::clicked, window, b.handler);
    row->addWidget(button);
  }
  auto* leave = ui::make<QPushButton>(window, leave_name, QStringLiteral("离开"));
  leave->setAutoDefault(false);
  QObject::connect(leave, &QPushButton::clicked, window, [window] {
    // A dialog is rejected so that it finishes with a result; any other window is simply closed.
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    else window->close();
  });
  row->addWidget(leave);
}

bool load_consumables_report(report::Report& r, const QString& template_code) {
  QString error;
  if (!r.loadFromText(load_report_template_text(template_code), &error)) {
    report_database_error(error);
    return false;
  }
  // The parameter is optional in a template; one without it still loads.
  if (report::Parameter* p = r.parameter(QStringLiteral("制表单位")))
    p->setText(app_context().organisation_name);
  r.connection_text = database_handles().connection_string;
  // A template may have no detail grid. When it has one, the grid's recordset gets the connection
  // text as well as the report itself.
  if (r.grid()) r.recordSet()->connection_text = database_handles().connection_string;
  return true;
}

void open_document_of_viewer_row(const report::DisplayViewer* viewer, report::Report& r,
                                 QWidget* parent) {
  // The fields are read from the report's current record, so there must be a running viewer with a
  // row selected. A template lacking either field opens nothing.
  if (!viewer->isRunning() || viewer->currentRow() < 0) return;
  const report::Field* kind = r.field(QStringLiteral("类别"));
  const report::Field* number = r.field(QStringLiteral("单号"));
  if (!kind || !number) return;
  open_stock_document(static_cast<int>(kind->integer()), number->text(), parent);
}

void preview_consumables_report(report::Report& r, QWidget* parent) {
  QString error;
  // A preview that returns false with an empty error text is passed over without a box.
  if (!preview_report(r, parent, &error) && !error.isEmpty())
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning);
}
