/*
 * Turns asset records into the bytes and records meant for the handheld terminal, and turns
 * returned files into lists and sheets. Outbound, download_row formats one database record into an
 * array of cells, and the builders for the text files and for zc.sdb pick from those cells by
 * column constant. Inbound, each loader resets the caller's container before it opens the file, so
 * a failed load never leaves rows of an earlier one behind. Failure is reported as false plus an
 * error text.
 */
#include "movements/terminal_exchange.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

#include "core/data_utilities.h"
#include "core/installation.h"
#include "platform/db/recordset.h"
#include "platform/sheet/reader.h"
#include "platform/terminal/link.h"
#include "platform/text/format.h"
#include "platform/text/gbk.h"
#include "platform/text/values.h"

namespace {

namespace col = download_column;

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Written as a negated "greater than" so that NaN, which fails every comparison, also counts as
// negligible and gives an empty cell.
bool negligible(double v) {
  return !(std::fabs(v) > 1e-7);
}

QString date_cell(const db::Recordset& rs, const char* field) {
  return format_date_ymd(rs.date(u8(field)));
}

QByteArray gbk_lines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text::qstring_to_gbk(text);
}

}  // namespace

// 1e-7 itself still gives an empty cell; 0.001 is above the limit and is formatted.
QString download_quantity_text(double v) {
  return negligible(v) ? QString() : text::number_text(v);
}

QString download_money_text(double v) {
  return negligible(v) ? QString() : text::amount_text(v);
}

// Column 0 is never assigned and keeps its default empty string. The life in years is written as a
// plain integer, so a 0 shows as "0", while a zero quantity, price or total shows as an empty
// cell.
DownloadRow download_row(const db::Recordset& rs) {
  DownloadRow row;
  row[col::kRegisterDate] = date_cell(rs, "登记日期");
  row[col::kRegisteredBy] = rs.text(u8("登记人员"));
  row[col::kNumber] = rs.text(u8("资产编号"));
  row[col::kCategory] = rs.text(u8("资产类别"));
  row[col::kName] = rs.text(u8("资产名称"));
  row[col::kModel] = rs.text(u8("规格型号"));
  row[col::kMaker] = rs.text(u8("生产厂家"));
  row[col::kMadeDate] = date_cell(rs, "出厂日期");
  row[col::kUnit] = rs.text(u8("计量单位"));
  row[col::kQuantity] = download_quantity_text(rs.dbl(u8("资产数量")));
  row[col::kPrice] = download_money_text(rs.dbl(u8("资产单价")));
  row[col::kTotal] = download_money_text(rs.dbl(u8("资产总价")));
  row[col::kDepartment] = rs.text(u8("使用部门"));
  row[col::kLocation] = rs.text(u8("存放地点"));
  row[col::kUser] = rs.text(u8("使用人"));
  row[col::kUsage] = rs.text(u8("使用情况"));
  row[col::kSource] = rs.text(u8("资产来源"));
  row[col::kBookedDate] = date_cell(rs, "入帐日期");
  row[col::kLife] = QString::number(rs.integer(u8("预计使用年限")));
  // A single read as text keeps its shown digits ("0.05"); as a double it would not.
  const std::optional<double> salvage = text::parse_number(rs.text(u8("净残值率")));
  // Text that does not parse as a number gives the same empty cell as a rate of 0.
  row[col::kSalvage] = salvage ? download_quantity_text(*salvage) : QString();
  row[col::kRemark] = rs.text(u8("备注"));
  return row;
}

QByteArray zc_total_bytes(const std::vector<DownloadRow>& rows) {
  QStringList lines;
  lines.reserve(qsizetype(rows.size()));
  // The number "A17" becomes "A17,0"; the part after the comma is what parse_count_lines later
  // reads as the count.
  for (const DownloadRow& r : rows) lines << r[col::kNumber] + QStringLiteral(",0");
  return gbk_lines(lines);
}

QByteArray zc_index_bytes(const std::vector<DownloadRow>& rows) {
  QStringList lines;
  lines.reserve(qsizetype(rows.size()));
  for (const DownloadRow& r : rows) {
    lines << QStringList{r[col::kNumber].trimmed(), r[col::kTotal],
                         r[col::kName].trimmed(),   r[col::kModel].trimmed(),
                         r[col::kQuantity],         r[col::kLocation].trimmed(),
                         r[col::kUser].trimmed(),   r[col::kDepartment].trimmed()}
                 .join(u',');
  }
  return gbk_lines(lines);
}

// A comma in a number would move the split made on the way back: "A,1" is sent as "A,1,0" and
// parse_count_lines reads code "A" with count "1,0". A line break would cut the number in two, and
// a character outside GBK would not survive the encoding.
QStringList unsafe_asset_numbers(const std::vector<DownloadRow>& rows) {
  QStringList unsafe;
  for (const DownloadRow& r : rows) {
    const QString& number = r[col::kNumber];
    bool lossless = true;
    text::qstring_to_gbk(number, &lossless);
    const bool bad =
        !lossless || number.contains(u',') || number.contains(u'\r') || number.contains(u'\n');
    if (bad && !unsafe.contains(number)) unsafe << number;
  }
  return unsafe;
}

