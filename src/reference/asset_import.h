#pragma once
// Adding assets from a workbook or comma-separated file: which column of the file feeds each
// asset column and custom field, and the import itself, one 固定资产 and one 自定数据 row per
// line, each line whole or not at all.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

#include "platform/db/types.h"
#include "platform/sheet/cell.h"
#include "reference/sheet_import.h"

// The asset columns an import can fill, in the mapping's order.
extern const char* const kAssetImportColumns[21];

// One row of the mapping: an asset column or a custom field, and the file column that feeds it.
struct AssetImportField {
  QString name;
  bool custom = false;  // a custom field (the mapping row's data "C")
  int column = -1;      // the file's column; -1: not imported
};

// The asset columns, then one row per custom field in table order. False with *error.
bool asset_import_fields(std::vector<AssetImportField>* fields, QString* error);

// Pre-fills the mapping from the heading: a comma-separated file by position (the n-th column
// feeds the n-th row), a workbook by the heading's trimmed text equal to the field's name.
void map_import_columns(std::vector<AssetImportField>* fields, const sheet::Row& heading,
                        bool by_position);

// The column types of every mapped field, read once per import. False with *error.
bool get_import_field_type(const std::vector<AssetImportField>& fields,
                           std::vector<db::AdoType>* types, QString* error);

// The value a cell gives a column of that type: numbers (empty: 0), dates, texts (trimmed). A
// cell that is not of the column's kind refuses the row: false with *reason naming the field.
bool format_import_value(const sheet::Cell& cell, const QString& field, db::AdoType type,
                         QVariant* value, QString* reason);

// Called every few hundred lines with the lines done and the lines imported so far.
using AssetImportProgress = std::function<void(int done, int imported)>;

// Imports the data lines (lines[0] is the heading) in one transaction. A line without its asset
// number, with one stored already or repeated in the file, longer than the heading, or with a
// value its column refuses is refused with the reason. False with *error when nothing could be
// stored (no column for 资产编号, a failed commit).
bool import_asset_lines(const std::vector<AssetImportField>& fields,
                        const std::vector<ImportLine>& lines, ImportRun* run,
                        const AssetImportProgress& progress, QString* error);

// Reads the file, maps its columns and imports it, as the window does without changes to the
// mapping.
bool import_asset_file(const QString& path, ImportRun* run, QString* error);

// The refused lines, one a line, GBK with CRLF, replacing an earlier file. False with *error.
bool write_import_failure_script(const QString& path, const std::vector<RefusedRow>& refused,
                                 QString* error);
// 导入失败脚本.txt in the run folder.
QString import_failure_script_path();
