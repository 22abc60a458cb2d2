#include <QFile>

#include "platform/report/report.h"
#include "platform/report/template_text.h"

namespace report {

bool parse_template_tree(const QString&, RawNode*, QString* error) {
  if (error) *error = QStringLiteral("not yet");
  return false;
}
QString write_template_tree(const RawNode&) { return {}; }
QString encode_value(const QString& v) { return v; }
bool decode_value(const QString& w, QString* v) {
  *v = w;
  return true;
}

bool Report::loadFromText(const QString&, QString* error) {
  clear();
  if (error) *error = QStringLiteral("not yet");
  return false;
}
QString Report::saveToText() const { return {}; }
bool Report::loadFromFile(const QString&, QString* error) { return loadFromText({}, error); }
bool Report::saveToFile(const QString&, QString*) const { return false; }

}  // namespace report
