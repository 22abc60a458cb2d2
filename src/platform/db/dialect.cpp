/*
 * Maps a declared SQLite column type to a column kind in two passes: it splits the upper-cased
 * text into a base name and an optional length, then takes the first matching branch of one
 * ordered chain. A type that matches nothing becomes Unknown.
 */
#include "platform/db/dialect.h"

namespace db {

ColumnInfo column_info_from_declaration(const QString& name, const QString& declared_type) {
  ColumnInfo info;
  info.name = name;
  const QString t = declared_type.trimmed().toUpper();
  QString base = t;
  int length = 0;
  const int paren = int(t.indexOf(u'('));
  if (paren >= 0) {
    base = t.left(paren).trimmed();
    const int close = int(t.indexOf(u')', paren));
    // Only the first number counts: VARCHAR(50) gives 50, DECIMAL(10,2) gives 10. Text that is not
    // a number gives 0.
    length = t.mid(paren + 1, close - paren - 1).section(u',', 0, 0).trimmed().toInt();
  }
  // Exact names must come before the substring tests: YESNO_INT contains INT and MONEY_REAL
  // contains REAL, so later they would become Integer and Double.
  if (base == u"YESNO_INT" || base == u"BIT" || base == u"BOOLEAN" || base == u"BOOL" ||
      base == u"YESNO" || base == u"LOGICAL")
    info.kind = ColumnKind::YesNo;
  else if (base == u"DATETEXT" || base == u"DATETIME" || base == u"DATE" || base == u"TIMESTAMP" ||
           base == u"TIME")
    info.kind = ColumnKind::Date;
  else if (base == u"MONEY_REAL" || base == u"MONEY" || base == u"CURRENCY")
    info.kind = ColumnKind::Currency;
  else if (base == u"SINGLE_REAL" || base == u"SINGLE" || base == u"FLOAT4")
    info.kind = ColumnKind::Single;
  else if (base == u"LONGTEXT" || base == u"MEMO" || base == u"NOTE" || base == u"CLOB" ||
           (base == u"TEXT" && length == 0))
    info.kind = ColumnKind::Memo;
  else if (base == u"TEXT" || base.contains(u"CHAR")) {
    // A bare TEXT went to Memo above; a bare VARCHAR lands here with length 0.
    info.kind = ColumnKind::Text;
    info.text_length = length;
  } else if (base.contains(u"INT") || base == u"COUNTER" || base == u"AUTOINCREMENT" ||
             base == u"LONG")
    info.kind = ColumnKind::Integer;
  else if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB") ||
           base == u"NUMERIC" || base == u"DECIMAL" || base == u"NUMBER")
    info.kind = ColumnKind::Double;
  else if (base.contains(u"TEXT") || base.contains(u"CLOB"))
    info.kind = ColumnKind::Memo;
  else
    info.kind = ColumnKind::Unknown;
  return info;
}

}  // namespace db
