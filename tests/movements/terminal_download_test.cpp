// 下载盘点数据到盘点机: the choice of assets (locations and departments with those below them),
// the RS-232 send over the folder terminal with its refusals, and the WinCE database file.

#include "movements/terminal_download_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/command_table.h"
#include "core/status_panels.h"
#include "movements/stocktake_grid_model.h"
#include "platform/terminal/link.h"
#include "platform/ui/form.h"
#include "stocktake_fixture.h"
#include "support/modal_script.h"
#include "support/scripted_prompts.h"

namespace movements_test {
namespace {

using test_support::ScriptedPrompts;
using W = TerminalDownloadWindow;
namespace col = download_column;

// Drives the download window through its radios, combo and buttons, then compares what arrived on
// the terminal's side. SetUp adds assets and tree entries before the window is built; a choice and
// a query fill the grid, and the send button turns the grid's rows into files. Over RS-232 the
// files pass through the scripted link into a folder that plays the terminal, and the link's call
// log shows the order of opening, sending and closing. The WinCE choice leaves the link alone and
// produces a database file that sqlite3 reads back.
class TerminalDownloadTest : public StocktakeTest {
 protected:
  void SetUp() override {
    StocktakeTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the inserts would run on a half-made fixture.
    if (HasFatalFailure()) return;
    // Three awkward names: a child whose inner space is gone in the offered path 一号楼\二层, a
    // top-level sibling that merely begins with 一号楼, and a department with a quote, doubled here
    // for SQL.
    exec({QStringLiteral("insert into 存放地点 (存放地点,上级) values ('二 层',1)"),
          QStringLiteral("insert into 存放地点 (存放地点,上级) values ('一号楼附属',0)"),
          QStringLiteral("insert into 部门 (部门,上级) values ('李''s 部',0)")});
    add({.number = QStringLiteral("B1"),
         .location = QStringLiteral("一号楼\\二层"),
         .department = QStringLiteral("办公室\\财务科")});
    add({.number = QStringLiteral("B2"),
         .location = QStringLiteral("一号楼附属"),
         .department = QStringLiteral("李's 部")});
    // Disposed, so B3 must stay out of the lists expected below.
    add({.number = QStringLiteral("B3"), .disposed = true});
    w_ = std::make_unique<W>(window());
  }
  void TearDown() override {
    // The window goes first, while the fixture objects it was built with still exist.
    w_.reset();
    StocktakeTest::TearDown();
  }
  QStringList numbers() const {
    QStringList out;
    for (const DownloadRow& r : w_->rows()) out << r[col::kNumber];
    return out;
  }
  QStringList combo_items() const {
    QStringList out;
    auto* combo = ui::control<QComboBox>(w_.get(), W::kItem);
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  // The radio comes first because clicking it changes what the combo offers; the text is then
  // typed as a user would, and only the query button loads the grid for it.
  void choose(const char* radio, const QString& item) {
    ui::control<QRadioButton>(w_.get(), radio)->click();
    ui::control<QComboBox>(w_.get(), W::kItem)->setEditText(item);
    ui::control<QPushButton>(w_.get(), W::kQueryButton)->click();
  }
  // Clicks 按钮1 and returns the boxes shown.
  QStringList send() {
    ScriptedPrompts prompts;
    ui::control<QPushButton>(w_.get(), W::kSendButton)->click();
    return prompts.texts();
  }
  // Fixed to port 1; the test on port 3 builds its own path.
  QString terminal_file(const char* relative) const {
    return QDir(device_root()).filePath(QStringLiteral("RS-232-1/") + QString::fromUtf8(relative));
  }
  std::unique_ptr<W> w_;
};

TEST_F(TerminalDownloadTest, TheChoicesOfferPathsAndTakeWhatLiesBelow) {
  auto* prompt = ui::control<QLabel>(w_.get(), W::kPrompt);
  EXPECT_EQ(prompt->text(), u" 请选择使用部门：");
  EXPECT_EQ(w_->model()->rowCount(), 0);
  ui::control<QRadioButton>(w_.get(), W::kByLocation)->click();
  EXPECT_EQ(prompt->text(), u" 请选择存放地点：");
  EXPECT_EQ(combo_items(), QStringList({"一号楼", "一号楼\\二层", "一号楼附属"}));
  ui::control<QRadioButton>(w_.get(), W::kByDepartment)->click();
  EXPECT_EQ(prompt->text(), u" 请选择使用部门：");
  EXPECT_EQ(combo_items(), QStringList({"办公室", "李's 部"}));

  // 一号楼 takes B1 in 一号楼\二层 but not B2 in 一号楼附属, so a bare prefix match would fail here. 办公室 finds
  // B1 through 办公室\财务科, a path the combo does not offer.
  struct Case {
    const char* radio;
    const char* item;
    QStringList numbers;
  } cases[] = {
      {W::kByLocation, "一号楼", {"A001", "B1"}},   {W::kByLocation, "一号楼\\二层", {"B1"}},
      {W::kByDepartment, "办公室", {"A001", "B1"}}, {W::kByDepartment, "李's 部", {"B2"}},
      {W::kAll, "", {"A001", "B1", "B2"}},
  };
  for (const Case& c : cases) {
    choose(c.radio, QString::fromUtf8(c.item));
    EXPECT_EQ(numbers(), c.numbers) << c.item;
  }
  // These checks rely on the last case, which left the three active assets in the grid with A001
  // first.
  EXPECT_EQ(w_->model()->cell(0, col::kNumber), u"A001");
  EXPECT_EQ(w_->model()->row_data(0), 1);  // the asset's ID
  EXPECT_EQ(status_panel_text(w_.get(), W::kStatusBar, 0), u"  数据量：3条");
  EXPECT_EQ(w_->windowTitle(), u"下载盘点数据到盘点机");
}

// With no radio clicked and no item typed, the query sets no restriction beyond leaving out
// disposed assets.
TEST_F(TerminalDownloadTest, NothingChosenLoadsEveryActiveAsset) {
  ui::control<QPushButton>(w_.get(), W::kQueryButton)->click();
  EXPECT_EQ(numbers(), QStringList({"A001", "B1", "B2"}));
}

TEST_F(TerminalDownloadTest, SendsBothFilesAndTheSamePortWorksAfterARefusal) {
  // This click alone loads the grid: no query follows, yet three assets are sent below.
  ui::control<QRadioButton>(w_.get(), W::kAll)->click();
  EXPECT_EQ(send(), QStringList({"连接到盘点机失败！"}));  // no terminal yet
  make_terminal(terminal::kInterfaceRs232, 1);
  // zc_total.dat refused: the port is closed again, the index is not sent.
  link().clear_calls();
  // Only the next transfer is refused, and its code -7 must reappear in the message. The later
  // send can therefore succeed without resetting the link.
  link().refuse_next(-7, QStringLiteral("Req_DownloadMultiFile"));
  EXPECT_EQ(send(), QStringList({"下载zc_total.dat失败!返回码:-7"}));
  EXPECT_FALSE(link().is_open());
  EXPECT_EQ(link().calls(),
            QStringList({"AL_OpenPort(0,1,13,0,0,1)",
                         "Req_DownloadMultiFile(zc_total.dat,c:\\Data,2,0)", "AL_ClosePort()"}));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("zc_total.dat"))));  // the local files stay
  // Then everything goes.
  link().clear_calls();
  EXPECT_EQ(send(), QStringList({"下载数据成功!"}));
  EXPECT_EQ(
      link().calls(),
      QStringList({"AL_OpenPort(0,1,13,0,0,1)", "Req_DownloadMultiFile(zc_total.dat,c:\\Data,2,0)",
                   "Req_DownloadMultiFile(zc_index.dat,d:\\LookUp,2,1)", "AL_ClosePort()"}));
  // Each line is an asset number and a starting count of 0, in grid order.
  EXPECT_EQ(file_bytes(terminal_file("c/Data/zc_total.dat")),
            QByteArray("A001,0\r\nB1,0\r\nB2,0\r\n"));
  EXPECT_EQ(file_bytes(terminal_file("d/LookUp/zc_index.dat")),
            file_bytes(path(QStringLiteral("zc_index.dat"))));
  EXPECT_FALSE(link().is_open());
}

