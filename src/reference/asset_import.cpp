/*
 * Reads an asset file, matches its columns to asset columns and custom fields, and stores each
 * accepted line as one row in each of two tables. import_asset_file shows the whole path: read,
 * list the fields, map them from the heading, import. import_asset_lines first looks up column
 * types, stored numbers and prepared inserts, then checks line by line and hands accepted lines to
 * the ImportRun in batches. A line that fails a check is refused with a reason and the import goes
 * on. The ImportRun begins and commits the transaction and collects the refusals.
 */
#include "reference/asset_import.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <memory>

#include "core/app_state.h"
#include "core/data_utilities.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/gbk.h"
#include "platform/text/values.h"
#include "platform/ui/run_directory.h"

// The order matters: a comma-separated file is mapped by position, so its third column feeds 资产编号.
// Inserting or moving a name shifts every column after it, custom fields included.
const char* const kAssetImportColumns[21] = {
    "登记日期", "登记人员", "资产编号", "资产类别", "资产名称", "规格型号", "生产厂家",
    "出厂日期", "计量单位", "资产数量", "资产单价", "资产总价", "使用部门", "存放地点",
    "使用人",   "使用情况", "资产来源", "入帐日期", "预计使用年限", "净残值率", "备注"};

namespace {

constexpr int kProgressEvery = 500;
// Accepted lines wait in memory until this many are ready to be stored together.
constexpr int kBatchRows = 100;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

const QString& asset_number_column() {
  static const QString name = u8("资产编号");
  return name;
}

// Field types of a table by name, from an empty result of `select *`.
bool column_types(const QString& table, std::vector<std::pair<QString, db::AdoType>>* out,
                  QString* error) {
  db::Recordset rs(database_handles().connection);
  // The condition is never true, so no rows are read, yet the result still carries the names and
  // types of the columns.
  if (!rs.open(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=0"))) {
    if (error) *error = rs.lastError();
    return false;
  }
  for (int i = 0; i < rs.fieldCount(); ++i) out->push_back({rs.fieldName(i), rs.fieldType(i)});
  rs.close();
  return true;
}

// Keys as Jet compares texts: Latin letters in any case are the same number.
QString number_key(const QString& number) {
  return number.toCaseFolded();
}

// Loads every stored number once, so that each line is checked against a set in memory and needs
// no query of its own. The numbers are trimmed and folded here because line_asset_number looks
// them up by the same kind of key.
bool stored_asset_numbers(QSet<QString>* numbers, QString* error) {
  db::Recordset rs(database_handles().connection);
  if (!rs.open(QStringLiteral("select 资产编号 from 固定资产"))) {
    if (error) *error = rs.lastError();
    return false;
  }
  for (; !rs.eof(); rs.moveNext()) numbers->insert(number_key(rs.text(0).trimmed()));
  rs.close();
  return true;
}

// The two inserts of one line, prepared once per import with the mapped columns.
struct AssetInserts {
  std::unique_ptr<db::Statement> asset;
  std::unique_ptr<db::Statement> custom;
  // The asset number of the custom row is in neither list; it is bound separately as that insert's
  // first value.
  std::vector<int> asset_fields;   // indexes into the mapped fields, in bind order
  std::vector<int> custom_fields;
};

// Splits the mapped fields between the two tables. Names and indexes are appended in the same
// pass, so the n-th mark of an insert belongs to the n-th index. With asset number, custom field
// and asset name mapped in that order, asset_fields is {0, 2} and custom_fields is {1}, and the
// custom insert has two marks because its name list starts with the asset number.
bool prepare_inserts(const std::vector<const AssetImportField*>& mapped, AssetInserts* out,
                     QString* error) {
  QStringList asset_names, custom_names{asset_number_column()};
  for (int i = 0; i < int(mapped.size()); ++i) {
    (mapped[i]->custom ? custom_names : asset_names) << quote_sql_name(mapped[i]->name);
    (mapped[i]->custom ? out->custom_fields : out->asset_fields).push_back(i);
  }
  auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); };
  db::Connection* c = database_handles().connection;
  out->asset = c->prepare(QStringLiteral("Insert into 固定资产 (%1) values (%2)")
                              .arg(asset_names.join(u','), marks(asset_names.size())));
  // Prepared only if the first one succeeded, so that the error read below belongs to the
  // statement that failed.
  if (out->asset)
    out->custom = c->prepare(QStringLiteral("Insert into 自定数据 (%1) values (%2)")
                                 .arg(custom_names.join(u','), marks(custom_names.size())));
  if (out->asset && out->custom) return true;
  if (error) *error = c->lastError();
  return false;
}

