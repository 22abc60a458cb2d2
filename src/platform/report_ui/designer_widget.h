#pragma once
// The report designer: a structured editor of a report's template. The object tree on the
// left, the page canvas (free-form sections and the grid's columns) in the middle and the
// property editor of the selected object on the right; a tool bar for adding, removing, moving,
// copying and pasting objects, undo and redo, preview and save.
//
// It edits the report given to setReport. Every edit is posted into that report at once (the
// report is loaded again from the edited text) and editsPosted() follows; saveRequested() is
// the operator's save. The report is not owned; it must outlive the designer or be replaced.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QToolBar;
class QAction;

namespace report {

class Report;
class DesignerDocument;
class DesignerTree;
class DesignerProperties;
class DesignerCanvas;

// Object names that the window embedding the designer and the tests look up.
inline constexpr char kDesignerTreeName[] = "designerTree";
inline constexpr char kDesignerPropertiesName[] = "designerProperties";
inline constexpr char kDesignerCanvasName[] = "designerCanvas";
inline constexpr char kDesignerToolBarName[] = "designerToolBar";
inline constexpr char kDesignerSaveActionName[] = "designerSave";
inline constexpr char kDesignerUndoActionName[] = "designerUndo";
inline constexpr char kDesignerRedoActionName[] = "designerRedo";
inline constexpr char kDesignerPreviewActionName[] = "designerPreview";
inline constexpr char kDesignerFieldsFromQueryActionName[] = "designerFieldsFromQuery";

class DesignerWidget : public QWidget {
  Q_OBJECT

 public:
  explicit DesignerWidget(QWidget* parent = nullptr);
  ~DesignerWidget() override;

  // Takes the report to edit and shows its template; nullptr: an empty report of the designer's
  // own. Clears the undo history.
  void setReport(Report* report);
  Report* report() const { return report_; }

  // Loads a template text into the edited report and shows it; clears the undo history. False
  // with *error on a broken text: the report and the designer are left as they were.
  bool loadTemplateText(const QString& text, QString* error = nullptr);
  // The edited template as text (canonical, as the report saves it).
  QString templateText() const;

  // Writes the designer's state into the report (already done after each edit; callers that
  // save call it anyway, as the contract of a designer asks), then raises editsPosted(). False
  // with *error when the report refuses the text (without `error` the designer shows it).
  bool postEdits(QString* error = nullptr);

  bool canUndo() const;
  bool canRedo() const;
  void undo();
  void redo();
  // Raises saveRequested() (the tool bar's 保存 and Ctrl+S do the same).
  void save();
  // Shows the report's pages in the print preview (generates its data). With a preparer, the
  // preview is of a copy of the edited template that the preparer gave its data, so nothing
  // of that data reaches the template.
  void preview();
  using PreviewPreparer = std::function<void(Report&)>;
  void setPreviewPreparer(PreviewPreparer preparer) { preview_preparer_ = std::move(preparer); }
  // Replaces the record set's fields by the columns of its query, named plainly.
  void fieldsFromQuery();

  DesignerDocument& document() const { return *doc_; }
  DesignerTree* tree() const { return tree_; }
  DesignerProperties* properties() const { return props_; }
  DesignerCanvas* canvas() const { return canvas_; }

 signals:
  // The operator asked to save; the edits are already posted into the report.
  void saveRequested();
  // The designer's edits were written into the report.
  void editsPosted();

 private:
  void buildToolBar();
  void addObject(const std::vector<std::pair<QString, int>>& at, const QString& type);
  void removeSelected();
  void moveSelected(int delta);
  void copySelected();
  void pasteAtSelected();
  void documentChanged();
  bool postToReport(QString* error);
  void selectionChanged();
  void showError(const QString& text);

  Report* report_ = nullptr;
  std::unique_ptr<Report> own_report_;
  std::unique_ptr<DesignerDocument> doc_;
  QToolBar* toolbar_ = nullptr;
  DesignerTree* tree_ = nullptr;
  DesignerProperties* props_ = nullptr;
  DesignerCanvas* canvas_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  std::vector<std::pair<QString, int>> select_after_;  // the object to select after an edit
  PreviewPreparer preview_preparer_;
};

}  // namespace report
