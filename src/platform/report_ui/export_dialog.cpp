/*
 * Runs a report export for the windows: it settles the file name, attaches a progress window,
 * calls the export proper and tells the user the outcome. ExportProgress supplies two callbacks,
 * one called as rows are written and one that runs the completion of the file on a worker thread.
 * Both return false once the user has cancelled. They point into the ExportProgress object, which
 * must therefore live until the export has returned.
 */
#include "platform/report_ui/export_dialog.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>

#include <memory>

#include "platform/ui/file_dialogs.h"
#include "platform/ui/prompts.h"

namespace report {
namespace {

// The progress window of a long export, as the PDF output shows one: the rows written, then
// the file being completed (packing a workbook of 100,000 rows takes seconds), which runs on a
// thread of its own while this one keeps the windows answering. Cancel stops either step; the
// file of that name is then left as it was.
class ExportProgress {
 public:
  ExportProgress(QWidget* parent, const QString& file_name) : file_name_(file_name) {
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("正在导出..."),
                                                QStringLiteral("取消"), 0, 0, parent);
    dialog_->setWindowTitle(QStringLiteral("导出报表"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(800);
    // Without these two the dialog would reset and close itself when the last row is reached,
    // though the completion step still needs it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }

  bool cancelled() const { return dialog_->wasCanceled(); }

  std::function<bool(int, int)> rows() {
    return [this](int done, int total) {
      // A total of 0 would give the range 0 to 0, which Qt shows as a busy bar, so the maximum is
      // at least 1. The value is held to it: 120 of 100 shows as 100.
      dialog_->setMaximum(std::max(total, 1));
      dialog_->setValue(std::min(done, std::max(total, 1)));
      dialog_->setLabelText(QStringLiteral("正在导出 第 %1 行，共 %2 行").arg(done).arg(total));
      // Lets a click on the cancel button arrive before the flag is read.
      QApplication::processEvents();
      return !dialog_->wasCanceled();
    };
  }

  std::function<bool(const std::function<void()>&)> completing() {
    return [this](const std::function<void()>& complete) {
      // A cancel from the row step keeps the completion from starting at all.
      if (dialog_->wasCanceled()) return false;
      dialog_->setRange(0, 0);  // no measure of the library's packing: a busy bar
      dialog_->setLabelText(QStringLiteral("正在写入文件 %1 ...").arg(file_name_));
      QApplication::processEvents();
      QEventLoop loop;
      std::unique_ptr<QThread> worker(QThread::create(complete));
      // Connected before start(), so the end of a very short run is not missed: the quit is queued
      // for this thread and ends exec(). When the worker has already finished, the loop is
      // skipped.
      QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
      worker->start();
      if (!worker->isFinished()) loop.exec();
      worker->wait();
      // A cancel pressed while the worker runs takes effect here, after complete() has returned.
      return !dialog_->wasCanceled();
    };
  }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  QString file_name_;
};

}  // namespace

QString choose_save_file(QWidget* parent, const QString& title, const QString& start,
                         const QString& filter) {
  return ui::save_file_name(parent, title, start, filter);
}

bool export_report(Report& report, ExportType type, const QString& file_name, bool show_dialog,
                   QWidget* parent, QString* error, const ExportOptions& options,
                   ExportResult* result) {
  if (error) error->clear();
  QString path = file_name;
  // Noted before path is overwritten, as it later decides whether success is announced.
  const bool asked = show_dialog || path.isEmpty();
  if (asked) {
    QString filter, suffix;
    switch (type) {
      case ExportType::Excel:
        filter = QStringLiteral("Excel文件(*.xlsx)");
        suffix = QStringLiteral("xlsx");
        break;
      case ExportType::Csv:
        filter = QStringLiteral("CSV逗号分隔符文件(*.csv)");
        suffix = QStringLiteral("csv");
        break;
      case ExportType::Text:
        filter = QStringLiteral("TXT文本文件(*.txt)");
        suffix = QStringLiteral("txt");
        break;
    }
    path = ui::save_file_name(parent, QStringLiteral("导出报表"), path, filter, suffix);
    if (path.isEmpty()) return false;
  }
  ExportOptions opts = options;
  std::unique_ptr<ExportProgress> progress;
  // Widgets need a QApplication; under a plain QCoreApplication, or none, no progress window is
  // made. Callbacks brought by the caller also take its place.
  const bool windows = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (!opts.progress && !opts.completing && windows) {
    progress = std::make_unique<ExportProgress>(parent, QFileInfo(path).fileName());
    opts.progress = progress->rows();
    opts.completing = progress->completing();
  }
  // Held locally because the notice below needs the result even when the caller passes no pointer.
  // The caller's copy is filled on failure too.
  ExportResult held;
  const bool ok = export_report(report, file_kind_of(type), path, error, opts, &held);
  // Read before reset() destroys the dialog; the reset itself takes the window away before a
  // message box opens.
  const bool cancelled = progress && progress->cancelled();
  progress.reset();
  if (result) *result = held;
  if (!ok) {
    // Stopped by the user: nothing to report.
    if (cancelled && error) error->clear();
    return false;
  }
  const QString notice = export_notice(held);
  // After a dialog, success is announced, as a warning if there is a notice. Without a dialog only
  // a notice is shown, so a plain export to a given name stays silent.
  if (asked) {
    const QString done = QStringLiteral("报表已导出到文件：%1").arg(QDir::toNativeSeparators(path));
    ui::message_box(notice.isEmpty() ? done : done + u'\n' + notice, ui::Buttons::Ok,
                    notice.isEmpty() ? ui::Icon::Information : ui::Icon::Warning,
                    QStringLiteral("导出报表"), parent);
  } else if (!notice.isEmpty()) {
    ui::message_box(notice, ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("导出报表"),
                    parent);
  }
  return true;
}

}  // namespace report
