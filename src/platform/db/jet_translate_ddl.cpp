// Jet SQL -> SQLite: CREATE, ALTER and DROP, giving SQLite Jet's column types.
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "platform/db/dialect.h"
#include "platform/db/jet_ast.h"
#include "platform/db/jet_functions.h"
#include "platform/db/jet_parser.h"
#include "platform/db/jet_shape.h"
#include "platform/db/jet_tokens.h"
#include "platform/db/values.h"

#include "platform/db/jet_translate_private.h"

namespace db {

namespace jet {

// ---- DDL ----

bool Translator::parse_type(Parser& p, ColumnInfo* info) {
  // Reads a type name with its optional size and sets kind, length and identity on info; the name
  // is matched in lower case against Jet's synonyms. The caller fills info->name first, because
  // the size error below quotes it. Several Jet types share one kind: BYTE, SMALLINT and BIGINT
  // are all Integer, and DECIMAL is Double.
  const Token& t = p.peek();
  if (t.type != Token::Type::Ident) return p.fail_here("数据类型"), fail(p.error());
  const QString type = t.text.toLower();
  p.next();
  int length = 0;
  bool has_length = false;
  // Without an opening parenthesis this succeeds and leaves has_length false, so a missing size
  // can be told from a size of 0. In DECIMAL(10,2) the second number is checked to be a number and
  // then dropped.
  auto read_length = [&]() -> bool {
    if (!p.accept_op("(")) return true;
    if (p.peek().type != Token::Type::Number) return p.fail_here("字段大小"), fail(p.error());
    length = p.next().text.toInt();
    has_length = true;
    if (p.accept_op(",")) {
      if (p.peek().type != Token::Type::Number) return p.fail_here("小数位数"), fail(p.error());
      p.next();
    }
    if (!p.expect_op(")")) return fail(p.error());
    return true;
  };
  if (!read_length()) return false;
  static const QStringList texts = {"varchar", "char",         "nvarchar", "nchar",   "character",
                                    "string",  "alphanumeric", "varying",  "national"};
  if (type == u"text") {
    // A bare TEXT is a Memo with no limit, while TEXT(50) is a limited Text. VARCHAR differs:
    // without a size it is a Text of 255.
    info->kind = has_length ? ColumnKind::Text : ColumnKind::Memo;
    info->text_length = has_length ? length : 0;
  } else if (texts.contains(type)) {
    // CHAR(n) is kept as a text without padding: the program compares codes as typed.
    info->kind = ColumnKind::Text;
    info->text_length = has_length ? length : 255;
  } else if (type == u"memo" || type == u"longtext" || type == u"longchar" || type == u"note" ||
             type == u"ntext") {
    info->kind = ColumnKind::Memo;
  } else if (type == u"integer" || type == u"int" || type == u"long" || type == u"integer4" ||
             type == u"int4" || type == u"smallint" || type == u"short" || type == u"integer2" ||
             type == u"byte" || type == u"tinyint" || type == u"integer1" || type == u"bigint") {
    info->kind = ColumnKind::Integer;
  } else if (type == u"counter" || type == u"autoincrement" || type == u"identity") {
    info->kind = ColumnKind::Integer;
    // The seed and step of COUNTER(1,1) were already consumed by read_length and are not kept.
    info->identity = true;
  } else if (type == u"float" || type == u"double" || type == u"float8" || type == u"ieeedouble" ||
             type == u"number" || type == u"numeric" || type == u"decimal" || type == u"dec") {
    info->kind = ColumnKind::Double;
  } else if (type == u"real" || type == u"single" || type == u"float4" || type == u"ieeesingle") {
    info->kind = ColumnKind::Single;
  } else if (type == u"money" || type == u"currency") {
    info->kind = ColumnKind::Currency;
  } else if (type == u"datetime" || type == u"date" || type == u"time" || type == u"timestamp") {
    info->kind = ColumnKind::Date;
  } else if (type == u"bit" || type == u"logical" || type == u"logical1" || type == u"yesno" ||
             type == u"boolean" || type == u"bool") {
    info->kind = ColumnKind::YesNo;
  } else if (type == u"image" || type == u"longbinary" || type == u"general" ||
             type == u"oleobject" || type == u"binary" || type == u"varbinary" || type == u"blob") {
    info->kind = ColumnKind::Unknown;
  } else {
    return fail(QStringLiteral("未知的数据类型 '%1'").arg(t.text));
  }
  // "double precision", "character varying"
  if (type == u"double") p.accept_word("precision");
  if (type == u"character" || type == u"national") {
    p.accept_word("varying");
    p.accept_word("character");
    // In CHARACTER VARYING(20) the size follows the second word, so the first attempt found no
    // parenthesis. Only then is a second read made, and its length replaces the 255 set above.
    if (!has_length && !read_length()) return false;
    if (has_length) info->text_length = length;
  }
  // TEXT(255) passes and TEXT(256) is refused. Memo columns are not measured, as their text_length
  // stays 0.
  if (info->kind == ColumnKind::Text && info->text_length > 255)
    return fail(QStringLiteral("字段 '%1' 的大小太大（最多 255）").arg(info->name));
  if (info->identity && (p.peek().is_op("("))) {
    int dummy = 0;
    (void)dummy;
    p.next();
    while (!p.at_end() && !p.peek().is_op(")")) p.next();
    if (!p.expect_op(")")) return fail(p.error());
  }
  return true;
}

bool Translator::parse_column_def(Parser& p, ColDef* def) {
  if (!p.parse_name(&def->info.name)) return fail(p.error());
  if (!parse_type(p, &def->info)) return false;
  // Column options may come in any order and repeat; each branch consumes its words and loops. The
  // first word that is no option ends the loop and is left for the caller, which expects a comma,
  // a closing parenthesis or the end.
  for (;;) {
    if (p.peek().is_word("identity") || p.peek().is_word("autoincrement")) {
      p.next();
      // This relies on the type having been parsed first. TEXT(10) IDENTITY is refused, while
      // INTEGER IDENTITY(1,1) is accepted with its seed and step skipped.
      if (def->info.kind != ColumnKind::Integer)
        return fail(QStringLiteral("IDENTITY 只能用于整数字段（%1）").arg(def->info.name));
      def->info.identity = true;
      if (p.accept_op("(")) {
        while (!p.at_end() && !p.peek().is_op(")")) p.next();
        if (!p.expect_op(")")) return fail(p.error());
      }
      continue;
    }
    if (p.accept_word("not")) {
      if (!p.expect_word("null")) return fail(p.error());
      def->info.not_null = true;
      continue;
    }
    if (p.accept_word("null")) continue;
    if (p.peek().is_word("constraint")) {
      p.next();
      // Only the name is consumed here; the PRIMARY KEY or UNIQUE that follows is handled by the
      // next turn of the loop. The index is named by the code that emits it, not by this name.
      QString ignored;
      if (!p.parse_name(&ignored)) return fail(p.error());
      continue;
    }
    if (p.peek().is_word("primary")) {
      p.next();
      if (!p.expect_word("key")) return fail(p.error());
      def->info.primary_key = true;
      continue;
    }
    if (p.accept_word("unique")) {
      def->unique = true;
      continue;
    }
    if (p.peek().is_word("default")) {
      p.next();
      ExprP e = p.parse_primary_public();
      if (!e) return fail(p.error());
      if (!is_literal(*e) && e->k != EK::Null) return fail(QStringLiteral("DEFAULT 只能是常量"));
      if (e->k == EK::Null) {
        // The word NULL is stored rather than an empty string, because column_sql takes empty as
        // no default. For a YesNo column that difference decides between DEFAULT NULL and DEFAULT
        // 0.
        def->default_sql = QStringLiteral("NULL");
      } else {
        bool ok = true;
        // The literal is converted for the column's kind, so the type has to be known by now.
        def->default_sql = literal_for_write(*e, def->info, &ok);
        if (!ok) return false;
        // SQLite takes a general expression after DEFAULT only in parentheses. Quoted text and
        // text already in parentheses are left as they are; a plain 5 becomes (5).
        if (!def->default_sql.startsWith(u'\'') && !def->default_sql.startsWith(u'('))
          def->default_sql = u'(' + def->default_sql + u')';
      }
      continue;
    }
    if (p.peek().is_word("with")) {
      // WITH COMPRESSION / WITH COMP: storage detail of Jet text columns.
      p.next();
      if (!p.accept_word("compression") && !p.accept_word("comp"))
        return p.fail_here("COMPRESSION"), fail(p.error());
      continue;
    }
    if (p.peek().is_word("references"))
      return fail(QStringLiteral("不支持的语法：REFERENCES 约束"));
    break;
  }
  return true;
}

// Index column lists: "CREATE [UNIQUE] INDEX name ON table (a, b DESC)" -> a, b.
QStringList index_columns(const QString& create_sql) {
  // Skips to the first parenthesis and takes one name per comma-separated entry, so DESC or
  // COLLATE after a name is ignored. Commas inside nested parentheses do not start a new entry.
  // Since a bracketed name is one token, a parenthesis inside an index name does not mislead the
  // scan. Text that cannot be tokenized, or has no list, gives an empty result.
  std::vector<Token> toks;
  QString err;
  QStringList cols;
  if (!tokenize(create_sql, &toks, &err)) return cols;
  size_t i = 0;
  while (i < toks.size() && !toks[i].is_op("(")) ++i;
  ++i;
  int depth = 0;
  bool expect_name = true;
  for (; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.is_op("(")) ++depth;
    if (t.is_op(")")) {
      if (depth == 0) break;
      --depth;
    }
    if (depth == 0 && t.is_op(",")) {
      expect_name = true;
      continue;
    }
    if (expect_name && t.type == Token::Type::Ident) {
      cols << t.text;
      expect_name = false;
    }
  }
  return cols;
}

// Returns the token after the first unbracketed word INDEX, or an empty string when there is none.
// The brackets are gone from the result, so a caller has to quote it again before using it in SQL.
QString index_name(const QString& create_sql) {
  std::vector<Token> toks;
  QString err;
  if (!tokenize(create_sql, &toks, &err)) return {};
  for (size_t i = 0; i + 1 < toks.size(); ++i)
    if (toks[i].is_word("index")) return toks[i + 1].text;
  return {};
}

// Builds the statements that replace a table by a copy with new_cols; they must run in the order
// given. The copy is created and filled, its sqlite_sequence entry is raised to the old one, the
// old table is dropped, the copy takes its name, and the indexes are made again. The sequence
// steps come before the drop because SQLite deletes the old table's entry with it. If the highest
// number ever given was 12 but the highest row left is 9, the copy starts at 9 and is lifted to
// 12.
bool Translator::rebuild_table(const QString& table, const std::vector<ColumnInfo>& new_cols,
                               const QStringList& select_exprs, const QString& dropped_column,
                               QStringList* out) {
  const QString tmp = table + QStringLiteral("__rebuild");
  // names and select_exprs are matched by position in the INSERT, so the caller must pass one
  // expression per new column, in the same order.
  QStringList defs, names;
  QStringList pk;
  for (const ColumnInfo& c : new_cols) {
    ColumnInfo def = c;
    // An identity already carries PRIMARY KEY in its own definition, and SQLite allows one per
    // table. Other key columns are collected for a table-level key and made NOT NULL, since SQLite
    // would otherwise accept NULL in them.
    if (c.primary_key && !c.identity) {
      pk << qi(c.name);
      def.not_null = true;
    }
    defs << column_sql(table, def);
    names << qi(c.name);
  }
  if (!pk.isEmpty()) defs << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QStringLiteral(", ")));
  out->clear();
  *out << QStringLiteral("CREATE TABLE %1 (%2)").arg(qi(tmp), defs.join(QStringLiteral(", ")));
  *out << QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
              .arg(qi(tmp), names.join(QStringLiteral(", ")),
                   select_exprs.join(QStringLiteral(", ")), qi(table));
  // An identity keeps counting from where it was: a number freed by a delete is never reused.
  *out << QStringLiteral(
              "INSERT INTO sqlite_sequence (name, seq) SELECT %1, seq FROM sqlite_sequence WHERE "
              "name = %2 "
              "AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = %1)")
              .arg(quote_string(tmp), quote_string(table));
  *out << QStringLiteral(
              "UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM sqlite_sequence "
              "WHERE name = %2), 0)) WHERE name = %1")
              .arg(quote_string(tmp), quote_string(table));
  *out << QStringLiteral("DROP TABLE %1").arg(qi(table));
  *out << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qi(tmp), qi(table));
  // Dropping the old table removed its indexes, and their stored SQL names the original table, so
  // it can run only after the rename.
  for (const QString& idx : catalog_.index_sql(table)) {
    bool uses_dropped = false;
    // An index that mentions the dropped column is left out as a whole, even if it also covers
    // other columns. An empty dropped_column keeps the full set.
    if (!dropped_column.isEmpty())
      for (const QString& c : index_columns(idx))
        if (same_name(c, dropped_column)) uses_dropped = true;
    if (!uses_dropped) *out << idx;
  }
  return true;
}

