// The shared records of a run go back to their start state between tests and between runs.

#include <QTableWidget>

#include <gtest/gtest.h>

#include "core/app_state.h"

namespace {

// Each field first gets a value other than its start value, so a field the reset forgets fails its
// check. A field added to WindowHandoff needs a line in both halves.
TEST(WindowHandoffTest, ResetSharedStateEmptiesEveryHandoff) {
  QWidget window;
  QTableWidget grid;
  WindowHandoff& h = window_handoff();
  h.option_list_name = QStringLiteral("计量单位");
  h.parent_category_code = QStringLiteral("101");
  h.parent_category_name = QStringLiteral("电子设备");
  h.import_file_path = QStringLiteral("/tmp/资产.xls");
  h.preview_mode = 2;
  h.column_chooser_window = &window;
  h.column_chooser_grid = &grid;
  h.column_chooser_section = QStringLiteral("表格_借出表");
  h.stocktake_source_mode = 1;

  reset_shared_state();

  const WindowHandoff& r = window_handoff();
  EXPECT_EQ(r.option_list_name, QString());
  EXPECT_EQ(r.parent_category_code, QString());
  EXPECT_EQ(r.parent_category_name, QString());
  EXPECT_EQ(r.import_file_path, QString());
  EXPECT_EQ(r.preview_mode, 0);
  EXPECT_EQ(r.column_chooser_window, nullptr);
  EXPECT_EQ(r.column_chooser_grid, nullptr);
  EXPECT_EQ(r.column_chooser_section, QString());
  EXPECT_EQ(r.stocktake_source_mode, 0);
}

// The grid field must follow the life of its widget: once the grid is destroyed at the end of the
// inner block, it reads null instead of dangling.
TEST(WindowHandoffTest, AChooserTargetClosedMeanwhileReadsAsNone) {
  {
    QTableWidget grid;
    window_handoff().column_chooser_grid = &grid;
    EXPECT_EQ(window_handoff().column_chooser_grid, &grid);
  }
  EXPECT_EQ(window_handoff().column_chooser_grid, nullptr);
  // The handoff is shared by the whole process, so the test leaves it at its start state.
  reset_shared_state();
}

}  // namespace
