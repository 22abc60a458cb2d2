/*
 * Tests the window helpers with real widgets: modal and modeless opening, the list of open
 * windows, tags, controls found by name, and the run directory. A modal call blocks its caller, so
 * a ModalScript holding the user's actions has to exist before open_modal is called. The actions
 * then run while the window is up, and the test looks at the result, the tag and the open windows
 * afterwards. The list of open windows and the run directory outlive a single call, so tests close
 * or destroy their windows and reset the directory.
 */
#include "platform/ui/windows.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/form.h"
#include "platform/ui/run_directory.h"
#include "support/keys.h"
#include "support/modal_script.h"

namespace {

// Q_OBJECT gives the type a meta-object of its own, defined by the moc file included at the end;
// without it the class name would read QDialog.
class PickWindow : public QDialog {
  Q_OBJECT
};

// A small window built as every window is: controls made in code with their Chinese names.
class NameWindow : public QDialog {
  Q_OBJECT
 public:
  NameWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::make<QLabel>(this, "标签_名称", QStringLiteral("名称：")));
    layout->addWidget(ui::make<QLineEdit>(this, "编辑框_名称"));
    auto* ok = ui::make<QPushButton>(this, "按钮_确定", QStringLiteral("确定"));
    auto* more = ui::make<QPushButton>(this, "按钮_下级", QStringLiteral("下级"));
    layout->addWidget(ok);
    layout->addWidget(more);
    // The typed name is put in the tag before accept() ends the modal call, so the opener can read
    // it from the window after the controls have done their work.
    connect(ok, &QPushButton::clicked, this, [this] {
      ui::set_tag(this, ui::control<QLineEdit>(this, "编辑框_名称")->text());
      accept();
    });
    // The click handler doesn't return until the picker is closed, which is what nests one modal
    // window in the other.
    connect(more, &QPushButton::clicked, this, [this] {
      PickWindow picker;
      ui::open_modal(&picker);
    });
  }
};

class OtherWindow : public QWidget {
  Q_OBJECT
};

TEST(Windows, ModalWindowIsDrivenAndClosed) {
  NameWindow w;
  bool open_while_shown = false;
  test_support::ModalScript modal;
  // Looked up from inside the action, because the window counts as open only while open_modal
  // runs.
  modal.on<NameWindow>([&](NameWindow* n) {
    open_while_shown = ui::is_window_open("NameWindow") && ui::find_window("NameWindow") == n;
    auto* edit = ui::control<QLineEdit>(n, "编辑框_名称");
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    test_support::type_text(edit, QStringLiteral("财务部"));
    // Backspace turns 财务部 into 财务 and the next input restores 部, so the tag is right only if both
    // typing and key events reach the edit box.
    QTest::keyClick(edit, Qt::Key_Backspace);
    test_support::type_text(edit, QStringLiteral("部"));
    QTest::mouseClick(ui::control<QPushButton>(n, "按钮_确定"), Qt::LeftButton);
  });
  EXPECT_EQ(ui::open_modal(&w), QDialog::Accepted);
  EXPECT_TRUE(open_while_shown);
  EXPECT_EQ(ui::tag(&w), QStringLiteral("财务部"));
  EXPECT_FALSE(ui::is_window_open("NameWindow"));
  EXPECT_EQ(modal.kinds_shown(), QStringList{"NameWindow"});
}

TEST(Windows, NestedModalWindowsRunTheirActionsInOrder) {
  NameWindow w;
  QStringList open_in_picker;
  test_support::ModalScript modal;
  modal
      .on<NameWindow>([](NameWindow* n) {
        // This click returns only after the second action has accepted the picker; reject() then
        // closes the outer window, whose result is therefore Rejected.
        QTest::mouseClick(ui::control<QPushButton>(n, "按钮_下级"), Qt::LeftButton);
        n->reject();
      })
      .then([&](QWidget* picker) {
        for (QWidget* o : ui::open_windows()) open_in_picker << ui::window_kind(o);
        static_cast<QDialog*>(picker)->accept();
      });
  EXPECT_EQ(ui::open_modal(&w), QDialog::Rejected);
  EXPECT_EQ(open_in_picker, (QStringList{"NameWindow", "PickWindow"}));
}

