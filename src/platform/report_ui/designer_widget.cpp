/*
 * Joins the object tree, the canvas and the property editor around one DesignerDocument and keeps
 * the edited report in step with it. An edit from a pane or the tool bar goes to doc_ first;
 * documentChanged() then refreshes the panes from doc_ and posts the text into the report. The
 * tree holds the selection that the other two follow. An operation that wants another object
 * selected afterwards puts its path into select_after_ before calling documentChanged(), which
 * uses it once.
 */
#include "platform/report_ui/designer_widget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/report.h"
#include "platform/report_ui/designer_canvas.h"
#include "platform/report_ui/designer_document.h"
#include "platform/report_ui/designer_properties.h"
#include "platform/report_ui/designer_tree.h"
#include "platform/report_ui/print_preview_window.h"
#include "platform/ui/prompts.h"

namespace report {

DesignerWidget::DesignerWidget(QWidget* parent)
    : QWidget(parent),
      own_report_(std::make_unique<Report>()),
      doc_(std::make_unique<DesignerDocument>()) {
  // Set in the body because report_ is declared before own_report_ and would be initialised too
  // early in the list above.
  report_ = own_report_.get();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QLatin1String(kDesignerToolBarName));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(toolbar_);

  auto* split = new QSplitter(Qt::Horizontal, this);
  tree_ = new DesignerTree(split);
  tree_->setObjectName(QLatin1String(kDesignerTreeName));
  auto* scroll = new QScrollArea(split);
  scroll->setBackgroundRole(QPalette::Dark);
  // Made without a parent: the scroll area takes ownership in setWidget(). With widgetResizable
  // off the canvas keeps its own size and is scrolled when it is larger than the view.
  canvas_ = new DesignerCanvas;
  canvas_->setObjectName(QLatin1String(kDesignerCanvasName));
  scroll->setWidget(canvas_);
  scroll->setWidgetResizable(false);
  props_ = new DesignerProperties(split);
  props_->setObjectName(QLatin1String(kDesignerPropertiesName));
  split->addWidget(tree_);
  split->addWidget(scroll);
  split->addWidget(props_);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setStretchFactor(2, 0);
  // The canvas takes whatever the window has beyond the two side panes.
  split->setSizes({170, 370, 240});
  layout->addWidget(split, 1);
  buildToolBar();

  // Tree and canvas pass the selection to each other. selectPath() raises no pathSelected, so a
  // pick on the canvas does not come back from the tree. It must run before selectionChanged(),
  // which reads the path from the tree.
  connect(tree_, &DesignerTree::pathSelected, this, [this](const NodePath& p) {
    canvas_->setSelected(p);
    selectionChanged();
  });
  connect(canvas_, &DesignerCanvas::pathSelected, this, [this](const NodePath& p) {
    tree_->selectPath(p);
    selectionChanged();
  });
  connect(props_, &DesignerProperties::propertyEdited, this,
          [this](const NodePath& path, const QString& name, const QString& value) {
            QString error;
            if (!doc_->setProperty(path, name, value, &error)) showError(error);
            // The refresh runs after a refused value too, so the editor is filled from the
            // document again.
            documentChanged();
          });
  connect(canvas_, &DesignerCanvas::boxGeometryEdited, this,
          [this](const NodePath& p, double l, double t, double w, double h) {
            QString error;
            // The four values go to the document in one call with one error, and the panes are
            // refreshed once for the whole drag or resize.
            if (!doc_->setProperties(p,
                                     {{QStringLiteral("Left"), length_text(l)},
                                      {QStringLiteral("Top"), length_text(t)},
                                      {QStringLiteral("Width"), length_text(w)},
                                      {QStringLiteral("Height"), length_text(h)}},
                                     &error))
              showError(error);
            documentChanged();
          });
  connect(canvas_, &DesignerCanvas::columnWidthEdited, this, [this](const NodePath& p, double w) {
    QString error;
    if (!doc_->setProperty(p, QStringLiteral("Width"), length_text(w), &error)) showError(error);
    documentChanged();
  });
  // Comes last because it ends in documentChanged(), which uses the three panes and the undo and
  // redo actions made above.
  setReport(nullptr);
}

// Defined here, where Report and DesignerDocument are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
DesignerWidget::~DesignerWidget() = default;

