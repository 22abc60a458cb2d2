#pragma once
// A fresh database with the template table in a temporary run folder, the program's
// connection published in database_handles(), the report objects created, and helpers that
// store templates and read rows back through a second connection.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/app_state.h"
#include "reporting/print_request.h"

namespace reporting_test {

class ReportingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
  QString database() const { return path(QStringLiteral("data/gdzc.mdb")); }

  // A new template row; its ID.
  qint64 add_template(const QString& name, const QString& category, const QString& code,
                      const QString& text);
  void exec(const QString& sql);
  // Rows read through a second connection, each "a|b|c".
  QStringList rows(const QString& sql);
  // 文件 of a row, read through a second connection.
  QString stored_text(qint64 id);

 private:
  QTemporaryDir dir_;
  std::unique_ptr<DatabaseSession> session_;
  std::unique_ptr<ReportObjectsScope> reports_;
};

// A saved (canonical) template: parameters 单位名称 and 填表人, fields 资产编号, 资产名称,
// 备注 (text) and the grid columns over them.
QString list_template();
// The due-date report's fields: 资产编号, 入帐日期 (date), 预计使用年限, 资产数量 and
// 到期标记 (integers).
QString due_template();

}  // namespace reporting_test
