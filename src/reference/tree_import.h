#pragma once
// The imports of departments and storage locations: each file row names an entry and the path
// of its parent ("A\B"); the levels of the path are found or made from the top down, then the
// entry under them. One implementation for both trees, by table.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class ImportRun;
class QPushButton;
class QTableWidget;

struct TreeTable {
  const char* table;            // 部门, 存放地点: also the name column
  const char* imported_text;    // a new entry
  const char* registered_text;  // an entry that was there already
};
extern const TreeTable kDepartmentTree;
extern const TreeTable kLocationTree;

// The entry's ID under the parent, made when there is none (*created set); 0 with *error when
// it can be neither found nor made.
qint64 find_or_create_tree_node(const TreeTable& tree, const QString& name, qint64 parent_id,
                                bool* created, QString* error);
// Adds the entry; its ID, or 0 with *error.
qint64 insert_tree_node(const TreeTable& tree, const QString& name, qint64 parent_id,
                        QString* error);

inline qint64 find_or_create_department(const QString& name, qint64 parent_id, bool* created,
                                        QString* error) {
  return find_or_create_tree_node(kDepartmentTree, name, parent_id, created, error);
}
inline qint64 insert_department_node(const QString& name, qint64 parent_id, QString* error) {
  return insert_tree_node(kDepartmentTree, name, parent_id, error);
}
inline qint64 find_or_create_location(const QString& name, qint64 parent_id, bool* created,
                                      QString* error) {
  return find_or_create_tree_node(kLocationTree, name, parent_id, created, error);
}
inline qint64 insert_location_node(const QString& name, qint64 parent_id, QString* error) {
  return insert_tree_node(kLocationTree, name, parent_id, error);
}

struct TreeImportRow {
  int file_row = 0;
  QString name;         // column 0
  QString parent_path;  // column 1: names from the top down joined by "\"
};

// Imports the rows in one transaction, each row whole or not at all (a level that cannot be
// made refuses its row). *results gets each row's text: the tree's imported or registered
// text, or the reason it was refused. False with *error when nothing could be stored.
bool import_tree_rows(const TreeTable& tree, const std::vector<TreeImportRow>& rows,
                      QStringList* results, ImportRun* run, QString* error);

// The window both imports share: choose a file, see it in the grid, import, see each row's
// result.
class TreeImportWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kChooseFile[] = "超级按钮_选择文件";
  static constexpr char kImport[] = "超级按钮_执行导入";
  static constexpr char kLeave[] = "超级按钮_离开";
  static constexpr char kGrid[] = "表格";
  static constexpr char kStatusBar[] = "状态条1";
  // The file chooser's title, as the forms have it.
  static constexpr char kDialogTitle[] = "请选择要导入的出租房数据表";

  TreeImportWindow(const TreeTable& tree, const QString& title, QWidget* parent);

  QTableWidget* grid() const { return grid_; }
  void choose_file();
  void run_import();

 private:
  const TreeTable& tree_;
  QTableWidget* grid_ = nullptr;
  QPushButton* import_ = nullptr;
};
