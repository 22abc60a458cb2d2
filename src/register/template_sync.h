#pragma once
// The report templates that show assets with their custom-field columns follow the custom
// fields: each field gets a text field tagged "C" (and, in the list templates, a hidden column
// bound to it); a tagged field whose custom field is gone goes with its column. Fields and
// columns of the template's own design are never touched.

#include <QString>
#include <QStringList>

#include <optional>

// One template text with the custom fields `names`; nullopt when the text does not load.
std::optional<QString> sync_report_template_fields(const QString& text, const QStringList& names,
                                                   bool add_columns);

// Every 报表模板 row of GDZCBMFLB, GDZCLB, GDZCKP and 主界面视图 brought in line with `names`.
// A row whose text does not load stays as it is; its name goes into *unloadable. False, with the
// database's text in *error, when a read or write failed.
bool sync_stored_report_templates(const QStringList& names, QStringList* unloadable,
                                  QString* error);

// What the design window's 离开 does: the stored templates synced, the rows that stayed as they
// were named in one message, then the main list and the trees loaded again so that the list
// shows the new columns.
void sync_report_templates_on_leave(const QStringList& names);
