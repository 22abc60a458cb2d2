#pragma once
// The stored templates (table 报表模板) as the reporting windows read and write them, and the
// template files they exchange. Failures of the database reach the run-time error report.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

// 名称, 分类 and 文件名 are Text(50): a longer name is refused, never cut.
inline constexpr int kTemplateNameLimit = 50;
bool template_name_fits(const QString& name);
inline constexpr char kTemplateNameTooLong[] = "模板名称不能超过50个字符！";

// The general failure code the run-time error report shows for a fault of the report engine.
inline constexpr char kReportEngineErrorCode[] = "-2147467259";

struct TemplateListEntry {
  qint64 id = 0;
  QString name;      // 名称
  QString category;  // 分类
};

// The templates whose 文件名 is the code (Latin letters without regard to case), by id.
// nullopt when the query failed (reported).
std::optional<std::vector<TemplateListEntry>> load_templates_of_code(db::Connection& connection,
                                                                     const QString& code);

// 文件 of the row; nullopt when the query failed (reported); empty when there is no such row.
std::optional<QString> read_template_text(db::Connection& connection, qint64 id);

// 分类 and 文件名 of a row; false when the query failed (reported) or there is no such row.
bool read_template_category(db::Connection& connection, qint64 id, QString* category,
                            QString* code);

// A new row; false when the database refused it (reported).
bool add_template_row(db::Connection& connection, const QString& name, const QString& category,
                      const QString& code, const QString& text);

// The code of the first template (by id) filed under the category; empty when none.
QString code_of_category(db::Connection& connection, const QString& category);

// The template text as GBK bytes, replacing the file; false when it could not be written.
bool write_template_file(const QString& path, const QString& text);

// Reads a template file into the engine and gives its text; false with the reason when the
// file cannot be read or holds no template.
bool read_template_file(const QString& path, QString* text, QString* error);

// The file's name less its last four characters (".grf"): the path after its last "/".
QString template_base_name(const QString& path);

// The file dialogs of the reporting windows, through the file-dialog service
// (src/platform/ui/file_dialogs.h). `save` chooses a file to write, ".grf" added to a name typed
// without a suffix. Returns the chosen path, empty on cancel.
QString choose_template_file(QWidget* parent, const QString& title, const QString& start,
                             const QString& filter, bool save);
// A save dialog's name without a suffix gets ".grf", as its default extension.
QString with_default_extension(const QString& path);
