// COM端口设置 and the upload: no terminal, no count list, a refused transfer, an older file
// replaced; and the whole round: download, count on the terminal, upload, analysis.

#include "movements/terminal_port_window.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/command_table.h"
#include "movements/stocktake_grid_model.h"
#include "movements/stocktake_window.h"
#include "movements/terminal_download_window.h"
#include "platform/terminal/link.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "stocktake_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ModalScript;
using test_support::ScriptedPrompts;
using P = TerminalPortWindow;

// Drives the read button of the stocktake window against a simulated hand terminal whose storage
// is a folder under device_root(). read() sets up the scripts, clicks the button and returns the
// boxes shown, while the test's callback operates the port window that the click opens. The
// outcome is then checked in the calls recorded by link(), in the local zc_total.dat and in the
// rows of the stocktake model. A test creates its terminal and count files before it calls read().
class TerminalUploadTest : public StocktakeTest {
 protected:
  void SetUp() override {
    StocktakeTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the flag is tested
    // here before anything is built on it.
    if (HasFatalFailure()) return;
    run_menu_command(QStringLiteral("资产盘点"));
    w_ = ui::find_window<StocktakeWindow>();
    ASSERT_TRUE(w_);
    ui::control<QComboBox>(w_, StocktakeWindow::kSource)->setCurrentIndex(0);
  }
  void TearDown() override {
    // The window goes before the fixture it works on. If it is already destroyed, the QPointer
    // yields null and the delete does nothing.
    delete w_.data();
    StocktakeTest::TearDown();
  }
  // 读入数据 with the port window driven by `drive`; the boxes shown.
  QStringList read(const std::function<void(P*)>& drive) {
    // Both scripts must be in place before the click, because the port window and its boxes run
    // inside click() and are finished when it returns.
    ScriptedPrompts prompts;
    ModalScript modal;
    // A refusal can leave the port window open after the callback; rejecting it ends its modal
    // loop, without which click() would not return.
    modal.on<P>([&drive](P* p) {
      drive(p);
      if (p->isVisible()) p->reject();
    });
    ui::control<QPushButton>(w_, StocktakeWindow::kReadButton)->click();
    return prompts.texts();
  }
  static void ok(P* p) { ui::control<QPushButton>(p, P::kOkButton)->click(); }
  QString terminal_counts() const {
    return QDir(device_root()).filePath(QStringLiteral("USB-1/c/Data/zc_total.dat"));
  }
  QPointer<StocktakeWindow> w_;
};

TEST_F(TerminalUploadTest, NoTerminalLeavesTheWindowOpenForAnotherChoice) {
  make_terminal(terminal::kInterfaceRs232, 2);
  write_bytes(path(QStringLiteral("zc_total.dat")), "A001,1\r\n");
  const QStringList shown = read([this](P* p) {
    ok(p);  // USB 1: nobody there
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(link().is_open());
    ui::control<QComboBox>(p, P::kInterface)->setCurrentIndex(1);
    ui::control<QComboBox>(p, P::kPort)->setCurrentIndex(1);
    link().lack_file(QString::fromUtf8(P::kTerminalCountFile));
    ok(p);  // RS-232 2 answers, but holds no count list
  });
  EXPECT_EQ(shown, QStringList({"连接到盘点机失败！", "没有发现盘点机上的盘点数据文件"}));
  // An open that fails is not followed by a close, while the one that succeeds is closed although
  // the file is missing. The combo choices show in the arguments: interface index 0 gives 1 and
  // index 1 gives 0, port index 1 gives port 2.
  EXPECT_EQ(link().calls(),
            QStringList({"AL_OpenPort(1,1,13,0,0,1)", "AL_OpenPort(0,2,13,0,0,1)",
                         "Req_FileExist(c:\\data\\zc_total.dat)", "AL_ClosePort()"}));
  EXPECT_FALSE(link().is_open());
  EXPECT_EQ(w_->model()->cell(0, 6), u"-");  // the book list, not analysed
  EXPECT_EQ(file_bytes(path(QStringLiteral("zc_total.dat"))), QByteArray("A001,1\r\n"));
}

