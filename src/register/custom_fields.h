#pragma once
// The custom fields' definitions (自定项目) and their value columns (自定数据): each change of a
// definition goes with the change of its column in one transaction, so that the two always
// correspond one to one.

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

inline constexpr int kMaxCustomFields = 30;

enum class CustomFieldType { Text = 1, Number = 2, Date = 3 };

struct CustomFieldDefinition {
  qint64 id = 0;
  QString name;
  int type = 0;  // 字段类型: 1 text, 2 number, 3 date; other values are kept as read
  QStringList choices;  // 项目 split at CRLF; empty for free text
};

// "文本", "数值", "日期" for 1, 2, 3; empty otherwise.
QString custom_field_type_text(int type);
// The column type of the DDL for 1, 2, 3; empty otherwise.
QString custom_field_column_type(int type);

// The rules a column name must keep beyond the database's own: no . ! ` [ ], no leading blank,
// no control character, at most 64 characters.
bool is_acceptable_column_name(const QString& name);

// The definitions in the order "select * from 自定项目" gives them. False with the database's
// text in *error.
bool read_custom_field_definitions(db::Connection& connection,
                                   std::vector<CustomFieldDefinition>* out, QString* error);

// A new definition with its column, or (id > 0) a retyped one with its column changed; all or
// nothing. False with the reason in *error.
bool store_custom_field_definition(db::Connection& connection, qint64 id, const QString& name,
                                   int type, QString* error);
// The definition row and its column (with every asset's value of it); all or nothing.
bool drop_custom_field(db::Connection& connection, qint64 id, const QString& name,
                       QString* error);
