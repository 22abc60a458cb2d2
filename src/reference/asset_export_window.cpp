/*
 * Lets the operator pick a file type and up to six conditions, then writes the matching assets to
 * a file. The constructor builds the controls, fills the lists from the database and stores the
 * connection string in the shared handles. export_assets later reads that string, turns the
 * controls into conditions, prepares the shared report object and runs the export. The database
 * connection must therefore be open before the window is created.
 */
#include "reference/asset_export_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "reference/asset_export.h"
#include "register/asset_list.h"
#include "reporting/print_request.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

QDateEdit* date_box(QWidget* parent, const char* name) {
  auto* box = ui::make<QDateEdit>(parent, name);
  box->setCalendarPopup(true);
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  box->setDate(QDate::currentDate());
  return box;
}

// Editable, so the operator may type a value that is not in the list; conditions() reads the text
// and not the index.
QComboBox* combo_box(QWidget* parent, const char* name) {
  auto* combo = ui::make<QComboBox>(parent, name);
  combo->setEditable(true);
  combo->setMinimumWidth(220);
  return combo;
}

// The report type together with the suffix and filter the file dialog needs, kept in one value so
// that the three cannot disagree.
struct FileType {
  report::ExportType type;
  const char* suffix;
  const char* filter;
};

}  // namespace

