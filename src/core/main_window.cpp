/*
 * Runs the program from opening the database to its end, with the main window as owner of the
 * session. initialise_main_window goes through the start-up in order: paths and settings, the
 * database and its tables, the login, then the list and trees; a failed opening or a refused login
 * stops it. Two ways lead out, closeEvent and exit_with_backup; both ask, close the session and
 * finish in end_program. The flag ended_ is shared by all of them and lets the window close
 * without a further question. Parts built elsewhere are reached through the hooks, each tested
 * before it is called.
 */
#include "core/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <cmath>

#include "core/command_table.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/desktop_launch.h"
#include "core/installation.h"
#include "core/main_window_geometry.h"
#include "core/runtime_error.h"
#include "core/schema_upgrade.h"
#include "core/status_panels.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/format.h"
#include "platform/text/ini.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"

// One set for the whole process, created at the first call. The constructor already uses the menu
// and layout hooks, so filling those in later has no effect on an existing window.
MainWindowHooks& main_window_hooks() {
  static MainWindowHooks hooks;
  return hooks;
}

QString backup_file_name(const QDateTime& when) {
  return text::datetime_text(when) + QStringLiteral(".mdb");
}

bool backup_database_file(const QString& database_path, const QString& password,
                          const QString& target, QString* error) {
  // The copy replaces its target once complete: never the database itself.
  if (QFileInfo(target).absoluteFilePath() == QFileInfo(database_path).absoluteFilePath()) {
    if (error) *error = QStringLiteral("备份文件不能是数据库文件本身。");
    return false;
  }
  // A connection of its own, independent of the window's session, so the copy can also be made
  // after that session was closed, as exit_with_backup does.
  db::Connection source;
  if (!source.open(database_path, password)) {
    if (error) *error = source.lastError();
    return false;
  }
  // Write beside the target first, so that a failed copy never destroys an older backup.
  const QString partial = target + QStringLiteral(".part");
  // A run that was broken off may have left a partial file of this name.
  QFile::remove(partial);
  QString why;
  bool ok = source.backupTo(partial, &why);
  source.close();
  if (ok) {
    // QFile::rename does not overwrite an existing file, so the older backup has to go first. By
    // now the new copy is complete under its partial name.
    QFile::remove(target);
    ok = QFile::rename(partial, target);
    if (!ok) why = QStringLiteral("无法写入文件");
  }
  // Shared by a failed copy and a failed rename: the partial file is removed, and the reason is
  // passed on if the caller wants it.
  if (!ok) {
    QFile::remove(partial);
    if (error) *error = why;
  }
  return ok;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("固定资产管理系统"));
  resize(1024, 700);
  const MainWindowHooks& hooks = main_window_hooks();
  // Menus and toolbars come before the panes, and both before the status bar.
  if (hooks.build_menus_and_toolbars) hooks.build_menus_and_toolbars(this);
  if (hooks.build_layout) hooks.build_layout(this);
  make_panel_status_bar(this, MainWindow::kStatusBar, 3);
  hot_key_label_ = new QLabel(this);
  hot_key_label_->setObjectName(QString::fromUtf8(MainWindow::kHotKeyLabel));
  hot_key_label_->hide();
  // The commands of this window's own menu items; the toolbar's 退出 and 帮助 run them too.
  set_menu_command(QStringLiteral("退出系统"), [this] { exit_with_backup(); });
  set_menu_command(QStringLiteral("用户指南"), [] { open_user_guide(); });
  set_menu_command(QStringLiteral("计算器"), [] { open_calculator(); });
  ui::register_window(this);
}

// The 退出系统 command captures this window, so the commands are emptied before it goes; otherwise a
// later call would reach a destroyed object. The captions must stay the same as those set in the
// constructor.
MainWindow::~MainWindow() {
  for (const char* caption : {"退出系统", "用户指南", "计算器"})
    set_menu_command(QString::fromUtf8(caption), {});
}

namespace {

// The user guide is reached by F1 and the toolbar; its menu item stays hidden.
void hide_user_guide_item(QWidget* window) {
  for (QAction* action : window->findChildren<QAction*>()) {
    // A menu text may carry the & of its access key, so it is taken out for the comparison. text()
    // returns a copy, and the action keeps its own text.
    if (action->objectName() == u"用户指南" || action->text().remove(u'&') == u"用户指南")
      action->setVisible(false);
  }
}

// The toolbar's images, when the branding file names a picture that loads.
void apply_branding_images(MainWindow* window, const MainWindowHooks& hooks,
                           const QString& branding) {
  const QString icon_file =
      text::ini_read(branding, QStringLiteral("设置"), QStringLiteral("图标"));
  // With no 图标 entry, no hook or a picture that cannot be read, the toolbar keeps the images it
  // has.
  if (icon_file.isEmpty() || !hooks.apply_toolbar_images) return;
  const QPixmap images(ui::run_path(icon_file));
  if (!images.isNull()) hooks.apply_toolbar_images(window, images);
}

// log_in_user writes panel 1 in the same form through operator_panel_text; a change of wording
// must be made in both places, or the panel would change its look after a re-login.
void show_status_texts(const QWidget* window, const AppContext& context) {
  set_status_panel_text(window, MainWindow::kStatusBar, 0,
                        QStringLiteral("使用单位：") + context.organisation_name);
  set_status_panel_text(window, MainWindow::kStatusBar, 1,
                        QStringLiteral("操作员：【") + context.user_name + QStringLiteral(" 】"));
  set_status_panel_text(window, MainWindow::kStatusBar, 2,
                        QStringLiteral("当前日期：【") + text::date_text() + QStringLiteral("】"));
}

}  // namespace