bool has_sequence_table(const SchemaCatalog&) {
  return true;
}

// Translates the part after INDEX. Column names are checked against the catalog first, so an
// unknown one gives an error naming field and table. The index is stored under table and name
// joined by a dot as one quoted identifier: ByDate on Orders becomes [Orders.ByDate], and
// drop_statement has to build the same text to find it.
bool Translator::create_index(Parser& p, Translation* tr, bool unique) {
  QString name, table;
  if (!p.parse_name(&name)) return fail(p.error());
  if (!p.expect_word("on")) return fail(p.error());
  if (!p.parse_name(&table)) return fail(p.error());
  const auto cols = table_columns(table);
  if (!cols) return false;
  if (!p.expect_op("(")) return fail(p.error());
  QStringList parts;
  do {
    QString c;
    if (!p.parse_name(&c)) return fail(p.error());
    bool found = false;
    for (const ColumnInfo& ci : *cols)
      if (same_name(ci.name, c)) found = true;
    if (!found) return fail(QStringLiteral("未知的字段名 '%1'（表 '%2'）").arg(c, table));
    QString part = qi(c);
    if (p.accept_word("desc"))
      part += QStringLiteral(" DESC");
    else
      p.accept_word("asc");
    parts << part;
  } while (p.accept_op(","));
  if (!p.expect_op(")")) return fail(p.error());
  if (p.accept_word("with")) {
    do {
      // WITH PRIMARY makes the index unique even when the statement did not say UNIQUE.
      if (p.accept_word("primary"))
        unique = true;
      else if (p.accept_word("disallow") || p.accept_word("ignore")) {
        if (!p.expect_word("null")) return fail(p.error());
      } else {
        return p.fail_here("PRIMARY、DISALLOW NULL 或 IGNORE NULL"), fail(p.error());
      }
    } while (!p.at_end());
  }
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  // Jet index names belong to their table; SQLite's are global.
  tr->statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                             qi(table + u'.' + name), qi(table), parts.join(QStringLiteral(", ")));
  tr->kind = Translation::Kind::CreateIndex;
  tr->changed_tables << table;
  return true;
}

