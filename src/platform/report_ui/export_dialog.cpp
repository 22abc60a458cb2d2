#include "platform/report_ui/export_dialog.h"

#include <QApplication>
#include <QProgressDialog>

#include <memory>

#include "platform/ui/file_dialogs.h"
#include "platform/ui/prompts.h"

namespace report {
QString choose_save_file(QWidget* parent, const QString& title, const QString& start,
                         const QString& filter) {
  return ui::save_file_name(parent, title, start, filter);
}

bool export_report(Report& report, ExportType type, const QString& file_name, bool show_dialog,
                   QWidget* parent, QString* error, const ExportOptions& options,
                   ExportResult* result) {
  if (error) error->clear();
  QString path = file_name;
  if (show_dialog || path.isEmpty()) {
    QString filter;
    switch (type) {
      case ExportType::Excel:
        filter = QStringLiteral("Excel文件(*.xlsx)");
        break;
      case ExportType::Csv:
        filter = QStringLiteral("CSV逗号分隔符文件(*.csv)");
        break;
      case ExportType::Text:
        filter = QStringLiteral("TXT文本文件(*.txt)");
        break;
    }
    path = choose_save_file(parent, QStringLiteral("导出报表"), path, filter);
    if (path.isEmpty()) return false;
  }
  ExportOptions opts = options;
  std::unique_ptr<QProgressDialog> progress;
  if (!opts.progress && QApplication::instance()) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出..."),
                                                 QStringLiteral("取消"), 0, 100, parent);
    progress->setWindowTitle(QStringLiteral("导出报表"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(800);
    progress->setAutoClose(true);
    progress->setValue(0);
    opts.progress = [&progress](int done, int total) {
      progress->setValue(total > 0 ? int(qint64(done) * 100 / total) : 100);
      QApplication::processEvents();
      return !progress->wasCanceled();
    };
  }
  ExportResult held;
  const bool ok = export_report(report, file_kind_of(type), path, error, opts, &held);
  progress.reset();
  if (result) *result = held;
  if (ok) {
    const QString notice = export_notice(held);
    if (!notice.isEmpty())
      ui::message_box(notice, ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("导出报表"),
                      parent);
  }
  return ok;
}

}  // namespace report