void DesignerWidget::buildToolBar() {
  auto add = [this](const QString& text, const char* name, auto slot) {
    QAction* a = toolbar_->addAction(text);
    if (name) a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction* save_action = add(QStringLiteral("保存"), kDesignerSaveActionName, [this] { save(); });
  save_action->setShortcut(QKeySequence::Save);
  save_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The action is added to the designer as well as to the tool bar. With
  // WidgetWithChildrenShortcut the key works while the focus is inside a widget that holds the
  // action, and on the tool bar alone it would not answer in the tree or the canvas.
  addAction(save_action);
  toolbar_->addSeparator();
  undo_ = add(QStringLiteral("撤销"), kDesignerUndoActionName, [this] { undo(); });
  undo_->setShortcut(QKeySequence::Undo);
  undo_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(undo_);
  redo_ = add(QStringLiteral("重做"), kDesignerRedoActionName, [this] { redo(); });
  redo_->setShortcut(QKeySequence::Redo);
  redo_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(redo_);
  toolbar_->addSeparator();

  // 添加 offers the kinds of object that the selected one may hold.
  auto* add_menu = new QMenu(this);
  // Filled anew at each opening, as the choice depends on the selected object. The entries capture
  // the path by value, so the new object goes below the one that was selected when the menu
  // opened.
  connect(add_menu, &QMenu::aboutToShow, this, [this, add_menu] {
    add_menu->clear();
    NodePath at = tree_->currentPath();
    if (at.empty()) return;
    if (const ObjectSpec* spec = object_spec(at.back().first)) {
      for (const QString& type : spec->child_types) {
        const ObjectSpec* child = object_spec(type);
        QAction* a = add_menu->addAction(child ? child->caption : type);
        a->setObjectName(QStringLiteral("add") + type);
        connect(a, &QAction::triggered, this, [this, at, type] { addObject(at, type); });
      }
    }
    if (add_menu->isEmpty())
      add_menu->addAction(QStringLiteral("（所选对象下不能添加）"))->setEnabled(false);
  });
  auto* add_button = new QToolButton(toolbar_);
  add_button->setObjectName(QStringLiteral("designerAdd"));
  add_button->setText(QStringLiteral("添加"));
  add_button->setMenu(add_menu);
  add_button->setPopupMode(QToolButton::InstantPopup);
  toolbar_->addWidget(add_button);
  auto keyed = [this](QAction* a, QKeySequence keys) {
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  };
  QAction* remove = add(QStringLiteral("删除"), "designerRemove", [this] { removeSelected(); });
  // The Delete key removes objects only where no editor of a value has the focus.
  for (QWidget* w : {static_cast<QWidget*>(tree_), static_cast<QWidget*>(canvas_)}) {
    auto* del = new QAction(w);
    del->setShortcut(QKeySequence::Delete);
    del->setShortcutContext(Qt::WidgetShortcut);
    // Both Delete keys trigger the tool bar's action, so the removal has one handler.
    connect(del, &QAction::triggered, remove, &QAction::trigger);
    w->addAction(del);
  }
  add(QStringLiteral("上移"), "designerMoveUp", [this] { moveSelected(-1); });
  add(QStringLiteral("下移"), "designerMoveDown", [this] { moveSelected(1); });
  keyed(add(QStringLiteral("复制"), "designerCopy", [this] { copySelected(); }),
        QKeySequence::Copy);
  keyed(add(QStringLiteral("粘贴"), "designerPaste", [this] { pasteAtSelected(); }),
        QKeySequence::Paste);
  toolbar_->addSeparator();
  add(QStringLiteral("从查询取字段"), kDesignerFieldsFromQueryActionName,
      [this] { fieldsFromQuery(); });
  add(QStringLiteral("预览"), kDesignerPreviewActionName, [this] { preview(); });
}

// A null report switches back to own_report_, which lives as long as the designer, so report_ is
// never null.
void DesignerWidget::setReport(Report* report) {
  report_ = report ? report : own_report_.get();
  QString error;
  if (!doc_->load(report_->saveToText(), &error)) showError(error);
  documentChanged();
}

bool DesignerWidget::loadTemplateText(const QString& text, QString* error) {
  // The text is tried on a scratch document first; a broken one returns here with doc_ and the
  // report untouched. The second load can therefore do without an error.
  DesignerDocument check;
  if (!check.load(text, error)) return false;
  doc_->load(text);
  documentChanged();
  return true;
}

QString DesignerWidget::templateText() const {
  return doc_->text();
}

bool DesignerWidget::postEdits(QString* error) {
  // Flushed before posting, so that what the property editor still holds can reach doc_ through
  // propertyEdited and is part of the text posted next.
  props_->flush();
  return postToReport(error);
}

bool DesignerWidget::postToReport(QString* error) {
  QString why;
  // The report is loaded again only when its text differs from the document's, so posting twice
  // does not reload it. editsPosted() follows in both cases. A refusal goes either to the caller's
  // error or to a message box, not to both.
  if (report_->saveToText() != doc_->text() && !report_->loadFromText(doc_->text(), &why)) {
    if (error) {
      *error = why;
    } else {
      showError(why);
    }
    return false;
  }
  emit editsPosted();
  return true;
}

bool DesignerWidget::canUndo() const {
  return doc_->canUndo();
}
bool DesignerWidget::canRedo() const {
  return doc_->canRedo();
}

void DesignerWidget::undo() {
  if (doc_->undo()) documentChanged();
}

void DesignerWidget::redo() {
  if (doc_->redo()) documentChanged();
}

void DesignerWidget::save() {
  // Called without an error, so a refusal is shown there and no saveRequested() follows.
  if (postEdits()) emit saveRequested();
}

void DesignerWidget::addObject(const NodePath& at, const QString& type) {
  QString error;
  if (auto p = doc_->addChild(at, type, &error)) {
    // The refresh below moves the selection to the new object; after a failure select_after_ is
    // still empty and the current selection stays.
    select_after_ = *p;
  } else {
    showError(error);
  }
  documentChanged();
}

void DesignerWidget::removeSelected() {
  QString error;
  NodePath at = tree_->currentPath();
  if (!doc_->remove(at, &error)) {
    showError(error);
    return;
  }
  // Its previous sibling of the same kind, else its parent.
  if (at.back().second > 0) {
    // Earlier siblings keep their ordinals when a later one goes, so after removing ordinal 2 the
    // path with ordinal 1 is still valid.
    --at.back().second;
  } else {
    at.pop_back();
  }
  select_after_ = at;
  documentChanged();
}

void DesignerWidget::moveSelected(int delta) {
  QString error;
  // When no path comes back, the selection and the panes stay as they are and no message is shown.
  if (auto p = doc_->move(tree_->currentPath(), delta, &error)) {
    select_after_ = *p;
    documentChanged();
  }
}

void DesignerWidget::copySelected() {
  NodePath at = tree_->currentPath();
  // A path of one step is the report itself; neither that nor an empty selection replaces the
  // clipboard's content.
  if (at.size() < 2) return;
  QApplication::clipboard()->setText(doc_->copy(at));
}

void DesignerWidget::pasteAtSelected() {
  QString error;
  if (auto p = doc_->paste(tree_->currentPath(), QApplication::clipboard()->text(), &error)) {
    select_after_ = *p;
    documentChanged();
  } else {
    showError(error);
  }
}

void DesignerWidget::preview() {
  if (!postEdits()) return;
  QString error;
  // Without a preparer the edited report itself is previewed, already up to date from postEdits().
  if (!preview_preparer_) {
    if (!print_preview(*report_, this, &error)) showError(error);
    return;
  }
  Report copy;
  if (!copy.loadFromText(doc_->text(), &error)) return showError(error);
  // The connection is set before the preparer runs, so the preparer finds it in place and may
  // replace it.
  copy.setConnection(report_->connection());
  preview_preparer_(copy);
  if (!print_preview(copy, this, &error)) showError(error);
}

void DesignerWidget::fieldsFromQuery() {
  // A report of its own runs the query, so the edited one keeps its records and events.
  Report probe;
  QString error;
  if (!probe.loadFromText(doc_->text(), &error)) return showError(error);
  if (probe.recordSet()->query_sql.trimmed().isEmpty())
    return showError(QStringLiteral("记录集没有查询语句，无法取得字段。"));
  probe.setConnection(report_->connection());
  // The template's fields are dropped before the query runs, so the names read afterwards are not
  // the old ones.
  probe.recordSet()->removeAllFields();
  if (!probe.generate(&error)) return showError(QStringLiteral("查询失败：") + error);
  QStringList names;
  for (int i = 0; i < probe.recordSet()->fieldCount(); ++i)
    names << probe.recordSet()->fieldAt(i)->name;
  if (!doc_->setFields(names, &error)) showError(error);
  // Selects the record set, below which the new fields appear. The refresh happens even when
  // setFields() fails.
  select_after_ = {{QStringLiteral("Report"), 0}, {QStringLiteral("RecordSet"), 0}};
  documentChanged();
}

// The order matters. The tree is rebuilt first and may settle on a parent when the wanted path is
// gone, for instance after undoing an addition; canvas and properties then take the tree's path,
// not keep. Posting comes last, and since undo, redo and loading also pass through here, they
// raise editsPosted() as well.
void DesignerWidget::documentChanged() {
  NodePath keep = select_after_.empty() ? tree_->currentPath() : select_after_;
  select_after_.clear();
  if (keep.empty()) keep = {{QStringLiteral("Report"), 0}};
  tree_->rebuild(*doc_, keep);
  canvas_->showDocument(doc_.get(), tree_->currentPath());
  props_->showObject(*doc_, tree_->currentPath());
  undo_->setEnabled(doc_->canUndo());
  redo_->setEnabled(doc_->canRedo());
  postToReport(nullptr);
}

void DesignerWidget::selectionChanged() {
  props_->showObject(*doc_, tree_->currentPath());
}

void DesignerWidget::showError(const QString& text) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("报表设计"), this);
}

}  // namespace report
