// The photos on the asset card: browsing, adding into 资产照片/ and deleting.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

#include "core/app_state.h"
#include "platform/ui/form.h"
#include "platform/ui/windows.h"
#include "register/asset_card_window.h"
#include "register/asset_deletion.h"
#include "register/asset_list.h"
#include "register/asset_photos.h"
#include "register/register_fixture.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

namespace register_test {
namespace {

using test_support::ScriptedFileDialogs;
using test_support::ScriptedPrompts;
using W = AssetCardWindow;

// Exercises browsing, adding and deleting photos on the card against rows in 图片文件 and real image
// files in 资产照片. SetUp writes the files, loads the asset list and selects its first row, which is
// the asset a card in modify mode opens. The tests then call the card's photo methods directly and
// compare the counter label, the picture rows and the files on disk. Scripted prompts and file
// dialogs play the user, so they are set up before the call they answer. The delete button's tag
// carries the path of the photo on show.
class PhotoTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    QDir(path(QString())).mkpath(QStringLiteral("资产照片"));
    // A001 has A001_1.jpg (a real JPEG) and A001_2.jpg (a PNG under a .jpg name).
    write_image(path(QStringLiteral("资产照片/A001_1.jpg")), "JPG");
    write_image(path(QStringLiteral("资产照片/A001_2.jpg")), "PNG");
    // One row is added, yet the counters below expect 2 photos: the row for A001_1.jpg is already
    // in the base fixture.
    exec({QStringLiteral("insert into 图片文件 (资产编号,文件名) values ('A001','A001_2.jpg')")});
    app_context().can_manage_assets = true;
    load_main_asset_list(QString::fromUtf8(kDefaultAssetListSql));
    set_main_list_current_row(0);
  }
  // Returns void because ASSERT_TRUE needs it; a failed save leaves only this helper, not the
  // calling test.
  static void write_image(const QString& file, const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, format));
  }
  std::unique_ptr<W> card(const char* mode) {
    auto c = std::make_unique<W>(window());
    // The tag has to be set before create_card(), which takes the mode from it.
    ui::set_tag(c.get(), QString::fromUtf8(mode));
    c->create_card();
    return c;
  }
  static QString counter(W* c) { return ui::control<QLabel>(c, W::kPhotoCounter)->text(); }
  static bool picture_shown(W* c) {
    return !ui::control<QLabel>(c, W::kPhotoBox)->pixmap().isNull();
  }
  // The counter shows a cleaned path with native separators, so the expected text must be built
  // the same way.
  QString folder_path(const QString& name) {
    return QDir::toNativeSeparators(QDir::cleanPath(path(QStringLiteral("资产照片/") + name)));
  }
};

TEST(PhotoNames, NumbersThatWouldLeaveTheFolderStayInside) {
  // Parent steps, both kinds of slash and a drive colon must all vanish from the name, while the
  // plain A001 shows that an ordinary number still gets its ending: 12345 gives .12345.jpg.
  for (const char* number : {"../x", "..\\..\\y", "a/b", "C:z", "..", "A001"}) {
    const QString name = photo_file_name_for(QString::fromUtf8(number), 12345);
    EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) << number;
    EXPECT_FALSE(name.startsWith(QStringLiteral(".."))) << number;
    EXPECT_TRUE(name.endsWith(QStringLiteral(".12345.jpg"))) << number;
  }
}

TEST_F(PhotoTest, BrowsingCountsAndShowsEachPhotoByItsContent) {
  auto c = card(W::kModeModify);
  // The texts are compared blank for blank, and the blanks vary: two stand before 文件名 after
  // opening, one after browsing, and an add puts four after 共3张.
  EXPECT_EQ(counter(c.get()),
            QStringLiteral("共2张   第1张  文件名【") + folder_path("A001_1.jpg") + u'】');
  EXPECT_TRUE(picture_shown(c.get()));
  ScriptedPrompts prompts;
  c->show_asset_photo(QStringLiteral("上一条"));
  c->show_asset_photo(QStringLiteral("下一条"));
  EXPECT_EQ(counter(c.get()),
            QStringLiteral("共2张   第2张 文件名【") + folder_path("A001_2.jpg") + u'】');
  EXPECT_TRUE(picture_shown(c.get()));  // the PNG named .jpg
  c->show_asset_photo(QStringLiteral("下一条"));
  // The first prompt comes from going back on photo 1, the second from going forward on photo 2;
  // the step between them asks nothing.
  EXPECT_EQ(prompts.texts(), QStringList({"已经是第一张图片了！", "已经是最后一张图片了！"}));
}

