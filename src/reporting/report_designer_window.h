#pragma once
// 报表设计器: the stored templates by category in a tree on the left, the designer on the
// right. Selecting a template loads it into the designer, whose save writes it back; the tree's
// pop-up menus import, export, rename and delete templates. The tag holds the ID of a template
// to open at once (the report manager's 设计模板).

#include <QDialog>

class QLabel;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {
class DesignerWidget;
class Report;
}

class ReportDesignerWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kTree[] = "树型框1";
  static constexpr char kDesigner[] = "GRDesigner1";
  static constexpr char kSplitter[] = "分隔条1";
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kCategoryMenu[] = "分类菜单";
  static constexpr char kTemplateMenu[] = "模板菜单";
  // Tree item data of a category node; a template node holds its ID.
  static constexpr qint64 kCategoryData = -1;

  explicit ReportDesignerWindow(const QString& tag = QString(), QWidget* parent = nullptr);
  ~ReportDesignerWindow() override;

  QTreeWidget* tree() const { return tree_; }
  report::DesignerWidget* designer() const { return designer_; }
  // The ID of the template in the designer; 0 before one is loaded.
  qint64 loaded_id() const { return loaded_id_; }

  void load_category_templates(QTreeWidgetItem* category);
  void open_template_in_designer(QTreeWidgetItem* item);
  // False when nothing was written (nothing loaded, or the database refused the row).
  bool save_designed_template();
  // The designer holds edits of the loaded template that are not stored.
  bool is_modified() const;
  // Before the loaded template is left: asks whether to store its edits; false when the
  // operator chose 取消 (or the save failed) and the template stays.
  bool settle_edits();
  void export_template(QTreeWidgetItem* item);
  void rename_template(QTreeWidgetItem* item);
  void delete_template(QTreeWidgetItem* item);
  void import_template();
  // The menu the tree pops up for the item: 分类菜单, 模板菜单 or nullptr.
  QMenu* menu_for(QTreeWidgetItem* item) const;

  // What the designer's preview shows with the edited template: the data its printing commands
  // give the loaded template (a query typed into the record set is kept) and the organisation in
  // 单位名称 and 使用单位.
  void prepare_preview(report::Report& report) const;

  // Esc and the title bar's close: the edits are settled first.
  void reject() override;

  // After an import: the category's node is there (added when new) and the selected node's
  // templates are read again.
  void show_imported_category(const QString& category);
  // The 文件名 an import from this window files a template under: the code of the templates of
  // the selected node's category; empty when nothing is selected.
  QString selected_category_code() const;

 private:
  void build_category_tree();
  QTreeWidgetItem* add_category_node(const QString& category, int index);
  void open_handed_over_template(const QString& tag);
  QTreeWidgetItem* category_of(QTreeWidgetItem* item) const;

  QTreeWidget* tree_ = nullptr;
  report::DesignerWidget* designer_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLabel* status_first_ = nullptr;
  QLabel* status_second_ = nullptr;
  QMenu* category_menu_ = nullptr;
  QMenu* template_menu_ = nullptr;
  void template_chosen(QTreeWidgetItem* item, QTreeWidgetItem* previous);

  qint64 loaded_id_ = 0;
  QString stored_text_;  // the loaded template as stored, in the designer's canonical form
};

// Opens the designer modally; the tag names a template to open at once (may be empty).
void open_report_designer(QWidget* parent, const QString& tag);
