/*
 * Selects active assets into a grid and passes them to the stocktake terminal, either as two files
 * over a port or as a zc.sdb that the user copies by hand. The radio buttons and the query button
 * lead to load_assets_for_download, which fills rows_ and the grid from the same records. Sending
 * reads rows_ and ignores the selection in the grid, so the two must change together. The port is
 * opened in send_grid and closed in download_grid_to_terminal.
 */
#include "movements/terminal_download_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <map>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "core/status_panels.h"
#include "movements/stocktake_grid_model.h"
#include "platform/db/recordset.h"
#include "platform/terminal/link.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString kInfo = QStringLiteral("信息提示");
const QString kCaption = QStringLiteral("下载盘点数据到盘点机");
constexpr int kEventsEvery = 500;

// The order must match the cells of download_row and the download_column constants; the blank
// first heading belongs to the narrow column 0.
QStringList download_header() {
  return u8(" |登记日期|登记人员|资产编号|资产类别|资产名称|规格型号|生产厂家|出厂日期|计量单位|"
            "数量|单价|总价|使用部门|存放地点|使用人|使用情况|资产来源|入帐日期|预计使用年限|"
            "预计净残值率|备注")
      .split(u'|');
}

// The condition is appended to the where clause as it stands, so it must be empty or begin with "
// and ".
QString active_assets_sql(const QString& condition) {
  return QStringLiteral("select * from 固定资产 where 清理标志=no") + condition +
         QStringLiteral(" order by 资产编号 asc");
}

void info(const QString& text, QWidget* parent) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, kInfo, parent);
}

}  // namespace

// Builds the full path of each location from its chain of parents. The records (1, A, parent 0),
// (2, B, parent 1) and (3, C, parent 0) give A, A\B and C. If the query fails, the list is empty.
QStringList location_paths() {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, QStringLiteral("select ID,存放地点,上级 from 存放地点"))) return {};
  struct Node {
    QString name;
    int parent;
  };
  std::map<int, Node> nodes;
  std::vector<int> order;
  std::multimap<int, int> children;
  for (; !rs.eof(); rs.moveNext()) {
    const int id = int(rs.integer(0));
    nodes[id] = {rs.text(1).remove(u' '), int(rs.integer(2))};
    order.push_back(id);
    // Entries with equal keys keep their insertion order in a multimap, so children stay in the
    // order read.
    children.emplace(int(rs.integer(2)), id);
  }
  QStringList paths;
  // Depth first from the top, in the order read; a loop in the parents is walked once.
  std::vector<std::pair<int, QString>> stack;
  std::map<int, bool> seen;
  // A location whose parent is not in the table also starts a path. Pushing in reverse makes the
  // first one read come off the stack first: tops 1 and 3 are pushed as 3, 1.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (nodes[*it].parent == 0 || !nodes.count(nodes[*it].parent)) stack.push_back({*it, {}});
  while (!stack.empty()) {
    // Copied by value, because pop_back destroys the element.
    auto [id, parent_path] = stack.back();
    stack.pop_back();
    // An ID that was read twice lies on the stack twice; the second is dropped here.
    if (seen[id]) continue;
    seen[id] = true;
    const QString path =
        parent_path.isEmpty() ? nodes[id].name : parent_path + u'\\' + nodes[id].name;
    paths << path;
    auto range = children.equal_range(id);
    std::vector<int> kids;
    for (auto c = range.first; c != range.second; ++c) kids.push_back(c->second);
    // Children are pushed last, so a whole branch is listed before the next sibling; the reverse
    // order again restores the order read.
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, path});
  }
  return paths;
}

TerminalDownloadWindow::TerminalDownloadWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kCaption);
  resize(960, 600);
  build_controls();
  // toggled also fires for the button being switched off, hence the test of on. The first two
  // choices only refill the combo and wait for the query button, while the third loads at once.
  connect(by_location_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose_locations();
  });
  connect(by_department_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose_departments();
  });
  connect(all_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) load_assets_for_download(active_assets_sql(QString()));
  });
}

TerminalDownloadWindow::~TerminalDownloadWindow() = default;

