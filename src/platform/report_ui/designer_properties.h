#pragma once
// The property editor of the designer: every property of the selected object with an editor of
// its type (lengths in cm, colours, fonts, alignments and kinds, fields, parameters and columns
// of the report). Each editor's object name is the property's name in the template text.

#include <QTableWidget>

#include "platform/report_ui/designer_document.h"

namespace report {

class DesignerProperties : public QTableWidget {
  Q_OBJECT

 public:
  explicit DesignerProperties(QWidget* parent = nullptr);
  // Shows the properties of the object at `path`.
  void showObject(const DesignerDocument& doc, const NodePath& path);
  // The editor of a property; nullptr when the object has no such property.
  QWidget* editor(const QString& property) const;
  // Takes the value of the editor that has the focus and raises the edits not yet raised: a
  // save or a preview must not miss the last value typed.
  void flush();

 signals:
  // The operator changed a property of the object at `path` (raised after the editor's own
  // event has finished, when another object may already be shown).
  void propertyEdited(const report::NodePath& path, const QString& property, const QString& value);

 private:
  QWidget* makeEditor(const PropertySpec& spec, const QString& value, const DesignerDocument& doc);
  void edited(const QString& property, const QString& value);
  void raisePending();
  struct Pending {
    NodePath path;
    QString property, value;
  };
  std::vector<Pending> pending_;
  NodePath path_;
};

}  // namespace report
