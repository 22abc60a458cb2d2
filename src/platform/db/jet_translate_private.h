// The translator of Jet SQL to SQLite, shared by the files that translate each statement kind.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/jet_ast.h"
#include "platform/db/jet_parser.h"
#include "platform/db/jet_tokens.h"

namespace db::jet {

QString qi(const QString& name);
QString declared_type(ColumnKind kind, int length);
QString kind_word(ColumnKind kind);
bool is_numeric(ColumnKind k);
bool is_textual(ColumnKind k);
// Two operands of + - * of which one is money and the other a number: a money result, counted
// exactly in ten-thousandths.
bool is_money_pair(ColumnKind a, ColumnKind b);
// The column definition of a column of `table`, as translated DDL writes it.
QString column_sql(const QString& table, const ColumnInfo& c, const QString& default_sql = {});

// ---- scopes: what the names of a statement refer to ----

struct OutCol {
  QString name;  // result column name as Jet names it
  ColumnKind kind = ColumnKind::Unknown;
  int text_length = 0;
  QString source;  // alias of the source for columns taken from one
  QString column;  // the column name there
  bool from_column = false;
};

struct Source {
  QString alias;  // as the statement refers to it (table name when there is no alias)
  QString table;  // base table name, empty for a sub-select
  bool base = false;
  bool known = false;
  std::shared_ptr<const std::vector<ColumnInfo>> cols;  // null when unknown
};

struct Scope {
  std::vector<Source> sources;
  const Scope* parent = nullptr;
};

bool same_name(const QString& a, const QString& b);
const ColumnInfo* find_col(const Source& s, const QString& name);
bool is_aggregate(const QString& fn);
bool is_literal(const Expr& e);
double number_value(const QString& text);
std::optional<double> literal_number(const Expr& e);
QString number_sql(double d);
// The parameter a literal (or a negated number) stands for, or -1.
int literal_param_of(const Expr& e, bool* negated);
bool contains_aggregate(const Expr& e);
bool is_aggregate_select(const Select& s);

class Translator {
 public:
  Translator(const SchemaCatalog& catalog, const TranslateOptions& options)
      : catalog_(catalog), options_(options) {}

  Translation run(const QString& sql);
  Translation run_tokens(std::vector<Token> tokens);

  // Shape mode: literals that stand for parameters are written as ?N, each with how its value
  // is converted at binding time (params()). tainted() tells that the translation used such a
  // literal's value (or placed one where SQLite reads a number as a column position).
  void set_shape_mode() { shape_ = true; }
  bool tainted() const { return tainted_; }
  std::vector<LiteralParam> take_params() { return std::move(params_); }
  // The SQL that `literal` gives in the place described by `use` (without a collation that
  // the place adds); false where it fails or gives no single value.
  bool literal_sql(const LiteralParam& use, const Expr& literal, QString* sql);

 private:
  bool fail(const QString& what) {
    if (error_.isEmpty()) error_ = what;
    return false;
  }

  // statements
  bool statement(Parser& p, Translation* tr);
  bool select_statement(Parser& p, Translation* tr);
  bool insert_statement(Parser& p, Translation* tr);
  bool insert_targets(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                      std::vector<const ColumnInfo*>* targets, QStringList* names);
  bool insert_select(Parser& p, const std::vector<const ColumnInfo*>& targets, const QString& head,
                     Translation* tr);
  bool update_statement(Parser& p, Translation* tr);
  bool delete_statement(Parser& p, Translation* tr);
  // The columns of a table the statement names; a missing table fails as Jet reports it.
  std::shared_ptr<const std::vector<ColumnInfo>> table_columns(const QString& table);
  bool single_target(Parser& p, const char* verb, QString* table, QString* alias, Scope* scope);
  bool where_clause(Parser& p, const Scope& scope, QString* sql);
  bool create_statement(Parser& p, Translation* tr);
  bool alter_statement(Parser& p, Translation* tr);
  bool drop_statement(Parser& p, Translation* tr);