// The values are matched by position, and since the cells are all strings, swapping two of them
// would still compile. Department comes before user here, the reverse of zc_index_bytes.
// Registration date and person, category, unit, price and salvage rate are not passed on.
terminal::ZcRecord zc_record(const DownloadRow& r) {
  return {r[col::kNumber],     r[col::kName],     r[col::kModel],      r[col::kQuantity],
          r[col::kTotal],      r[col::kLocation], r[col::kDepartment], r[col::kUser],
          r[col::kMaker],      r[col::kMadeDate], r[col::kUsage],      r[col::kSource],
          r[col::kBookedDate], r[col::kLife],     r[col::kRemark]};
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed open
// or a short write leaves an existing file as it was. The tests run in that order and stop at the
// first failure, which is the one errorString() then describes.
bool write_exchange_file(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

std::vector<CountLine> parse_count_lines(const QString& text) {
  std::vector<CountLine> lines;
  QStringList pieces = text.split(QStringLiteral("\r\n"));
  // "A1,2\r\nA2\r\n" splits into "A1,2", "A2" and an empty piece; dropping the last leaves two
  // lines, the second with no count. Empty text also splits into one empty piece and so gives no
  // lines. Only the last piece is dropped: a blank line in the middle stays as a line with an
  // empty code.
  if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
  lines.reserve(size_t(pieces.size()));
  for (const QString& piece : pieces) {
    const qsizetype comma = piece.indexOf(u',');
    if (comma < 0)
      lines.push_back({piece, QString()});
    else
      lines.push_back({piece.left(comma), piece.mid(comma + 1)});
  }
  return lines;
}

namespace {

// True means refuse. A file of exactly the limit is still accepted. The callers ask after opening
// and before readAll(), so an oversized file is never loaded into memory.
bool too_big(const QFile& file, QString* error) {
  if (file.size() <= kMaxStocktakeFileBytes) return false;
  if (error)
    *error = QStringLiteral("文件太大（超过%1MB），不是盘点数据文件。")
                 .arg(kMaxStocktakeFileBytes / (1024 * 1024));
  return true;
}

}  // namespace

bool read_count_list(const QString& path, std::vector<CountLine>* lines, QString* error) {
  lines->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (too_big(file, error)) return false;
  *lines = parse_count_lines(text::gbk_to_qstring(file.readAll()));
  return true;
}

QByteArray count_lines_bytes(const std::vector<CountLine>& lines) {
  QStringList out;
  for (const CountLine& l : lines) out << l.code + u',' + l.count;
  return gbk_lines(out);
}

QStringList stocktake_sheet_header(int columns) {
  const QStringList all{u8("资产编号"), u8("资产名称"), u8("规格型号"), u8("存放地点"),
                        u8("帐面数量"), u8("盘点数量"), u8("使用部门")};
  // Department is the last of the seven names, so asking for six columns simply leaves it out.
  return all.mid(0, columns);
}

bool load_stocktake_csv_rows(const QString& path, StocktakeSheet* sheet, int* skipped,
                             QString* error) {
  // The window's own header takes row 0, so a file with no usable lines still gives a sheet of one
  // row.
  sheet->assign(1, stocktake_sheet_header(6));
  if (skipped) *skipped = 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (too_big(file, error)) return false;
  const QString text = QString::fromUtf8(file.readAll());
  QStringList lines = text.split(u'\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QString& line = lines[i];
    // The split is at LF alone, which takes both line ending styles; without this chop the sixth
    // field of a CR LF file would end in CR. A line holding only CR becomes empty and is passed
    // over without being counted.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QStringList fields = line.split(u',');
    // Empty fields are kept by the split, so "A1,Desk,,Hall,1," still has six and is a row. A
    // comma inside a name makes seven, and the line is counted as skipped.
    if (fields.size() == 6)
      sheet->push_back(fields);
    else if (skipped)
      ++*skipped;
  }
  return true;
}

bool load_stocktake_sdb_rows(const QString& path, StocktakeSheet* sheet, QString* error) {
  sheet->assign(1, stocktake_sheet_header(7));
  std::vector<terminal::ZcCount> rows;
  if (!terminal::read_zc_database(path, &rows, error)) return false;
  sheet->reserve(rows.size() + 1);
  for (const terminal::ZcCount& r : rows)
    sheet->push_back({r.zcbh, r.zcmc, r.ggxh, r.cfdd, r.sl, r.pdsl, r.sybm});
  return true;
}

bool load_stocktake_xls_rows(const QString& path, StocktakeSheet* sheet, QString* error) {
  // No header is put in front as the other two loaders do, because the workbook's own first row
  // takes that place.
  sheet->clear();
  sheet::Rows rows;
  if (!sheet::read_rows(path, &rows, error)) return false;
  sheet->reserve(rows.size());
  for (const sheet::Row& row : rows) {
    QStringList cells;
    for (size_t c = 0; c < row.size(); ++c) cells << row[c].toText();
    sheet->push_back(cells);
  }
  return true;
}

// The root folder is looked up from the settings on each call. TerminalPortWindow opens the port
// through one call and transfers through another, so it depends on both reaching the same link.
terminal::Link& stocktake_terminal_link() {
  return terminal::current_link(installation_folder(installation_settings().terminal_device_root));
}

QString drive_c_folder() {
  return installation_folder(installation_settings().drive_c_folder);
}
