#pragma once
// The main window "固定资产管理系统": it owns the database session for the whole run, runs the
// start-up in its fixed order and ends the program.
//
// The window's menus, toolbars and panes, the login and the asset list and trees are built by
// other parts of the program, which plug in through main_window_hooks() before the window is
// created (main.cpp installs them). A hook that is not installed does nothing, and the start-up
// order stays the same.

#include <QMainWindow>
#include <QString>

#include <functional>

#include "core/app_state.h"

class QLabel;
class QPixmap;

class MainWindow;

struct MainWindowHooks {
  // The window's design: menu bar, 主工具条 and 工具条1; then the panes and their splitters.
  std::function<void(MainWindow*)> build_menus_and_toolbars;
  std::function<void(MainWindow*)> build_layout;
  // The size-changed handler that lays the panes out.
  std::function<void(MainWindow*)> layout_main_window;
  // The branding file's 图标 image becomes the image list of 主工具条.
  std::function<void(MainWindow*, const QPixmap&)> apply_toolbar_images;
  // Opens LoginWindow modally with this tag; false when its 离开 ends the program.
  std::function<bool(MainWindow*, const QString& tag)> open_login;
  std::function<void(MainWindow*, const QString& sql)> load_main_asset_list;
  // 树型框导航, then 树型框分类导航.
  std::function<void(MainWindow*)> load_navigation_trees;
  // How the program ends; tests record the call instead.
  std::function<void(int exit_code)> end_program;
};

MainWindowHooks& main_window_hooks();

// Builds the text of a backup file name for a moment: the date-time text + ".mdb".
QString backup_file_name(const QDateTime& when);

// A consistent copy of the database file (its committed state, also while the program has it
// open) at `target`, replacing an older file of that name only once the new copy is complete;
// never the database file itself. False with the reason in *error.
bool backup_database_file(const QString& database_path, const QString& password,
                          const QString& target, QString* error);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  enum class StartupOutcome { Running, EndProgram };
  static constexpr int kF1HotKeyId = 1;

  // Object names that handlers and tests find the window's parts by.
  static constexpr char kStatusBar[] = "状态条1";
  static constexpr char kMainToolbar[] = "主工具条";
  static constexpr char kConsumablesToolbar[] = "工具条1";
  static constexpr char kHotKeyLabel[] = "热键标签";
  static constexpr char kNavigationTabs[] = "选择夹导航";
  static constexpr char kNavigationTree[] = "树型框导航";
  static constexpr char kCategoryTree[] = "树型框分类导航";
  static constexpr char kNavigationSplitter[] = "分隔条1";
  static constexpr char kAssetList[] = "资产表格";
  static constexpr char kCardSplitter[] = "分隔条2";
  static constexpr char kCardGrid[] = "表格_明细行";
  static constexpr char kDetailSplitter[] = "分隔条_横";
  static constexpr char kHistoryTabs[] = "选择夹_详情";
  static constexpr char kBarcodeBox[] = "分组框1";
  static constexpr char kBarcodeEdit[] = "编辑框资产编号";
  // Over the list while start-up reads it.
  static constexpr char kListLoadingNotice[] = "读取数据提示";

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The created handler: the whole start-up. EndProgram when the program must end at once
  // (the database cannot be opened, or the first login was left).
  StartupOutcome initialise_main_window();

  // The close box and Alt+F4: asks first; true when the window may close.
  bool confirm_main_window_close();
  // 退出系统 and the toolbar's 退出: asks, closes the database, offers a backup, ends.
  void exit_with_backup();
  void handle_hot_key(int hot_key_id);

  DatabaseSession& database() { return session_; }
  bool program_ended() const { return ended_; }
  // Ends the run at once, without a question (also after the photo storage was compacted).
  void end_program();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // At start-up; again once the window manager has framed the window, whose frame it places.
  void place_main_window();
  // Shows the window with "读取数据..." over the list area and draws it; the caller deletes
  // the notice once the list is read.
  QLabel* show_with_loading_notice();
  static constexpr int kFirstFrameWaitMs = 300;

  enum class Placement { None, Unframed, Framed };
  Placement placement_ = Placement::None;

  DatabaseSession session_;
  QLabel* hot_key_label_ = nullptr;
  bool ended_ = false;
};
