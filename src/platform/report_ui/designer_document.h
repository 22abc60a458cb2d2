#pragma once
// The designer's state without widgets: the template as a tree of objects (the generic tree of
// the template text), the kinds of objects and their typed properties, and the edits of the
// designer as steps that can be undone. Each edit is checked by loading the edited text into a
// report; the tree then holds that report's canonical text, so it never drifts from what the
// report would save.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "platform/report/report.h"

namespace report {

enum class PropertyType {
  Text,
  MultiLine,
  Length,  // centimetres
  Number,  // e.g. a font size in points
  Integer,
  Flag,          // True / False
  Color,         // #RRGGBB, empty: none
  Choice,        // one of the listed names
  Sides,         // border sides "Left|Top|Right|Bottom" or "None"
  FieldRef,      // a field of the record set
  ParameterRef,  // a parameter of the report
  ColumnRef,     // a column of the detail grid
  FontName,
};

struct PropertySpec {
  QString name;     // as the template text names it
  QString caption;  // shown to the operator
  PropertyType type = PropertyType::Text;
  QString default_value;
  // Choice: the names the text holds and their captions.
  std::vector<std::pair<QString, QString>> choices;
};

struct ObjectSpec {
  QString type;
  QString caption;
  std::vector<PropertySpec> properties;
  QStringList child_types;     // that may be added below it, in the order they are offered
  QStringList always_present;  // children the report always has, even when the text omits them
  QStringList single;          // children that may appear at most once
};

// The known object kinds; nullptr for a type this program does not know.
const ObjectSpec* object_spec(const QString& type);
const PropertySpec* property_spec(const QString& type, const QString& property);
// The caption of a Choice value, or the value itself.
QString choice_caption(const PropertySpec& spec, const QString& value);

// A node of the tree, found by the types and ordinals (among siblings of the same type) on the
// way down from the root: stable across the canonical reordering of objects.
using NodePath = std::vector<std::pair<QString, int>>;

// Rounds a length to the designer's 0.1 cm grid.
double snap_to_grid(double cm);
// A length as the template text writes it (shortest decimal form).
QString length_text(double cm);

class DesignerDocument {
 public:
  DesignerDocument();

  // Replaces the template; clears the undo history. False with *error on a broken text.
  bool load(const QString& text, QString* error = nullptr);
  QString text() const { return text_; }
  const RawNode& root() const { return root_; }
  // The node; nullptr for an object the report always has but the text left out (its
  // properties then hold their defaults) and for a path that leads nowhere.
  const RawNode* node(const NodePath& path) const;
  bool exists(const NodePath& path) const;  // a node or an always-present object
  // The value of a property, or its default when the text does not hold it.
  QString property(const NodePath& path, const QString& name) const;

  // Edits; each one is a step of the undo history. False with *error (nothing changed) when the
  // report refuses the result.
  bool setProperty(const NodePath& path, const QString& name, const QString& value,
                   QString* error = nullptr);
  bool setProperties(const NodePath& path, const std::vector<std::pair<QString, QString>>& values,
                     QString* error = nullptr);
  // A new child object of that type; the path of the new object, or nullopt with *error.
  std::optional<NodePath> addChild(const NodePath& parent, const QString& type,
                                   QString* error = nullptr);
  bool remove(const NodePath& path, QString* error = nullptr);
  // Moves the object before the previous (delta -1) or after the next (+1) sibling of its type.
  std::optional<NodePath> move(const NodePath& path, int delta, QString* error = nullptr);
  // The object and everything below it as template text.
  QString copy(const NodePath& path) const;
  // Puts a copied object below `at` when it may hold one, else after `at` beside it.
  std::optional<NodePath> paste(const NodePath& at, const QString& text, QString* error = nullptr);
  // Replaces the record set's fields by these names (Text fields).
  bool setFields(const QStringList& names, QString* error = nullptr);

  // Names of the record set's fields, parameters and grid columns of the report at the root.
  QStringList fieldNames() const;
  QStringList parameterNames() const;
  QStringList columnNames() const;

  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < int(history_.size()); }
  bool undo();
  bool redo();

 private:
  bool commit(RawNode next, QString* error);
  bool adopt(const QString& text, QString* error);
  RawNode root_;
  QString text_;
  std::vector<QString> history_;
  int at_ = 0;
};

// Free helpers on the tree.
const RawNode* find_child(const RawNode& parent, const QString& type, int ordinal);
QString raw_property(const RawNode& node, const QString& name, bool* found = nullptr);

}  // namespace report
