#pragma once

#include <QString>

namespace db {

// Field type codes as ADO reports them; the program compares against these numbers.
enum class AdoType : int {
  Empty = 0,
  Integer = 3,
  Single = 4,
  Double = 5,
  Currency = 6,
  Date = 7,
  Boolean = 11,
  Text = 202,
  Memo = 203,
};

// The Jet column kinds the schema knows. Stored form in SQLite:
//   Integer  INTEGER (identity columns: INTEGER PRIMARY KEY AUTOINCREMENT, never reused)
//   Single/Double  REAL
//   Currency REAL rounded to four decimals on every write
//   Date     TEXT 'YYYY-MM-DD HH:MM:SS' (always the full form, so text order is time order)
//   YesNo    INTEGER, true stored as -1, false as 0
//   Text(n)  TEXT COLLATE NOCASE, a longer value refused
//   Memo     TEXT COLLATE NOCASE
enum class ColumnKind { Integer, Single, Double, Currency, Date, YesNo, Text, Memo, Unknown };

struct ColumnInfo {
  QString name;
  ColumnKind kind = ColumnKind::Unknown;
  int text_length = 0;  // Text(n): n; 0 = no limit
  bool identity = false;
  bool not_null = false;
  bool primary_key = false;
};

AdoType ado_type_of(ColumnKind kind);

}  // namespace db
