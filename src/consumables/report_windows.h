#pragma once
// What the two report windows of the consumables (the item movement detail and the requisition
// statistics) do alike: their row of buttons, loading a template for the program's database,
// opening the document of the current report row and the print preview.

#include <QString>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace report {
class DisplayViewer;
class Report;
}  // namespace report

struct WindowButton {
  const char* name;
  const char* caption;
  std::function<void()> handler;
};
// The buttons, then 离开 (object name `leave_name`) closing the window, at the end of `row`.
void add_window_buttons(QWidget* window, QHBoxLayout* row, std::initializer_list<WindowButton> buttons,
                        const char* leave_name);

// Loads the template by code onto the program's database, its 制表单位 the organisation. A
// template that does not load reaches the error report; false then.
bool load_consumables_report(report::Report& r, const QString& template_code);

// Opens the stock document of the viewer's current row (its 类别 and 单号 fields).
void open_document_of_viewer_row(const report::DisplayViewer* viewer, report::Report& r,
                                 QWidget* parent);

// The print preview of the report; its failure shown.
void preview_consumables_report(report::Report& r, QWidget* parent);
