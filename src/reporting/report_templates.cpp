/*
 * Holds the SQL on the template table and the template file handling that the reporting windows
 * share. The functions keep no state: each opens its own recordset on the caller's connection, and
 * a failed open_checked becomes nullopt, false or an empty string. Template text leaves for a file
 * as GBK bytes but comes back through the report engine, so a file the engine cannot load never
 * becomes a row.
 */
#include "reporting/report_templates.h"

#include <QFileInfo>
#include <QSaveFile>

#include "core/data_utilities.h"
#include "core/database_errors.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/gbk.h"
#include "platform/ui/file_dialogs.h"

bool template_name_fits(const QString& name) {
  // Counts code points, not QChar units: a character stored as a surrogate pair counts once.
  // Exactly 50 fits, 51 does not.
  return name.toUcs4().size() <= kTemplateNameLimit;
}

std::optional<std::vector<TemplateListEntry>> load_templates_of_code(db::Connection& connection,
                                                                     const QString& code) {
  db::Recordset rs(&connection);
  if (!open_checked(rs, QStringLiteral("select * from [报表模板] where 文件名=") +
                            quote_sql_text(code) + QStringLiteral(" order by id asc")))
    return std::nullopt;
  // A code without templates gives an empty vector, which callers can tell from the nullopt of a
  // failed query.
  std::vector<TemplateListEntry> out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    out.push_back({rs.integer(QStringLiteral("ID")), rs.text(QStringLiteral("名称")),
                   rs.text(QStringLiteral("分类"))});
  rs.close();
  return out;
}

std::optional<QString> read_template_text(db::Connection& connection, qint64 id) {
  db::Recordset rs(&connection);
  if (!open_checked(rs, QStringLiteral("select [文件] from [报表模板] where id=%1").arg(id)))
    return std::nullopt;
  QString text = rs.eof() ? QString() : rs.text(0);
  rs.close();
  return text;
}

// Either output pointer may be null when the caller does not need that value. Both outputs stay
// untouched when the result is false.
bool read_template_category(db::Connection& connection, qint64 id, QString* category,
                            QString* code) {
  db::Recordset rs(&connection);
  if (!open_checked(rs, QStringLiteral("select 分类,文件名 from [报表模板] where id=%1").arg(id)))
    return false;
  const bool found = !rs.eof();
  if (found) {
    if (category) *category = rs.text(0);
    if (code) *code = rs.text(1);
  }
  rs.close();
  return found;
}

bool add_template_row(db::Connection& connection, const QString& name, const QString& category,
                      const QString& code, const QString& text) {
  db::Recordset rs(&connection);
  // Opened for its fields, not its rows: the windows use 0 as the ID of no template, and the
  // record written is the one addNew creates.
  if (!open_checked(rs, QStringLiteral("select * from  [报表模板] where id=0"))) return false;
  // The chain stops at the first failing step, so update() runs only when all four fields were
  // accepted. Otherwise cancelUpdate drops the half-filled record before the recordset closes.
  const bool ok =
      db_checked(rs.addNew(), rs) && db_checked(rs.setField(QStringLiteral("名称"), name), rs) &&
      db_checked(rs.setField(QStringLiteral("分类"), category), rs) &&
      db_checked(rs.setField(QStringLiteral("文件"), text), rs) &&
      db_checked(rs.setField(QStringLiteral("文件名"), code), rs) && db_checked(rs.update(), rs);
  if (!ok) rs.cancelUpdate();
  rs.close();
  return ok;
}

// A failed query, a category without templates and a first row with an empty code all give the
// same empty string.
QString code_of_category(db::Connection& connection, const QString& category) {
  db::Recordset rs(&connection);
  if (!open_checked(rs, QStringLiteral("select 文件名 from [报表模板] where 分类=") +
                            quote_sql_text(category) + QStringLiteral(" order by id asc")))
    return {};
  QString code = rs.eof() ? QString() : rs.text(0);
  rs.close();
  return code;
}

bool write_template_file(const QString& path, const QString& text) {
  // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed export
  // leaves an existing file as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text::qstring_to_gbk(text);
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

// The result is the engine's own saveToText output, not the raw file content. `text` must not be
// null and is set only on success; `error` may be null.
bool read_template_file(const QString& path, QString* text, QString* error) {
  report::Report r;
  QString why;
  if (!r.loadFromFile(path, &why)) {
    if (error) *error = why;
    return false;
  }
  *text = r.saveToText();
  return true;
}

QString template_base_name(const QString& path) {
  // Without a "/" lastIndexOf gives -1, so the whole path is taken as the name. "D:/x/Card.grf"
  // becomes "Card.grf" and then "Card"; a name of four characters or fewer becomes empty.
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  return name.left(qMax(0, name.size() - 4));
}

QString choose_template_file(QWidget* parent, const QString& title, const QString& start,
                             const QString& filter, bool save) {
  return save ? ui::save_file_name(parent, title, start, filter, QStringLiteral("grf"))
              : ui::open_file_name(parent, title, start, filter);
}

QString with_default_extension(const QString& path) {
  // Any existing suffix is kept: "a.txt" stays, "a" becomes "a.grf".
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QStringLiteral(".grf");
}
