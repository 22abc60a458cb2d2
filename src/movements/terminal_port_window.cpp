/*
 * Opens the terminal's port with the chosen interface and, when the window carries the upload tag,
 * copies the count list into the run folder. confirm() drives the sequence and
 * upload_stocktake_file() does the transfer on the already open port. After a successful copy, an
 * open stocktake window takes over the analysis; without one the dialog ends as accepted.
 */
#include "movements/terminal_port_window.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "movements/stocktake_window.h"
#include "movements/terminal_exchange.h"
#include "platform/terminal/link.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

void inform(const QString& text, QWidget* parent) {
  ui::message_box(text, ui::Buttons::Ok, ui::Icon::Information, QString(), parent);
}

}  // namespace

TerminalPortWindow::TerminalPortWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(u8("COM端口设置"));
  auto* grid = new QGridLayout(this);
  interface_ = ui::make<QComboBox>(this, kInterface);
  // The item data holds the link's interface code, which confirm() passes to AL_OpenPort; the
  // label is only for display.
  interface_->addItem(u8("USB"), terminal::kInterfaceUsb);
  interface_->addItem(u8("RS-232"), terminal::kInterfaceRs232);
  port_ = ui::make<QComboBox>(this, kPort);
  for (int p = 1; p <= 6; ++p) port_->addItem(QString::number(p), p);
  grid->addWidget(new QLabel(u8("接口类型："), this), 0, 0);
  grid->addWidget(interface_, 0, 1);
  grid->addWidget(new QLabel(u8("接口序号："), this), 1, 0);
  grid->addWidget(port_, 1, 1);
  auto* ok = ui::make<QPushButton>(this, kOkButton, u8("确定(&O)"));
  auto* exit = ui::make<QPushButton>(this, kExitButton, u8("退出(&X)"));
  grid->addWidget(ok, 2, 0);
  grid->addWidget(exit, 2, 1);
  setFixedSize(260, 130);
  connect(ok, &QPushButton::clicked, this, &TerminalPortWindow::confirm);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TerminalPortWindow::confirm() {
  terminal::Link& link = stocktake_terminal_link();
  if (link.AL_OpenPort(interface_->currentData().toInt(), port_->currentData().toInt(), 13, 0, 0,
                       1) != terminal::kSuccess) {
    ui::message_box(u8("连接到盘点机失败！"), ui::Buttons::Ok, ui::Icon::Information,
                    u8("信息提示"), this);
    // The dialog stays open, so another interface or port can be tried.
    return;
  }
  if (ui::tag(this) != u8(kUploadTag)) return;
  hide();
  // On false the upload has already told the operator and closed the dialog as rejected, so
  // nothing is left to do here.
  if (!upload_stocktake_file()) return;
  if (auto* stocktake = ui::find_window<StocktakeWindow>())
    stocktake->analyse_stocktake_file();
  else
    done(QDialog::Accepted);
}

bool TerminalPortWindow::upload_stocktake_file() {
  terminal::Link& link = stocktake_terminal_link();
  const QString terminal_file = u8(kTerminalCountFile);
  // Asked first so that a missing count file gets its own message instead of the general transfer
  // failure.
  if (link.Req_FileExist(terminal_file) != terminal::kSuccess) {
    inform(u8("没有发现盘点机上的盘点数据文件"), this);
    link.AL_ClosePort();
    done(QDialog::Rejected);
    return false;
  }
  const QString local = QDir::toNativeSeparators(ui::run_path(QStringLiteral("zc_total.dat")));
  if (link.Req_UploadMultiFile(terminal_file, local, 1, 0) == terminal::kSuccess) {
    inform(u8("上传文件成功!"), this);
    link.AL_ClosePort();
    // done() is called only on the failure paths; after a success confirm() decides how the dialog
    // ends.
    return true;
  }
  inform(u8("上传文件失败..."), this);
  link.AL_ClosePort();
  done(QDialog::Rejected);
  return false;
}