  // DDL helpers
  struct ColDef {
    ColumnInfo info;
    bool unique = false;
    QString default_sql;
  };
  bool parse_column_def(Parser& p, ColDef* def);
  bool parse_type(Parser& p, ColumnInfo* info);
  bool create_index(Parser& p, Translation* tr, bool unique);
  bool alter_add(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                 Translation* tr);
  bool alter_column(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                    Translation* tr);
  bool alter_drop(Parser& p, const QString& table, const std::vector<ColumnInfo>& cols,
                  Translation* tr);
  bool parse_table_key(Parser& p, QStringList* pk_cols, std::vector<QStringList>* uniques);
  bool emit_create_table(const QString& table, std::vector<ColDef>* defs, QStringList pk_cols,
                         std::vector<QStringList> uniques, Translation* tr);
  bool rebuild_table(const QString& table, const std::vector<ColumnInfo>& new_cols,
                     const QStringList& select_exprs, const QString& dropped_column,
                     QStringList* out);

  // SELECT
  bool emit_select(const Select& s, const Scope* parent, bool outermost, QString* sql,
                   std::vector<OutCol>* out_cols, Translation* tr, bool table_order = false);
  bool emit_core(const Select& s, const Scope* parent, bool outermost, QString* sql,
                 std::vector<OutCol>* out_cols, Translation* tr, Scope* scope_out);
  bool build_sources(const FromItem& item, const Scope* parent, Scope* scope, QString* sql);
  // A result column of a SELECT core, as Jet names it. columns, as Jet names them.
  struct Item {
    QString sql;
    OutCol col;
    bool star = false;  // an unexpanded star (the columns of its sources are unknown)
    QString star_sql;
  };
  bool expand_star(const Select& s, const Expr& e, const Scope& scope, std::vector<Item>* items);
  void add_rowids(const Scope& scope, int first, QStringList* select_list, Translation* tr);
  bool emit_filters(const Select& s, const Scope& scope, QString* sql);
  bool order_may_tie(const Select& s, const Scope& scope);
  QString top_with_ties(const Select& s, const QString& core, qsizetype list_end,
                        const QString& order, const std::vector<OutCol>& cols,
                        const Translation* tr);

  // expressions
  QString ex(const Expr& e, const Scope& scope);
  QString emit_binary(const Expr& e, const Scope& scope);
  QString emit_in(const Expr& e, const Scope& scope);
  ColumnKind kind_of(const Expr& e, const Scope& scope);
  ColumnKind kind_of_binary(const Expr& e, const Scope& scope);
  ColumnKind kind_of_func(const Expr& e, const Scope& scope);
  const ColumnInfo* resolve(const Expr& col, const Scope& scope, QString* source_alias = nullptr);
  QString emit_compare(const QString& op, const Expr& a, const Expr& b, const Scope& scope);
  QString emit_against(const Expr& lit, ColumnKind other, const Scope& scope, bool* ok);
  QString emit_func(const Expr& e, const Scope& scope);
  QString emit_write(const Expr& e, const ColumnInfo* col, const Scope& scope);
  QString literal_for_write(const Expr& e, const ColumnInfo& col, bool* ok);
  void collect_concat(const Expr& e, std::vector<const Expr*>* parts);

  QString placeholder(int literal, bool negated, LiteralParam::Use use, ColumnKind kind,
                      const ColumnInfo* column);
  void taint_if_literal(const Expr& e);

  const SchemaCatalog& catalog_;
  TranslateOptions options_;
  QString error_;
  bool shape_ = false;
  bool tainted_ = false;
  std::vector<LiteralParam> params_;
  // Of the last SELECT core written: where its select list ends, and whether a star of an
  // unknown source left its columns unknown.
  qsizetype core_list_end_ = 0;
  bool core_unknown_shape_ = false;
};

}  // namespace db::jet
