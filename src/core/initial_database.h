#pragma once
// The initial database of a new installation, built from the schema script that ships with the
// program (resources/initial_database.sql, compiled in).

#include <QString>
#include <QStringList>

// The statements of a script: "--" comment lines are dropped, a statement ends at a line whose
// last character (outside a quoted literal) is ';'.
QStringList split_sql_script(const QString& script);

QString initial_database_script();

// Creates the database file at `path` (which must not exist) with the database password, runs
// the script and stores the digest of the initial administrator password for 管理员.
bool create_initial_database(const QString& path, const QString& database_password,
                             const QString& initial_admin_password, QString* error);

// The same with another script: the file is built at database_build_path(path) and renamed to
// `path` only when complete; on failure nothing is left at either name.
bool build_database(const QString& path, const QString& database_password,
                    const QString& initial_admin_password, const QString& script, QString* error);
QString database_build_path(const QString& path);