// A table's PRIMARY KEY (...) or UNIQUE (...), with an optional CONSTRAINT name.
bool Translator::parse_table_key(Parser& p, QStringList* pk_cols,
                                 std::vector<QStringList>* uniques) {
  if (p.accept_word("constraint")) {
    QString ignored;
    if (!p.parse_name(&ignored)) return fail(p.error());
  }
  bool is_pk = false;
  if (p.accept_word("primary")) {
    if (!p.expect_word("key")) return fail(p.error());
    is_pk = true;
  } else if (!p.expect_word("unique")) {
    return fail(p.error());
  }
  if (!p.expect_op("(")) return fail(p.error());
  // The names are not looked up here, because a key clause may stand before the columns it names.
  // The primary key's columns are checked in emit_create_table, once the definitions are complete.
  QStringList cols;
  do {
    QString c;
    if (!p.parse_name(&c)) return fail(p.error());
    cols << c;
  } while (p.accept_op(","));
  if (!p.expect_op(")")) return fail(p.error());
  if (is_pk)
    *pk_cols = cols;
  else
    uniques->push_back(cols);
  return true;
}

// The CREATE TABLE of `defs` and the unique indexes of its keys.
bool Translator::emit_create_table(const QString& table, std::vector<ColDef>* defs,
                                   QStringList pk_cols, std::vector<QStringList> uniques,
                                   Translation* tr) {
  // Runs after the whole column list is parsed, in three steps: settle the key columns, write the
  // CREATE TABLE, then write the indexes that need it. For ID COUNTER PRIMARY KEY, Code TEXT(10)
  // UNIQUE in table T, the output is the table followed by a unique index [T.Unique1] on [Code].
  int identities = 0;
  for (const ColDef& d : *defs)
    if (d.info.identity) ++identities;
  // Each identity is written as an INTEGER PRIMARY KEY, and SQLite refuses a table with two
  // primary keys.
  if (identities > 1) return fail(QStringLiteral("一个表只能有一个自动编号字段"));
  for (ColDef& d : *defs)
    if (d.info.primary_key) {
      // A key declared on a column joins the columns of a table-level PRIMARY KEY clause. An
      // identity is left out, because its own definition already makes it the key.
      if (!d.info.identity) pk_cols << d.info.name;
    }
  for (const QString& c : pk_cols) {
    bool found = false;
    for (ColDef& d : *defs)
      if (same_name(d.info.name, c)) {
        found = true;
        // A unique index lets several NULLs through in SQLite, so NOT NULL is what keeps them out
        // of the key. It has to be set before column_sql runs below.
        if (!d.info.identity) d.info.not_null = true;
      }
    if (!found) return fail(QStringLiteral("未知的字段名 '%1'（主键中）").arg(c));
  }
  QStringList col_sql;
  for (ColDef& d : *defs) {
    ColumnInfo info = d.info;
    info.primary_key = false;
    col_sql << column_sql(table, info, d.default_sql);
    // An identity is unique as the rowid and needs no index of its own.
    if (d.unique && !d.info.identity) uniques.push_back(QStringList{d.info.name});
  }
  tr->statements
      << QStringLiteral("CREATE TABLE %1 (%2)").arg(qi(table), col_sql.join(QStringLiteral(", ")));
  // Keys other than the identity are unique indexes, which a table rebuild carries over.
  auto cols_sql = [](const QStringList& cols) {
    QStringList q;
    for (const QString& c : cols) q << qi(c);
    return q.join(QStringLiteral(", "));
  };
  // An identity beside a declared key: the key stays the unique one.
  QStringList pk_rest;
  for (const QString& c : pk_cols) {
    bool is_identity = false;
    for (const ColDef& d : *defs)
      if (same_name(d.info.name, c) && d.info.identity) is_identity = true;
    if (!is_identity) pk_rest << c;
  }
  // With an identity as the only key the list is empty and no index is written. The fixed name
  // PrimaryKey is prefixed by the table, which keeps it apart from the key of another table.
  if (!pk_rest.isEmpty())
    tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(qi(table + QStringLiteral(".PrimaryKey")), qi(table),
                               cols_sql(pk_rest));
  // Numbering starts at 1 and follows the list: table-level UNIQUE clauses first, then columns
  // marked UNIQUE in the order they were declared.
  int n = 0;
  for (const QStringList& u : uniques)
    tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(qi(table + QStringLiteral(".Unique") + QString::number(++n)),
                               qi(table), cols_sql(u));
  return true;
}