TEST(Windows, ModalWindowWithoutActionFailsInsteadOfWaiting) {
  NameWindow w;
  // Starts at a value that is neither Accepted nor Rejected, so the first check proves that
  // open_modal returned a result.
  int result = -1;
  EXPECT_NONFATAL_FAILURE(result = ui::open_modal(&w), "without a ModalScript");
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_NONFATAL_FAILURE(
      {
        test_support::ModalScript modal;
        modal.then([](QWidget*) {});  // leaves it open
        result = ui::open_modal(&w);
      },
      "left the modal window NameWindow open");
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST(Windows, RegistryKeepsTheOrderOfOpening) {
  auto a1 = std::make_unique<NameWindow>();
  auto b = std::make_unique<OtherWindow>();
  auto a2 = std::make_unique<NameWindow>();
  ui::open_modeless(a1.get());
  ui::open_modeless(b.get());
  ui::open_modeless(a2.get());
  EXPECT_EQ(ui::open_windows(), (QList<QWidget*>{a1.get(), b.get(), a2.get()}));
  // With two windows of one kind open, the one opened last is found: a2, not a1.
  EXPECT_EQ(ui::find_window("NameWindow"), a2.get());
  EXPECT_EQ(ui::find_window<OtherWindow>(), b.get());
  EXPECT_FALSE(ui::is_window_open("AssetCardWindow"));

  b->hide();
  EXPECT_FALSE(ui::is_window_open("OtherWindow"));
  b->show();  // shown again, now the last one opened
  EXPECT_EQ(ui::open_windows(), (QList<QWidget*>{a1.get(), a2.get(), b.get()}));

  a2->close();
  EXPECT_EQ(ui::find_window("NameWindow"), a1.get());
  // Destroying a window without closing it must also take it off the list, or a dangling pointer
  // would remain.
  a1.reset();
  EXPECT_EQ(ui::open_windows(), QList<QWidget*>{b.get()});
  b.reset();
  EXPECT_TRUE(ui::open_windows().isEmpty());
}

TEST(Windows, ExplicitRegistrationCountsAWindowShownBefore) {
  OtherWindow w;
  // A plain show() of a window that never went through open_modeless isn't counted until
  // register_window is called.
  w.show();
  EXPECT_FALSE(ui::is_window_open("OtherWindow"));
  ui::register_window(&w);
  EXPECT_EQ(ui::find_window("OtherWindow"), &w);
}

TEST(Windows, TagAndControlsByName) {
  NameWindow w;
  EXPECT_EQ(ui::tag(&w), QString());
  ui::set_tag(&w, QStringLiteral("修改"));
  EXPECT_EQ(ui::tag(&w), QStringLiteral("修改"));
  EXPECT_EQ(w.property("tag").toString(), QStringLiteral("修改"));
  EXPECT_EQ(ui::control<QPushButton>(&w, "按钮_确定")->text(), QStringLiteral("确定"));
  EXPECT_EQ(ui::control<QLabel>(&w, "标签_名称")->text(), QStringLiteral("名称："));
  EXPECT_EQ(ui::control<QLineEdit>(&w, "按钮_确定"), nullptr);  // wrong type
  EXPECT_EQ(ui::control<QLineEdit>(&w, "编辑框_无"), nullptr);
  EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("编辑框_名称")),
            ui::control<QLineEdit>(&w, "编辑框_名称"));
}

TEST(RunDirectory, HomeArgumentOrProgramFolder) {
  EXPECT_EQ(ui::run_directory_from_args({"gdzc", "--home", "/tmp"}), "/tmp");
  EXPECT_EQ(ui::run_directory_from_args({"gdzc"}), QCoreApplication::applicationDirPath());
  EXPECT_EQ(ui::run_directory(), QCoreApplication::applicationDirPath());
  ui::set_run_directory("/tmp/run");
  EXPECT_EQ(ui::run_path("data/gdzc.mdb"), "/tmp/run/data/gdzc.mdb");
  // A null string drops the directory set above and brings back the program folder, for later
  // tests too.
  ui::set_run_directory(QString());
  EXPECT_EQ(ui::run_directory(), QCoreApplication::applicationDirPath());
}

}  // namespace

#include "windows_test.moc"
