/*
 * Edits a report template as plain text. setReport fills the box from the report, typing emits
 * edited(), the button emits saveRequested(), and postEdits parses the text back. The report
 * itself changes only in postEdits.
 */
#include "reporting/template_designer_pane.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/report/report.h"

namespace {

// Until the structured designer is in place the template is edited as its text.
class TemplateTextPane : public TemplateDesignerPane {
 public:
  explicit TemplateTextPane(QWidget* parent) : TemplateDesignerPane(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("按钮_保存模板"));
    save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("编辑框_模板文本"));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setEnabled(false);
    layout->addWidget(save);
    layout->addWidget(edit_);
    connect(save, &QPushButton::clicked, this, &TemplateDesignerPane::saveRequested);
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
      // setPlainText emits textChanged as well; loading_ keeps a newly set report from being
      // announced as an edit.
      if (!loading_) emit edited();
    });
  }

  void setReport(report::Report* report) override {
    report_ = report;
    loading_ = true;
    edit_->setPlainText(report ? report->saveToText() : QString());
    edit_->setEnabled(report != nullptr);
    loading_ = false;
  }

  bool postEdits(QString* error) override {
    // Without a report there is nothing to post, which counts as success.
    if (!report_) return true;
    // The text is loaded into a throwaway report first, so text that does not parse leaves report_
    // as it was, with the reason in *error.
    report::Report trial;
    if (!trial.loadFromText(edit_->toPlainText(), error)) return false;
    return report_->loadFromText(edit_->toPlainText(), error);
  }

 private:
  report::Report* report_ = nullptr;
  QPlainTextEdit* edit_ = nullptr;
  bool loading_ = false;
};

}  // namespace

TemplateDesignerPane* make_template_designer(QWidget* parent) {
  return new TemplateTextPane(parent);
}
