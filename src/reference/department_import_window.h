#pragma once
// "导入部门档案": departments with their parent paths from a workbook or comma-separated file.

#include "reference/tree_import.h"

class DepartmentImportWindow : public TreeImportWindow {
  Q_OBJECT

 public:
  explicit DepartmentImportWindow(QWidget* parent = nullptr);
};
