#pragma once
// The files exchanged with the handheld terminal and the stocktake result files read back:
// zc_total.dat (the count list), zc_index.dat (the lookup list), zc.sdb, and the .xls, .csv and
// .sdb results. Plain functions, shared by the download, the upload, the stocktake windows and
// the tests' stand-in terminal.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "platform/terminal/zc_database.h"

namespace db {
class Recordset;
}

// Columns of 表格_资产表 that the exchange files copy.
namespace download_column {
inline constexpr int kRegisterDate = 1, kRegisteredBy = 2, kNumber = 3, kCategory = 4, kName = 5,
                     kModel = 6, kMaker = 7, kMadeDate = 8, kUnit = 9, kQuantity = 10, kPrice = 11,
                     kTotal = 12, kDepartment = 13, kLocation = 14, kUser = 15, kUsage = 16,
                     kSource = 17, kBookedDate = 18, kLife = 19, kSalvage = 20, kRemark = 21,
                     kCount = 22;
}

// The cells of one 表格_资产表 row (column 0, the fixed one, empty).
using DownloadRow = std::array<QString, download_column::kCount>;

// The row of the current record of a SELECT over 固定资产.
DownloadRow download_row(const db::Recordset& rs);
// 数量 and 净残值率: the shortest decimal text, empty at most 1e-7 in magnitude.
QString download_quantity_text(double v);
// 单价 and 总价: two decimals without separators, empty at most 1e-7 in magnitude.
QString download_money_text(double v);

// "资产编号,0" per row, as stored; GBK, CR LF after every line.
QByteArray zc_total_bytes(const std::vector<DownloadRow>& rows);
// 资产编号, 总价, 资产名称, 规格型号, 数量, 存放地点, 使用人, 使用部门 per row, all trimmed but
// 总价 and 数量; GBK, CR LF after every line.
QByteArray zc_index_bytes(const std::vector<DownloadRow>& rows);
// The asset numbers that would come back from the terminal as other numbers: those holding
// ",", CR, LF or a character GBK cannot hold. In grid order, each once.
QStringList unsafe_asset_numbers(const std::vector<DownloadRow>& rows);
terminal::ZcRecord zc_record(const DownloadRow& row);

// Replaces the file with the bytes; false with the reason.
bool write_exchange_file(const QString& path, const QByteArray& bytes, QString* error);

// ---- the count list back from the terminal ----

struct CountLine {
  QString code;   // the part before the first ","
  QString count;  // the part after it; empty when not counted (also for a line without ",")
};
// Lines split at CR LF; the empty piece after the last CR LF gives no line.
std::vector<CountLine> parse_count_lines(const QString& text);
// A count list or result file larger than this is refused unread: no stocktake comes near it.
inline constexpr qint64 kMaxStocktakeFileBytes = 64 * 1024 * 1024;
// The count list of a GBK file. False with the reason when it is missing, unreadable or too big.
bool read_count_list(const QString& path, std::vector<CountLine>* lines, QString* error);
// The list as the terminal writes it back: "code,count" lines, GBK, CR LF after every line.
QByteArray count_lines_bytes(const std::vector<CountLine>& lines);

// ---- stocktake result sheets ----

// A sheet as StocktakeFileWindow shows it: row 0 the header, then one row per record; column 0
// 资产编号, 1 资产名称, 2 规格型号, 3 存放地点, 4 帐面数量, 5 盘点数量, 6 使用部门.
using StocktakeSheet = std::vector<QStringList>;

// The header the window writes for .csv (six columns) and .sdb (seven) sheets.
QStringList stocktake_sheet_header(int columns);

// A UTF-8 .csv: the first line dropped, every further line split at each "," (no quoting); a
// line of exactly six fields is a row, any other non-empty line is counted in *skipped.
bool load_stocktake_csv_rows(const QString& path, StocktakeSheet* sheet, int* skipped,
                             QString* error);
// Table zc of a zc.sdb: a pdsl of 0 or NULL gives an empty 盘点数量.
bool load_stocktake_sdb_rows(const QString& path, StocktakeSheet* sheet, QString* error);
// The first worksheet of a workbook, every cell as text, row 0 the file's first row.
bool load_stocktake_xls_rows(const QString& path, StocktakeSheet* sheet, QString* error);

namespace terminal {
class Link;
}

// The link the terminal windows use, over the installation's 盘点机目录.
terminal::Link& stocktake_terminal_link();
// The folder that stands for drive C: of this computer (C盘目录).
QString drive_c_folder();