TEST_F(TerminalDownloadTest, ARefusedIndexFileClosesThePortToo) {
  make_terminal(terminal::kInterfaceRs232, 3);
  // The combo index counts from 0, so index 2 is port 3 and its folder is RS-232-3.
  ui::control<QComboBox>(w_.get(), W::kPort)->setCurrentIndex(2);
  ui::control<QPushButton>(w_.get(), W::kQueryButton)->click();
  // A link whose second transfer fails: the first goes through the real folder device.
  class SecondRefused : public test_support::ScriptedLink {
   public:
    using ScriptedLink::ScriptedLink;
    int Req_DownloadMultiFile(const QString& local, const QString& folder, int mode,
                              int sequence) override {
      // The index file is sent with sequence 1. Returning before the base call keeps it out of the
      // terminal folder, while sequence 0 is really copied.
      if (sequence == 1) return -8;
      return ScriptedLink::Req_DownloadMultiFile(local, folder, mode, sequence);
    }
  } second(device_root());
  // The window already exists, so this works only because the link is looked up when sending.
  second.install();
  EXPECT_EQ(send(), QStringList({"下载zc_index失败!返回码:-8"}));
  EXPECT_FALSE(second.is_open());
  // The first file stays on the terminal although the send as a whole failed.
  EXPECT_TRUE(
      QFile::exists(QDir(device_root()).filePath(QStringLiteral("RS-232-3/c/Data/zc_total.dat"))));
  // The local link is about to go out of scope, so the fixture's own link must be in place again
  // before that.
  link().install();
}

