/*
 * Keeps the state that the windows share in single objects, each reached through an accessor
 * function, and manages the database session behind the shared handles. A session is opened and
 * bound before windows use the handles, and its destructor withdraws them again.
 */
#include "core/app_state.h"

#include "core/installation.h"
#include "core/runtime_error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/ui/file_dialogs.h"

// The inner join on 资产编号 leaves out an asset that has no row in 自定数据, and 清理标志=no leaves out the
// assets already disposed of.
const char kDefaultAssetListSql[] =
    "select a.[登记日期], a.[登记人员], a.[资产类别], a.[资产名称], a.[规格型号], a.[生产厂家], "
    "a.[出厂日期], a.[资产数量], a.[资产单价], a.[资产总价], a.[使用部门], a.[存放地点], "
    "a.[使用人], a.[使用情况], a.[资产来源], a.[入帐日期], a.[预计使用年限], a.[净残值率], "
    "a.[清理日期], a.[清理方式], a.[清理标志], a.[计量单位], a.[备注], a.[审核], a.[审核日期], "
    "a.[审核人],b.* from 固定资产 as a, 自定数据 as b where a.资产编号=b.资产编号 and "
    "a.清理标志=no  order by a.资产编号 asc";

DatabaseHandles& database_handles() {
  // Created at the first call, so it can be used even while other static objects are being
  // initialised. The accessors below work the same way.
  static DatabaseHandles handles;
  return handles;
}

AppContext& app_context() {
  static AppContext context;
  return context;
}

SystemSettings& system_settings() {
  static SystemSettings settings;
  return settings;
}

AssetListState& asset_list_state() {
  static AssetListState state;
  return state;
}

WindowHandoff& window_handoff() {
  static WindowHandoff handoff;
  // The file dialog (platform/ui) keeps its preview mode among the hand-offs.
  static const bool linked = (ui::set_file_preview_mode_store(&handoff.preview_mode), true);
  (void)linked;
  return handoff;
}

namespace {
// Linked before any dialog runs, whoever asks for the hand-offs first.
[[maybe_unused]] const bool g_handoff_ready = (window_handoff(), true);
}  // namespace

void reset_shared_state() {
  // Forgets the pointers without closing anything; the objects still belong to their
  // DatabaseSession.
  database_handles() = DatabaseHandles{};
  app_context() = AppContext{};
  system_settings() = SystemSettings{};
  asset_list_state() = AssetListState{};
  window_handoff() = WindowHandoff{};
  installation_settings() = InstallationSettings{};
  set_runtime_error_callback({});
}

QString build_connection_string(const QString& database_path, const QString& password) {
  return QStringLiteral(" Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + database_path +
         QStringLiteral(";Jet OLEDB:Database Password=") + password + QStringLiteral(";");
}

DatabaseSession::DatabaseSession() : connection_(std::make_unique<db::Connection>()) {
  for (auto& r : recordsets_) r = std::make_unique<db::Recordset>();
}

DatabaseSession::~DatabaseSession() {
  DatabaseHandles& h = database_handles();
  // The handles may already name another session or have been reset, and then they must be left
  // alone. The path and text members are not cleared here.
  if (h.connection == connection_.get()) {
    h.connection = nullptr;
    h.scratch_recordset = h.second_recordset = h.split_recordset = nullptr;
    h.department_recordset = h.log_recordset = nullptr;
  }
  if (report::Report::sharedConnection() == connection_.get())
    report::Report::setSharedConnection(nullptr);
  // The recordsets close before the connection they read through.
  for (auto& r : recordsets_) r->close();
  connection_->close();
}

bool DatabaseSession::open(const QString& path, const QString& password) {
  return connection_->open(path, password);
}

// The positions are fixed: index 0 is the scratch recordset, which close() relies on. The path,
// folder and password texts in the handles are not set here.
void DatabaseSession::bind() {
  for (auto& r : recordsets_) r->setConnection(connection_.get());
  DatabaseHandles& h = database_handles();
  h.connection = connection_.get();
  h.scratch_recordset = recordsets_[0].get();
  h.second_recordset = recordsets_[1].get();
  h.split_recordset = recordsets_[2].get();
  h.department_recordset = recordsets_[3].get();
  h.log_recordset = recordsets_[4].get();
  // Reports over the program's own file read through this connection: they see what it has
  // not committed yet, and the file it has open now (also after a restore).
  report::Report::setSharedConnection(connection_.get());
}

void DatabaseSession::close() {
  // The other four recordsets are closed by the destructor.
  recordsets_[0]->close();
  connection_->close();
}
