/*
 * Sends a string to a control one character at a time: ASCII as ordinary key clicks, anything else
 * as a press and release carrying the character.
 */
#include "support/keys.h"

#include <QTest>
#include <QWidget>

namespace test_support {

void type_text(QWidget* control, const QString& s) {
  for (QChar c : s) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(control, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

}  // namespace test_support
