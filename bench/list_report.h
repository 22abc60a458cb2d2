#pragma once
// The asset list the paged-output and preview benchmarks print: a dozen columns of 大表 (see
// db_bench_support.h), landscape, the title in the page header and the page number in the footer.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "db_bench_support.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace bench_util {

struct ListColumn {
  const char* field;
  report::FieldKind kind;
  double width;  // cm
};
inline const ListColumn kListColumns[] = {
    {"c20", report::FieldKind::Text, 3.2},    {"c21", report::FieldKind::Text, 3.2},
    {"c22", report::FieldKind::Text, 2.6},    {"c1", report::FieldKind::Integer, 1.2},
    {"c10", report::FieldKind::Float, 2.0},   {"c11", report::FieldKind::Currency, 2.2},
    {"c23", report::FieldKind::Text, 2.6},    {"c24", report::FieldKind::Text, 2.6},
    {"c30", report::FieldKind::Date, 2.0},    {"c31", report::FieldKind::Date, 2.0},
    {"c35", report::FieldKind::Boolean, 1.0}, {"c25", report::FieldKind::Text, 2.6},
};

// The query columns the list binds: its fields.
inline QStringList list_fields() {
  QStringList out;
  for (const ListColumn& c : kListColumns) out << QString::fromLatin1(c.field);
  return out;
}

inline void make_asset_list(report::Report& r, db::Connection* conn, const char* query,
                            const QString& page_number_text) {
  r.title = QStringLiteral("固定资产清单");
  r.page.orientation = report::Orientation::Landscape;
  r.page.left_margin = r.page.right_margin = 1;
  r.setConnection(conn);
  report::RecordSet& rs = *r.recordSet();
  rs.query_sql = QString::fromUtf8(query);
  rs.sort_fields = QStringLiteral("c30");
  report::DetailGrid& g = *r.ensureGrid();
  for (const ListColumn& c : kListColumns) {
    report::Field* f = rs.addField(QString::fromLatin1(c.field), c.kind);
    if (c.kind == report::FieldKind::Date) f->format = QStringLiteral("yyyy-MM-dd");
    if (c.kind == report::FieldKind::Currency) f->format = QStringLiteral("#,##0.00");
    if (c.kind == report::FieldKind::Boolean) f->format = QStringLiteral("是:否");
    g.addColumn(f->name, QStringLiteral("标题") + f->name, f->name, c.width);
  }
  r.page_header = std::make_unique<report::Section>(report::SectionKind::PageHeader);
  report::Box* t = r.page_header->addBox(report::BoxKind::StaticText);
  t->width = r.pageWidth();
  t->text = r.title;
  t->h_align = report::HAlign::Center;
  t->font.size = 16;
  r.page_footer = std::make_unique<report::Section>(report::SectionKind::PageFooter);
  report::Box* n = r.page_footer->addBox(report::BoxKind::PageNumber);
  n->width = 6;
  n->text = page_number_text;
}

// The bare twin of the list: SQLite walking `query` and reading the columns the list binds as
// text.
inline void walk_list_columns(benchmark::State& state, db::Connection& conn, const char* query) {
  sqlite3* h = db::internals(conn).handle();
  const QString sql = QString::fromUtf8(query);
  const std::vector<int> columns = db_bench::columns_named(h, sql, list_fields());
  for (auto _ : state) benchmark::DoNotOptimize(db_bench::bare_walk_columns(h, sql, columns));
}

}  // namespace bench_util