// The asset number of a line, or why the line has none to import.
bool line_asset_number(const sheet::Row& cells, int column, int file_row,
                       QHash<QString, int>* seen, const QSet<QString>& stored, QString* number,
                       QString* reason) {
  *number = import_cell_text(cells, size_t(column));
  const QString key = number_key(*number);
  if (number->isEmpty()) {
    *reason = QStringLiteral("资产编号为空");
  } else if (stored.contains(key)) {
    *reason = QStringLiteral("资产编号%1已经登记").arg(*number);
  } else if (auto it = seen->constFind(key); it != seen->constEnd()) {
    *reason = QStringLiteral("资产编号%1与第%2行重复").arg(*number).arg(it.value());
  } else {
    // Noted before the line's other values are checked, so a later line with the same number is
    // refused even if this one fails on a value. The file row is kept to name the earlier line in
    // that refusal.
    seen->insert(key, file_row);
    return true;
  }
  return false;
}

}  // namespace

// Every field starts unmapped with column -1; map_import_columns sets the columns afterwards. If
// the custom fields cannot be read, the list still holds the fixed asset columns.
bool asset_import_fields(std::vector<AssetImportField>* fields, QString* error) {
  fields->clear();
  for (const char* name : kAssetImportColumns) fields->push_back({u8(name), false, -1});
  db::Recordset rs(database_handles().connection);
  if (!rs.open(QStringLiteral("select * from 自定项目"))) {
    if (error) *error = rs.lastError();
    return false;
  }
  for (; !rs.eof(); rs.moveNext()) fields->push_back({rs.text(QStringLiteral("项目名称")), true, -1});
  rs.close();
  return true;
}

void map_import_columns(std::vector<AssetImportField>* fields, const sheet::Row& heading,
                        bool by_position) {
  // Drops an earlier mapping, which the name match below depends on, since it skips fields that
  // already have a column.
  for (AssetImportField& f : *fields) f.column = -1;
  for (size_t c = 0; c < heading.size(); ++c) {
    const QString text = heading[c].toText().trimmed();
    if (by_position) {
      // A column with an empty heading leaves its field unmapped, and columns beyond the last
      // field are ignored. Index 21 and up reach the custom fields.
      if (c < fields->size() && !text.isEmpty()) (*fields)[c].column = int(c);
      continue;
    }
    for (AssetImportField& f : *fields) {
      // A field keeps the first column that matches it. A second column with the same heading goes
      // to the next unmapped field of that name, or is ignored if there is none.
      if (f.column < 0 && f.name.trimmed() == text && !text.isEmpty()) {
        f.column = int(c);
        break;
      }
    }
  }
}

// The result runs parallel to the input: types[i] belongs to fields[i]. A field whose name is in
// neither case form a column of its table fails the whole call, before any line is looked at.
bool get_import_field_type(const std::vector<AssetImportField>& fields,
                           std::vector<db::AdoType>* types, QString* error) {
  std::vector<std::pair<QString, db::AdoType>> asset, custom;
  if (!column_types(QStringLiteral("固定资产"), &asset, error) ||
      !column_types(QStringLiteral("自定数据"), &custom, error))
    return false;
  types->clear();
  for (const AssetImportField& f : fields) {
    const auto& table = f.custom ? custom : asset;
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& p) {
      return p.first.compare(f.name, Qt::CaseInsensitive) == 0;
    });
    if (it == table.end()) {
      if (error) *error = QStringLiteral("没有字段：%1").arg(f.name);
      return false;
    }
    types->push_back(it->second);
  }
  return true;
}

