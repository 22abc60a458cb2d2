#pragma once
// "导入存放地点": storage locations with their parent paths from a workbook or comma-separated
// file.

#include "reference/tree_import.h"

class LocationImportWindow : public TreeImportWindow {
  Q_OBJECT

 public:
  explicit LocationImportWindow(QWidget* parent = nullptr);
};
