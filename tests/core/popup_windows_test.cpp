/*
 * Checks three small windows: the notice that closes itself, the about window and the lunar
 * calendar. Modal windows block their caller, so they are observed from a hook: HandsOff only
 * records and leaves the closing to the window's timer, while ModalScript checks and closes the
 * window. The about tests first point the run directory at a temporary folder, because the
 * branding file is looked up there. The Q_OBJECT class defined here is why the .moc file is
 * included at the end.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/about_window.h"
#include "core/app_state.h"
#include "core/calendar_window.h"
#include "core/notice_popup_window.h"
#include "platform/text/ini.h"
#include "platform/ui/form.h"
#include "platform/ui/lunar.h"
#include "platform/ui/lunar_calendar.h"
#include "platform/ui/run_directory.h"
#include "platform/ui/windows.h"
#include "support/modal_script.h"

namespace {

// Records the modal windows opened and leaves them alone, so that only their own timers can
// close them.
class HandsOff {
 public:
  HandsOff() {
    // The hook writes into this object, so it must outlive the windows opened meanwhile. Keeping
    // the former hook lets the destructor put it back.
    previous_ = ui::set_modal_hook([this](QWidget* w) {
      kinds << ui::window_kind(w);
      if (auto* label = ui::control<QLabel>(w, "标签_信息提示")) texts << label->text();
      positions << w->pos();
    });
  }
  ~HandsOff() { ui::set_modal_hook(previous_); }
  QStringList kinds;
  QStringList texts;
  QList<QPoint> positions;

 private:
  ui::ModalHook previous_;
};

TEST(NoticePopup, ClosesItselfTwiceInARowWithoutInput) {
  HandsOff hands_off;
  QElapsedTimer clock;
  clock.start();
  // Nothing in the test closes the popup, so a timer that did not fire would leave this call
  // waiting. The second call shows that the timer works anew for each popup.
  show_notice(QStringLiteral("成功保存！"));
  show_notice(QStringLiteral("信息：成功保存！权限设置在用户再次登录系统后生效！"));
  EXPECT_EQ(hands_off.kinds, QStringList({"NoticePopupWindow", "NoticePopupWindow"}));
  EXPECT_EQ(hands_off.texts,
            QStringList({"成功保存！", "信息：成功保存！权限设置在用户再次登录系统后生效！"}));
  EXPECT_FALSE(ui::is_window_open("NoticePopupWindow"));
}

// Stands in for the asset card window, which the popup looks for by its class name.
class AssetCardWindow : public QWidget {
  Q_OBJECT
};

TEST(NoticePopup, SitsInTheBottomRightCornerOfTheAssetCard) {
  // The popup's corner meets the card's: 100 + 800 - 325 = 575 across and 50 + 600 - 105 = 545
  // down.
  EXPECT_EQ(notice_popup_position(QRect(100, 50, 800, 600), QSize(325, 105)), QPoint(575, 545));

  AssetCardWindow card;
  card.setGeometry(100, 50, 800, 600);
  ui::open_modeless(&card);
  HandsOff hands_off;
  show_notice(QStringLiteral("操作成功！"));
  ASSERT_EQ(hands_off.positions.size(), 1);
  const QRect frame = card.frameGeometry();
  // QRect::right() and bottom() lie one pixel inside the edge, hence the + 1. The frame is used,
  // so a title bar and borders count as part of the card.
  EXPECT_EQ(hands_off.positions[0], QPoint(frame.right() + 1 - 325, frame.bottom() + 1 - 105));
  card.close();
}

TEST(AboutWindow, WithoutTheBrandingFileShowsTheDefaults) {
  QTemporaryDir home;
  ui::set_run_directory(home.path());
  app_context().version_number = 10.3f;
  AboutWindow about;
  EXPECT_EQ(about.windowTitle(), "关于...");
  EXPECT_EQ(ui::control<QLabel>(&about, "标签_版本号")->text(), "标准版 V:10.30");
  EXPECT_EQ(ui::control<QLabel>(&about, "标签_软件标题")->text(), "岚砚固定资产管理系统单机版");
  EXPECT_EQ(ui::control<QLabel>(&about, "标签_版权提示")->text(), "");
  EXPECT_EQ(ui::control<QLabel>(&about, "标签_电话")->text(), "服务电话：");
  EXPECT_EQ(ui::control<QLabel>(&about, "标签_网址")->text(), "网    站：");
  EXPECT_EQ(ui::control<QLabel>(&about, "标签_邮件")->text(), "电子邮件：");
}

TEST(AboutWindow, ShowsTheSupplierTextsAndClosesOnDoubleClick) {
  QTemporaryDir home;
  ui::set_run_directory(home.path());
  // Despite its extension the file is read as ini text, with the supplier's entries in the section
  // 代理.
  const QString branding = home.filePath("buy.dll");
  ASSERT_TRUE(text::ini_write(branding, "代理", "softname", "资产管家"));
  ASSERT_TRUE(text::ini_write(branding, "代理", "tel", "010-1234"));
  ASSERT_TRUE(text::ini_write(branding, "代理", "Email", "a@b.cn"));
  test_support::ModalScript modal;
  modal.on<AboutWindow>([](AboutWindow* w) {
    EXPECT_EQ(ui::control<QLabel>(w, "标签_软件标题")->text(), "资产管家");
    EXPECT_EQ(ui::control<QLabel>(w, "标签_电话")->text(), "服务电话：010-1234");
    EXPECT_EQ(ui::control<QLabel>(w, "标签_邮件")->text(), "电子邮件：a@b.cn");
    // The double click lands on a label and not on bare window area, and must close the window all
    // the same.
    QTest::mouseDClick(ui::control<QLabel>(w, "标签_版权提示"), Qt::LeftButton);
  });
  // Created only after the entries are written, since the constructor already fills the labels.
  AboutWindow about;
  EXPECT_EQ(ui::open_modal(&about), QDialog::Accepted);
}

TEST(AboutWindow, VersionTextHasTwoDecimals) {
  // 10.3f is not exact in binary; rounding to two decimals gives 10.30. The 1234.5f case shows
  // that no thousands separator is inserted.
  EXPECT_EQ(about_version_text(10.3f), "标准版 V:10.30");
  EXPECT_EQ(about_version_text(9.0f), "标准版 V:9.00");
  EXPECT_EQ(about_version_text(1234.5f), "标准版 V:1234.50");
}

TEST(CalendarWindow, OpensOnTodayWithTheLunarDate) {
  CalendarWindow window;
  EXPECT_EQ(window.windowTitle(), "万年历");
  auto* calendar = ui::control<ui::LunarCalendar>(&window, "农历月历1");
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
  // 17 February 2026 is the lunar New Year, so the label must read 正月初一, and it must follow a date
  // set from code.
  calendar->setSelectedDate(QDate(2026, 2, 17));
  EXPECT_EQ(ui::control<QLabel>(&window, "标签_农历")->text(), "农历：正月初一");
  // The month view paints without trouble over a lunar month boundary.
  window.resize(480, 400);
  // grab() renders into a pixmap and so runs the paint code without the window being shown. The
  // selected month contains the change of lunar year.
  window.grab();
  test_support::ModalScript modal;
  modal.on<CalendarWindow>([](CalendarWindow* w) {
    QTest::mouseClick(ui::control<QPushButton>(w, "按钮_关闭"), Qt::LeftButton);
  });
  EXPECT_EQ(ui::open_modal(&window), QDialog::Accepted);
}

}  // namespace

#include "popup_windows_test.moc"
