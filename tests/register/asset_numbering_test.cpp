// Proposed asset numbers, the counter an add writes back, and the category's prefix.

#include "core/app_state.h"
#include "platform/db/connection.h"
#include "register/asset_numbering.h"
#include "register/register_fixture.h"

namespace register_test {
namespace {

// Works on the connection directly, without a list or a window. Each test writes the settings row
// it needs in syspara.
class NumberingTest : public RegisterTest {
 protected:
  db::Connection& connection() { return *database_handles().connection; }
  // Replaces the settings row as a whole, so nothing of an earlier case remains. The counter is
  // passed as quoted text, which allows an empty start.
  void set_numbering(const QString& prefix, int length, const QString& start) {
    exec({QStringLiteral("delete from syspara"),
          QStringLiteral("insert into syspara (isautobh,bhstr,bhlen,bhstart,isremark) values "
                         "(1,'%1',%2,'%3',0)")
              .arg(prefix)
              .arg(length)
              .arg(start)});
  }
  QStringList counter() { return rows(QStringLiteral("select bhstart from syspara")); }
};

// With prefix ZC, length 5 and counter 41, the next number is 42, padded to 00042 and joined by a
// hyphen: ZC-00042. The length is a minimum, so 12345 with length 2 gives 12346 uncut. A blank
// prefix drops the hyphen too, but " Z" keeps its leading space.
TEST_F(NumberingTest, TheProposalPadsTheNextCounterAndPutsThePrefixFirst) {
  struct Case {
    const char* prefix;
    int length;
    const char* start;
    const char* proposed;
  } cases[] = {
      {"ZC", 5, "41", "ZC-00042"},
      {"", 3, "999", "1000"},
      {"   ", 3, "999", "1000"},
      {"", 4, "", "0001"},
      {"ZC", 2, "12345", "ZC-12346"},
      {"ZC", 0, "7", "ZC-8"},
      {" Z", 3, "1", " Z-002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    set_numbering(QString::fromUtf8(c.prefix), c.length, QString::fromUtf8(c.start));
    EXPECT_EQ(next_asset_number(connection()), QString::fromUtf8(c.proposed));
    // Proposing writes nothing.
    EXPECT_EQ(counter(), QStringList{QString::fromUtf8(c.start)});
  }
}

// The counter takes the digits after the last hyphen without their zeros, so A-B-7 stores 7. It
// follows the saved number downwards as well: saving 5 moves it from 41 to 5.
TEST_F(NumberingTest, ASavedNumberMovesTheCounterToItsDigits) {
  struct Case {
    const char* saved;
    const char* counter;
    const char* next;
  } cases[] = {
      {"ZC-00042", "42", "ZC-00043"},
      {"77", "77", "ZC-00078"},
      {"5", "5", "ZC-00006"},
      // A category's prefix in front of the digits keeps the counter on them.
      {"PC-00042", "42", "ZC-00043"},
      {"PC-00500", "500", "ZC-00501"},
      {"A-B-7", "7", "ZC-00008"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // Reset for each case, as the previous one has moved the counter.
    set_numbering(QStringLiteral("ZC"), 5, QStringLiteral("41"));
    ASSERT_TRUE(update_number_counter(connection(), QString::fromUtf8(c.saved)));
    EXPECT_EQ(counter(), QStringList{QString::fromUtf8(c.counter)});
    EXPECT_EQ(next_asset_number(connection()), QString::fromUtf8(c.next));
  }
}

// An empty number counts as success, so the caller need not check for it first.
TEST_F(NumberingTest, AnEmptyNumberLeavesTheCounter) {
  set_numbering(QStringLiteral("ZC"), 5, QStringLiteral("41"));
  ASSERT_TRUE(update_number_counter(connection(), QString()));
  EXPECT_EQ(counter(), QStringList{QStringLiteral("41")});
}

// Without the row there is neither prefix nor length, so the proposal is a bare 1. The update
// still reports success and does not create the row.
TEST_F(NumberingTest, WithoutASettingsRowTheProposalStartsAtOneAndNothingIsWritten) {
  exec({QStringLiteral("delete from syspara")});
  EXPECT_EQ(next_asset_number(connection()), QStringLiteral("1"));
  EXPECT_TRUE(update_number_counter(connection(), QStringLiteral("ZC-00042")));
  EXPECT_TRUE(counter().isEmpty());
}

// Only a number with at most one hyphen is changed: 00042 gains the prefix and ZC-00042 swaps it,
// while A-B-7 stays whole. An empty prefix changes nothing, and an empty number becomes just the
// prefix and its hyphen.
TEST_F(NumberingTest, ACategoryPrefixReplacesTheNumbersPrefix) {
  struct Case {
    const char* number;
    const char* prefix;
    const char* result;
  } cases[] = {
      {"ZC-00042", "PC", "PC-00042"}, {"00042", "PC", "PC-00042"}, {"PC-00042", "NB", "NB-00042"},
      {"A-B-7", "PC", "A-B-7"},       {"ZC-00042", "", "ZC-00042"}, {"", "PC", "PC-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(
        number_with_category_prefix(QString::fromUtf8(c.number), QString::fromUtf8(c.prefix)),
        QString::fromUtf8(c.result));
  }
}

}  // namespace
}  // namespace register_test
