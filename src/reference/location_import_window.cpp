/*
 * Sets up the shared tree import for locations, with its title.
 */
#include "reference/location_import_window.h"

LocationImportWindow::LocationImportWindow(QWidget* parent)
    : TreeImportWindow(kLocationTree, QStringLiteral("导入存放地点"), parent) {}