TEST_F(PhotoTest, AnAddedPhotoIsCopiedUnderAFreeNameAndCounted) {
  const QString source = path(QStringLiteral("chosen.png"));
  write_image(source, "PNG");
  auto c = card(W::kModeModify);
  ScriptedFileDialogs dialogs;
  dialogs.open(source);
  c->add_asset_photo();
  EXPECT_EQ(dialogs.last().request.title, QStringLiteral("请选择资产照片"));
  EXPECT_EQ(dialogs.last().request.preview_mode, 1);
  const QStringList names =
      rows(QStringLiteral("select 文件名 from 图片文件 where 资产编号='A001' order by ID"));
  ASSERT_EQ(names.size(), 3);
  // Ordering by ID puts the new row last, so names[2] is the added photo.
  const QString stored = asset_photo_file_path(names[2]);
  ASSERT_FALSE(stored.isEmpty());
  QFile a(source), b(stored);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // Equal bytes show a plain copy: the chosen PNG is not encoded again.
  EXPECT_EQ(a.readAll(), b.readAll());
  EXPECT_EQ(counter(c.get()), QStringLiteral("共3张    第3张 文件名【") +
                                  QDir::toNativeSeparators(stored) + u'】');
  EXPECT_EQ(ui::tag(ui::control<QWidget>(c.get(), W::kDeletePhotoButton)), stored);
}

// A copy that fails adds no row and shows the photo of before again, the one 删除照片 deletes.
TEST_F(PhotoTest, AFailedCopyShowsTheCurrentPhotoAgain) {
  auto c = card(W::kModeModify);
  const QString before = counter(c.get());
  ScriptedFileDialogs dialogs;
  // The dialog hands back a path with no file behind it, which makes the copy fail.
  dialogs.open(path(QStringLiteral("没有这个文件.jpg")));
  ScriptedPrompts prompts;
  c->add_asset_photo();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("复制选中照片到资产照片目录失败！")});
  EXPECT_EQ(rows(QStringLiteral("select count(*) from 图片文件 where 资产编号='A001'")),
            QStringList{"2"});
  EXPECT_EQ(counter(c.get()), before);
  EXPECT_TRUE(picture_shown(c.get()));
  // The tag keeps forward slashes, unlike the counter, so no native separators here.
  EXPECT_EQ(ui::tag(ui::control<QWidget>(c.get(), W::kDeletePhotoButton)),
            QDir::cleanPath(path(QStringLiteral("资产照片/A001_1.jpg"))));
}

TEST_F(PhotoTest, DeletionRemovesTheShownPhotoAndItsFile) {
  auto c = card(W::kModeModify);
  // Moves to photo 2 first, so that deleting the first photo by mistake would show.
  c->show_asset_photo(QStringLiteral("下一条"));
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Ok);
  c->delete_asset_photo();
  EXPECT_EQ(prompts.last().text, QStringLiteral("你确定要删除当前显示的资产照片吗？"));
  EXPECT_EQ(rows(QStringLiteral("select 文件名 from 图片文件 where 资产编号='A001'")),
            QStringList({"A001_1.jpg"}));
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("资产照片/A001_2.jpg"))));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("资产照片/A001_1.jpg"))));
  EXPECT_TRUE(counter(c.get()).startsWith(QStringLiteral("共1张   第1张 ")));
}

TEST_F(PhotoTest, AStoredNameOutsideTheFolderIsNeitherShownNorDeleted) {
  QFile outside(path(QStringLiteral("outside.jpg")));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("x");
  outside.close();
  // Joined to the photo folder, ../outside.jpg leads to the file just written beside it. The other
  // rows go, so this is the only candidate.
  exec({QStringLiteral("delete from 图片文件"),
        QStringLiteral("insert into 图片文件 (资产编号,文件名) values ('A001','../outside.jpg')")});
  auto c = card(W::kModeModify);
  ScriptedPrompts prompts;
  // Ok is scripted so that a refused confirmation cannot be what keeps the file.
  prompts.answer(ui::Answer::Ok);
  c->delete_asset_photo();
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside.jpg"))));
}

TEST_F(PhotoTest, WithoutPhotosOrOutsideChangesNothingHappens) {
  // Only the rows go and the image files stay, so the empty counter shows that photos are counted
  // by row.
  exec({QStringLiteral("delete from 图片文件")});
  auto c = card(W::kModeModify);
  EXPECT_EQ(counter(c.get()), QStringLiteral("当前资产没有照片存档"));
  ScriptedPrompts prompts;
  c->show_asset_photo(QStringLiteral("上一条"));
  c->show_asset_photo(QStringLiteral("下一条"));
  c->delete_asset_photo();
  EXPECT_TRUE(prompts.shown().empty());
  auto add = card(W::kModeAdd);
  ScriptedFileDialogs dialogs;
  // A card in add mode must return before any file dialog opens.
  add->add_asset_photo();
  EXPECT_TRUE(dialogs.shown().empty());
}

// Before the photo upgrade (an older file): no photo shows and adding one asks for the upgrade.
TEST_F(PhotoTest, WithoutThePictureTableAddingAsksForTheUpgradeFirst) {
  exec({QStringLiteral("drop table 图片文件")});
  auto c = card(W::kModeModify);
  EXPECT_EQ(counter(c.get()), QStringLiteral("当前资产没有照片存档"));
  EXPECT_FALSE(picture_shown(c.get()));
  ScriptedPrompts prompts;
  ScriptedFileDialogs dialogs;
  c->add_asset_photo();
  EXPECT_TRUE(dialogs.shown().empty());
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("升级资产照片")));
  // Added photos are named number, dot, stamp, as in A001.12345.jpg; the fixture's A001_1.jpg has
  // an underscore and does not match the pattern.
  EXPECT_FALSE(QDir(path(QStringLiteral("资产照片"))).entryList({"A001.*"}).size());
}

}  // namespace
}  // namespace register_test
