#pragma once
// The designer control as the report designer window embeds it: it edits a report, posts its
// edits into that report, and asks for a save.

#include <QWidget>

namespace report {
class Report;
}

class TemplateDesignerPane : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  // The report to edit (not owned); nullptr shows nothing.
  virtual void setReport(report::Report* report) = 0;
  // Writes the edits into the report; false with *error when they do not make a template.
  virtual bool postEdits(QString* error) = 0;

 signals:
  void saveRequested();
  // An edit was made (the window posts it into the report without saving).
  void edited();
};

TemplateDesignerPane* make_template_designer(QWidget* parent);