AssetExportWindow::AssetExportWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("固定资产数据导出"));
  auto* layout = new QVBoxLayout(this);
  auto* types = ui::make<QGroupBox>(this, "框架1", u8("请选择导出文件类型："));
  auto* type_row = new QHBoxLayout(types);
  excel_ = ui::make<QRadioButton>(types, kExcel, u8("Excel文件"));
  text_ = ui::make<QRadioButton>(types, kText, u8("TXT文本文件"));
  csv_ = ui::make<QRadioButton>(types, kCsv, u8("CSV逗号分隔符文件"));
  excel_->setChecked(true);
  for (QRadioButton* b : {excel_, text_, csv_}) type_row->addWidget(b);
  layout->addWidget(types);

  auto* grid = new QGridLayout;
  by_registration_ = ui::make<QCheckBox>(this, kByRegistration, u8("登记日期：从"));
  registered_from_ = date_box(this, kRegisteredFrom);
  registered_to_ = date_box(this, kRegisteredTo);
  by_booking_ = ui::make<QCheckBox>(this, kByBooking, u8("入帐日期：从"));
  booked_from_ = date_box(this, kBookedFrom);
  booked_to_ = date_box(this, kBookedTo);
  // Both loops below share this counter: the two date ranges take grid rows 0 and 1, the four
  // combo conditions rows 2 to 5.
  int row = 0;
  for (auto [box, from, to] : {std::tuple{by_registration_, registered_from_, registered_to_},
                               std::tuple{by_booking_, booked_from_, booked_to_}}) {
    auto* dates = new QHBoxLayout;
    dates->addWidget(from);
    dates->addWidget(new QLabel(u8("至"), this));
    dates->addWidget(to);
    dates->addStretch(1);
    grid->addWidget(box, row, 0);
    grid->addLayout(dates, row++, 1);
  }
  by_source_ = ui::make<QCheckBox>(this, kBySource, u8("资产来源："));
  source_ = combo_box(this, kSource);
  by_state_ = ui::make<QCheckBox>(this, kByState, u8("使用情况："));
  state_ = combo_box(this, kState);
  by_department_ = ui::make<QCheckBox>(this, kByDepartment, u8("使用部门："));
  department_ = combo_box(this, kDepartment);
  by_category_ = ui::make<QCheckBox>(this, kByCategory, u8("资产类别："));
  category_ = combo_box(this, kCategory);
  for (auto [box, combo] :
       {std::pair{by_source_, source_}, std::pair{by_state_, state_},
        std::pair{by_department_, department_}, std::pair{by_category_, category_}}) {
    grid->addWidget(box, row, 0);
    grid->addWidget(combo, row++, 1);
  }
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  auto* ok = ui::make<QPushButton>(this, kOk, u8("确定(&O)"));
  auto* close = ui::make<QPushButton>(this, kClose, u8("关闭(&C)"));
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { export_assets(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  fill_category_combo(category_);
  fill_top_department_combo(department_);
  // Like the other two, the lists start with no choice made.
  category_->setCurrentIndex(-1);
  // Index -1 also empties the edit text, so a box ticked without a choice adds no condition.
  department_->setCurrentIndex(-1);
  fill_combo_from_table(this, source_, u8("资产来源"), u8("资产来源"), QString(), false);
  fill_combo_from_table(this, state_, u8("资产状态"), u8("状态"), QString(), false);
  DatabaseHandles& handles = database_handles();
  // Kept in the shared handles because export_assets passes it to the report, which gets a
  // connection string of its own besides the open connection used for the lists and the sums.
  handles.connection_string = QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") +
                              handles.database_path + QStringLiteral(";Uid=;Pwd=") +
                              handles.database_password + u';';
}

void AssetExportWindow::fill_category_combo(QComboBox* combo) {
  combo->clear();
  db::Recordset rs(database_handles().connection);
  // If the query fails the list just stays empty; the window still opens and a category can be
  // typed.
  if (!open_checked(rs, QStringLiteral("select * from 资产类别 order by 类别编码"))) return;
  for (; !rs.eof(); rs.moveNext())
    combo->addItem(stored_category_text(rs.text(u8("类别编码")), rs.text(u8("类别名称"))));
}

void AssetExportWindow::fill_top_department_combo(QComboBox* combo) {
  combo->clear();
  db::Recordset rs(database_handles().connection);
  // Offers only departments whose 上级 is 0, with blanks removed so that the text has the form the
  // query compares with.
  if (!open_checked(rs, QStringLiteral("select * from 部门 where 上级=0"))) return;
  for (; !rs.eof(); rs.moveNext()) combo->addItem(stored_department_text(rs.text(u8("部门"))));
}

// Copies dates and texts whether or not their box is ticked; the by_ flags alone decide what
// build_asset_export_query uses.
AssetExportConditions AssetExportWindow::conditions() const {
  AssetExportConditions c;
  c.by_registration = by_registration_->isChecked();
  c.registered_from = registered_from_->date();
  c.registered_to = registered_to_->date();
  c.by_booking = by_booking_->isChecked();
  c.booked_from = booked_from_->date();
  c.booked_to = booked_to_->date();
  c.by_source = by_source_->isChecked();
  c.source = source_->currentText();
  c.by_state = by_state_->isChecked();
  c.state = state_->currentText();
  c.by_department = by_department_->isChecked();
  c.department = department_->currentText();
  c.by_category = by_category_->isChecked();
  c.category = category_->currentText();
  return c;
}

// Runs in a fixed order: sums, template, file name, export. Every failure with a text to show goes
// through the failed helper, while a cancelled file dialog returns false silently.
bool AssetExportWindow::export_assets() {
  // The text type is the fallback when neither of the other two buttons is checked.
  const FileType type =
      excel_->isChecked() ? FileType{report::ExportType::Excel, "xlsx", "Excel文件(*.xlsx)|*.xlsx"}
      : csv_->isChecked() ? FileType{report::ExportType::Csv, "csv", "CSV文件(*.csv)|*.csv"}
                          : FileType{report::ExportType::Text, "txt", "文本文件(*.txt)|*.txt"};
  // Returns false itself, so that a caller can show the message and leave in one statement.
  auto failed = [this](const QString& why) {
    ui::message_box(u8("资产数据导出失败：") + why, ui::Buttons::Ok, ui::Icon::Warning,
                    u8("信息提示"), this);
    return false;
  };
  // The template and the sums before the file is asked for, so that a failure leaves no file.
  report::Report* report = report_objects().export_report.get();
  if (!report) return failed(u8("导出报表不可用"));
  // Shared ownership, because the report's event keeps a reference to the sums while records are
  // fetched.
  auto sums = std::make_shared<DepreciationSums>();
  QString error;
  if (!load_depreciation_sums(*database_handles().connection, sums.get(), &error))
    return failed(error);
  // The conditions are read here, before the file dialog opens. The call replaces the report's
  // query, connection and event, so nothing from an earlier export is used.
  if (!prepare_asset_export(*report, load_report_template_text(u8(kAssetExportTemplate)),
                            app_context().organisation_name, database_handles().connection_string,
                            build_asset_export_query(conditions()), sums, &error))
    return failed(error);
  const QString path = ui::save_file_name(this, u8("请输入要导出的文件名："), QString(),
                                          u8(type.filter), u8(type.suffix));
  if (path.isEmpty()) return false;
  report::ExportResult held;
  const bool ok = report::export_report(*report, type.type, path, false, this, &error, {}, &held);
  // Cleared whether the export worked or not: this releases the sums and keeps a later use of the
  // shared report from running this export's event.
  report->events.fetch_record = nullptr;
  if (!ok) return error.isEmpty() ? false : failed(error);  // empty: cancelled meanwhile
  ui::message_box(u8("资产数据成功导出！"), ui::Buttons::Ok, ui::Icon::Information, u8("信息提示"),
                  this);
  return true;
}
