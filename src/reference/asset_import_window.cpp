/*
 * Loads the chosen file, lets the operator pair its columns with the asset fields in a grid of
 * drop-down lists, and imports its lines with that pairing. The constructor ends by loading the
 * path handed over in window_handoff(), so open_asset_import has to store the path before it
 * builds the window. The pairing lives in the grid itself: load_file writes it, set_mapping
 * changes it and start_import reads it back. The window title doubles as the busy flag, which is
 * what leave tests before closing.
 */
#include "reference/asset_import_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reference/asset_import.h"
#include "register/asset_list.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

constexpr int kNameColumn = 1;
constexpr int kMappingColumn = 2;

}  // namespace

AssetImportWindow::AssetImportWindow(QWidget* parent) : QDialog(parent) {
  resize(460, 560);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ui::make<QLabel>(this, kLabel, u8("设置列对应关系")));
  fields_ = ui::make<QTableWidget>(this, kFieldGrid);
  fields_->setColumnCount(3);
  fields_->setHorizontalHeaderLabels({u8("行次"), u8("系统字段"), u8("模板字段")});
  fields_->verticalHeader()->hide();
  fields_->setColumnWidth(0, 48);
  fields_->setColumnWidth(kNameColumn, 150);
  fields_->horizontalHeader()->setStretchLastSection(true);
  fields_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(fields_, 1);
  auto* buttons = new QHBoxLayout;
  start_ = ui::make<QPushButton>(this, kStart, u8("开始导入"));
  leave_ = ui::make<QPushButton>(this, kLeave, u8("离开"));
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(leave_);
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, &AssetImportWindow::start_import);
  connect(leave_, &QPushButton::clicked, this, &AssetImportWindow::leave);
  // Comes last because load_file fills the grid and, through set_busy, touches both buttons.
  load_file(window_handoff().import_file_path);
}

// A title other than the idle caption counts as busy, so the progress titles that start_import
// sets directly also keep the window from being closed.
bool AssetImportWindow::busy() const {
  return windowTitle() != u8(kIdleCaption);
}

void AssetImportWindow::set_busy(const QString& caption) {
  setWindowTitle(caption);
  const bool idle = caption == u8(kIdleCaption);
  start_->setEnabled(idle);
  leave_->setEnabled(idle);
}

void AssetImportWindow::load_file(const QString& path) {
  set_busy(u8("正在分析数据，请稍等…"));
  std::vector<AssetImportField> fields;
  QString error;
  const bool listed = asset_import_fields(&fields, &error);
  // The file is read only when the field list was obtained, so error tells of the first step that
  // failed.
  bool read = listed && read_import_file(path, &lines_, &error);
  if (read && !lines_.empty()) {
    const bool by_position =
        QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    map_import_columns(&fields, lines_[0].cells, by_position);
  }
  // The blank first entry stands for no column, which shifts the file's columns by one: column -1
  // is entry 0 and column 2 is entry 3.
  QStringList headers{QString()};
  if (!lines_.empty())
    for (const sheet::Cell& c : lines_[0].cells) headers << c.toText();
  fields_->setRowCount(int(fields.size()));
  for (int r = 0; r < int(fields.size()); ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    number->setTextAlignment(Qt::AlignCenter);
    fields_->setItem(r, 0, number);
    auto* name = new QTableWidgetItem(fields[size_t(r)].name);
    // The mark is how start_import tells a custom field from an asset column when it rebuilds the
    // fields from the grid.
    if (fields[size_t(r)].custom) name->setData(Qt::UserRole, u8(kCustomRow));
    fields_->setItem(r, kNameColumn, name);
    auto* choice = new QComboBox(fields_);
    choice->addItems(headers);
    choice->setCurrentIndex(fields[size_t(r)].column + 1);
    fields_->setCellWidget(r, kMappingColumn, choice);
  }
  set_busy(u8(kIdleCaption));
  if (!read) ui::message_box(error, ui::Buttons::Ok, ui::Icon::Warning);
}

void AssetImportWindow::set_mapping(int row, int file_column) {
  if (auto* choice = qobject_cast<QComboBox*>(fields_->cellWidget(row, kMappingColumn)))
    choice->setCurrentIndex(file_column + 1);
}

void AssetImportWindow::start_import() {
  std::vector<AssetImportField> fields;
  for (int r = 0; r < fields_->rowCount(); ++r) {
    const QTableWidgetItem* name = fields_->item(r, kNameColumn);
    const auto* choice = qobject_cast<QComboBox*>(fields_->cellWidget(r, kMappingColumn));
    // Undoes the shift of the drop-down lists: entry 0 gives -1, entry 3 gives file column 2.
    fields.push_back({name->text(), name->data(Qt::UserRole).toString() == u8(kCustomRow),
                      choice ? choice->currentIndex() - 1 : -1});
  }
  set_busy(u8("正在导入数据....."));
  ImportRun run(database_handles().connection);
  QString error;
  const bool ok = import_asset_lines(fields, lines_, &run, [this](int done, int imported) {
    // Setting the title without set_busy leaves the buttons disabled. processEvents lets the new
    // title be painted, and an Esc handled meanwhile ends in leave's busy message.
    setWindowTitle(QStringLiteral("正在分析第%1条数据，已导入%2条").arg(done).arg(imported));
    QApplication::processEvents();
  }, &error);
  set_busy(u8(kIdleCaption));
  if (!ok) {
    // Imported or refused rows mean that the failure came after rows had been worked through, so
    // the text is the one for a failed commit; with neither, the error is shown as it is.
    ui::message_box(run.imported() || !run.refused().empty() ? import_commit_failed_text(error)
                                                             : error,
                    ui::Buttons::Ok, ui::Icon::Warning);
    return;
  }
  QString text = QStringLiteral("成功导入【%1】条资产档案！").arg(run.imported());
  if (!run.refused().empty()) {
    text += u'\n' + import_summary_text(run.imported(), run.refused());
    const QString script = import_failure_script_path();
    QString why;
    text += write_import_failure_script(script, run.refused(), &why)
                ? QStringLiteral("\n未导入的行及原因已写入") + QFileInfo(script).fileName()
                : u'\n' + why;
  }
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information);
}

void AssetImportWindow::leave() {
  if (busy()) {
    ui::message_box(u8("正在处理数据，请稍后再退出！"));
    return;
  }
  QDialog::reject();
}

void AssetImportWindow::reject() {
  leave();
}

void open_asset_import(QWidget* owner) {
  const QString path = choose_import_file(owner, QString());
  if (path.isEmpty()) return;
  window_handoff().import_file_path = path;
  {
    // The inner block destroys the window before the main list is loaded.
    AssetImportWindow w(owner);
    ui::open_modal(&w);
  }
  // The one connection stays; the default query shows the custom-field columns too.
  database_handles().scratch_sql = QString::fromUtf8(kDefaultAssetListSql);
  load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
}
