#pragma once
// Status bars with numbered panels, as the windows' designs have them: the panels are labels
// inside the status bar, named "<status bar>_面板<n>" (n from 0), so handlers and tests find
// panel n of a window's 状态条1 by name.

#include <QString>

class QLabel;
class QStatusBar;
class QWidget;

// A status bar named `name` with `panels` panels. For a QMainWindow it becomes its status bar;
// otherwise the caller places it.
QStatusBar* make_panel_status_bar(QWidget* window, const char* name, int panels);

// Panel `index` of the status bar `bar_name` inside the window; nullptr when there is none.
QLabel* status_panel(const QWidget* window, const char* bar_name, int index);

// False when the window has no such panel.
bool set_status_panel_text(const QWidget* window, const char* bar_name, int index,
                           const QString& text);
// The panel's width where the status bar has room for it; a narrower window narrows it.
bool set_status_panel_width(const QWidget* window, const char* bar_name, int index, int width);
QString status_panel_text(const QWidget* window, const char* bar_name, int index);
