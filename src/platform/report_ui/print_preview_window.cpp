/*
 * Puts a PrintViewer into a dialog 40 pixels smaller than the free screen area each way and runs
 * it as a modal preview. print_preview() attaches the report, starts the viewer, opens the window
 * and detaches the report once it closes. The report is only borrowed for the call; the window
 * lives on the stack, and its viewer goes with it.
 */
#include "platform/report_ui/print_preview_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/report/report.h"
#include "platform/report_ui/print_viewer.h"
#include "platform/ui/windows.h"

namespace report {

PrintPreviewWindow::PrintPreviewWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("打印预览"));
  setWindowTitle(QStringLiteral("打印预览"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  viewer_ = new PrintViewer(this);
  viewer_->setObjectName(QStringLiteral("集_打印预览器"));
  std::vector<PrintTool> tools = PrintViewer::defaultTools();
  tools.push_back(PrintTool::Separator);
  tools.push_back(PrintTool::Close);
  viewer_->setTools(tools);
  layout->addWidget(viewer_);
  connect(viewer_, &PrintViewer::closeRequested, this, &QDialog::accept);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect avail = screen->availableGeometry();
    // Room for the whole tool bar also on a 1024-pixel screen.
    resize(avail.width() - 40, avail.height() - 40);
  }
}

bool print_preview(Report& report, QWidget* parent, QString* error) {
  PrintPreviewWindow window(parent);
  if (!report.title.isEmpty())
    window.setWindowTitle(QStringLiteral("打印预览 - %1").arg(report.title));
  window.viewer()->setReport(&report);
  if (!window.viewer()->start(error)) return false;
  ui::open_modal(&window);
  // Detaching also stops the viewer, so the laid-out pages are released while the report still
  // exists.
  window.viewer()->setReport(nullptr);
  return true;
}

}  // namespace report