TEST_F(TerminalUploadTest, ARefusedUploadClosesThePortAndTheWindow) {
  make_terminal(terminal::kInterfaceUsb, 1);
  write_bytes(terminal_counts(), "A001,1\r\n");
  // The refusal applies to one upload call, so the second read() below meets a working terminal
  // with the same count file.
  link().refuse_next(-5, QStringLiteral("Req_UploadMultiFile"));
  EXPECT_EQ(read(ok), QStringList({"上传文件失败..."}));
  EXPECT_FALSE(link().is_open());
  EXPECT_EQ(link().calls().last(), u"AL_ClosePort()");
  // The port is usable again at once.
  EXPECT_EQ(read(ok), QStringList({"上传文件成功!", "开始分析盘点机数据!", "盘点机数据分析完毕!"}));
}

TEST_F(TerminalUploadTest, AnUploadReplacesTheOlderFileBeforeTheAnalysis) {
  make_terminal(terminal::kInterfaceUsb, 1);
  // Two unknown codes in the old file: were it kept or appended to, the model would show more than
  // the single row expected below.
  write_bytes(path(QStringLiteral("zc_total.dat")), "OLD,1\r\nOLD2,1\r\n");
  write_bytes(terminal_counts(), "A001,4\r\n");
  ScriptedPrompts prompts;
  const QStringList shown = read(ok);
  EXPECT_EQ(shown, QStringList({"上传文件成功!", "开始分析盘点机数据!", "盘点机数据分析完毕!"}));
  EXPECT_EQ(file_bytes(path(QStringLiteral("zc_total.dat"))), QByteArray("A001,4\r\n"));
  ASSERT_EQ(w_->model()->rowCount(), 1);
  // Column 7 is counted minus booked: 4 on the terminal less 1 in the books.
  EXPECT_EQ(w_->model()->cell(0, 7), u"3");
  EXPECT_FALSE(ui::is_window_open("TerminalPortWindow"));
}

TEST_F(TerminalUploadTest, DownloadCountUploadAndAnalyse) {
  add({.number = QStringLiteral("B1"), .quantity = 2});
  add({.number = QStringLiteral("B2"), .quantity = 1});
  make_terminal(terminal::kInterfaceRs232, 1);
  {
    // The block ends the download window and its prompts before the upload starts, so read() works
    // with scripts of its own.
    TerminalDownloadWindow down(window());
    ui::control<QRadioButton>(&down, TerminalDownloadWindow::kAll)->click();
    ScriptedPrompts prompts;
    ui::control<QPushButton>(&down, TerminalDownloadWindow::kSendButton)->click();
    EXPECT_EQ(prompts.texts(), QStringList({"下载数据成功!"}));
  }
  // The person counts on the terminal (RS-232 1): a count, an empty field, an unknown code.
  const QString on_terminal =
      QDir(device_root()).filePath(QStringLiteral("RS-232-1/c/Data/zc_total.dat"));
  count_on_terminal(on_terminal, {{"B1", "2"}, {"B2", ""}}, {QStringLiteral("NEW-1")});
  read([](P* p) {
    ui::control<QComboBox>(p, P::kInterface)->setCurrentIndex(1);
    ok(p);
  });
  QStringList got;
  for (const QStringList& r : w_->model()->rows()) got << r.mid(1, 7).join(u'|');
  // The fields are columns 1 to 7, ending in booked, counted and difference. B1 gives 2-2=0; the
  // empty field of B2 is reported as not counted instead of as zero; NEW-1 is not in the books, so
  // its descriptive fields are empty and its difference is 1-0=1.
  EXPECT_EQ(got, QStringList({"A001|台式电脑|T1|一号楼|1|0|-1", "B1|桌子|X1|一号楼|2|2|0",
                              "B2|桌子|X1|一号楼|1|-|未盘点", "NEW-1||||0|1|1"}));
}

}  // namespace
}  // namespace movements_test
