#pragma once
// Printing as the program's windows call it: the print dialog, the page set-up dialog, the
// save-file question for a PDF, and a progress window while many pages go out.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace report {

class PageSource;
class Report;

// The print and page set-up questions. Tests install their own; an empty function restores the
// real dialog. True when the operator confirmed (the printer then holds the choices).
using PrinterQuestion = std::function<bool(QPrinter& printer, QWidget* parent)>;
void set_print_question(PrinterQuestion question);
void set_page_setup_question(PrinterQuestion question);
// `max_page`: the last page the dialog's range can name (0: the dialog's own limit).
bool ask_print(QPrinter& printer, QWidget* parent, int max_page = 0);
bool ask_page_setup(QPrinter& printer, QWidget* parent);

// Print of a report: its pages laid out and sent to the printer the template names (else the
// default printer) with the template's paper and copies; with `show_dialog` the print dialog
// asks printer, pages and copies first. False with *error when the data could not be fetched or
// the printer failed; false with *error empty when cancelled.
bool print_report(Report& report, bool show_dialog, QWidget* parent, QString* error);

// The same for pages already laid out. `settings` gives the template's printer settings (may be
// null); `current_page` (0-based) is what the dialog's "current page" prints.
bool print_page_source(PageSource& source, const Report* settings, bool show_dialog,
                       int current_page, QWidget* parent, QString* error);

// Asks for a file name (starting at `start_name`) and writes every page into it as PDF. False
// with *error empty when the operator cancelled.
bool save_pdf(PageSource& source, const QString& title, const QString& start_name, QWidget* parent,
              QString* error);

}  // namespace report
