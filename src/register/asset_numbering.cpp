/*
 * Works out the number to propose for a new asset and, after a save, moves the stored counter to
 * match it. Proposing only reads, so two proposals with no counter update between them start from
 * the same value. The update takes the digits actually saved, so a number changed by hand also
 * decides where the next proposal continues.
 */
#include "register/asset_numbering.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/app_state.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/values.h"

namespace {

struct NumberingRow {
  QString prefix;
  QString start;
  int length = 0;
};

// The syspara row; nullopt when the query fails (reported). A table without a row gives the
// empty settings.
std::optional<NumberingRow> read_numbering_row(db::Connection& connection) {
  db::Recordset rs(&connection);
  if (!open_checked(rs, QStringLiteral("select top 1 * from syspara"))) return std::nullopt;
  NumberingRow row;
  if (!rs.eof()) {
    row.prefix = rs.text(QStringLiteral("bhstr"));
    row.start = rs.text(QStringLiteral("bhstart"));
    row.length = static_cast<int>(rs.integer(QStringLiteral("bhlen")));
  }
  rs.close();
  return row;
}

// A prefix made of spaces counts as none, so the number gets no leading "-"; a prefix with other
// characters is used with its spaces kept.
bool prefix_is_empty(const QString& prefix) {
  QString bare = prefix;
  bare.remove(u' ');
  return bare.isEmpty();
}

}  // namespace

QString next_asset_number(db::Connection& connection) {
  const std::optional<NumberingRow> row = read_numbering_row(connection);
  if (!row) return QString();
  // With bhstart "41", bhlen 5 and bhstr "ZC", n is 42, the fill is "000" and the result
  // "ZC-00042".
  const double n = std::trunc(text::to_number(row->start) + 1);
  const QString digits = text::number_text(n);
  // The lower bound of 0 matters once the counter outgrows bhlen: 1234 with length 3 stays "1234"
  // and is not cut.
  const QString fill(std::max<qsizetype>(0, row->length - digits.size()), u'0');
  if (prefix_is_empty(row->prefix)) return fill + digits;
  return row->prefix + u'-' + fill + digits;
}

QString next_asset_number() {
  db::Connection* c = database_handles().connection;
  return c ? next_asset_number(*c) : QString();
}

double asset_number_counter(const QString& saved_number) {
  const qsizetype dash = saved_number.lastIndexOf(u'-');
  return text::to_number(dash < 0 ? saved_number : saved_number.mid(dash + 1));
}

bool update_number_counter(db::Connection& connection, const QString& saved_number) {
  if (saved_number.isEmpty()) return true;
  return connection.execute(QStringLiteral("update syspara set bhstart='") +
                            text::number_text(asset_number_counter(saved_number)) +
                            QStringLiteral("'"));
}

QString number_with_category_prefix(const QString& number, const QString& prefix) {
  if (prefix.isEmpty()) return number;
  if (!number.contains(u'-')) return prefix + u'-' + number;
  // With prefix "B", "A-00042" becomes "B-00042", while "A-C-7" splits into three parts and is
  // returned as it is.
  const QStringList parts = number.split(u'-');
  if (parts.size() == 2) return prefix + u'-' + parts[1];
  return number;
}
