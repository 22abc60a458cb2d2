/*
 * Shows the program title, version and supplier details in a small dialog of fixed size. The texts
 * are read from the branding file while the window is being built, and the version comes from the
 * shared operator context.
 */
#include "core/about_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/app_state.h"
#include "platform/text/ini.h"
#include "platform/ui/form.h"
#include "platform/ui/run_directory.h"

QString about_version_text(float version_number) {
  return QStringLiteral("标准版 V:") + QString::number(static_cast<double>(version_number), 'f', 2);
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutWindow"));
  setWindowTitle(QStringLiteral("关于..."));
  setFixedSize(420, 260);

  // The branding file; a missing file or key gives the defaults.
  const text::IniFile branding(ui::run_path(QStringLiteral("buy.dll")));
  const QString section = QStringLiteral("代理");
  // Without a fallback a missing key gives an empty text, so a line such as 服务电话： then shows its
  // caption alone.
  auto value = [&](const char* key, const QString& fallback = QString()) {
    return branding.value(section, QString::fromUtf8(key), fallback);
  };

  auto* title = ui::make<QLabel>(this, "标签_软件标题",
                                 value("softname", QStringLiteral("岚砚固定资产管理系统单机版")));
  // Starts from the label's own font, so the title is 1.4 times the normal size: 9 points become
  // 12.6.
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  title->setFont(big);
  title->setGeometry(24, 18, 372, 32);

  auto* version =
      ui::make<QLabel>(this, "标签_版本号", about_version_text(app_context().version_number));
  version->setGeometry(24, 56, 372, 20);

  auto* copyright = ui::make<QLabel>(this, "标签_版权提示", value("copyright"));
  copyright->setGeometry(24, 84, 372, 40);
  copyright->setWordWrap(true);

  auto* tel = ui::make<QLabel>(this, "标签_电话", QStringLiteral("服务电话：") + value("tel"));
  tel->setGeometry(24, 130, 372, 20);
  auto* web = ui::make<QLabel>(this, "标签_网址", QStringLiteral("网    站：") + value("web"));
  web->setGeometry(24, 154, 372, 20);
  auto* mail = ui::make<QLabel>(this, "标签_邮件", QStringLiteral("电子邮件：") + value("Email"));
  mail->setGeometry(24, 178, 372, 20);

  auto* ok = ui::make<QPushButton>(this, "按钮_确定", QStringLiteral("确定(&O)"));
  ok->setGeometry(310, 214, 86, 28);
  // Enter closes the window through this button.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// A double click on the window's surface closes it just as 确定 does. Labels with plain text pass
// the event on to the dialog, so it works over them too.
void AboutWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  accept();
}
