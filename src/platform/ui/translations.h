#pragma once
// Qt's own texts (a text box's context menu, the buttons of the standard dialogs) in Chinese,
// from the translations installed with Qt.

class QTranslator;

namespace ui {

// Loads qtbase_zh_CN.qm from Qt's translations folder into the application (which owns it);
// nullptr when it is not installed, and Qt's texts stay English.
QTranslator* install_qt_translations();

}  // namespace ui
