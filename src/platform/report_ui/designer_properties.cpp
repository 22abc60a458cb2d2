#include "platform/report_ui/designer_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace report {

namespace {

// A text editor of several lines that reports its text when it loses the focus.
class MultiLineEdit : public QPlainTextEdit {
 public:
  std::function<void(const QString&)> finished;
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    QPlainTextEdit::focusOutEvent(e);
    if (finished) finished(toPlainText());
  }
};

QWidget* sides_editor(const QString& value, std::function<void(const QString&)> done) {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(2, 0, 2, 0);
  const std::pair<const char*, const char*> sides[] = {
      {"Left", "左"}, {"Top", "上"}, {"Right", "右"}, {"Bottom", "下"}};
  const QStringList on = value.split(u'|');
  std::vector<QCheckBox*> boxes;
  for (const auto& [name, caption] : sides) {
    auto* b = new QCheckBox(QString::fromUtf8(caption));
    b->setObjectName(QLatin1String(name));
    b->setChecked(on.contains(QLatin1String(name)));
    row->addWidget(b);
    boxes.push_back(b);
  }
  for (QCheckBox* b : boxes)
    QObject::connect(b, &QCheckBox::toggled, w, [boxes, done] {
      QStringList names;
      for (QCheckBox* x : boxes)
        if (x->isChecked()) names << x->objectName();
      done(names.isEmpty() ? QStringLiteral("None") : names.join(u'|'));
    });
  return w;
}

QWidget* color_editor(const QString& value, std::function<void(const QString&)> done) {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  auto* edit = new QLineEdit(value);
  edit->setObjectName(QStringLiteral("colorText"));
  edit->setPlaceholderText(QStringLiteral("无"));
  edit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^$|^#[0-9A-Fa-f]{0,6}$")), edit));
  auto* pick = new QToolButton;
  pick->setText(QStringLiteral("…"));
  QColor c(value);
  if (c.isValid()) pick->setStyleSheet(QStringLiteral("background:%1").arg(c.name()));
  row->addWidget(edit, 1);
  row->addWidget(pick);
  QObject::connect(edit, &QLineEdit::editingFinished, w, [edit, value, done] {
    QString t = edit->text();
    if (t != value && (t.isEmpty() || QColor(t).isValid())) done(t.toUpper());
  });
  QObject::connect(pick, &QToolButton::clicked, w, [w, value, done] {
    QColor chosen = QColorDialog::getColor(QColor(value).isValid() ? QColor(value) : Qt::black, w,
                                           QStringLiteral("选择颜色"));
    if (chosen.isValid()) done(chosen.name().toUpper());
  });
  return w;
}

QComboBox* name_combo(const QStringList& names, const QString& value) {
  auto* c = new QComboBox;
  c->setEditable(true);
  c->addItem(QString());
  c->addItems(names);
  c->setCurrentText(value);
  return c;
}

}  // namespace

