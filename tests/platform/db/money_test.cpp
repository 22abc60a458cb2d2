// Money through the real connection: arithmetic and sums over money columns are exact to four
// decimals and typed Currency; what is written into a money or integer column is rounded on its
// decimal value, the same way through SQL and through a recordset.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace {

class MoneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("gdzc.mdb");
    QString error;
    ASSERT_TRUE(db::Connection::create(path, "secret", &error)) << error.toStdString();
    ASSERT_TRUE(conn.open(path, "secret")) << conn.lastError().toStdString();
    run("Create table 商品 ([id] integer identity(1,1),[编号] text(10),[单价] money,[均价] "
        "money,[库存] money,[数量] integer,[重量] float)");
    run("Create table 进销明细 ([id] integer identity(1,1),[masterid] integer,[编号] text(10),"
        "[数量] money,[单价] money)");
  }
  void run(const char* sql) {
    ASSERT_TRUE(conn.execute(QString::fromUtf8(sql)))
        << sql << ": " << conn.lastError().toStdString();
  }
  // The one value of a query, its field type and its text, read through a recordset.
  struct Read {
    QVariant value;
    db::AdoType type = db::AdoType::Empty;
    QString text;
  };
  Read read(const QString& sql) {
    db::Recordset rs(&conn);
    Read r;
    EXPECT_TRUE(rs.open(sql)) << sql.toStdString() << ": " << rs.lastError().toStdString();
    if (!rs.isOpen() || rs.eof()) return r;
    r.value = rs.value(0);
    r.type = rs.fieldType(0);
    r.text = rs.text(0);
    return r;
  }

  QTemporaryDir dir;
  QString path;
  db::Connection conn;
};

TEST_F(MoneyTest, SumsAndArithmeticOverMoneyAreExactCurrency) {
  run("insert into 商品 (编号,单价,均价,数量,重量) values ('a',0.1,0.1,3,0.5)");
  run("insert into 商品 (编号,单价,均价,数量,重量) values ('b',0.2,0.1,1,0.25)");
  struct Case {
    const char* name;
    const char* sql;
    double expected;
  };
  const Case cases[] = {
      {"sum of 0.1 and 0.2", "select sum(单价) from 商品", 0.3},
      {"avg", "select avg(单价) from 商品", 0.15},
      {"max", "select max(单价) from 商品", 0.2},
      {"min", "select min(单价) from 商品", 0.1},
      {"money plus money", "select 单价+均价 from 商品 where 编号='b'", 0.3},
      {"money minus a literal", "select 单价-0.1 from 商品 where 编号='b'", 0.1},
      {"money times an integer column", "select 单价*数量 from 商品 where 编号='a'", 0.3},
      {"money times a double column", "select 单价*重量 from 商品 where 编号='b'", 0.05},
      {"sum of a product", "select sum(单价*数量) from 商品", 0.5},
      {"negated money", "select -单价 from 商品 where 编号='a'", -0.1},
  };
  for (const Case& c : cases) {
    const Read r = read(QString::fromUtf8(c.sql));
    EXPECT_EQ(r.value.toDouble(), c.expected) << c.name;  // exactly, not nearly
    EXPECT_EQ(r.type, db::AdoType::Currency) << c.name;
    EXPECT_EQ(r.text, QString::number(c.expected)) << c.name;
  }
  // Money compared with a literal finds the row that the decimal sum names.
  EXPECT_EQ(read("select 编号 from 商品 where 单价+均价+单价=0.3").value.toString(), "a");
  EXPECT_EQ(read("select count(*) from 商品 where 单价+均价+单价=0.3").value.toInt(), 1);
  // Plain numbers stay what they were.
  EXPECT_EQ(read("select sum(数量) from 商品").type, db::AdoType::Integer);
  EXPECT_EQ(read("select sum(重量) from 商品").type, db::AdoType::Double);
}

TEST_F(MoneyTest, TheStockOfWhatCameInAndWentOutIsExactlyZero) {
  // In 0.3; out 0.1 and 0.2, as the stock documents write it.
  run("insert into 商品 (编号,库存) values ('S1',0)");
  run("insert into 进销明细 (masterid,编号,数量) values (1,'S1',0.3)");
  run("insert into 进销明细 (masterid,编号,数量) values (2,'S1',-0.1)");
  run("insert into 进销明细 (masterid,编号,数量) values (2,'S1',-0.2)");
  run("update 商品 set 库存=库存+0.3 where 编号='S1'");
  run("update 商品 set 库存=库存-0.1 where 编号='S1'");
  run("update 商品 set 库存=库存-0.2 where 编号='S1'");
  EXPECT_EQ(read("select sum(数量) from 进销明细 where 编号='S1'").value.toDouble(), 0.0);
  EXPECT_EQ(read("select count(*) from 进销明细 having sum(数量)=0").value.toInt(), 3);
  EXPECT_EQ(read("select 0.3+sum(数量)-0.3 from 进销明细").value.toDouble(), 0.0);
  EXPECT_EQ(read("select count(*) from 商品 where 库存=0").value.toInt(), 1);
  // The stored stock, read through a second connection.
  db::Connection other;
  ASSERT_TRUE(other.open(path, "secret"));
  db::Recordset rs(&other);
  ASSERT_TRUE(rs.open("select 库存 from 商品"));
  EXPECT_EQ(rs.dbl(0), 0.0);
}

