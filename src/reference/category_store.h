#pragma once
// The category rows behind the category window: read by ID (an item's text is not taken apart,
// since a name may hold blanks), the editor's checks, and the writes that keep the category's
// reference text ("code name") in step in 固定资产 and 类别配置.

#include <QString>

#include <optional>

struct CategoryRow {
  int id = 0;
  QString code;         // 类别编码, trimmed
  QString name;         // 类别名称, trimmed
  QString prefix;       // 类别说明, trimmed
  QString parent_code;  // 上级编码, trimmed
  QString reference_text() const { return code + u' ' + name; }
};

// The row of that ID; nullopt when there is none or the query fails (the failure reported).
std::optional<CategoryRow> read_category_row(int id);
// The row of that code (the parent of a category).
std::optional<CategoryRow> read_category_row_by_code(const QString& code);

// The refusal of a new category's code below `parent_code` ("" when it may be added); the code
// is already trimmed. Lengths are counted in GBK bytes.
QString check_new_category_code(const QString& code, const QString& parent_code);

// Renames the category and rewrites its old reference text in 固定资产 and 类别配置, all or
// nothing; false with the database's text in *error.
bool rename_category(const CategoryRow& row, const QString& new_name, const QString& new_prefix,
                     QString* error);
// Deletes the category with its configuration items and their asset values, all or nothing.
bool delete_category_rows(const CategoryRow& row, QString* error);