DesignerProperties::DesignerProperties(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(2);
  setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DesignerProperties::edited(const QString& property, const QString& value) {
  // Queued: handling the edit rebuilds this table, which deletes the editor that raised it.
  pending_.push_back({path_, property, value});
  QTimer::singleShot(0, this, [this] { raisePending(); });
}

void DesignerProperties::raisePending() {
  std::vector<Pending> edits = std::move(pending_);
  pending_.clear();
  for (const Pending& e : edits) emit propertyEdited(e.path, e.property, e.value);
}

void DesignerProperties::flush() {
  QWidget* focus = QApplication::focusWidget();
  if (focus && isAncestorOf(focus)) focus->clearFocus();  // its editor reports what it holds
  raisePending();
}

QWidget* DesignerProperties::makeEditor(const PropertySpec& spec, const QString& value,
                                        const DesignerDocument& doc) {
  const QString name = spec.name;
  auto done = [this, name, value](const QString& v) {
    if (v != value) edited(name, v);
  };
  switch (spec.type) {
    case PropertyType::Length:
    case PropertyType::Number: {
      auto* e = new QDoubleSpinBox;
      bool length = spec.type == PropertyType::Length;
      e->setRange(length ? -100 : 0, length ? 1000 : 500);
      e->setDecimals(length ? 3 : 1);
      e->setSingleStep(length ? 0.1 : 0.5);
      e->setSuffix(length ? QStringLiteral(" cm") : QString());
      e->setKeyboardTracking(false);
      e->setValue(value.toDouble());
      connect(e, &QDoubleSpinBox::valueChanged, this, [done](double v) { done(length_text(v)); });
      return e;
    }
    case PropertyType::Integer: {
      auto* e = new QSpinBox;
      e->setRange(-1000, 100000);
      e->setKeyboardTracking(false);
      e->setValue(value.toInt());
      connect(e, &QSpinBox::valueChanged, this, [done](int v) { done(QString::number(v)); });
      return e;
    }
    case PropertyType::Flag: {
      auto* e = new QCheckBox;
      e->setChecked(value == QLatin1String("True"));
      connect(e, &QCheckBox::toggled, this,
              [done](bool on) { done(on ? QStringLiteral("True") : QStringLiteral("False")); });
      return e;
    }
    case PropertyType::Choice: {
      auto* e = new QComboBox;
      for (const auto& [n, caption] : spec.choices) e->addItem(caption, n);
      int at = e->findData(value);
      if (at < 0) {
        e->addItem(value, value);  // a name this program does not offer stays as it is
        at = e->count() - 1;
      }
      e->setCurrentIndex(at);
      connect(e, &QComboBox::activated, this,
              [e, done](int i) { done(e->itemData(i).toString()); });
      return e;
    }
    case PropertyType::Color:
      return color_editor(value, done);
    case PropertyType::Sides:
      return sides_editor(value, done);
    case PropertyType::FieldRef:
    case PropertyType::ParameterRef:
    case PropertyType::ColumnRef:
    case PropertyType::FontName: {
      QStringList names = spec.type == PropertyType::FieldRef       ? doc.fieldNames()
                          : spec.type == PropertyType::ParameterRef ? doc.parameterNames()
                          : spec.type == PropertyType::ColumnRef    ? doc.columnNames()
                                                                    : QFontDatabase::families();
      QComboBox* e = name_combo(names, value);
      connect(e, &QComboBox::activated, this, [e, done](int) { done(e->currentText()); });
      connect(e->lineEdit(), &QLineEdit::editingFinished, this,
              [e, done] { done(e->currentText()); });
      return e;
    }
    case PropertyType::MultiLine: {
      auto* e = new MultiLineEdit;
      e->setPlainText(value);
      e->setTabChangesFocus(true);
      e->setFixedHeight(e->fontMetrics().lineSpacing() * 3 + 10);
      e->finished = done;
      return e;
    }
    case PropertyType::Text:
      break;
  }
  auto* e = new QLineEdit(value);
  connect(e, &QLineEdit::editingFinished, this, [e, done] { done(e->text()); });
  return e;
}

void DesignerProperties::showObject(const DesignerDocument& doc, const NodePath& path) {
  // The editor of the same property keeps the focus across the rebuild (e.g. after Tab).
  QString focused;
  for (QWidget* f = QApplication::focusWidget(); f && f != this; f = f->parentWidget())
    if (f->parentWidget() == viewport()) focused = f->objectName();
  const bool same_object = path == path_;
  clearContents();
  setRowCount(0);
  path_ = path;
  if (path.empty()) return;
  const QString type = path.back().first;
  std::vector<PropertySpec> specs;
  if (const ObjectSpec* o = object_spec(type)) specs = o->properties;
  // Properties this program does not know are shown and kept as plain text.
  if (const RawNode* n = doc.node(path))
    for (const auto& [k, v] : n->properties)
      if (!property_spec(type, k) && k != QLatin1String("Version") && k != QLatin1String("Unit"))
        specs.push_back(PropertySpec{k, k, PropertyType::Text, {}, {}});
  setRowCount(int(specs.size()));
  for (int row = 0; row < int(specs.size()); ++row) {
    const PropertySpec& spec = specs[row];
    auto* caption = new QTableWidgetItem(spec.caption);
    caption->setToolTip(spec.name);
    setItem(row, 0, caption);
    QWidget* e = makeEditor(spec, doc.property(path, spec.name), doc);
    e->setObjectName(spec.name);
    setCellWidget(row, 1, e);
    if (spec.type == PropertyType::MultiLine) setRowHeight(row, e->height());
    if (same_object && spec.name == focused) e->setFocus();
  }
}

QWidget* DesignerProperties::editor(const QString& property) const {
  for (int row = 0; row < rowCount(); ++row)
    if (QWidget* w = cellWidget(row, 1); w && w->objectName() == property) return w;
  return nullptr;
}

}  // namespace report