bool Translator::create_statement(Parser& p, Translation* tr) {
  p.next();  // CREATE
  bool unique = false;
  if (p.accept_word("unique")) unique = true;
  if (p.accept_word("index")) return create_index(p, tr, unique);
  // CREATE UNIQUE can only go on to INDEX; without this test, CREATE UNIQUE TABLE would be taken
  // as a plain CREATE TABLE.
  if (unique) return p.fail_here("INDEX"), fail(p.error());
  if (!p.expect_word("table")) return fail(p.error());
  QString table;
  if (!p.parse_name(&table)) return fail(p.error());
  // The check against the catalog happens before the column list is parsed, so an existing table
  // is reported ahead of any error inside the parentheses.
  if (catalog_.columns(table)) return fail(QStringLiteral("表 '%1' 已存在").arg(table));
  if (!p.expect_op("(")) return fail(p.error());
  std::vector<ColDef> defs;
  QStringList pk_cols;
  std::vector<QStringList> uniques;
  do {
    // These words open a key clause only when unbracketed. A column really called primary can
    // still be declared as [primary], since is_word does not match bracketed names.
    if (p.peek().is_word("constraint") || p.peek().is_word("primary") ||
        p.peek().is_word("unique")) {
      if (!parse_table_key(p, &pk_cols, &uniques)) return false;
      // In a do-while loop, continue jumps to the condition, so the comma after a key clause is
      // still consumed.
      continue;
    }
    ColDef d;
    if (!parse_column_def(p, &d)) return false;
    // Names are compared without case, so Code and CODE in one table are refused.
    for (const ColDef& other : defs)
      if (same_name(other.info.name, d.info.name))
        return fail(QStringLiteral("字段 '%1' 定义了不止一次").arg(d.info.name));
    defs.push_back(d);
  } while (p.accept_op(","));
  if (!p.expect_op(")")) return fail(p.error());
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  if (!emit_create_table(table, &defs, pk_cols, uniques, tr)) return false;
  tr->kind = Translation::Kind::CreateTable;
  tr->changed_tables << table;
  return true;
}

