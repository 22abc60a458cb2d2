#pragma once
// A temporary run folder with the installation's settings file and, on request, the initial
// database; the main window's hooks recorded and restored; a dump of a database for comparing
// two states.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "core/main_window.h"

#include <ostream>

namespace core_test {

extern const char kDatabasePassword[];
extern const char kOrganisation[];
extern const char kAdminPassword[];

class RunFolder {
 public:
  // Makes data/ and report/ and writes gdzc.ini; the run directory points here until destroyed.
  RunFolder();
  ~RunFolder();
  QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
  QString database() const { return path(QStringLiteral("data/gdzc.mdb")); }
  // The initial database as a new installation gets it.
  void create_initial_database() const;
  // Copies the shipped templates (resources/report/*.grf) into report/; their names.
  QStringList copy_shipped_templates() const;
  void write_file(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

// Saves the hooks and the shared records, installs recording ones, restores everything.
class StartupHarness {
 public:
  StartupHarness();
  ~StartupHarness();
  QStringList calls;  // "login:<tag>", "list:<sql>", "trees", "end:<code>"
  bool login_result = true;
  std::function<void()> on_login;  // runs inside the login hook

 private:
  MainWindowHooks saved_;
};

// Every table (ours included) with its columns and its rows in row order, as text.
QString dump_database(const QString& path);

// The rows of a query run with SQLite directly, each as "column=value|..." (t: text, i: integer,
// f: real).
QStringList raw_rows(const QString& path, const QString& sql);

// Runs one statement with SQLite directly, outside the data layer (fixtures only).
void raw_sql(const QString& path, const QString& sql);

}  // namespace core_test
