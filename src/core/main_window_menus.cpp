/*
 * Builds the menu bar, two pop-up menus and two toolbars from constant tables, and turns clicks
 * into named commands. A caption is the key throughout: it is the object name by which menus and
 * items are found, and the command that run_main_menu_item() runs. A toolbar click travels as a
 * position, is turned back into the button's caption and then either opens a menu or is mapped to
 * a menu command, so both routes meet in run_main_menu_item(). Table order matters, since
 * positions select buttons for dispatch and for rights. Build the menus and toolbars before
 * applying rights, because a lookup that finds nothing is passed over.
 */
#include "core/main_window_menus.h"
#include "core/main_window.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "core/app_state.h"
#include "core/command_table.h"
#include "platform/ui/prompts.h"

namespace {

// Menu tree, in order. Level 0 is a top-level menu, 1 an item, 2 an item of a submenu (the
// item of level 1 before it is then the submenu). "-" is a separator.
struct MenuItemSpec {
  int level;
  const char* caption;
  const char* shortcut = nullptr;
  // Hidden entries are still created, so main_menu_action() finds the items among them and their
  // visibility can be changed later.
  bool hidden = false;
  bool checked = false;  // a checkable item, checked at start
};

// Changing a caption here also changes an object name and a command, so the lookups, the rights
// and the toolbar tables that spell it must change with it. The ampersand and the letter in
// brackets belong to the key. The first row must be level 0, because items need a menu to go into.
const MenuItemSpec kMenuTree[] = {
    {0, "系统管理(S)"},
    {1, "重新登录"},
    {1, "-"},
    {1, "用户管理"},
    {2, "增加用户"},
    {2, "口令设置"},
    {2, "删除用户"},
    {2, "权限管理"},
    {1, "-"},
    {1, "系统参数"},
    {1, "升级资产照片"},
    {1, "-", nullptr, true},
    {1, "退出系统", "Ctrl+X"},
    {0, "视图(&V)"},
    {1, "设置不滚动列"},
    {1, "自定义表格列"},
    {1, "-"},
    {1, "显示资产卡片", nullptr, false, true},
    {1, "刷新导航列表"},
    {0, "基础数据(&D)"},
    {1, "计量单位"},
    {1, "资产来源"},
    {1, "使用情况"},
    {1, "-"},
    {1, "类别设置"},
    {1, "类别配置"},
    {1, "-"},
    {1, "存放地点"},
    {1, "部门员工"},
    {1, "自定义字段"},
    {0, "资产管理(&G)"},
    {1, "资产增加", "Ctrl+N"},
    {1, "复制资产", "Ctrl+Z"},
    {1, "分拆资产"},
    {1, "-"},
    {1, "资产修改", "Ctrl+E"},
    {1, "批量修改"},
    {1, "批量审核"},
    {1, "批量消审"},
    {1, "-"},
    {1, "资产删除", "Ctrl+D"},
    {1, "批量删除"},
    {1, "-"},
    {1, "资产清理"},
    {1, "资产批量清理"},
    {1, "资产清理查询"},
    {1, "-"},
    {1, "资产借出"},
    {1, "资产归还"},
    {1, "资产借出归还查询"},
    {1, "-"},
    {1, "资产调拨"},
    {1, "资产调拨查询"},
    {1, "-"},
    {1, "资产维修"},
    {1, "资产维修查询"},
    {1, "-"},
    {1, "固定资产折旧管理", "F10"},
    {1, "-"},
    {1, "资产查找", "F3"},
    {1, "高级查询", nullptr, true},
    {1, "自定字段查询", "Ctrl+F3"},
    {0, "低值易耗品管理(&L)"},
    {1, "低耗品分类"},
    {1, "物品管理"},
    {1, "-"},
    {1, "入库"},
    {1, "领用"},
    {1, "盘盈"},
    {1, "盘亏"},
    {1, "-"},
    {1, "单据查询"},
    {1, "领用汇总"},
    {1, "库存统计"},
    {1, "进销存统计"},
    {0, "数据管理(&T)"},
    {1, "数据备份与恢复"},
    {1, "-"},
    {1, "导出资产数据"},
    {1, "导入资产数据"},
    {1, "导入资产配置数据"},
    {1, "导入资产分类"},
    {1, "导入部门档案"},
    {1, "导入存放地点"},
    {1, "-"},
    {1, "数据初始化"},
    {0, "统计分析(&C)"},
    {1, "资产构成分析"},
    {1, "资产变动分析"},
    {1, "资产到期分析"},
    {1, "-"},
    {1, "资产盘点"},
    {1, "下载盘点数据到盘点机"},
    {0, "报表设计(I)"},
    {1, "报表模板管理"},
    {0, "资产报表(&R)"},
    {1, "固定资产档案表(不分类)"},
    {1, "固定资产档案表(部门分类)"},
    {1, "固定资产分类表(动态分类)"},
    {1, "固定资产分类存放统计表"},
    {1, "固定资产到期档案表"},
    {1, "固定资产盘点模板[当前列表]"},
    {1, "-"},
    {1, "固定资产部门卡片"},
    {1, "固定资产档案卡"},
    {1, "固定资产档案卡(选中行)"},
    {1, "-"},
    {1, "固定资产入库单"},
    {1, "-"},
    {1, "固定资产条码标签"},
    {1, "固定资产条码标签(选中行)"},
    {0, "辅助工具(&F)"},
    {1, "万年历"},
    {1, "计算器"},
    {0, "帮助(&H)"},
    {1, "用户指南", "F1", true},
    {1, "关于"},
};

// The two pop-up menus that other controls show at the mouse position; not in the menu bar.
const char kLendMenu[] = "资产借出菜单";
const char kRefreshTreeMenu[] = "刷新导航树";
const char* const kLendMenuItems[] = {"单项借出", "批量借出"};
const char* const kRefreshTreeMenuItems[] = {"刷新列表"};

// Must match the captions in the menu tree exactly, since main_menu() compares whole object names.
const char kAssetMenu[] = "资产管理(&G)";
const char kReportMenu[] = "资产报表(&R)";

enum class ButtonStyle { Separator, Button, DropDown };

struct ButtonSpec {
  const char* caption;
  // Position in the toolbar's image strip, counted from 0; separators carry -1 and do not use it.
  int image;
  ButtonStyle style;
  const char* tooltip = "";
  bool hidden = false;
};

// Row i becomes action i of the toolbar, separators and hidden buttons included. The drop-down
// set-up and the asset button range rely on this, so a row added among the first ones shifts the
// two range constants below.
const ButtonSpec kMainToolbar[] = {
    {"", -1, ButtonStyle::Separator},
    {"帮助", 8, ButtonStyle::Button, "打开帮助文件"},
    {"", -1, ButtonStyle::Separator},
    {"增加", 7, ButtonStyle::Button, "增加固定资产"},
    {"复制", 26, ButtonStyle::Button, "从当前选中资产复制新资产"},
    {"清理", 2, ButtonStyle::Button, "清理固定资产"},
    {"删除", 11, ButtonStyle::Button},
    {"拆分", 23, ButtonStyle::Button, "拆分当前资产为多项资产"},
    {"修改", 3, ButtonStyle::Button, "修改固定资产"},
    {"", -1, ButtonStyle::Separator},
    {"维修", 4, ButtonStyle::Button, "登记资产维修记录"},
    {"调拨", 15, ButtonStyle::Button, "进行资产调拨"},
    {"借出", 16, ButtonStyle::DropDown},
    {"", -1, ButtonStyle::Separator},
    {"折旧", 0, ButtonStyle::Button, "计提固定资产折旧"},
    {"", -1, ButtonStyle::Separator},
    {"查找", 5, ButtonStyle::Button, "资产查询后使用打印功能可将查询数据直接打印输出"},
    {"高级", 5, ButtonStyle::Button, "高级查询,可以生成任意条件的查询", true},
    {"", -1, ButtonStyle::Separator},
    {"打印", 9, ButtonStyle::DropDown, "打印固定资产报表"},
    {"咨询", 28, ButtonStyle::Button, "在线咨询软件使用方法，购买方法，技术支持等", true},
    {"刷新", 29, ButtonStyle::Button},
    {"", -1, ButtonStyle::Separator},
    {"退出", 30, ButtonStyle::Button, "退出系统"},
};

const ButtonSpec kConsumablesToolbar[] = {
    {"", -1, ButtonStyle::Separator},       {"低耗品入库", 2, ButtonStyle::Button},
    {"低耗品领用", 3, ButtonStyle::Button}, {"低耗品盘盈", 0, ButtonStyle::Button},
    {"低耗品盘亏", 5, ButtonStyle::Button}, {"", -1, ButtonStyle::Separator},
    {"低耗品库存", 1, ButtonStyle::Button}, {"低耗品进销", 4, ButtonStyle::Button},
    {"", -1, ButtonStyle::Separator},       {"单据查询", 8, ButtonStyle::Button},
    {"领用汇总", 7, ButtonStyle::Button},
};

// The main toolbar's captions in the order the dispatcher compares them, with the command each
// runs ("" for the two pop-up menus).
const char* const kMainToolbarCommands[][2] = {
    {"退出", "退出系统"}, {"增加", "资产增加"}, {"清理", "资产清理"},
    {"修改", "资产修改"}, {"维修", "资产维修"}, {"折旧", "固定资产折旧管理"},
    {"查找", "资产查找"}, {"帮助", "用户指南"}, {"打印", ""},
    {"删除", "资产删除"}, {"复制", "复制资产"}, {"借出", ""},
    {"拆分", "分拆资产"}, {"调拨", "资产调拨"}, {"刷新", kRefreshListCommand},
};

// The commands are captions from the menu tree, so a button and its menu item run the same thing.
const char* const kConsumablesToolbarCommands[][2] = {
    {"低耗品入库", "入库"},   {"低耗品领用", "领用"},     {"低耗品盘盈", "盘盈"},
    {"低耗品盘亏", "盘亏"},   {"低耗品库存", "库存统计"}, {"低耗品进销", "进销存统计"},
    {"单据查询", "单据查询"}, {"领用汇总", "领用汇总"},
};

// The run of main-toolbar positions that the right 资产管理 switches.
constexpr int kAssetButtonsFirst = 3;
// Counting separators, 3 is 增加, 12 is 借出 and 13 the separator after it. 折旧 at 14 is outside the
// range.
constexpr int kAssetButtonsLast = 13;

// Carries the image number from build_toolbar() to apply_toolbar_images(); separators do not have
// it.
const char kImageIndexProperty[] = "image_index";

// A button without a tooltip of its own shows none: Qt would show its caption instead.
class NoTooltip : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QAction* add_item(QWidget* owner, QMenu* menu, const MenuItemSpec& spec) {
  if (qstrcmp(spec.caption, "-") == 0) {
    QAction* sep = menu->addSeparator();
    sep->setVisible(!spec.hidden);
    return sep;
  }
  const QString caption = u8(spec.caption);
  auto* action = new QAction(caption, owner);
  action->setObjectName(caption);
  if (spec.shortcut) action->setShortcut(QKeySequence(u8(spec.shortcut)));
  if (spec.checked) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  action->setVisible(!spec.hidden);
  // The caption is captured by value, so the call does not depend on the table row. The action is
  // also the context object, and the connection ends with it.
  QObject::connect(action, &QAction::triggered, action, [caption] { run_main_menu_item(caption); });
  menu->addAction(action);
  return action;
}

// The menu belongs to the window but is added to no bar; it is fetched by name through
// main_menu().
QMenu* add_popup_menu(QMainWindow* window, const char* name, const char* const* items, int n) {
  auto* menu = new QMenu(u8(name), window);
  menu->setObjectName(u8(name));
  for (int i = 0; i < n; ++i) add_item(window, menu, MenuItemSpec{1, items[i]});
  return menu;
}

void build_menu_bar(QMainWindow* window) {
  QMenuBar* bar = window->menuBar();
  QMenu* top = nullptr;
  QMenu* sub = nullptr;
  // Remembers which top menu the submenu belongs to, so that a level 2 row under a later top menu
  // falls back to that menu and does not land in an old submenu.
  QMenu* parent_of_sub = nullptr;
  for (size_t i = 0; i < std::size(kMenuTree); ++i) {
    const MenuItemSpec& spec = kMenuTree[i];
    if (spec.level == 0) {
      top = bar->addMenu(u8(spec.caption));
      top->setObjectName(u8(spec.caption));
      continue;
    }
    // One row of look-ahead decides: 用户管理 is followed by a level 2 row, so it becomes a submenu
    // and gets no command of its own. The bound check covers the last row.
    const bool opens_submenu =
        spec.level == 1 && i + 1 < std::size(kMenuTree) && kMenuTree[i + 1].level == 2;
    if (opens_submenu) {
      sub = top->addMenu(u8(spec.caption));
      sub->setObjectName(u8(spec.caption));
      parent_of_sub = top;
      continue;
    }
    add_item(window, spec.level == 2 && sub && parent_of_sub == top ? sub : top, spec);
  }
  add_popup_menu(window, kLendMenu, kLendMenuItems, static_cast<int>(std::size(kLendMenuItems)));
  add_popup_menu(window, kRefreshTreeMenu, kRefreshTreeMenuItems,
                 static_cast<int>(std::size(kRefreshTreeMenuItems)));
}

QToolBar* build_toolbar(QMainWindow* window, const char* name, const ButtonSpec* specs, int n,
                        Qt::ToolButtonStyle style) {
  auto* toolbar = new QToolBar(u8(name), window);
  toolbar->setObjectName(u8(name));
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  // Small icons and narrow margins: otherwise the main toolbar's last button (退出) does not fit
  // a window 1024 wide.
  toolbar->setIconSize(QSize(20, 20));
  // popupMode 1 is MenuButtonPopup, the mode of the drop-down buttons; their 14 pixels of right
  // padding make room for the 12 pixel arrow.
  toolbar->setStyleSheet(QStringLiteral(
      "QToolButton { padding: 0px; margin: 0px; }"
      "QToolButton[popupMode=\"1\"] { padding-right: 14px; }"
      "QToolButton::menu-button { width: 12px; }"));
  toolbar->setToolButtonStyle(style);
  for (int i = 0; i < n; ++i) {
    const ButtonSpec& spec = specs[i];
    QAction* action = nullptr;
    if (spec.style == ButtonStyle::Separator) {
      action = toolbar->addSeparator();
    } else {
      action = toolbar->addAction(u8(spec.caption));
      action->setToolTip(u8(spec.tooltip));
      action->setProperty(kImageIndexProperty, spec.image);
      action->setVisible(!spec.hidden);
    }
    action->setObjectName(u8(name) + QStringLiteral("_按钮") + QString::number(i));
    // Tooltip events go to the button widget, not to the action, so the filter is installed there.
    // The button owns it.
    if (!action->isSeparator() && !*spec.tooltip)
      if (QWidget* button = toolbar->widgetForAction(action))
        button->installEventFilter(new NoTooltip(button));
  }
  return toolbar;
}

// A text box accepts the shortcut override of its editing keys, which would keep the menu
// items' own keys from them; this leaves the override unaccepted for those keys.
class MenuKeysFirst : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Compares the pressed keys with the shortcut of each action in the window that opens no menu,
  // without asking whether it is enabled or visible. Returning true stops the text box from
  // claiming the key, so Qt goes on to match it as a shortcut. Ctrl+X in such a box therefore runs
  // 退出系统 and does not cut text.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    for (const QAction* action : window->findChildren<QAction*>())
      if (!action->menu() && !action->shortcut().isEmpty() && action->shortcut() == keys)
        return true;
    return false;
  }
};

