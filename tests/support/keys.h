#pragma once
// Typing text into a control as key events. QTest::keyClicks knows only ASCII; Chinese text
// reaches a control as key events that carry the text, as an input method delivers it.

#include <QString>

class QWidget;

namespace test_support {
void type_text(QWidget* control, const QString& s);
}
