#pragma once
// The modal print preview: the print viewer with every tool and a close button, in a window
// nearly as large as the screen.

#include <QDialog>

namespace report {

class PrintViewer;
class Report;

class PrintPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PrintPreviewWindow(QWidget* parent = nullptr);
  PrintViewer* viewer() const { return viewer_; }

 private:
  PrintViewer* viewer_;
};

// The print preview of a report, modal: generates it, shows its first page and returns when the
// operator closes the window. False with *error when the data could not be fetched (no window
// is shown then).
bool print_preview(Report& report, QWidget* parent, QString* error);

}  // namespace report