// Position of a column by name, ignoring case, or -1 when the table has none. Callers must test
// for -1 before using it as an index.
int column_index(const std::vector<ColumnInfo>& cols, const QString& name) {
  for (size_t i = 0; i < cols.size(); ++i)
    if (same_name(cols[i].name, name)) return int(i);
  return -1;
}

// ALTER TABLE ... ADD: columns, or a key as a unique index.
bool Translator::alter_add(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                           Translation* tr) {
  if (p.peek().is_word("constraint") || p.peek().is_word("primary") || p.peek().is_word("unique")) {
    // The name used when no CONSTRAINT is given. With ADD CONSTRAINT PK_T PRIMARY KEY (a) on table
    // T the index is [T.PK_T], the same text alter_drop builds for DROP CONSTRAINT PK_T.
    QString cname = QStringLiteral("Unique");
    if (p.accept_word("constraint") && !p.parse_name(&cname)) return fail(p.error());
    if (p.accept_word("primary")) {
      if (!p.expect_word("key")) return fail(p.error());
    } else if (!p.expect_word("unique")) {
      return fail(p.error());
    }
    if (!p.expect_op("(")) return fail(p.error());
    QStringList list;
    do {
      QString c;
      if (!p.parse_name(&c)) return fail(p.error());
      if (column_index(cols, c) < 0)
        return fail(QStringLiteral("未知的字段名 '%1'（表 '%2'）").arg(c, table));
      list << qi(c);
    } while (p.accept_op(","));
    if (!p.expect_op(")")) return fail(p.error());
    if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
    tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(qi(table + u'.' + cname), qi(table),
                               list.join(QStringLiteral(", ")));
    return true;
  }
  p.accept_word("column");
  do {
    ColDef d;
    if (!parse_column_def(p, &d)) return false;
    if (column_index(cols, d.info.name) >= 0)
      return fail(QStringLiteral("字段 '%1' 已存在（表 '%2'）").arg(d.info.name, table));
    // An identity is written as a PRIMARY KEY, which SQLite does not accept in ADD COLUMN.
    if (d.info.identity) return fail(QStringLiteral("不支持的语法：向已有的表添加自动编号字段"));
    ColumnInfo info = d.info;
    info.primary_key = false;
    tr->statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(qi(table), column_sql(table, info, d.default_sql));
    // SQLite's ADD COLUMN takes neither UNIQUE nor PRIMARY KEY, so the key follows as a separate
    // index once the column exists. Adding Code TEXT(10) UNIQUE to T gives the ALTER TABLE and
    // then an index named [T.Code]; a primary key is named [T.PrimaryKey].
    if (d.info.primary_key || d.unique)
      tr->statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                            .arg(qi(table + u'.' +
                                    (d.info.primary_key ? QStringLiteral("PrimaryKey")
                                                        : d.info.name)),
                                 qi(table), qi(d.info.name));
  } while (p.accept_op(","));
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  return true;
}

