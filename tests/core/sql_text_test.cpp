// The SQL text helpers that every subsystem builds its conditions with, run on a real table:
// bracketed names, a path and the paths below it, a prefix.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

class SqlTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("t.mdb"));
    QString error;
    ASSERT_TRUE(db::Connection::create(path, QStringLiteral("pw"), &error)) << error.toStdString();
    ASSERT_TRUE(c_.open(path, QStringLiteral("pw")));
    exec(QStringLiteral("create table 部门表 (ID integer identity(1,1), 路径 Text(100), "
                        "[名称]]甲] Text(50))"));
    for (const char* p : {"财务", "财务审计部", "财务\\出纳", "财务\\出纳\\一组", "财务1科",
                          "财务A组", "财务a组", "财务[组", "财务_组", "财务部", "财", "财%",
                          "财_", "10%_部", "10xx部", "1099部", "后勤部"})
      exec(QStringLiteral("insert into 部门表 (路径, [名称]]甲]) values (%1, %1)")
               .arg(quote_sql_text(QString::fromUtf8(p))));
  }
  void exec(const QString& sql) { ASSERT_TRUE(c_.execute(sql)) << c_.lastError().toStdString(); }
  // The values of `column` where `condition` holds, in table order.
  QStringList where(const QString& column, const QString& condition) {
    db::Recordset rs(&c_);
    const QString sql = QStringLiteral("select ") + column +
                        QStringLiteral(" from 部门表 where ") + condition +
                        QStringLiteral(" order by ID");
    EXPECT_TRUE(rs.open(sql)) << sql.toStdString() << ": " << rs.lastError().toStdString();
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
  }

 private:
  QTemporaryDir dir_;
  db::Connection c_;
};

TEST(QuoteSqlName, BracketsAndDoublesTheClosingBracket) {
  const std::pair<const char*, const char*> cases[] = {
      {"颜色", "[颜色]"},    {"a]b", "[a]]b]"},  {"]]", "[]]]]]"},
      {"a[b", "[a[b]"},      {"", "[]"},          {"x'y", "[x'y]"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(quote_sql_name(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(SqlTextTest, ABracketedNameHoldingAClosingBracketNamesItsColumn) {
  const QString column = quote_sql_name(QStringLiteral("名称]甲"));
  EXPECT_EQ(where(column, column + QStringLiteral("=") + quote_sql_text(QStringLiteral("后勤部"))),
            QStringList({"后勤部"}));
}

TEST_F(SqlTextTest, APathTakesItselfAndThePathsBelowItOnly) {
  const struct {
    const char* path;
    QStringList rows;
  } cases[] = {
      // Siblings that only begin with the same characters stay out: 审 sorts after the range,
      // 1, A, a, [ and _ around its bounds.
      {"财务", {"财务", "财务\\出纳", "财务\\出纳\\一组"}},
      {"财务\\出纳", {"财务\\出纳", "财务\\出纳\\一组"}},
      {"财", {"财"}},
      // "%" and "_" are plain characters of a name.
      {"财%", {"财%"}},
      {"财_", {"财_"}},
      {"10%_部", {"10%_部"}},
      {"财务A组", {"财务A组", "财务a组"}},  // names compare without regard to Latin case
      {"没有", {}},
  };
  for (const auto& c : cases) {
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(where(QStringLiteral("路径"), path_condition(QStringLiteral("路径"), path)), c.rows)
        << c.path;
  }
}

TEST_F(SqlTextTest, APrefixTakesWhatBeginsWithItLiterally) {
  const struct {
    const char* prefix;
    QStringList rows;
  } cases[] = {
      {"财务\\", {"财务\\出纳", "财务\\出纳\\一组"}},
      {"财%", {"财%"}},
      {"10%", {"10%_部"}},
      {"10", {"10%_部", "10xx部", "1099部"}},
      {"后勤部", {"后勤部"}},
      {"财务审", {"财务审计部"}},
  };
  for (const auto& c : cases) {
    const QString prefix = QString::fromUtf8(c.prefix);
    EXPECT_EQ(where(QStringLiteral("路径"), prefix_condition(QStringLiteral("路径"), prefix)),
              c.rows)
        << c.prefix;
  }
  // Everything begins with the empty prefix.
  EXPECT_EQ(where(QStringLiteral("路径"), prefix_condition(QStringLiteral("路径"), QString()))
                .size(),
            17);
}

TEST_F(SqlTextTest, QuotesInAPathOrPrefixStayInsideTheLiteral) {
  exec(QStringLiteral("insert into 部门表 (路径) values ('财''务')"));
  EXPECT_EQ(where(QStringLiteral("路径"), path_condition(QStringLiteral("路径"), QStringLiteral("财'务"))),
            QStringList({"财'务"}));
  EXPECT_EQ(where(QStringLiteral("路径"), prefix_condition(QStringLiteral("路径"), QStringLiteral("财'"))),
            QStringList({"财'务"}));
}

}  // namespace
