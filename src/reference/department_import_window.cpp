/*
 * Fixes the shared tree import window to kDepartmentTree and a title.
 */
#include "reference/department_import_window.h"

DepartmentImportWindow::DepartmentImportWindow(QWidget* parent)
    : TreeImportWindow(kDepartmentTree, QStringLiteral("导入部门档案"), parent) {}