// 打印 shares the report menu of the menu bar, while 借出 has a pop-up of its own. nullptr means an
// ordinary button, and the dispatcher then looks for a command.
QMenu* dropdown_menu_for(const QWidget* window, const QString& caption) {
  if (caption == u"打印") return main_menu(window, u8(kReportMenu));
  if (caption == u"借出") return main_menu(window, u8(kLendMenu));
  return nullptr;
}

// An unknown caption gives a null string and a pop-up entry an empty one; callers test isEmpty(),
// which covers both.
QString lookup(const char* const (*table)[2], size_t n, const QString& caption) {
  for (size_t i = 0; i < n; ++i)
    if (caption == u8(table[i][0])) return u8(table[i][1]);
  return QString();
}

QAction* button_at(QToolBar* toolbar, int index) {
  if (!toolbar) return nullptr;
  const QList<QAction*> actions = toolbar->actions();
  // An action that is not on the bar has index -1 from indexOf(), which ends here as nullptr.
  return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

void set_menu_enabled(const QWidget* window, const char* caption, bool enabled) {
  // A menu is greyed out through its own action. Submenus such as 用户管理 need this route, as
  // main_menu_action() returns only actions without a menu.
  if (QMenu* menu = main_menu(window, u8(caption))) menu->menuAction()->setEnabled(enabled);
}

void set_item_enabled(const QWidget* window, const char* caption, bool enabled) {
  if (QAction* action = main_menu_action(window, u8(caption))) action->setEnabled(enabled);
}

}  // namespace