// The order matters, as later steps use what earlier ones set: the password before the opening,
// the tables before the login that reads them, the operator before the status texts. Each early
// return sets ended_, so that the window then closes without asking.
MainWindow::StartupOutcome MainWindow::initialise_main_window() {
  const MainWindowHooks& hooks = main_window_hooks();
  AppContext& context = app_context();
  DatabaseHandles& handles = database_handles();

  hide_user_guide_item(this);
  context.version_number = 10.3f;
  set_runtime_error_callback(report_runtime_error);

  // At the top of the screen, as tall as the screen leaves room for.
  place_main_window();

  // F1 opens the user guide while the program runs, whichever of its windows is active.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::ApplicationShortcut);
  connect(f1, &QShortcut::activated, this, [this] { handle_hot_key(kF1HotKeyId); });

  handles.database_path = ui::run_path(QStringLiteral("data/gdzc.mdb"));
  handles.data_folder = ui::run_path(QStringLiteral("data")) + u'/';

  const QString branding = ui::run_path(QStringLiteral("buy.dll"));
  apply_branding_images(this, hooks, branding);

  // The installation's settings give the database password and the organisation.
  installation_settings() = read_installation_settings(installation_settings_path());
  // The settings are in place before the login, whose hint also reads the initial administrator
  // password from them.
  handles.database_password = installation_settings().database_password;
  context.organisation_name = installation_settings().organisation_name;
  handles.connection_string =
      build_connection_string(handles.database_path, handles.database_password);

  // Without its database the program cannot run.
  if (!session_.open(handles.database_path, handles.database_password)) {
    ui::message_box(session_.connection().lastError(), ui::Buttons::Ok, ui::Icon::None);
    ended_ = true;
    return StartupOutcome::EndProgram;
  }
  session_.bind();
  // The schema work precedes the login, because the login already queries 用户 and syspara.
  upgrade_database_schema(session_.connection());
  create_missing_tables();
  ensure_query_indexes(session_.connection());

  // Set before the login opens, since the login dialog shows this window's title as the program
  // name. Without a softname entry the built-in title stays.
  setWindowTitle(text::ini_read(branding, QStringLiteral("代理"), QStringLiteral("softname"),
                                QStringLiteral("固定资产管理系统")));

  // Without a login hook the start-up goes on with no operator chosen.
  if (hooks.open_login && !hooks.open_login(this, QStringLiteral("首次登录"))) {
    ended_ = true;
    return StartupOutcome::EndProgram;
  }
  read_config_ini();

  // A probe of the picture table; its result is not used.
  db::Recordset* rs = handles.scratch_recordset;
  if (open_checked(*rs, QStringLiteral("select top 1 * from 资产图片"))) (void)rs->recordCount();
  rs->close();

  // The list's query is noted in three places that must agree at this point: the scratch SQL, the
  // list state and the toolbar's tag.
  handles.scratch_sql = QString::fromUtf8(kDefaultAssetListSql);
  asset_list_state().shown_list_sql = handles.scratch_sql;
  if (auto* toolbar = findChild<QToolBar*>(QString::fromUtf8(MainWindow::kMainToolbar)))
    ui::set_tag(toolbar, handles.scratch_sql);
  // Comes after the login, which fills in the operator's name.
  show_status_texts(this, context);
  // A large register takes a while to read: the window is there meanwhile, saying so.
  QLabel* notice = show_with_loading_notice();
  if (hooks.load_main_asset_list) hooks.load_main_asset_list(this, handles.scratch_sql);
  if (hooks.load_navigation_trees) hooks.load_navigation_trees(this);
  // The notice is a child of the list area and would go on covering it if it were not deleted
  // here.
  delete notice;
  return StartupOutcome::Running;
}

