#pragma once
// What a window of the core asks of the main window after it changed the register: the list
// and the trees are the register's, reached through main_window_hooks().

#include <QString>

class MainWindow;

// The list of assets not disposed, as the windows that empty or replace the register reload it
// (with its leading blank).
inline constexpr char kUndisposedAssetsSql[] =
    " select * from 固定资产 where 清理标志=no order by 资产编号 asc";

// The program's main window while it is open; nullptr in tests without one.
MainWindow* open_main_window();

// DatabaseHandles.scratch_sql becomes `sql`, and the main list shows it.
void reload_main_asset_list(const QString& sql);
// 树型框导航 and 树型框分类导航 are rebuilt.
void rebuild_navigation_trees();
