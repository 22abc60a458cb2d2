#pragma once
// The copies behind the backup and restore wizard. Both work while the program's connection
// stays open: a backup reads the committed database through a connection of its own; a restore
// checks the chosen file, keeps the live database as a .bak copy in the data folder and copies
// the chosen file into the open connection in one step.

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// The folder the wizard's dialogs start in: bak/ of the run folder (made when missing).
QString backup_folder();

// data folder + date-time text + ".bak"; "_2", "_3" … before ".bak" while that name is taken.
QString kept_copy_path(const QString& data_folder, const QDateTime& when);

// Whether `chosen` may replace the live database: a database of ours, opened with the
// database password, holding 固定资产 and 用户, and not the live file. False with the reason.
bool check_restore_source(const QString& chosen, const QString& password, const QString& live_path,
                          QString* error);

// Check, keep the live database (its copy's path in *kept), copy `chosen` in, then bring it to
// the current layout and reload the settings. On failure the live database is as it was.
bool restore_database(db::Connection& live, const QString& chosen, const QDateTime& when,
                      QString* kept, QString* error);
