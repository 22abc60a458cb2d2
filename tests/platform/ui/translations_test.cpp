/*
 * Checks that the installed Qt translations reach the standard context menu of a line edit, by
 * reading the menu's texts before and after the translator is installed.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>

#include <memory>

#include "platform/ui/translations.h"

namespace {

QStringList menu_texts(QLineEdit& edit) {
  // The menu belongs to the caller, so the smart pointer deletes it once the texts are copied.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text().section(u'\t', 0, 0);  // without the shortcut
  return texts;
}

TEST(QtTranslations, ATextBoxContextMenuIsInChinese) {
  QLineEdit edit;
  ASSERT_TRUE(menu_texts(edit).contains(QStringLiteral("&Copy")));
  QTranslator* texts = ui::install_qt_translations();
  ASSERT_NE(texts, nullptr) << "qtbase_zh_CN.qm is missing (qt6-translations-l10n)";
  const QStringList chinese = menu_texts(edit);
  // Taken out again before the expectations, so a failed one can't leave later tests in Chinese.
  QCoreApplication::removeTranslator(texts);
  delete texts;
  EXPECT_FALSE(chinese.contains(QStringLiteral("&Copy"))) << chinese.join(u' ').toStdString();
  EXPECT_TRUE(chinese.join(u' ').contains(QStringLiteral("复制")))
      << chinese.join(u' ').toStdString();
}

}  // namespace
