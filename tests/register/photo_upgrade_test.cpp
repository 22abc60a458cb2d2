// Moving the photos of 照片 into 资产照片/ and dropping 照片 with the compaction of the file.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/main_window.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "register/photo_upgrade_window.h"
#include "register/register_fixture.h"
#include "support/database_dump.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"

namespace register_test {
namespace {

using test_support::kDatabasePassword;
using test_support::ScriptedPrompts;

// The bytes differ for each number: photo 1 ends in 5000 letters b, photo 2 in 5000 letters c, so
// a photo written to the wrong file fails the comparison.
QByteArray photo_bytes(int n) {
  return QByteArray("\xff\xd8photo-") + QByteArray::number(n) + QByteArray(5000, char('a' + n));
}

class PhotoUpgradeTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // An older database: photos in 照片, no 图片文件 yet.
    exec({QStringLiteral("drop table 图片文件"), QStringLiteral("delete from 照片")});
    // The hook records the exit code, so a drop can reach the end of the program without ending
    // the test run. It is set after the base SetUp, which starts from fresh hooks.
    main_window_hooks().end_program = [this](int code) { ended << code; };
    upgrade_window = std::make_unique<PhotoUpgradeWindow>(window());
  }
  void TearDown() override {
    // The upgrade window was built on the main window, so it goes before the base class destroys
    // that one.
    upgrade_window.reset();
    RegisterTest::TearDown();
  }
  // Writes the photo through a recordset as raw bytes. A failing ASSERT leaves this helper but not
  // the test that called it.
  void add_legacy_photo(const QString& number, const QByteArray& bytes) {
    db::Recordset rs(database_handles().connection);
    ASSERT_TRUE(rs.open(QStringLiteral("照片"), db::Recordset::Mode::Table));
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(QStringLiteral("资产编号"), number));
    ASSERT_TRUE(rs.setField(QStringLiteral("photo"), bytes));
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  }
  // A file that cannot be opened reads as a marker text, which keeps it apart from an empty file.
  QByteArray file(const QString& name) {
    QFile f(path(QStringLiteral("资产照片/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void upgrade(ui::Answer answer = ui::Answer::Ok) {
    if (answer != ui::Answer::Ok) prompts.answer(answer);
    else prompts.answer(ui::Answer::Ok);
    upgrade_window->upgrade_photo_storage();
  }
  ScriptedPrompts prompts;
  std::unique_ptr<PhotoUpgradeWindow> upgrade_window;
  QList<int> ended;
};

TEST_F(PhotoUpgradeTest, ThreePhotosBecomeNumberedFilesWithTheirBytes) {
  // The photos share one asset number, so the running number in the file name has to tell them
  // apart.
  for (int n = 1; n <= 3; ++n) add_legacy_photo(QStringLiteral("A001"), photo_bytes(n));
  upgrade();
  EXPECT_EQ(prompts.last().text, "你确定要升级资产照片数据结构吗？");
  EXPECT_EQ(prompts.last().title, "信息提示");
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(file(QStringLiteral("A001.%1.jpg").arg(n)), photo_bytes(n)) << n;
  EXPECT_EQ(rows(QStringLiteral("select 资产编号, 文件名 from 图片文件 order by ID")),
            QStringList({"A001|A001.1.jpg", "A001|A001.2.jpg", "A001|A001.3.jpg"}));
  EXPECT_EQ(upgrade_window->windowTitle(), "升级资产照片处理完成");
  EXPECT_EQ(unmigrated_legacy_photos(*database_handles().connection), 0);
}

TEST_F(PhotoUpgradeTest, ASecondStartIsRefusedAlsoAfterACancelledFirst) {
  add_legacy_photo(QStringLiteral("A001"), photo_bytes(1));
  upgrade(ui::Answer::Cancel);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("资产照片/A001.1.jpg"))));
  // No answer is queued for this call: the refusal comes in place of the question, although the
  // first run moved nothing.
  upgrade_window->upgrade_photo_storage();
  EXPECT_EQ(prompts.last().text, "已升级过，请不要重复操作！");
  EXPECT_TRUE(rows(QStringLiteral("select 文件名 from 图片文件")).isEmpty());
}

