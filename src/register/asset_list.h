#pragma once
// The main asset list 资产表格: a display viewer showing the report of template "主界面视图"
// over the query the list shows now. Every window that changes assets, and every filter,
// reloads it through load_main_asset_list; single-asset windows read the current row.
//
// The list belongs to the main window: attach_main_asset_list puts the viewer into the window's
// 资产表格 container and makes it the one that the functions below work on, until the window
// goes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/report/report.h"
#include "platform/report_ui/viewer.h"

class QTimer;
class QWidget;

// The template the list is built from, and the file its layout is saved to (in the run folder).
inline constexpr char kMainListTemplateCode[] = "主界面视图";
inline constexpr char kMainListLayoutFile[] = "report/主界面视图.grf";
inline constexpr char kMainListContainer[] = "资产表格";
inline constexpr char kMainListViewer[] = "资产表格_视图";
inline constexpr char kMainToolbar[] = "主工具条";
inline constexpr char kAuditColumn[] = "审核";
inline constexpr char kAssetNumberField[] = "资产编号";
inline constexpr char kReportPopupMenu[] = "资产报表(&R)";

class MainAssetList : public QObject {
 public:
  explicit MainAssetList(QWidget* window);
  ~MainAssetList() override;

  QWidget* window() const { return window_; }
  report::Report& report() { return report_; }  // AssetListState.list_report
  report::DisplayViewer* viewer() const { return viewer_; }

  // The detail panes follow the current row. While the row moves faster than they can be
  // filled (arrow keys held down) the updates are coalesced: the first change shows at once,
  // the rest once the row has come to rest, always ending on the current row.
  void current_row_changed();
  // Runs a coalesced pane update now, if one is waiting (tests; a load).
  void flush_pending_details();
  int detail_updates() const { return detail_updates_; }

 private:
  friend void load_main_asset_list(const QString& list_sql);
  void bind_events();
  void show_details_now();

  QWidget* window_;
  report::Report report_;
  QPointer<report::DisplayViewer> viewer_;
  QTimer* detail_timer_ = nullptr;
  bool detail_pending_ = false;
  bool loading_ = false;
  int detail_updates_ = 0;
};

// Creates the list in the window's 资产表格 container; the window owns it.
MainAssetList* attach_main_asset_list(QWidget* window);
// The list of the main window; nullptr while there is none.
MainAssetList* main_asset_list();

// Shows the rows of `list_sql` with the stored template, nothing ticked, the first row current
// and the detail panes on it; records the query as AssetListState.shown_list_sql. The layout in
// force before is saved to the layout file first. Failures reach the run-time error report.
void load_main_asset_list(const QString& list_sql);

// The text of the stored template with that code ("" when no row has it).
QString load_report_template_text(const QString& template_code);

// 视图 commands.
void set_frozen_list_columns();
void customise_list_columns();

// What other windows read of the list. The row is the viewer's current row (-1: none).
int main_list_row_count();
int main_list_current_row();
void set_main_list_current_row(int row);
// A field of the current record as text / whole number ("" / 0 without a current record).
QString current_asset_text(const QString& field_name);
qint64 current_asset_integer(const QString& field_name);
bool current_asset_flag(const QString& field_name);

// The ticked rows' asset numbers, appended to `asset_numbers`; with nothing ticked the current
// row's. `any_audited` tells whether one of them is audited. True when any number was added.
// The third argument is not used.
bool collect_ticked_asset_numbers(QStringList& asset_numbers, bool& any_audited, int ignored = 0);
// The ticked rows' asset numbers in list order, without the current row standing in for none
// (the batch disposal); the current record stays where it was.
QStringList collect_only_ticked_asset_numbers();
