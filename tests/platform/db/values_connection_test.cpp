// The value table through the real connection: what a statement or a recordset writes is read
// back through a second connection.
#include <QString>

#include <memory>

#include "db_fixture.h"
#include "support/value_cases.h"

namespace {

using db::Recordset;
using db_test::DbFixture;
using db_test::scalar;

// Writes go through `conn` and reads through `other`, a second connection on the same file, so a
// value that only the writing connection could see would not pass.
class ValuesThroughConnection : public DbFixture {
 protected:
  void SetUp() override {
    // The base goes first: `path` is not set in this class, and opening `other` needs it.
    DbFixture::SetUp();
    ASSERT_TRUE(other.open(path, "secret")) << other.lastError().toStdString();
  }

  // Writes `literal` into `column` of a fresh row; the stored value as a second connection sees
  // it, or nullopt when the statement was refused.
  std::optional<QString> stored(const QString& column, const QString& literal) {
    // The table is emptied first because the SELECT below has no WHERE: the row just inserted must
    // be the only one.
    EXPECT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产")));
    const QString sql = QStringLiteral("INSERT INTO 资产 (%1) VALUES (%2)").arg(column, literal);
    // A refused statement ends here, so a caller can tell a refusal from a stored value.
    if (!conn.execute(sql)) return std::nullopt;
    // An INSERT left inside an open transaction would be invisible to `other`, and the read below
    // would then fail for the wrong reason.
    EXPECT_FALSE(conn.inTransaction());
    return scalar(other, QStringLiteral("SELECT %1 FROM 资产").arg(column));
  }

  // The same through a recordset's new row.
  std::optional<QString> stored_by_field(const QString& column, const QString& text) {
    EXPECT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产")));
    Recordset rs(&conn);
    EXPECT_TRUE(rs.open(QStringLiteral("资产"), Recordset::Mode::Table));
    EXPECT_TRUE(rs.addNew());
    // The text may be refused when the field is set or when the row is written; both count as a
    // refusal, as a failed statement does in stored().
    if (!rs.setField(column, text) || !rs.update()) return std::nullopt;
    return scalar(other, QStringLiteral("SELECT %1 FROM 资产").arg(column));
  }

  // Makes an SQL text literal by doubling the single quotes inside it: it's becomes 'it''s'.
  static QString quoted(const char* text) {
    return u'\'' + QString::fromUtf8(text).replace(u'\'', QStringLiteral("''")) + u'\'';
  }

