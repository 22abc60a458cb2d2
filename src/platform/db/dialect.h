#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/types.h"

struct sqlite3;

namespace db {

// What the translator needs to know of the database: the columns of a table.
class SchemaCatalog {
 public:
  virtual ~SchemaCatalog() = default;
  // Columns in table order; null when there is no such table. Names match case-insensitively.
  // Shared, not copied: the translator looks tables up for every statement.
  virtual std::shared_ptr<const std::vector<ColumnInfo>> columns(const QString& table) const = 0;
  // The SQLite CREATE INDEX texts of a table (for rebuilding it); empty when none.
  virtual QStringList index_sql(const QString& table) const {
    (void)table;
    return {};
  }
};

// The Jet column kind (and Text(n) length) that a declared SQLite column type stands for; the
// inverse of the declarations that translated DDL writes.
ColumnInfo column_info_from_declaration(const QString& name, const QString& declared_type);

struct TranslateOptions {
  // For a SELECT opened by a recordset: add the rowid of each base table to the outermost select
  // list (where that is possible), so that rows can be edited and deleted without a key column.
  bool expose_rowids = false;
};

struct RowidColumn {
  QString table;           // base table name as in the schema
  QString alias;           // its alias in the statement (the table name when none)
  int result_column = -1;  // index of the added column in the result
};

// A literal of the Jet text that the SQLite text takes as parameter ?N instead (N = index in
// Translation::params + 1), and how its value becomes the one the literal would have given.
struct LiteralParam {
  enum class Use {
    Plain,    // as written
    Against,  // compared with a value of `kind` (dates normalised, yes/no as -1/0)
    Write     // stored into `column` (converted to the column's stored form)
  };
  int literal = -1;      // index among the text's literals that stand for parameters
  bool negated = false;  // written with a minus before it
  Use use = Use::Plain;
  ColumnKind kind = ColumnKind::Unknown;
  ColumnInfo column;
};

struct Translation {
  enum class Kind {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable,
    AlterTable,
    DropTable,
    CreateIndex,
    DropIndex,
    SelectInto,
    Identity,
    Other
  };
  bool ok = false;
  QString error;  // what could not be translated, when !ok
  Kind kind = Kind::Other;
  QStringList statements;      // SQLite statements, run in order (several only for DDL rebuilds)
  QStringList changed_tables;  // tables whose layout changes (the schema cache forgets them)
  QVector<RowidColumn> rowids;
  int visible_columns = -1;  // number of result columns before the added rowid columns
  // SELECT: the kind of each visible result column; Unknown where the translation cannot tell
  // (a recordset then types an expression by its values).
  std::vector<ColumnKind> column_kinds;
  std::vector<LiteralParam> params;  // only for a translation of a literal shape
};

// Jet SQL -> SQLite. Pure: the same text and schema give the same translation.
Translation translate(const QString& jet_sql, const SchemaCatalog& catalog,
                      const TranslateOptions& options = {});

// Registers on a connection the Jet functions (IIf, Format, DateAdd, ...) and helpers the
// translated statements call.
bool register_jet_functions(sqlite3* db, QString* error);

}  // namespace db
