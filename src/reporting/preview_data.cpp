/*
 * Keeps one table, local to this code, from template codes to functions that supply preview data.
 * Codes are upper-cased on storing and on lookup, so "gdzclb" finds "GDZCLB".
 */
#include "reporting/preview_data.h"

#include <QHash>

namespace {

QHash<QString, TemplatePreviewSource>& sources() {
  static QHash<QString, TemplatePreviewSource> table;
  return table;
}

}  // namespace

void set_template_preview_source(const QString& code, TemplatePreviewSource source) {
  const QString key = code.toUpper();
  if (!source) {
    sources().remove(key);
    return;
  }
  sources().insert(key, std::move(source));
}

std::optional<TemplatePreviewData> template_preview_data(const QString& code) {
  const auto it = sources().constFind(code.toUpper());
  if (it == sources().constEnd()) return std::nullopt;
  // The source runs at each lookup, so the data is as current as the source makes it.
  return it.value()();
}