void build_main_menus_and_toolbars(QMainWindow* window) {
  // Comes first, because the drop-down buttons below look up the report and lend menus by name.
  build_menu_bar(window);
  QToolBar* main_bar =
      build_toolbar(window, MainWindow::kMainToolbar, kMainToolbar,
                    static_cast<int>(std::size(kMainToolbar)), Qt::ToolButtonTextBesideIcon);
  window->addToolBar(Qt::TopToolBarArea, main_bar);
  window->addToolBarBreak(Qt::TopToolBarArea);
  QToolBar* consumables =
      build_toolbar(window, MainWindow::kConsumablesToolbar, kConsumablesToolbar,
                    static_cast<int>(std::size(kConsumablesToolbar)), Qt::ToolButtonTextUnderIcon);
  window->addToolBar(Qt::TopToolBarArea, consumables);
  apply_toolbar_images(main_bar, main_toolbar_image_strip());
  apply_toolbar_images(consumables, consumables_toolbar_image_strip());

  // The drop-down buttons: the arrow shows the pop-up menu under the button; the button
  // itself runs the caption's command, which shows the same menu at the mouse.
  const QList<QAction*> actions = main_bar->actions();
  // Actions and table rows run in step here, as build_toolbar() adds one action for each row.
  for (int i = 0; i < actions.size(); ++i) {
    if (kMainToolbar[i].style != ButtonStyle::DropDown) continue;
    if (auto* button = qobject_cast<QToolButton*>(main_bar->widgetForAction(actions[i]))) {
      button->setPopupMode(QToolButton::MenuButtonPopup);
      button->setMenu(dropdown_menu_for(window, actions[i]->text()));
    }
  }
  QObject::connect(main_bar, &QToolBar::actionTriggered, window, [window, main_bar](QAction* a) {
    dispatch_main_toolbar(window, static_cast<int>(main_bar->actions().indexOf(a)), QCursor::pos());
  });
  QObject::connect(
      consumables, &QToolBar::actionTriggered, window, [window, consumables](QAction* a) {
        dispatch_consumables_toolbar(window, static_cast<int>(consumables->actions().indexOf(a)));
      });
}

