#pragma once
// The paged output the report viewer uses: the print viewer control of its mode 2, printing with
// the print dialog, and the modal print preview.

#include <QString>

class QWidget;

namespace report {
class Report;
}

QWidget* make_print_viewer(QWidget* parent);
// Attaches the report (nullptr detaches it).
void attach_print_viewer(QWidget* viewer, report::Report* report);
bool start_print_viewer(QWidget* viewer, QString* error);
void stop_print_viewer(QWidget* viewer);
bool print_viewer_running(QWidget* viewer);

// False with *error on a failure (*error empty when the operator cancelled).
bool print_report_with_dialog(report::Report& report, QWidget* parent, QString* error);
bool preview_report(report::Report& report, QWidget* parent, QString* error);