QLabel* MainWindow::show_with_loading_notice() {
  auto* area = findChild<QWidget*>(QString::fromUtf8(kAssetList));
  // The list if it exists, else the central widget, else the window itself, so the notice has a
  // place even when no layout was built. It takes the host's size once and does not follow later
  // changes.
  QWidget* host = area ? area : centralWidget() ? centralWidget() : this;
  auto* notice = new QLabel(QStringLiteral("读取数据..."), host);
  notice->setObjectName(QString::fromUtf8(kListLoadingNotice));
  notice->setAlignment(Qt::AlignCenter);
  notice->setAutoFillBackground(true);
  notice->setGeometry(host->rect());
  notice->raise();
  notice->show();
  ui::open_modeless(this);
  // The first frame is drawn only once the window system has mapped the window.
  QElapsedTimer waited;
  waited.start();
  // Waits for the window to be exposed, but for 300 ms at most, so that a window that never
  // becomes visible cannot hold up the start-up. User input is left out: a click must not start a
  // command while the list is still unread.
  while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kFirstFrameWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Paints at once instead of queuing, because the loading that follows keeps the event loop from
  // running.
  repaint();
  return notice;
}

// On Yes the session is already closed when this returns, so the caller has to go on and end the
// program. On No nothing has changed.
bool MainWindow::confirm_main_window_close() {
  if (ui::message_box(QStringLiteral("你真的要退出系统吗？"), ui::Buttons::YesNo,
                      ui::Icon::Question, QStringLiteral("信息提示"), this) != ui::Answer::Yes)
    return false;
  session_.close();
  return true;
}

void MainWindow::exit_with_backup() {
  if (ui::message_box(QStringLiteral("你真的要退出系统吗？"), ui::Buttons::YesNo,
                      ui::Icon::Question, QStringLiteral("信息提示"), this) != ui::Answer::Yes)
    return;
  // The session is closed before the backup is offered; from here on there is no way back to a
  // working window, and every path leads to end_program.
  session_.close();
  if (ui::message_box(
          QStringLiteral("您需要备份数据吗？\r\n(备份数据保存在软件安装目录下的Backup子目录中)"),
          ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("提示"),
          this) == ui::Answer::Yes) {
    const QString folder = ui::run_path(QStringLiteral("Backup"));
    // An existing folder counts as success. If the folder cannot be made, the backup itself fails
    // and the message below gives the reason.
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(backup_file_name(QDateTime::currentDateTime()));
    const DatabaseHandles& handles = database_handles();
    QString error;
    if (!backup_database_file(handles.database_path, handles.database_password, target, &error)) {
      // Without this the user would leave believing that a backup exists.
      ui::message_box(QStringLiteral("数据备份失败，没有保存备份文件：\r\n") +
                          QDir::toNativeSeparators(target) + QStringLiteral("\r\n") + error,
                      ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("提示"), this);
    }
  }
  end_program();
}

// Works out the frame's thickness from the difference between the outer and inner rectangles: a
// frame at (100, 100) around a client area at (108, 130) gives 8 on the left and 30 at the top.
// While the window manager has added no frame all four are 0, and the placement counts as
// Unframed.
void MainWindow::place_main_window() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  // Decided before the window is moved, because moving it sends events back into event(), which
  // calls this function again only while the state is Unframed.
  placement_ = margins.isNull() ? Placement::Unframed : Placement::Framed;
  const QRect target =
      main_window_placement(screen->availableGeometry(), screen->geometry().height(), margins,
                            frame.left(), client.width(), statusBar()->sizeHint().height());
  // setGeometry positions the client area, which comes out right only with the margins known.
  if (placement_ == Placement::Framed) {
    setGeometry(target);
  } else {
    // move() places the frame, title bar included, wherever the window manager puts it; the
    // height is corrected once the frame's size is known.
    resize(target.size());
    move(target.topLeft());
  }
}

// Waits for the first move, resize or show at which the frame differs from the client area, then
// places the window once more. That call finds real margins and turns the state to Framed, so this
// does not repeat. Before start-up the state is None and nothing happens.
bool MainWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // The frame's size is known only once the window manager has framed the shown window.
  if (placement_ == Placement::Unframed && isVisible() &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
       event->type() == QEvent::Show) &&
      frameGeometry() != geometry())
    place_main_window();
  return handled;
}

void MainWindow::handle_hot_key(int hot_key_id) {
  if (hot_key_id == kF1HotKeyId) open_user_guide();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The end was already decided, by a failed start-up or by end_program, so no question is asked
  // and the session is left alone.
  if (ended_) {
    event->accept();
    return;
  }
  if (!confirm_main_window_close()) {
    event->ignore();
    return;
  }
  event->accept();
  end_program();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const MainWindowHooks& hooks = main_window_hooks();
  if (hooks.layout_main_window) hooks.layout_main_window(this);
}

// Sets the flag first, so that a close event arriving during the shutdown is accepted without a
// question. An installed hook takes the place of hiding and leaving altogether.
// QCoreApplication::exit makes a running event loop return and does nothing before one runs, so
// the start-up reports its end by its return value. The session is not closed here; both exits
// with a question have done so before calling.
void MainWindow::end_program() {
  ended_ = true;
  const MainWindowHooks& hooks = main_window_hooks();
  if (hooks.end_program) {
    hooks.end_program(0);
    return;
  }
  hide();
  QCoreApplication::exit(0);
}