// Nothing was queried, so the grid has no rows; that counts as a successful send, not as an error.
TEST_F(TerminalDownloadTest, AnEmptyGridSendsTwoEmptyFiles) {
  make_terminal(terminal::kInterfaceRs232, 1);
  EXPECT_EQ(send(), QStringList({"下载数据成功!"}));
  EXPECT_EQ(file_bytes(terminal_file("c/Data/zc_total.dat")), QByteArray());
  EXPECT_EQ(file_bytes(terminal_file("d/LookUp/zc_index.dat")), QByteArray());
}

TEST_F(TerminalDownloadTest, NumbersTheTerminalWouldGarbleAreRefusedByName) {
  make_terminal(terminal::kInterfaceRs232, 1);
  // With its count this number would make the line "C,1,0", which splits at the first comma into
  // code "C" and count "1,0".
  add({.number = QStringLiteral("C,1")});
  // The escape takes exactly four hex digits, so the final 2 is an ordinary character. The Hangul
  // syllable before it does not exist in GBK.
  add({.number = QStringLiteral("C\uD55C2")});
  // Clicked after the two assets are added, because the click is what loads them.
  ui::control<QRadioButton>(w_.get(), W::kAll)->click();
  const QStringList shown = send();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("【C,1】\r\n【C\uD55C2】")))
      << shown[0].toStdString();
  EXPECT_TRUE(link().calls().isEmpty());  // no port opened, nothing written
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("zc_total.dat"))));
}

TEST_F(TerminalDownloadTest, WinCeBuildsTheDatabaseFileAndCopiesItToDriveC) {
  ui::control<QRadioButton>(w_.get(), W::kAll)->click();
  ui::control<QComboBox>(w_.get(), W::kInterface)->setCurrentIndex(1);
  // Stays alive to the end of the test, so it also answers the boxes of the second send.
  ScriptedPrompts prompts;
  ui::control<QPushButton>(w_.get(), W::kSendButton)->click();
  EXPECT_EQ(prompts.last().text, QStringLiteral("创建盘点数据文件:ZC.sdb成功！\r\n请复制") +
                                     QDir::toNativeSeparators(drive_c()) +
                                     QStringLiteral("下的zc.sdb文件到盘点机程序目录"));
  EXPECT_EQ(prompts.last().icon, ui::Icon::None);
  EXPECT_TRUE(link().calls().isEmpty());  // no port for WinCE
  const QString copy = QDir(drive_c()).filePath(QStringLiteral("zc.sdb"));
  EXPECT_EQ(file_bytes(copy), file_bytes(path(QStringLiteral("zc.sdb"))));
  EXPECT_EQ(run_tool(QStringLiteral("/usr/bin/sqlite3"),
                     {copy, QStringLiteral("select group_concat(zcbh) from zc")}),
            QStringLiteral("A001,B1,B2\n"));
  // Again: both files are replaced.
  ui::control<QRadioButton>(w_.get(), W::kByLocation)->click();
  ui::control<QComboBox>(w_.get(), W::kItem)->setEditText(QStringLiteral("一号楼\\二层"));
  ui::control<QPushButton>(w_.get(), W::kQueryButton)->click();
  ui::control<QPushButton>(w_.get(), W::kSendButton)->click();
  // Had the second send added to the old table, A001 and B2 would still be listed.
  EXPECT_EQ(run_tool(QStringLiteral("/usr/bin/sqlite3"),
                     {copy, QStringLiteral("select group_concat(zcbh) from zc")}),
            QStringLiteral("B1\n"));
}

TEST_F(TerminalDownloadTest, TheMenuCommandOpensTheWindow) {
  test_support::ModalScript modal;
  // The handler is set before the command runs, because the modal window blocks the command until
  // it is closed.
  modal.on<W>([](W* w) { w->reject(); });
  EXPECT_TRUE(run_menu_command(QStringLiteral("下载盘点数据到盘点机")));
}

}  // namespace
}  // namespace movements_test