TEST_F(MoneyTest, MoneySumsPastTheCurrencyRangeFailAsOverflow) {
  run("insert into 商品 (编号,单价) values ('a',900000000000000)");
  run("insert into 商品 (编号,单价) values ('b',900000000000000)");
  db::Recordset rs(&conn);
  EXPECT_FALSE(rs.open("select sum(单价) from 商品"));
  EXPECT_TRUE(rs.lastError().contains("溢出")) << rs.lastError().toStdString();
  EXPECT_FALSE(conn.execute("update 商品 set 均价=单价*单价"));
  EXPECT_TRUE(conn.lastError().contains("溢出")) << conn.lastError().toStdString();
}

// Both write paths round the same way: money to four decimals on the decimal value (halves away
// from zero), an integer column to a whole number (halves to even).
TEST_F(MoneyTest, WrittenValuesRoundOnTheirDecimalValueThroughSqlAndTheRecordset) {
  struct Case {
    const char* name;
    const char* column;
    const char* written;
    double stored;
  };
  const Case cases[] = {
      {"binary just below a half ten-thousandth", "单价", "0.19945", 0.1995},
      {"a half ten-thousandth", "单价", "0.00005", 0.0001},
      {"negative half ten-thousandth", "单价", "-0.19945", -0.1995},
      {"four decimals kept", "单价", "2.5", 2.5},
      {"many decimals", "单价", "1.23456789", 1.2346},
      {"integer half to even down", "数量", "2.5", 2},
      {"integer half to even up", "数量", "3.5", 4},
      {"negative integer half to even", "数量", "-2.5", -2},
  };
  int row = 0;
  for (const Case& c : cases) {
    for (bool through_sql : {true, false}) {
      const QString key = QStringLiteral("k%1").arg(++row);
      if (through_sql) {
        ASSERT_TRUE(
            conn.execute(QStringLiteral("insert into 商品 (编号,%1) values ('%2',%3)")
                             .arg(QString::fromUtf8(c.column), key, QString::fromUtf8(c.written))))
            << conn.lastError().toStdString();
      } else {
        db::Recordset rs(&conn);
        ASSERT_TRUE(rs.open("select * from 商品 where 1=0"));
        ASSERT_TRUE(rs.addNew());
        ASSERT_TRUE(rs.setField("编号", key));
        ASSERT_TRUE(
            rs.setField(QString::fromUtf8(c.column), QString::fromUtf8(c.written).toDouble()));
        ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
      }
      db::Connection other;
      ASSERT_TRUE(other.open(path, "secret"));
      db::Recordset check(&other);
      ASSERT_TRUE(check.open(QStringLiteral("select %1 from 商品 where 编号='%2'")
                                 .arg(QString::fromUtf8(c.column), key)));
      EXPECT_EQ(check.dbl(0), c.stored) << c.name << (through_sql ? " (SQL)" : " (recordset)");
    }
  }
}

// The exact half of a ten-thousandth: a product of money rounds it away from zero, an average
// of money to even, as the Currency arithmetic does.
TEST_F(MoneyTest, HalvesOfATenThousandthInProductsAndAverages) {
  run("insert into 商品 (编号,单价,重量) values ('a',0.3989,0.5)");
  run("insert into 商品 (编号,单价,重量) values ('b',0.0001,-0.5)");
  run("insert into 商品 (编号,单价) values ('c',0.0004)");
  const struct {
    const char* name;
    const char* sql;
    double expected;
  } cases[] = {
      {"money times a half", "select 单价*重量 from 商品 where 编号='a'", 0.1995},
      {"money times a literal half", "select 单价*0.5 from 商品 where 编号='a'", 0.1995},
      {"a negative half", "select 单价*重量 from 商品 where 编号='b'", -0.0001},
      {"avg of 0.0001 and 0.0004", "select avg(单价) from 商品 where 编号 in ('b','c')", 0.0002},
      {"avg of 0.0001 and 0.0004 negated", "select avg(-单价) from 商品 where 编号 in ('b','c')",
       -0.0002},
  };
  for (const auto& c : cases) {
    const Read r = read(QString::fromUtf8(c.sql));
    EXPECT_EQ(r.value.toDouble(), c.expected) << c.name << " gave " << r.text.toStdString();
    EXPECT_EQ(r.type, db::AdoType::Currency) << c.name;
  }
}

}  // namespace