QAction* main_menu_action(const QWidget* window, const QString& caption) {
  if (!window) return nullptr;
  // Toolbar actions do not get in the way: their names are built from the toolbar's name and a
  // number, not from the caption.
  for (QAction* action : window->findChildren<QAction*>(caption))
    if (!action->menu()) return action;
  return nullptr;
}

QMenu* main_menu(const QWidget* window, const QString& caption) {
  return window ? window->findChild<QMenu*>(caption) : nullptr;
}

QToolBar* main_toolbar(const QWidget* window) {
  return window ? window->findChild<QToolBar*>(QString::fromUtf8(MainWindow::kMainToolbar))
                : nullptr;
}

QToolBar* consumables_toolbar(const QWidget* window) {
  return window ? window->findChild<QToolBar*>(QString::fromUtf8(MainWindow::kConsumablesToolbar))
                : nullptr;
}

void run_main_menu_item(const QString& caption) {
  // Checked before the command runs, so the menu item, its F10 key and the 折旧 button are all
  // stopped here with the message.
  if (caption == u"固定资产折旧管理" && system_settings().depreciation_method == 3) {
    ui::message_box(
        QStringLiteral(
            "系统已设置为不计提折旧，如果要使用折旧计提功能，请联系管理员更改系统参数！"),
        ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
    return;
  }
  // 高级查询 is let through in silence; any other caption whose command returns false gets the message
  // below.
  if (run_menu_command(caption) || caption == u"高级查询") return;
  // The window of this item has not landed yet: say so rather than ignore the click.
  ui::message_box(QStringLiteral("「") + caption + QStringLiteral("」尚未提供。"), ui::Buttons::Ok,
                  ui::Icon::Information, QStringLiteral("信息提示"));
}

QString main_toolbar_command(const QString& caption) {
  return lookup(kMainToolbarCommands, std::size(kMainToolbarCommands), caption);
}

QString consumables_toolbar_command(const QString& caption) {
  return lookup(kConsumablesToolbarCommands, std::size(kConsumablesToolbarCommands), caption);
}

// Position 3 gives 增加, which maps to 资产增加. A drop-down caption is tried first and opens its menu
// at the given point, which is the mouse position on a click. 高级 and 咨询 have no row in the command
// table, so they run nothing.
void dispatch_main_toolbar(QMainWindow* window, int index, const QPoint& where) {
  QAction* button = button_at(main_toolbar(window), index);
  if (!button || button->isSeparator()) return;
  const QString caption = button->text();
  if (QMenu* menu = dropdown_menu_for(window, caption)) {
    menu->popup(where);
    return;
  }
  const QString command = main_toolbar_command(caption);
  if (!command.isEmpty()) run_main_menu_item(command);
}

// Opens the menu only; on a button without one nothing happens and no command runs.
void show_main_toolbar_dropdown(QMainWindow* window, int index, const QPoint& where) {
  QAction* button = button_at(main_toolbar(window), index);
  if (!button) return;
  if (QMenu* menu = dropdown_menu_for(window, button->text())) menu->popup(where);
}

void dispatch_consumables_toolbar(QMainWindow* window, int index) {
  QAction* button = button_at(consumables_toolbar(window), index);
  if (!button || button->isSeparator()) return;
  const QString command = consumables_toolbar_command(button->text());
  if (!command.isEmpty()) run_main_menu_item(command);
}

QList<QPixmap> split_image_strip(const QPixmap& strip) {
  QList<QPixmap> images;
  const int side = strip.height();
  // This guards the loop as well: with a side of 0 the step would never advance.
  if (strip.isNull() || side <= 0) return images;
  // The strip holds square images as wide as it is high. A strip 50 by 20 gives two; the last 10
  // pixels are dropped, as 40 + 20 exceeds 50.
  for (int x = 0; x + side <= strip.width(); x += side) images << strip.copy(x, 0, side, side);
  return images;
}

void apply_toolbar_images(QToolBar* toolbar, const QPixmap& strip) {
  if (!toolbar) return;
  const QList<QPixmap> images = split_image_strip(strip);
  for (QAction* action : toolbar->actions()) {
    bool ok = false;
    // Without the property the conversion fails and the separator is skipped. A number outside the
    // strip clears the icon, so a null strip leaves the buttons with text alone.
    const int index = action->property(kImageIndexProperty).toInt(&ok);
    if (!ok) continue;
    action->setIcon(index >= 0 && index < images.size() ? QIcon(images[index]) : QIcon());
  }
}

// The images are compiled into this static library; its resources need registering once.
static void init_toolbar_images() {
  // The static initialiser runs once, however many images are loaded. The function has to stand
  // outside the unnamed namespace, because Q_INIT_RESOURCE cannot be used inside one.
  static const bool registered = [] {
    Q_INIT_RESOURCE(toolbar_images);
    return true;
  }();
  (void)registered;
}

QPixmap main_toolbar_image_strip() {
  init_toolbar_images();
  return QPixmap(QStringLiteral(":/core/toolbar_main.png"));
}

QPixmap consumables_toolbar_image_strip() {
  init_toolbar_images();
  return QPixmap(QStringLiteral(":/core/toolbar_consumables.png"));
}

// Each right is written whether granted or not, so a later call with another context replaces the
// earlier state.
void apply_rights_to_main_window(QWidget* window, const AppContext& context) {
  set_menu_enabled(window, "数据管理(&T)", context.can_manage_data);
  set_menu_enabled(window, "统计分析(&C)", context.can_view_statistics);
  set_menu_enabled(window, "报表设计(I)", context.can_design_reports);
  set_menu_enabled(window, kAssetMenu, context.can_manage_assets);
  set_menu_enabled(window, "用户管理", context.can_manage_users);
  set_item_enabled(window, "系统参数", context.can_set_system_parameters);
  set_menu_enabled(window, "基础数据(&D)", context.can_edit_base_data);
  set_item_enabled(window, "批量审核", context.can_audit_assets);
  set_item_enabled(window, "批量消审", context.can_audit_assets);
  // The photo upgrade changes the database's layout: the built-in administrator's alone.
  if (QAction* upgrade = main_menu_action(window, QStringLiteral("升级资产照片")))
    upgrade->setVisible(context.user_name == QString::fromUtf8(kAdministratorName));
  // The asset buttons follow the asset menu as it now stands.
  QMenu* asset_menu = main_menu(window, u8(kAssetMenu));
  // Read after the asset menu was set above, so that line must stay first. A window without that
  // menu gets its asset buttons disabled.
  const bool assets_enabled = asset_menu && asset_menu->menuAction()->isEnabled();
  for (int i = kAssetButtonsFirst; i <= kAssetButtonsLast; ++i)
    if (QAction* button = button_at(main_toolbar(window), i)) button->setEnabled(assets_enabled);
}

// Visibility is separate from the enabled state that the rights set, so the two calls can come in
// any order.
void show_audit_menu_items(QWidget* window, bool visible) {
  for (const char* caption : {"批量审核", "批量消审"})
    if (QAction* action = main_menu_action(window, u8(caption))) action->setVisible(visible);
}

void give_menu_shortcuts_precedence(QWidget* control) {
  // The control owns the filter, so nothing needs removing when it is destroyed.
  if (control) control->installEventFilter(new MenuKeysFirst(control));
}