void TerminalDownloadWindow::build_controls() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(6, 6, 6, 0);
  auto* choice = new QHBoxLayout;
  by_location_ = ui::make<QRadioButton>(this, kByLocation, u8("按存放地点下载数据"));
  by_department_ = ui::make<QRadioButton>(this, kByDepartment, u8("按使用部门下载数据"));
  all_ = ui::make<QRadioButton>(this, kAll, u8("下载全部数据"));
  for (QWidget* w : {static_cast<QWidget*>(by_location_), static_cast<QWidget*>(by_department_),
                     static_cast<QWidget*>(all_)})
    choice->addWidget(w);
  choice->addStretch(1);
  top->addLayout(choice);
  auto* query = new QHBoxLayout;
  prompt_ = ui::make<QLabel>(this, kPrompt, u8(" 请选择使用部门："));
  item_ = ui::make<QComboBox>(this, kItem);
  item_->setEditable(true);
  item_->setMinimumWidth(260);
  auto* query_button = ui::make<QPushButton>(this, kQueryButton, u8("查询"));
  query->addWidget(prompt_);
  query->addWidget(item_, 1);
  query->addWidget(query_button);
  query->addSpacing(16);
  query->addWidget(new QLabel(u8("接口类型："), this));
  interface_ = ui::make<QComboBox>(this, kInterface);
  // send_grid goes by position, 0 for the port and 1 for the database file; the attached number is
  // the interface code passed to AL_OpenPort.
  interface_->addItem(u8("RS-232"), terminal::kInterfaceRs232);
  interface_->addItem(u8("WinCE"), 1);
  query->addWidget(interface_);
  query->addWidget(new QLabel(u8("端口："), this));
  port_ = ui::make<QComboBox>(this, kPort);
  for (int p = 1; p <= 6; ++p) port_->addItem(QString::number(p), p);
  query->addWidget(port_);
  auto* send = ui::make<QPushButton>(this, kSendButton, u8("下载表格中的数据到盘点机"));
  auto* leave = ui::make<QPushButton>(this, kLeaveButton, u8("离开"));
  query->addWidget(send);
  query->addWidget(leave);
  top->addLayout(query);
  for (QPushButton* b : {query_button, send, leave}) b->setAutoDefault(false);
  model_ = new TextGridModel(download_header(), this);
  model_->set_right_aligned(
      {download_column::kPrice, download_column::kTotal, download_column::kSalvage});
  grid_ = make_grid_view(this, kGrid, model_);
  grid_->setColumnWidth(0, 19);  // 280 twips
  top->addWidget(grid_, 1);
  top->addWidget(make_panel_status_bar(this, kStatusBar, 1));
  connect(query_button, &QPushButton::clicked, this,
          [this] { load_assets_for_download(query_sql()); });
  connect(send, &QPushButton::clicked, this, &TerminalDownloadWindow::send_grid);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

void TerminalDownloadWindow::choose_locations() {
  // Clearing and refilling the combo replaces its text with the first item, so what the user typed
  // is saved and put back. choose_departments lets the first department stand instead.
  const QString typed = item_->currentText();
  item_->clear();
  item_->addItems(location_paths());
  item_->setEditText(typed);
  prompt_->setText(u8(" 请选择存放地点："));
}

void TerminalDownloadWindow::choose_departments() {
  item_->clear();
  db::Recordset rs(database_handles().connection);
  // Only top-level departments are offered; query_sql takes in the ones below them.
  if (open_checked(rs, QStringLiteral("select * from 部门 where 上级=0")))
    for (; !rs.eof(); rs.moveNext()) item_->addItem(rs.text(u8("部门")));
  prompt_->setText(u8(" 请选择使用部门："));
}

QString TerminalDownloadWindow::query_sql() const {
  // A chosen location or department takes the ones below it too: the stored values are paths.
  if (by_location_->isChecked())
    return active_assets_sql(QStringLiteral(" and ") +
                             path_condition(QStringLiteral("存放地点"), item_->currentText()));
  if (by_department_->isChecked())
    return active_assets_sql(QStringLiteral(" and ") +
                             path_condition(QStringLiteral("使用部门"), item_->currentText()));
  // Reached when no button is checked, as when the window opens, or when all assets are chosen;
  // the text in the combo is then ignored.
  return active_assets_sql(QString());
}

void TerminalDownloadWindow::load_assets_for_download(const QString& sql) {
  setWindowTitle(kCaption + QStringLiteral("  正在读取资产数据…"));
  database_handles().scratch_sql = sql;
  // Both are emptied before the query, so after a failure there is nothing left of the earlier
  // selection to send.
  rows_.clear();
  model_->clear_rows();
  db::Recordset rs(database_handles().connection);
  std::vector<QStringList> cells;
  std::vector<int> ids;
  if (open_checked(rs, sql)) {
    rows_.reserve(size_t(rs.recordCount()));
    for (int n = 0; !rs.eof(); rs.moveNext(), ++n) {
      // Runs at n = 0 too, which paints the new title before the long read. User input is held
      // back, so no click can start another load or send rows_ half filled.
      if (n % kEventsEvery == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      rows_.push_back(download_row(rs));
      cells.emplace_back(rows_.back().begin(), rows_.back().end());
      // One ID per row in the same order; the model returns it through row_data.
      ids.push_back(int(rs.integer(u8("ID"))));
    }
  }
  model_->set_rows(std::move(cells), std::move(ids));
  if (!rows_.empty()) grid_->selectRow(0);
  // Sizing to the contents reads a sample of rows, not the whole register.
  grid_->horizontalHeader()->setResizeContentsPrecision(200);
  // Starts at 1 so that column 0 keeps its fixed width.
  for (int c = 1; c < model_->columnCount(); ++c) grid_->resizeColumnToContents(c);
  set_status_panel_text(
      this, kStatusBar, 0,
      QStringLiteral("  数据量：") + QString::number(rows_.size()) + QStringLiteral("条"));
  setWindowTitle(kCaption);
}

bool TerminalDownloadWindow::refuse_unsafe_numbers() {
  const QStringList unsafe = unsafe_asset_numbers(rows_);
  if (unsafe.isEmpty()) return false;
  // A copy cut to 20 entries, so the brackets do not touch the full list. With 23 numbers the box
  // shows 20 and then the total of 23.
  QStringList shown = unsafe.mid(0, 20);
  for (QString& s : shown) s = u8("【") + s + u8("】");
  QString text =
      u8("下列资产编号含有逗号、回车、换行或GBK不能表示的字符，盘点机传回后会变成别的编号，"
         "请先修改这些资产编号再下载：\r\n") +
      shown.join(QStringLiteral("\r\n"));
  if (unsafe.size() > shown.size())
    text += QStringLiteral("\r\n……共") + QString::number(unsafe.size()) + QStringLiteral("个");
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Warning, kInfo, this);
  // True means the user has been told and the caller must stop.
  return true;
}