// ALTER TABLE ... ALTER COLUMN: a new type by a rebuild that converts every value.
bool Translator::alter_column(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                              Translation* tr) {
  p.accept_word("column");
  ColDef d;
  if (!parse_column_def(p, &d)) return false;
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  const int at = column_index(cols, d.info.name);
  if (at < 0) return fail(QStringLiteral("未知的字段名 '%1'（表 '%2'）").arg(d.info.name, table));
  const ColumnInfo& old = cols[size_t(at)];
  // Only type, size and nullability can change here; keys are separate indexes and are added or
  // dropped by their own ALTER forms.
  if (d.info.primary_key || d.unique || d.info.identity)
    return fail(QStringLiteral("不支持的语法：带键或自动编号的 ALTER COLUMN"));
  // Length matters only for Text: TEXT(50) to TEXT(50) is no change, TEXT(50) to TEXT(80) is one.
  // NOT NULL is not compared for an identity, as column_sql does not write it there.
  const bool same = old.kind == d.info.kind &&
                    (old.kind != ColumnKind::Text || old.text_length == d.info.text_length) &&
                    (old.not_null == d.info.not_null || old.identity);
  if (same || (old.identity && d.info.kind == ColumnKind::Integer)) {
    // Nothing changes: a statement that does nothing keeps the success.
    tr->statements << QStringLiteral("SELECT 0 WHERE 0");
    return true;
  }
  if (old.identity) return fail(QStringLiteral("自动编号字段 '%1' 不能更改数据类型").arg(old.name));
  std::vector<ColumnInfo> new_cols = cols;
  ColumnInfo changed = d.info;
  // The stored spelling of the name is kept, so ALTER COLUMN code does not rename a column called
  // Code.
  changed.name = old.name;
  new_cols[size_t(at)] = changed;
  QStringList exprs;
  for (size_t i = 0; i < cols.size(); ++i) {
    const QString q = qi(cols[i].name);
    // Only the altered column is converted; the others are copied as they are. Changing Price to
    // CURRENCY selects jet_convert([Price], 'currency', 0, 'Price'): value, target kind, size
    // limit (0 except for Text) and the column's name.
    if (int(i) == at)
      exprs << QStringLiteral("jet_convert(%1, %2, %3, %4)")
                   .arg(q, quote_string(kind_word(changed.kind)))
                   .arg(changed.kind == ColumnKind::Text ? changed.text_length : 0)
                   .arg(quote_string(old.name));
    else
      exprs << q;
  }
  QStringList out;
  // No column is dropped, so the empty name makes the rebuild keep the table's indexes.
  if (!rebuild_table(table, new_cols, exprs, QString(), &out)) return false;
  tr->statements << out;
  return true;
}

