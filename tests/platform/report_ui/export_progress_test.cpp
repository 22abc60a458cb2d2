// A long export from a window: its progress shows, the windows keep answering while the file is
// completed, the user is told where the file went, and Cancel keeps an older file.
#include <gtest/gtest.h>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/viewer_fixture.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"

namespace {

constexpr int kRows = 20000;

class ExportProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    viewer_test::build_asset_report(report_, kRows);
    ASSERT_TRUE(report_.generate());
    options_.regenerate = false;
  }

  // Exports to `file` through the save dialog while a timer that fires at every turn of the
  // event loop records the progress window's labels and may act on the window.
  bool run_export(const QString& file, QString* error,
                  const std::function<void(QProgressDialog*)>& on_tick = {}) {
    QWidget window;
    test_support::ScriptedFileDialogs files;
    files.save(file);
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      auto* progress = window.findChild<QProgressDialog*>();
      if (!progress) return;
      if (labels_.isEmpty() || labels_.last() != progress->labelText())
        labels_ << progress->labelText();
      if (on_tick) on_tick(progress);
    });
    tick.start();
    const bool ok = report::export_report(report_, report::ExportType::Excel, file, true, &window,
                                          error, options_);
    tick.stop();
    return ok;
  }

  QTemporaryDir dir_;
  report::Report report_;
  report::ExportOptions options_;
  QStringList labels_;  // the progress window's labels, in the order they were shown
};

TEST_F(ExportProgressTest, RowsThenTheFileShowWhileTheWindowsKeepAnsweringAndTheEndIsTold) {
  const QString file = dir_.filePath(QStringLiteral("十万行.xlsx"));
  test_support::ScriptedPrompts prompts;
  QString error;
  ASSERT_TRUE(run_export(file, &error)) << error.toStdString();
  EXPECT_TRUE(labels_.contains(QStringLiteral("正在导出 第 500 行，共 20000 行")))
      << labels_.join(u'|').toStdString();
  EXPECT_TRUE(labels_.contains(QStringLiteral("正在导出 第 20000 行，共 20000 行")))
      << labels_.join(u'|').toStdString();
  // The events were answered while the workbook was being completed.
  EXPECT_EQ(labels_.last(), QStringLiteral("正在写入文件 十万行.xlsx ..."))
      << labels_.join(u'|').toStdString();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("报表已导出到文件：") + file});
  EXPECT_EQ(prompts.last().title, QStringLiteral("导出报表"));
  EXPECT_TRUE(QFile::exists(file));
}

// Cancelled while the rows are written or while the file is completed: the older file stays,
// nothing is left beside it and nothing is said.
TEST_F(ExportProgressTest, CancelInEitherStepKeepsTheOlderFile) {
  const QByteArray older = "the older file";
  for (const QString step : {QStringLiteral("正在导出"), QStringLiteral("正在写入文件")}) {
    SCOPED_TRACE(step.toStdString());
    labels_.clear();
    const QString file = dir_.filePath(QStringLiteral("旧.xlsx"));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(older);
    }
    test_support::ScriptedPrompts prompts;
    QString error = QStringLiteral("unchanged");
    EXPECT_FALSE(run_export(file, &error, [&](QProgressDialog* progress) {
      if (progress->labelText().startsWith(step)) progress->cancel();
    }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(prompts.shown().empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), older);
    EXPECT_EQ(test_support::folder_entries(dir_.path()), QStringList{QStringLiteral("旧.xlsx")});
  }
}

}  // namespace