  db::Connection other;
};

TEST_F(ValuesThroughConnection, DatesInEveryFormAsTextAndAsLiteral) {
  for (const auto& c : value_cases::kDates) {
    // A null `value` in the table marks a text that must be refused, which the two helpers report
    // as nullopt. One expectation therefore covers accepted and refused texts.
    const auto want = c.value ? std::optional<QString>(QString::fromUtf8(c.value)) : std::nullopt;
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(stored(QStringLiteral("日期"), quoted(c.text)), want) << c.text << " " << c.why;
    // The same characters between # signs must give the same result as the quoted text, refusals
    // included.
    EXPECT_EQ(stored(QStringLiteral("日期"), u'#' + text + u'#'), want) << "#" << c.text << "#";
    EXPECT_EQ(stored_by_field(QStringLiteral("日期"), text), want) << "field " << c.text;
  }
}

TEST_F(ValuesThroughConnection, YesNoTexts) {
  for (const auto& c : value_cases::kYesNo) {
    // A yes/no column stores true as -1 and false as 0, so "1" would be a wrong result here.
    const auto want = c.value ? std::optional<QString>(*c.value ? "-1" : "0") : std::nullopt;
    EXPECT_EQ(stored(QStringLiteral("标志"), quoted(c.text)), want) << c.text << " " << c.why;
    EXPECT_EQ(stored_by_field(QStringLiteral("标志"), QString::fromUtf8(c.text)), want)
        << "field " << c.text;
  }
}

TEST_F(ValuesThroughConnection, NumberTextsIntoNumberAndIntegerColumns) {
  for (const auto& c : value_cases::kNumbers) {
    if (!*c.text) continue;  // an empty text stores Null
    const auto got = stored(QStringLiteral("重量"), quoted(c.text));
    // This has to be an ASSERT: once both sides agree on having a value, `*c.value` below is valid
    // whenever `got` holds one.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text << " " << c.why;
    if (got) {
      EXPECT_DOUBLE_EQ(got->toDouble(), *c.value) << c.text;
    }
    const auto by_field = stored_by_field(QStringLiteral("重量"), QString::fromUtf8(c.text));
    ASSERT_EQ(by_field.has_value(), c.value.has_value()) << "field " << c.text;
    if (by_field) {
      EXPECT_DOUBLE_EQ(by_field->toDouble(), *c.value) << c.text;
    }
  }
  for (const auto& c : value_cases::kWholeNumbers) {
    // Whole numbers are compared as text, so 12 must come back as "12"; "12.0" would fail although
    // it is equal as a number.
    const auto want = c.value ? std::optional<QString>(QString::number(*c.value)) : std::nullopt;
    EXPECT_EQ(stored(QStringLiteral("数量"), quoted(c.text)), want) << c.text << " " << c.why;
    EXPECT_EQ(stored_by_field(QStringLiteral("数量"), QString::fromUtf8(c.text)), want)
        << "field " << c.text;
  }
}

// A recordset's typed readers read a text column as the writers read the text.
TEST_F(ValuesThroughConnection, TypedReadersOfATextColumn) {
  // Stores one text in an otherwise empty table and returns a recordset standing on it. The
  // recordset is made on the heap so that it outlives the lambda; the temporary pointer then lives
  // until the end of the statement that reads from it.
  auto read = [&](const char* text) {
    EXPECT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产")));
    EXPECT_TRUE(
        conn.execute(QStringLiteral("INSERT INTO 资产 (备注) VALUES (%1)").arg(quoted(text))));
    auto rs = std::make_unique<Recordset>(&conn);
    EXPECT_TRUE(rs->open(QStringLiteral("select 备注 from 资产")));
    return rs;
  };
  bool ok = false;
  for (const auto& c : value_cases::kDates) {
    if (!*c.text) continue;
    const QDateTime d = read(c.text)->date(0, &ok);
    EXPECT_EQ(ok, c.value != nullptr) << c.text << " " << c.why;
    // EXPECT_EQ does not stop the test on a mismatch, so both sides are checked again before the
    // expected value is used.
    if (ok && c.value) {
      // The format always writes the time, so a text with a date alone must be listed with
      // 00:00:00, which makes midnight part of the check.
      EXPECT_EQ(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c.value);
    }
  }
  for (const auto& c : value_cases::kYesNo) {
    if (!*c.text) continue;
    const bool b = read(c.text)->yesNo(0, &ok);
    EXPECT_EQ(ok, c.value.has_value()) << c.text << " " << c.why;
    if (ok && c.value) {
      EXPECT_EQ(b, *c.value) << c.text;
    }
  }
  for (const auto& c : value_cases::kNumbers) {
    if (!*c.text) continue;
    const double d = read(c.text)->dbl(0, &ok);
    EXPECT_EQ(ok, c.value.has_value()) << c.text << " " << c.why;
    if (ok && c.value) {
      EXPECT_DOUBLE_EQ(d, *c.value) << c.text;
    }
  }
  for (const auto& c : value_cases::kWholeNumbers) {
    // `ok` is shared by the four loops and tells after each read whether the text converted; the
    // number returned is compared only when it did.
    const qint64 n = read(c.text)->integer(0, &ok);
    EXPECT_EQ(ok, c.value.has_value()) << c.text << " " << c.why;
    if (ok && c.value) {
      EXPECT_EQ(n, *c.value) << c.text;
    }
  }
}

// A number written into a text column is the same text by statement and by recordset.
TEST_F(ValuesThroughConnection, NumbersIntoATextColumn) {
  // `v` is written as a double through a recordset and `literal` through an INSERT; both must
  // leave the text in `stored`. As a double, 0.1 + 0.2 is 0.30000000000000004, yet the column must
  // hold "0.3".
  const struct {
    double v;
    const char* literal;
    const char* stored;
  } cases[] = {
      {0.1 + 0.2, "0.1 + 0.2", "0.3"},  // no binary noise
      {1e-5, "0.00001", "1E-05"},
      {2.5, "2.5", "2.5"},
      {-3, "-3", "-3"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产")));
    Recordset rs(&conn);
    ASSERT_TRUE(rs.open(QStringLiteral("资产"), Recordset::Mode::Table));
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(QStringLiteral("名称"), c.v));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT 名称 FROM 资产")), c.stored) << c.literal;
    // The space is what tells the expression "0.1 + 0.2" from the plain literals, so a new literal
    // in the table must not contain one.
    if (QString::fromUtf8(c.literal).contains(u' ')) continue;  // an expression, not a literal
    EXPECT_EQ(stored(QStringLiteral("名称"), QString::fromUtf8(c.literal)), c.stored) << c.literal;
  }
}

// IsNumeric and CDbl must agree with the same table: a text that IsNumeric rejects must make CDbl
// fail, and one that it accepts must convert.
TEST_F(ValuesThroughConnection, NumberFunctionsReadTextsAlike) {
  for (const auto& c : value_cases::kNumbers) {
    Recordset rs(&conn);
    const QString arg = quoted(c.text);
    ASSERT_TRUE(rs.open(QStringLiteral("select isnumeric(%1)").arg(arg))) << c.text;
    EXPECT_EQ(rs.yesNo(0), c.value.has_value()) << c.text << " " << c.why;
    // A failed conversion shows as open() returning false, so the result of open() is the value
    // under test and not a precondition.
    const bool converted = rs.open(QStringLiteral("select cdbl(%1)").arg(arg));
    EXPECT_EQ(converted, c.value.has_value()) << "cdbl " << c.text;
    if (converted && c.value) {
      EXPECT_DOUBLE_EQ(rs.dbl(0), *c.value) << c.text;
    }
  }
  // Val reads the leading number and ignores what follows. Spaces between digits are skipped, so "
  // 1 2.5x" gives 12.5; D works as an exponent letter, so "2D2" is 2 times 100; a text without a
  // number gives 0 and no error.
  const struct {
    const char* text;
    double val;
  } vals[] = {{"12abc", 12}, {" 1 2.5x", 12.5}, {"abc", 0}, {"2D2", 200}, {"-.5e1", -5}};
  for (const auto& v : vals) {
    Recordset rs(&conn);
    ASSERT_TRUE(rs.open(QStringLiteral("select val(%1)").arg(quoted(v.text)))) << v.text;
    EXPECT_DOUBLE_EQ(rs.dbl(0), v.val) << v.text;
  }
}

TEST_F(ValuesThroughConnection, DatesAsNumbersAndNumbersAsText) {
  Recordset rs(&conn);
  // Day 0 is 1899-12-30. Before it the time still counts away from zero: 1899-12-29 is day -1 and
  // 06:00 a quarter, giving -1.25 and not -0.75. CStr writes month, day and hour without leading
  // zeros, and a value on day 0 shows its time alone. Str keeps a leading space where a minus sign
  // would stand.
  ASSERT_TRUE(rs.open(QStringLiteral(
      "select cdbl(#1899-12-29 06:00#), cdate(-1.25), cstr(0.00001), str(5), 0.1 + 0.2, "
      "cstr(#2026-01-05 08:05#), 'd' & #1899-12-30 08:05#")));
  EXPECT_DOUBLE_EQ(rs.dbl(0), -1.25);
  EXPECT_EQ(rs.date(1), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_EQ(rs.text(2), QStringLiteral("1E-05"));
  EXPECT_EQ(rs.text(3), QStringLiteral(" 5"));
  EXPECT_EQ(rs.text(4), QStringLiteral("0.3"));
  EXPECT_EQ(rs.text(5), QStringLiteral("2026-1-5 8:05:00"));
  EXPECT_EQ(rs.text(6), QStringLiteral("d8:05:00"));
}

// Two-decimal amounts summed as doubles read as the decimal sum, not with binary noise.
TEST_F(ValuesThroughConnection, ASumOfDoublesReadsAsItsDecimals) {
  // One transaction holds the thousand inserts. It must be committed before the sum is read, since
  // the reader is the other connection.
  ASSERT_TRUE(conn.beginTrans());
  qint64 cents = 0;
  double plain_sum = 0;
  for (int i = 0; i < 1000; ++i) {
    // Amounts are built as whole cents so that their sum is exact in an integer. For i = 1 this is
    // 1000 + 104729 + 37 = 105766, written as "1057.66".
    const qint64 c = 1000 + (qint64(i) * 104729 % 30000000) + (i * 37 % 100);
    cents += c;
    // The cents are padded to two digits; without that, 1005 would become "10.5" and not "10.05".
    const QString amount =
        QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
    plain_sum += amount.toDouble();
    ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO 资产 (重量) VALUES (%1)").arg(amount)));
  }
  ASSERT_TRUE(conn.commitTrans());
  // Builds the shortest decimal form of the exact sum: 50 cents left over give ".50" and then
  // ".5", and no cents give no decimal point.
  QString want = QString::number(cents / 100);
  if (cents % 100) {
    want += QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    if (want.endsWith(u'0')) want.chop(1);
  }
  Recordset rs(&other);
  ASSERT_TRUE(rs.open(QStringLiteral("select sum(重量) from 资产")));
  EXPECT_EQ(rs.text(0), want);
  // Guards the test itself: if adding the doubles gave the decimal text anyway, the check above
  // would prove nothing.
  EXPECT_NE(QString::number(plain_sum, 'g', 17), want);  // the binary sum does carry noise
}

// Texts come back exactly as they were stored, a leading U+FEFF included.
TEST_F(ValuesThroughConnection, TextsReadBackExactlyAsStored) {
  // U+FEFF is also the byte order mark, which text decoders may drop at the start of a string. It
  // is therefore tried in front, at the end and as the whole text.
  const QString texts[] = {
      QString(QChar(0xfeff)) + QStringLiteral("A001"),
      QStringLiteral("A") + QChar(0xfeff),
      QString(2, QChar(0xfeff)),
      QStringLiteral("资产"),
  };
  for (const QString& t : texts) {
    SCOPED_TRACE(t.toStdString());
    ASSERT_TRUE(conn.execute(QStringLiteral("DELETE FROM 资产")));
    const QString literal = u'\'' + t + u'\'';
    ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO 资产 (备注) VALUES (%1)").arg(literal)))
        << conn.lastError().toStdString();
    Recordset rs(&conn);
    ASSERT_TRUE(rs.open(QStringLiteral("select 备注, Len(备注), 备注 & '' from 资产")));
    EXPECT_EQ(rs.text(0), t);
    EXPECT_EQ(rs.value(0).toString(), t);
    // Len must count the mark as a character. These texts lie in the basic plane, so the UTF-16
    // length of a QString equals the number of characters.
    EXPECT_EQ(rs.integer(1), t.size());
    EXPECT_EQ(rs.text(2), t);
    // Found by its own text, and stored back unchanged through a recordset.
    ASSERT_TRUE(rs.open(QStringLiteral("select 备注 from 资产 where 备注 = %1").arg(literal)));
    EXPECT_EQ(rs.recordCount(), 1);
    ASSERT_TRUE(rs.setField(0, rs.value(0)));
    ASSERT_TRUE(rs.update());
    // Hex shows the stored bytes, so a mark lost on the way in cannot be hidden by the way out:
    // the first text must read EFBBBF41303031.
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT hex(备注) FROM 资产")),
              QString::fromLatin1(t.toUtf8().toHex().toUpper()));
  }
}

// SQLite's text ends at a NUL: a literal holding one is refused, naming it.
TEST_F(ValuesThroughConnection, ANulInALiteralIsRefusedNamingIt) {
  const QString nul(QChar(0));
  // A QString keeps its length apart from its content, so the NUL and the text after it do reach
  // the connection. The cases cover a write, a read and a literal in double quotes.
  const QString statements[] = {
      QStringLiteral("INSERT INTO 资产 (名称) VALUES ('A") + nul + QStringLiteral("B')"),
      QStringLiteral("SELECT * FROM 资产 WHERE 名称 = '") + nul + QStringLiteral("'"),
      QStringLiteral("UPDATE 资产 SET 备注 = \"x") + nul + QStringLiteral("\""),
  };
  for (const QString& sql : statements) {
    EXPECT_FALSE(conn.execute(sql));
    EXPECT_TRUE(conn.lastError().contains(QStringLiteral("文本常量中含有空字符 NUL")))
        << conn.lastError().toStdString();
  }
  // Here the NUL stands outside any literal, so only the shorter part of the message is expected.
  EXPECT_FALSE(conn.execute(QStringLiteral("DELETE FROM 资产 ") + nul));
  EXPECT_TRUE(conn.lastError().contains(QStringLiteral("空字符 NUL")))
      << conn.lastError().toStdString();
  // The refused INSERT must not have left a row cut off at the NUL, such as "A".
  EXPECT_EQ(scalar(other, QStringLiteral("SELECT count(*) FROM 资产")), QStringLiteral("0"));
}

// As CDbl: a date text in a text column reads as its serial.
TEST_F(ValuesThroughConnection, ADateTextReadAsANumberIsItsSerial) {
  // 2015-3-7 is 42070 days after 1899-12-30, and 6:00 adds a quarter of a day.
  ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO 资产 (备注) VALUES ('2015-3-7 6:00')")));
  Recordset rs(&conn);
  ASSERT_TRUE(rs.open(QStringLiteral("select 备注 from 资产")));
  bool ok = false;
  EXPECT_DOUBLE_EQ(rs.dbl(0, &ok), 42070.25);
  EXPECT_TRUE(ok);
}

}  // namespace