// ALTER TABLE ... DROP: a constraint, or a column (a key column by a rebuild).
bool Translator::alter_drop(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                            Translation* tr) {
  if (p.accept_word("constraint")) {
    QString cname;
    if (!p.parse_name(&cname)) return fail(p.error());
    if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
    // Constraints exist as unique indexes named by table and constraint, so dropping one is a DROP
    // INDEX. The name is not looked up here; an unknown one fails when SQLite runs the statement.
    tr->statements << QStringLiteral("DROP INDEX %1").arg(qi(table + u'.' + cname));
    return true;
  }
  p.accept_word("column");
  QString name;
  if (!p.parse_name(&name)) return fail(p.error());
  if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
  const int at = column_index(cols, name);
  if (at < 0) return fail(QStringLiteral("未知的字段名 '%1'（表 '%2'）").arg(name, table));
  // SQLite has no table without columns, so this is refused before any statement is built.
  if (cols.size() == 1) return fail(QStringLiteral("不能删除表 '%1' 的最后一个字段").arg(table));
  const ColumnInfo& old = cols[size_t(at)];
  // SQLite refuses DROP COLUMN on a primary key column, hence the copy without it. Passing
  // old.name lets rebuild_table leave out the indexes that mention it.
  if (old.identity || old.primary_key) {
    // The key column goes by a rebuild; its key goes with it.
    std::vector<ColumnInfo> new_cols;
    QStringList exprs;
    for (size_t i = 0; i < cols.size(); ++i) {
      if (int(i) == at) continue;
      new_cols.push_back(cols[i]);
      exprs << qi(cols[i].name);
    }
    QStringList out;
    if (!rebuild_table(table, new_cols, exprs, old.name, &out)) return false;
    tr->statements << out;
    return true;
  }
  // Indexes on the column go first (SQLite refuses to drop an indexed column).
  for (const QString& idx : catalog_.index_sql(table)) {
    const QStringList ic = index_columns(idx);
    // One match is enough: dropping b also removes an index on (a, b), because SQLite cannot keep
    // it without the column.
    bool uses = false;
    for (const QString& c : ic)
      if (same_name(c, name)) uses = true;
    // index_name returns the bare name, so it is quoted again; a name with a dot, such as T.Code,
    // would otherwise read as schema and index.
    if (uses) tr->statements << QStringLiteral("DROP INDEX %1").arg(qi(index_name(idx)));
  }
  // Comes after the DROP INDEX statements, and uses the spelling from the catalog rather than the
  // one typed.
  tr->statements << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(qi(table), qi(old.name));
  return true;
}

