#pragma once
// A temporary run folder with the installation's settings file and, on request, the initial
// database and the shipped templates; the main window's hooks recorded and restored.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "core/main_window.h"

namespace db {
class Connection;
}

namespace test_support {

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
  // Stores each shipped template as a row of 报表模板 on `connection`, as the first start does
  // (文件名 the code as the file names it, 名称 and 分类 its display name), in place of any row
  // of that code already there; report/ is left as it is. Their file names.
  QStringList store_shipped_templates(db::Connection& connection) const;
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

}  // namespace test_support
