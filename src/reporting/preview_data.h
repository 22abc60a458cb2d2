#pragma once
// What a template is printed with by the commands that print it, so that the designer's preview
// shows the same data: the subsystem that prints a template registers its query and parameters
// under the template's code.

#include <QString>

#include <functional>
#include <optional>

struct TemplatePreviewData {
  QString query_sql;       // the detail records' SELECT, or empty
  QString parameter_text;  // "name=value" lines joined by CR LF
};

using TemplatePreviewSource = std::function<TemplatePreviewData()>;

// Replaces the source of a code (codes match without regard to case); an empty function removes
// it.
void set_template_preview_source(const QString& code, TemplatePreviewSource source);
std::optional<TemplatePreviewData> template_preview_data(const QString& code);