TEST_F(PhotoUpgradeTest, NumbersThatWouldLeaveTheFolderAndTakenNamesStayInsideAndOverwriteNothing) {
  // The number must exist in 固定资产, because photos whose number is missing there are not moved.
  exec({QStringLiteral("update 固定资产 set 资产编号='../x' where 资产编号='A002'")});
  add_legacy_photo(QStringLiteral("../x"), photo_bytes(1));
  add_legacy_photo(QStringLiteral("A001"), photo_bytes(2));
  QDir().mkpath(path(QStringLiteral("资产照片")));
  {
    // The inner scope closes the file, so its text is on disk before the upgrade looks for free
    // names.
    QFile taken(path(QStringLiteral("资产照片/A001.1.jpg")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("older");
  }
  upgrade();
  EXPECT_EQ(file(QStringLiteral("A001.1.jpg")), "older");
  EXPECT_EQ(file(QStringLiteral("A001.1_2.jpg")), photo_bytes(2));
  // Both dots and the slash become underscores: ../x gives ___x.
  EXPECT_EQ(file(QStringLiteral("___x.1.jpg")), photo_bytes(1));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.1.jpg"))));
  // The row keeps the asset's real number ../x; the replacement touches the file name alone.
  EXPECT_EQ(rows(QStringLiteral("select 资产编号, 文件名 from 图片文件 order by 文件名")),
            QStringList({"../x|___x.1.jpg", "A001|A001.1_2.jpg"}));
}

TEST_F(PhotoUpgradeTest, DroppingIsRefusedWhilePhotosAreNotInFiles) {
  add_legacy_photo(QStringLiteral("A001"), photo_bytes(1));
  add_legacy_photo(QStringLiteral("无此资产"), photo_bytes(2));
  // The cases build on each other in one database. Two photos start unmoved (2), the upgrade moves
  // A001 but not the number without an asset (1), and deleting the file makes A001 count again
  // (2): a row in 图片文件 does not suffice without its file.
  const struct {
    const char* label;
    std::function<void()> before;
    const char* text;
  } cases[] = {
      {"not upgraded", [] {}, "还有2张"},
      {"upgraded, one number not in 固定资产", [this] { upgrade(); }, "还有1张"},
      {"a file gone",
       [this] { QFile::remove(path(QStringLiteral("资产照片/A001.1.jpg"))); }, "还有2张"},
  };
  for (const auto& c : cases) {
    c.before();
    const QString before = test_support::dump_database(database());
    upgrade_window->drop_legacy_photos();
    EXPECT_TRUE(prompts.last().text.startsWith(QString::fromUtf8(c.text)))
        << c.label << ": " << prompts.last().text.toStdString();
    EXPECT_EQ(test_support::dump_database(database()), before) << c.label;
  }
  EXPECT_TRUE(ended.isEmpty());
}

TEST_F(PhotoUpgradeTest, DroppingCompactsTheFileWhichOpensWithThePasswordAndEndsTheProgram) {
  for (int n = 1; n <= 40; ++n) add_legacy_photo(QStringLiteral("A001"), photo_bytes(n));
  upgrade();
  // The raw value is text with a colon in it; the number used below is what follows the first
  // colon.
  const auto pages = [this] {
    return test_support::raw_rows(database(), QStringLiteral("pragma page_count")).value(0);
  };
  const QString before = pages();
  prompts.answer(ui::Answer::Ok);
  upgrade_window->drop_legacy_photos();
  EXPECT_EQ(prompts.texts().mid(prompts.texts().size() - 2),
            QStringList({"你确定要删除原来的资产照片数据吗？", "资产照片清理成功！请退出软件后重新登录"}));
  EXPECT_EQ(ended, QList<int>{0});
  db::Connection* live = database_handles().connection;
  ASSERT_TRUE(live->isOpen());
  EXPECT_FALSE(live->userTables().contains(QStringLiteral("照片")));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 图片文件")), QStringList{"40"});
  // 40 photos of 5 kB each were dropped: their pages are gone from the file.
  EXPECT_LT(pages().section(u':', 1).toInt(), before.section(u':', 1).toInt() - 40)
      << pages().toStdString() << " " << before.toStdString();
  db::Connection reopened;
  // The compacted file must still be locked by the password: a wrong one is refused, the right one
  // opens it.
  EXPECT_FALSE(reopened.open(database(), QStringLiteral("wrong")));
  EXPECT_TRUE(reopened.open(database(), QString::fromUtf8(kDatabasePassword)));
  EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList({"*.compact*"}), QStringList());

  // Again: 照片 is gone, and the connection stays open.
  prompts.answer(ui::Answer::Ok);
  upgrade_window->drop_legacy_photos();
  EXPECT_EQ(prompts.last().text, "资产照片已经清理过，请勿重复清理！");
  EXPECT_EQ(prompts.last().icon, ui::Icon::None);
  EXPECT_TRUE(live->isOpen());
  EXPECT_EQ(ended, QList<int>{0});
}

TEST_F(PhotoUpgradeTest, AReplacementThatFailsKeepsTheDatabaseAsItWas) {
  for (int n = 1; n <= 40; ++n) add_legacy_photo(QStringLiteral("A001"), photo_bytes(n));
  exec({QStringLiteral("DROP TABLE 照片 ")});
  db::Connection& live = *database_handles().connection;
  // The compacted copy fits under the limit; taking it into the database's log does not.
  const QString trial = path(QStringLiteral("trial.mdb"));
  // A trial run measures the compacted size, from which the limit below is worked out.
  ASSERT_TRUE(live.compactTo(trial, nullptr));
  const qint64 compacted = QFileInfo(trial).size();
  QFile::remove(trial);
  const QString before = test_support::dump_database(database());
  QString why;
  int result = 0;
  {
    // The limit is the compacted size plus 8 bytes per 4096: a copy of 409600 bytes gets 410400.
    // The copy itself fits, while a log that adds more than 8 bytes to each page runs over.
    test_support::FileSizeLimit limit(rlim_t(compacted + compacted / 4096 * 8));
    result = compact_access_database(database(), QString::fromUtf8(kDatabasePassword), true, &why);
  }
  EXPECT_EQ(result, 3);
  EXPECT_FALSE(why.isEmpty());
  EXPECT_TRUE(live.isOpen());
  EXPECT_EQ(test_support::dump_database(database()), before);
  // The connection must still be able to write after the failed replacement.
  EXPECT_TRUE(live.execute(QStringLiteral("create table 之后 (a integer)")))
      << live.lastError().toStdString();
}

}  // namespace
}  // namespace register_test
