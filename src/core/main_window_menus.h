#pragma once
// The menu bar of the main window, its two pop-up menus, the main toolbar 主工具条 and the
// consumables toolbar 工具条1. Every menu item and every toolbar button runs its command by its
// caption through the command table (command_table.h); a toolbar button whose caption is not
// one of the known ones does nothing.
//
// Menu items and menus carry their caption as object name, so main_menu_action("资产增加")
// finds an item; toolbar buttons are the toolbar's actions in order (separators counted).

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
struct AppContext;

void build_main_menus_and_toolbars(QMainWindow* window);

// A menu item of that caption (menu bar, submenus and pop-up menus); nullptr when none.
QAction* main_menu_action(const QWidget* window, const QString& caption);
// A menu of that caption: a top-level menu, the submenu 用户管理, or a pop-up menu.
QMenu* main_menu(const QWidget* window, const QString& caption);
QToolBar* main_toolbar(const QWidget* window);         // 主工具条
QToolBar* consumables_toolbar(const QWidget* window);  // 工具条1

// What choosing a menu item does: the item's own check where it has one (the depreciation
// switch), else the command of its caption. A caption whose command is not registered (its
// window is not built yet) says so: "「<caption>」尚未提供。", titled "信息提示"; 高级查询 has
// no command at all.
void run_main_menu_item(const QString& caption);

// The command a main-toolbar caption stands for: a menu caption or kRefreshListCommand; empty
// for 打印 and 借出 (they open pop-up menus) and for unknown captions.
QString main_toolbar_command(const QString& caption);
QString consumables_toolbar_command(const QString& caption);

// A click on button `index`: by the button's caption now. 打印 and 借出 show their pop-up menu
// at `where` (the mouse position).
void dispatch_main_toolbar(QMainWindow* window, int index, const QPoint& where);
// The drop-down arrow of 打印 or 借出: the same pop-up menus at the arrow's position.
void show_main_toolbar_dropdown(QMainWindow* window, int index, const QPoint& where);
void dispatch_consumables_toolbar(QMainWindow* window, int index);

// A toolbar image list is a PNG strip of square images side by side, image 0 at the left, each
// as wide as the strip is high (the shipped strips are 24 pixels high). Each button shows the
// image of its image index; a button whose index lies beyond the strip shows none.
QList<QPixmap> split_image_strip(const QPixmap& strip);
void apply_toolbar_images(QToolBar* toolbar, const QPixmap& strip);
// The shipped strips.
QPixmap main_toolbar_image_strip();
QPixmap consumables_toolbar_image_strip();

// Enables and disables the menus and toolbar buttons that the operator's rights switch.
void apply_rights_to_main_window(QWidget* window, const AppContext& context);
// 批量审核 and 批量消审 are shown only while auditing is switched on.
void show_audit_menu_items(QWidget* window, bool visible);

// In `control` (a text box of the main window) the keys of the menu items run the items
// instead of the box's own editing keys: Ctrl+Z copies an asset, Ctrl+X leaves the program.
void give_menu_shortcuts_precedence(QWidget* control);
