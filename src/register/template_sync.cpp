/*
 * Brings the stored report templates in line with a list of custom-field names. The stored rows
 * are walked code by code: each text is read, loaded into a temporary report, given the missing
 * fields, stripped of tagged fields no longer in the list, and written back when the result
 * differs. The tag "C" is the only mark that tells a custom field from one of the template's own,
 * so both adding and removing depend on it. The leave step runs the walk first and reloads the
 * list and trees last, because they must see the new templates.
 */
#include "register/template_sync.h"

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/ui/prompts.h"
#include "register/asset_list.h"
#include "register/navigation_tree.h"

namespace {

struct SyncedTemplate {
  const char* code;
  bool add_columns;
};
const SyncedTemplate kSyncedTemplates[] = {
    {"GDZCBMFLB", true}, {"GDZCLB", true}, {"GDZCKP", false}, {"主界面视图", true}};

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Gives up quietly when the report refuses the field or the column. With add_columns false only
// the field is added; a column that already has this name is kept as it is.
void add_custom_field(report::Report& r, const QString& name, bool add_columns) {
  report::Field* f = r.recordSet()->addField(QString());
  if (!f) return;
  f->tag = QStringLiteral("C");
  f->name = name;
  f->kind = report::FieldKind::Text;
  if (!add_columns || r.column(name)) return;
  report::Column* c = r.ensureGrid()->addColumn(name, name, name, 2);
  if (!c) return;
  for (report::Cell* cell : {&c->title, &c->content}) {
    cell->font.size = 9;
    cell->h_align = report::HAlign::Center;
    cell->v_align = report::VAlign::Middle;
  }
  // The column takes the field's name because removal later looks the column up by that same name.
  c->name = f->name;
  c->visible = false;
}

// A row that no longer exists gives an empty text with *ok still true; *ok is false only when the
// query fails.
QString read_report_template_text(db::Connection& connection, qint64 id, bool* ok) {
  db::Recordset rs(&connection);
  *ok = rs.open(QStringLiteral("select 文件 from [报表模板] where ID=") + QString::number(id));
  const QString text = *ok && !rs.eof() ? rs.text(0) : QString();
  rs.close();
  return text;
}

bool write_report_template_text(db::Connection& connection, qint64 id, const QString& text) {
  db::Recordset rs(&connection);
  if (!rs.open(QStringLiteral("select * from [报表模板] where ID=") + QString::number(id)))
    return false;
  if (rs.eof()) return rs.close(), true;  // deleted meanwhile: nothing to write
  if (!rs.setField(QStringLiteral("文件"), text) || !rs.update()) {
    rs.cancelUpdate();
    return false;
  }
  return rs.close();
}

struct TemplateRow {
  qint64 id = 0;
  QString name;
};

}  // namespace

// Example: names are A and B, and the template has tagged fields A and X. B is added, X goes with
// its column, and A is left alone. An untagged field named B would stop the adding and would never
// be removed.
std::optional<QString> sync_report_template_fields(const QString& text, const QStringList& names,
                                                   bool add_columns) {
  report::Report r;
  if (!r.loadFromText(text)) return std::nullopt;
  for (const QString& n : names)
    if (!r.field(n)) add_custom_field(r, n, add_columns);
  report::RecordSet* rs = r.recordSet();
  // From the last field to the first, so that removals do not disturb the walk.
  for (int k = rs->fieldCount(); k >= 1; --k) {
    report::Field* f = rs->fieldAt(k - 1);
    if (!f || f->tag != QLatin1String("C")) continue;
    const QString m = f->name;
    if (names.contains(m)) continue;
    if (r.grid()) r.grid()->removeColumn(m);
    rs->removeField(m);
  }
  return r.saveToText();
}

// The first database failure ends the whole run, while a text that does not load only skips its
// row. The caller must pass a list in unloadable; error may be null.
bool sync_stored_report_templates(const QStringList& names, QStringList* unloadable,
                                  QString* error) {
  db::Connection* c = database_handles().connection;
  if (!c) return fail(error, QStringLiteral("数据库未打开"));
  for (const SyncedTemplate& t : kSyncedTemplates) {
    std::vector<TemplateRow> rows;
    db::Recordset rs(c);
    if (!rs.open(QStringLiteral("select id,名称 from [报表模板] where 文件名=") +
                 quote_sql_text(QString::fromUtf8(t.code))))
      return fail(error, rs.lastError());
    // Ids and names are collected and the record set closed before the loop below opens further
    // record sets on the same connection.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rows.push_back({rs.integer(0), rs.text(1)});
    rs.close();
    for (const TemplateRow& row : rows) {
      bool read = false;
      const QString text = read_report_template_text(*c, row.id, &read);
      if (!read) return fail(error, c->lastError());
      const std::optional<QString> synced = sync_report_template_fields(text, names, t.add_columns);
      if (!synced) {
        unloadable->append(QStringLiteral("%1（%2）").arg(row.name, QString::fromUtf8(t.code)));
        continue;
      }
      // An unchanged text costs no write.
      if (*synced != text && !write_report_template_text(*c, row.id, *synced))
        return fail(error, c->lastError());
    }
  }
  return true;
}

void sync_report_templates_on_leave(const QStringList& names) {
  QStringList unloadable;
  QString error;
  if (!sync_stored_report_templates(names, &unloadable, &error))
    report_database_error(error);
  else if (!unloadable.isEmpty())
    ui::message_box(QStringLiteral("以下报表模板无法读取，未按自定义字段更新：\r\n") +
                        unloadable.join(QStringLiteral("\r\n")),
                    ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("信息提示"));
  // The list reads its template only when it loads.
  load_main_asset_list(asset_list_state().shown_list_sql);
  reload_navigation_trees();
}
