#pragma once
// The records that the whole program shares for one run: the database handles of the main window,
// the logged-in operator's context, the run-time settings and the state of the main asset list.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class GridColumns;
class QTableWidget;
class QWidget;

namespace db {
class Connection;
class Recordset;
}  // namespace db

// The one connection of the run and the recordsets bound to it. The objects belong to a
// DatabaseSession (the main window's, or a test's); these are non-owning pointers to them.
struct DatabaseHandles {
  QString database_path;                       // <run dir>/data/gdzc.mdb
  QString data_folder;                         // <run dir>/data/ (trailing separator kept)
  QString connection_string;                   // the text other openers of the database parse
  QString database_password;                   // what the connection was opened with (never shown)
  db::Connection* connection = nullptr;        // 数据库连接1
  db::Recordset* scratch_recordset = nullptr;  // 记录集1
  db::Recordset* second_recordset = nullptr;   // 记录集2
  db::Recordset* split_recordset = nullptr;    // 记录集_分
  db::Recordset* department_recordset = nullptr;  // 部门记录集
  db::Recordset* log_recordset = nullptr;         // 日志记录集
  QString scratch_sql;
};

DatabaseHandles& database_handles();

// Owns a connection and the five shared recordsets, and while alive makes them the ones that
// database_handles() names. The main window keeps one for the whole run.
class DatabaseSession {
 public:
  DatabaseSession();
  ~DatabaseSession();
  DatabaseSession(const DatabaseSession&) = delete;
  DatabaseSession& operator=(const DatabaseSession&) = delete;

  db::Connection& connection() { return *connection_; }
  // Opens the database; on failure connection().lastError() tells why.
  bool open(const QString& path, const QString& password);
  // Binds the recordsets to the connection and publishes everything in database_handles(); the
  // connection becomes the one reports over the same file use (until the session ends).
  void bind();
  // Closes 记录集1 and the connection, as both exits of the program do.
  void close();

 private:
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Recordset> recordsets_[5];
};

// The connection text of the original platform's provider; it begins with one blank.
QString build_connection_string(const QString& database_path, const QString& password);

// The operator's context for the whole run; the login fills the user and the rights.
struct AppContext {
  QString user_name;
  QString user_password_digest;
  QString organisation_name;
  float version_number = 10.3f;
  bool can_manage_data = false;
  bool can_view_statistics = false;
  bool can_design_reports = false;
  bool can_manage_assets = false;
  bool can_manage_users = false;
  bool can_set_system_parameters = false;
  bool can_edit_base_data = false;
  bool can_audit_assets = false;
};

AppContext& app_context();

// The built-in administrator: he cannot be deleted, the rights grid never lists him, and only he
// has the administrator keys.
inline constexpr char kAdministratorName[] = "管理员";

// Run-time copy of config.ini and of the numbering and audit settings of syspara.
struct SystemSettings {
  int depreciation_method = 1;
  int interface_style = 1;
  bool auto_numbering = false;
  QString number_prefix;
  int number_length = 0;
  QString number_start;
  bool audit_enabled = false;
};

SystemSettings& system_settings();

// What the main asset list shows now; the register fills in the rest.
struct AssetListState {
  QString shown_list_sql;
  QStringList ticked_asset_numbers;
};

AssetListState& asset_list_state();

// Values an opener leaves for the window it opens, read by that window while it is open.
struct WindowHandoff {
  QString option_list_name;      // OptionsWindow: the list to preselect, then the list shown
  QString parent_category_code;  // the category editor: parent of a new category
  QString parent_category_name;
  QString import_file_path;      // AssetImportWindow: the file chosen before it opened
  int preview_mode = 0;          // the file dialog's preview: 1 picture, 2 text
  QPointer<QWidget> column_chooser_window;  // the column chooser: window, grid and section
  QPointer<QTableWidget> column_chooser_grid;
  QString column_chooser_section;
  GridColumns* column_chooser_columns = nullptr;  // instead of the grid: a view over a model
  int stocktake_source_mode = 0;  // 1 while StocktakeFileWindow reads "其他Excel格式"
};

WindowHandoff& window_handoff();

// Puts the records of one run back to their state before the start-up: the database handles,
// the operator's context, the settings, the list state, the window hand-offs, the installation's
// settings and the run-time error callback. Test fixtures call it before and after each test.
void reset_shared_state();

// The asset list the main window shows after the login (two blanks before "order", as the
// saved queries of older versions compare against it).
extern const char kDefaultAssetListSql[];