// Chooses by the column's type first and the cell's kind second. On false the value is not set and
// the reason quotes the cell's text.
bool format_import_value(const sheet::Cell& cell, const QString& field, db::AdoType type,
                         QVariant* value, QString* reason) {
  using Kind = sheet::Cell::Kind;
  // Numbers and dates of a workbook go in as they are, not by way of their text.
  const QString text = cell.kind == Kind::Text ? cell.text.trimmed() : QString();
  switch (type) {
    case db::AdoType::Text:
    case db::AdoType::Memo:
      *value = cell.kind == Kind::Text ? text : cell.toText();
      return true;
    case db::AdoType::Date:
      if (cell.kind == Kind::Date) {
        *value = cell.date;
        return true;
      }
      // Only date and text cells can feed a date column; a number cell is refused and not read as
      // a day count.
      if (cell.kind == Kind::Text) {
        const QDateTime d = text::read_date(text);
        if (d.isValid()) {
          *value = d;
          return true;
        }
      }
      *reason = QStringLiteral("字段%1的值不是日期：%2").arg(field, cell.toText().trimmed());
      return false;
    // Every type not named above is handled as a number.
    default: {
      const bool zero_when_empty =
          type == db::AdoType::Integer || type == db::AdoType::Single ||
          type == db::AdoType::Double || type == db::AdoType::Currency;
      if (cell.kind == Kind::Number) {
        *value = cell.number;
        return true;
      }
      // The text is also empty for cells that are not of kind Text, so a date cell must be
      // excluded here or it would be stored as 0. Types outside the four listed get no such
      // default, and an empty cell is refused for them.
      if (text.isEmpty() && cell.kind != Kind::Date && zero_when_empty) {
        *value = 0.0;
        return true;
      }
      if (cell.kind == Kind::Text) {
        if (auto n = text::parse_number(text)) {
          *value = *n;
          return true;
        }
      }
      *reason = QStringLiteral("字段%1的值不是数字：%2").arg(field, cell.toText().trimmed());
      return false;
    }
  }
}

