#pragma once
// The department tree that drops down under a department box when its "选" button is clicked,
// as the cards and movement windows offer it: the root "部门" with the top-level departments,
// sub-departments loaded when an item is expanded, the chosen department's path handed back.

#include <QString>

#include <functional>

class QAbstractButton;
class QTreeWidget;
class QWidget;

// The tree `name` inside `page`, hidden until `button` is clicked; it then drops down under
// `box`, kept inside the page. A current item other than the root hands its path
// (build_department_path) to `picked`; a double click folds the tree away.
QTreeWidget* make_department_drop_down(QWidget* page, const char* name, QWidget* box,
                                       QAbstractButton* button,
                                       std::function<void(const QString& path)> picked);

// Empties the tree and loads the root (captioned `root_text`) with the top-level departments.
void load_department_drop_down(QTreeWidget* tree, const QString& root_text = QStringLiteral("部门"));