void TerminalDownloadWindow::send_grid() {
  const int index = interface_->currentIndex();
  if (index == 0) {
    // Tested before the port is opened, so a refusal has nothing to close. The database branch
    // does not make this test.
    if (refuse_unsafe_numbers()) return;
    terminal::Link& link = stocktake_terminal_link();
    if (link.AL_OpenPort(interface_->currentData().toInt(), port_->currentData().toInt(), 13, 0, 0,
                         1) != terminal::kSuccess) {
      info(u8("连接到盘点机失败！"), this);
      return;
    }
    // Takes over the open port; both methods get the link from stocktake_terminal_link.
    download_grid_to_terminal();
  } else if (index == 1) {
    build_stocktake_sqlite();
  }
}

// Expects the port to be open and closes it on every way out, each time before the message box, so
// the port is not held while the user reads.
void TerminalDownloadWindow::download_grid_to_terminal() {
  terminal::Link& link = stocktake_terminal_link();
  const QString total = ui::run_path(QStringLiteral("zc_total.dat"));
  const QString index = ui::run_path(QStringLiteral("zc_index.dat"));
  QString error;
  // The index file is not written if the total file failed; error then describes the one that
  // stopped it.
  if (!write_exchange_file(total, zc_total_bytes(rows_), &error) ||
      !write_exchange_file(index, zc_index_bytes(rows_), &error)) {
    link.AL_ClosePort();
    ui::message_box(u8("写入盘点数据文件失败！\r\n") + error, ui::Buttons::Ok, ui::Icon::Warning,
                    kInfo, this);
    return;
  }
  // The port is closed after a refused transfer too, so that the next send opens it afresh.
  int code =
      link.Req_DownloadMultiFile(QDir::toNativeSeparators(total), QStringLiteral("c:\\Data"), 2, 0);
  if (code != terminal::kSuccess) {
    link.AL_ClosePort();
    info(u8("下载zc_total.dat失败!返回码:") + QString::number(code), this);
    return;
  }
  // Sent only after zc_total.dat was accepted, so a failure here leaves that file already
  // transferred.
  code = link.Req_DownloadMultiFile(QDir::toNativeSeparators(index), QStringLiteral("d:\\LookUp"),
                                    2, 1);
  if (code != terminal::kSuccess) {
    link.AL_ClosePort();
    info(u8("下载zc_index失败!返回码:") + QString::number(code), this);
    return;
  }
  link.AL_ClosePort();
  info(u8("下载数据成功!"), this);
}

void TerminalDownloadWindow::build_stocktake_sqlite() {
  const QString local = ui::run_path(QStringLiteral("zc.sdb"));
  std::vector<terminal::ZcRecord> records;
  records.reserve(rows_.size());
  for (const DownloadRow& r : rows_) records.push_back(zc_record(r));
  QString error;
  // The database is built in the run folder first; if that fails, the copy in the target folder
  // stays as it was.
  if (!terminal::write_zc_database(local, records, &error)) {
    ui::message_box(u8("创建盘点数据文件:ZC.sdb失败！\r\n") + error, ui::Buttons::Ok,
                    ui::Icon::None, QString(), this);
    return;
  }
  const QString folder = drive_c_folder();
  const QString copy = QDir(folder).filePath(QStringLiteral("zc.sdb"));
  // QFile::copy does not overwrite, so an earlier copy has to go first. The steps run left to
  // right and stop at the first failure: make the folder, remove the old file, copy. If only the
  // last one fails, the old copy is already gone.
  if (!QDir().mkpath(folder) || (QFile::exists(copy) && !QFile::remove(copy)) ||
      !QFile::copy(local, copy)) {
    ui::message_box(u8("复制zc.sdb到") + QDir::toNativeSeparators(folder) + u8("失败！"),
                    ui::Buttons::Ok, ui::Icon::None, QString(), this);
    return;
  }
  // Nothing is sent to the terminal in this branch; the message asks the user to carry the file
  // over.
  ui::message_box(u8("创建盘点数据文件:ZC.sdb成功！\r\n请复制") + QDir::toNativeSeparators(folder) +
                      u8("下的zc.sdb文件到盘点机程序目录"),
                  ui::Buttons::Ok, ui::Icon::None, QString(), this);
}
