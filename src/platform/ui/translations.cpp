/*
 * Loads Qt's own Chinese texts and installs them in the application object, which must exist
 * first.
 */
#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

QTranslator* install_qt_translations() {
  auto* app = QCoreApplication::instance();
  if (!app) return nullptr;
  auto* texts = new QTranslator(app);
  if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Otherwise the unused translator would stay with the application until it ends.
    delete texts;
    return nullptr;
  }
  QCoreApplication::installTranslator(texts);
  return texts;
}

}  // namespace ui
