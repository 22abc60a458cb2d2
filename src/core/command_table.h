#pragma once
// The commands of the main window's menus and toolbars, by menu caption. The main window
// fills in the commands of its own windows; each later part of the program fills in the
// commands of the windows it brings (from the hooks installed before the main window exists).
// run_menu_command of a caption without a command does nothing; a menu item or toolbar button
// without one says that it is not provided yet (run_main_menu_item).

#include <QString>
#include <QStringList>

#include <functional>

using MenuCommand = std::function<void()>;

// Replaces the command of a caption; an empty function removes it.
void set_menu_command(const QString& caption, MenuCommand command);
bool has_menu_command(const QString& caption);
// Runs the caption's command; false when there is none.
bool run_menu_command(const QString& caption);
// Captions that have a command, sorted (for tests).
QStringList menu_command_captions();

// The key of the main toolbar's 刷新 (it has no menu item of its own): reload the asset list
// with the query it shows now.
inline constexpr char kRefreshListCommand[] = "刷新";

// The key of the category picker, which the asset card's 选 button beside 资产类别 opens; the
// reference data registers it.
inline constexpr char kCategoryPickerCommand[] = "类别选择";