bool Translator::alter_statement(Parser& p, Translation* tr) {
  p.next();  // ALTER
  if (!p.expect_word("table")) return fail(p.error());
  QString table;
  if (!p.parse_name(&table)) return fail(p.error());
  const auto cols = table_columns(table);
  if (!cols) return false;
  // Set before the branch is known, so the three ALTER forms need not repeat it. On failure
  // run_tokens marks the translation as not ok and clears its statements.
  tr->kind = Translation::Kind::AlterTable;
  tr->changed_tables << table;
  if (p.accept_word("add")) return alter_add(p, table, *cols, tr);
  if (p.accept_word("alter")) return alter_column(p, table, *cols, tr);
  if (p.accept_word("drop")) return alter_drop(p, table, *cols, tr);
  return p.fail_here("ADD、ALTER 或 DROP"), fail(p.error());
}

bool Translator::drop_statement(Parser& p, Translation* tr) {
  p.next();  // DROP
  if (p.accept_word("table")) {
    QString table;
    if (!p.parse_name(&table)) return fail(p.error());
    if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
    // The lookup comes after the end-of-statement test, so trailing words are reported before a
    // missing table.
    if (!catalog_.columns(table)) return fail(QStringLiteral("找不到表 '%1'").arg(table));
    tr->statements << QStringLiteral("DROP TABLE %1").arg(qi(table));
    tr->kind = Translation::Kind::DropTable;
    tr->changed_tables << table;
    return true;
  }
  if (p.accept_word("index")) {
    QString name, table;
    if (!p.parse_name(&name)) return fail(p.error());
    if (!p.expect_word("on")) return fail(p.error());
    if (!p.parse_name(&table)) return fail(p.error());
    if (!p.at_end()) return p.fail_here("语句结束"), fail(p.error());
    // Jet names the index and its table separately; joined, they give the name create_index
    // stored. DROP INDEX ByDate ON Orders becomes DROP INDEX [Orders.ByDate], and ON is required
    // because the table is part of that name.
    tr->statements << QStringLiteral("DROP INDEX %1").arg(qi(table + u'.' + name));
    tr->kind = Translation::Kind::DropIndex;
    tr->changed_tables << table;
    return true;
  }
  return p.fail_here("TABLE 或 INDEX"), fail(p.error());
}

}  // namespace jet

}  // namespace db
