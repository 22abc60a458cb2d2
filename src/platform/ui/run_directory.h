#pragma once
// The run directory holds data/, report/, Backup/, 资产照片/, buy.dll, GRIDSET.INI and 商品.txt.
// It is the folder of the program file unless the program was started with --home DIR.

#include <QString>
#include <QStringList>

namespace ui {

QString run_directory();
void set_run_directory(const QString& dir);
// A path inside the run directory: run_path("data/gdzc.mdb").
QString run_path(const QString& relative);

// The directory named by "--home DIR" in the arguments, else the program file's folder.
QString run_directory_from_args(const QStringList& args);

}  // namespace ui