bool import_asset_lines(const std::vector<AssetImportField>& fields,
                        const std::vector<ImportLine>& lines, ImportRun* run,
                        const AssetImportProgress& progress, QString* error) {
  std::vector<const AssetImportField*> mapped;
  int number_field = -1;
  for (const AssetImportField& f : fields) {
    if (f.column < 0) continue;
    // An index into the mapped list, not into the fields: with only the third and fifth field
    // mapped, 资产编号 gets 0. A custom field of the same name does not count as the asset number.
    if (!f.custom && f.name == asset_number_column()) number_field = int(mapped.size());
    mapped.push_back(&f);
  }
  if (number_field < 0) {
    if (error) *error = QStringLiteral("资产编号没有对应的文件列，不能导入。");
    return false;
  }
  std::vector<AssetImportField> mapped_copy;
  for (const AssetImportField* f : mapped) mapped_copy.push_back(*f);
  std::vector<db::AdoType> types;
  QSet<QString> stored;
  AssetInserts inserts;
  // The order matters: the run begins last, so a failed lookup or prepare returns before a
  // transaction has been started.
  if (!get_import_field_type(mapped_copy, &types, error) || !stored_asset_numbers(&stored, error) ||
      !prepare_inserts(mapped, &inserts, error) || !run->begin(error))
    return false;
  // The heading's width is the limit for every data line.
  const size_t width = lines.empty() ? 0 : lines[0].cells.size();
  QHash<QString, int> seen;
  // Lines that passed the checks, stored a batch at a time.
  std::vector<int> batch_rows;
  std::vector<QString> batch_numbers;
  std::vector<std::vector<QVariant>> batch_values;
  // Stores the waiting lines and empties the three parallel vectors, where index b means the same
  // line in each.
  auto store_batch = [&] {
    run->run_rows(batch_rows, [&](size_t b, QString*) {
      const std::vector<QVariant>& values = batch_values[b];
      int n = 1;
      for (int m : inserts.asset_fields) inserts.asset->bind(n++, values[size_t(m)]);
      // If the asset row fails, the custom row is not tried and the line is reported as failed.
      if (!inserts.asset->execute()) return false;
      inserts.custom->bind(1, batch_numbers[b]);
      // Mark 1 already holds the asset number, so the custom fields start at 2.
      n = 2;
      for (int m : inserts.custom_fields) inserts.custom->bind(n++, values[size_t(m)]);
      return inserts.custom->execute();
    });
    batch_rows.clear();
    batch_numbers.clear();
    batch_values.clear();
  };
  // Reused for every line; batch_values takes a copy, so overwriting it does not touch lines that
  // are waiting.
  std::vector<QVariant> values(mapped.size());
  for (size_t i = 1; i < lines.size(); ++i) {
    const ImportLine& line = lines[i];
    // Up to 99 accepted lines may still be waiting in the batch at this point, not yet handed to
    // the run.
    if (progress && i % kProgressEvery == 0) progress(int(i), run->imported());
    QString number, reason;
    // The comma expression sets the reason and then yields false, so a line that is too long skips
    // the checks that follow.
    bool ok = line.cells.size() <= width ||
              (reason = QStringLiteral("这一行的数据比标题行多"), false);
    ok = ok && line_asset_number(line.cells, mapped[number_field]->column, line.file_row, &seen,
                                 stored, &number, &reason);
    // Stops at the first value that is refused, so the reason names the first bad field in mapping
    // order.
    for (size_t m = 0; ok && m < mapped.size(); ++m)
      ok = format_import_value(line.cells[size_t(mapped[m]->column)], mapped[m]->name, types[m],
                               &values[m], &reason);
    if (!ok) {
      run->refuse(line.file_row, reason);
      continue;
    }
    batch_rows.push_back(line.file_row);
    batch_numbers.push_back(number);
    batch_values.push_back(values);
    if (int(batch_rows.size()) == kBatchRows) store_batch();
  }
  // Stores the remainder, which must happen before the commit: of 250 accepted lines, two full
  // batches went in above and the last 50 go in here.
  store_batch();
  if (progress) progress(int(lines.size()) - 1, run->imported());
  return run->commit(error);
}

bool import_asset_file(const QString& path, ImportRun* run, QString* error) {
  std::vector<ImportLine> lines;
  std::vector<AssetImportField> fields;
  // An empty file leaves every field unmapped, and import_asset_lines then fails for want of a
  // column for 资产编号.
  if (!read_import_file(path, &lines, error) || !asset_import_fields(&fields, error)) return false;
  if (!lines.empty())
    map_import_columns(&fields, lines[0].cells,
                       QFileInfo(path).suffix().compare(QLatin1String("csv"),
                                                        Qt::CaseInsensitive) == 0);
  return import_asset_lines(fields, lines, run, nullptr, error);
}

bool write_import_failure_script(const QString& path, const std::vector<RefusedRow>& refused,
                                 QString* error) {
  QString text;
  for (const RefusedRow& r : refused) text += refused_row_text(r) + QStringLiteral("\r\n");
  // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
  // write leaves the earlier script as it was. An empty list of refusals still replaces it, with
  // an empty file.
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly) && f.write(text::qstring_to_gbk(text)) >= 0 && f.commit())
    return true;
  if (error) *error = QStringLiteral("不能写入%1：%2").arg(path, f.errorString());
  return false;
}

QString import_failure_script_path() {
  return ui::run_path(QStringLiteral("导入失败脚本.txt"));
}
