#include "platform/report/pdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/report/page_source.h"
#include "platform/report/report.h"

namespace report {

namespace {
// Fine enough that lines and text keep their positions to a few hundredths of a millimetre.
constexpr int kPdfResolution = 1200;

QPageLayout layout_for(const QSizeF& cm) {
  const bool landscape = cm.width() > cm.height();
  const QSizeF portrait_mm = landscape ? QSizeF(cm.height() * 10, cm.width() * 10)
                                       : QSizeF(cm.width() * 10, cm.height() * 10);
  return QPageLayout(
      QPageSize(portrait_mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}
}  // namespace

bool writePdf(PageSource& pages, const QString& title, const QString& path, QString* error,
              const PdfProgress& progress) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(QStringLiteral("无法写入文件：") + path);
  const int total = pages.pageCount();
  {
    QPdfWriter writer(&file);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("固定资产管理系统"));
    writer.setPageLayout(layout_for(pages.pageSizeCm(0)));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(QStringLiteral("无法写入文件：") + path);
    for (int i = 0; i < total; ++i) {
      if (i > 0) {
        writer.setPageLayout(layout_for(pages.pageSizeCm(i)));
        writer.newPage();
      }
      const QRectF target(0, 0, writer.width(), writer.height());
      pages.paintPage(i, painter, target);
      if (progress && !progress(i + 1, total)) {
        painter.end();
        file.cancelWriting();
        return fail(QStringLiteral("已取消"));
      }
    }
    painter.end();
  }
  if (!file.commit())
    return fail(QStringLiteral("无法写入文件：") + path + u' ' + file.errorString());
  if (error) error->clear();
  return true;
}

bool exportPdf(Report& report, const QString& path, QString* error, const PdfProgress& progress) {
  auto source = makePageSource(report, error);
  if (!source) return false;
  return writePdf(*source, report.title, path, error, progress);
}

}  // namespace report
