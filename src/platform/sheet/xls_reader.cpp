// .xls workbooks: FreeXL gives the cells; formula results, which FreeXL leaves empty, are read
// here from the workbook stream's FORMULA records.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <freexl.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/sheet/formats.h"
#include "platform/sheet/reader.h"

namespace sheet {
namespace {

// An .xls holds at most 65,536 x 256 cells; a file much larger than that could is refused.
constexpr qint64 kMaxXlsBytes = 512ll * 1024 * 1024;

void set_error(QString* error, const QString& text) {
  if (error) *error = text;
}

// Nothing here checks the range, so the caller must already know that two bytes exist at `at`;
// `u32` needs four in the same way.
uint16_t u16(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint16>(b.constData() + at);
}
uint32_t u32(const QByteArray& b, qsizetype at) {
  return qFromLittleEndian<quint32>(b.constData() + at);
}

// The streams of a compound file, read with every sector number and chain checked.
class Compound {
 public:
  // Only a reference to the file's bytes is kept, so the array passed in must outlive this object.
  explicit Compound(const QByteArray& file) : f_(file) {}

  // The named stream of the root storage; false when it is absent or the file is damaged
  // (then *damaged is set).
  bool stream(const QString& name, QByteArray* out, bool* damaged) {
    // Parsing happens on the first call alone. A later call gets the remembered result, and after
    // a failed load it leaves *damaged as the caller passed it.
    if (!load(damaged)) return false;
    // Directory entries are 128 bytes each: the name comes first, its byte length is at 0x40, the
    // entry type at 0x42, the first sector at 0x74 and the size at 0x78.
    for (qsizetype at = 0; at + 128 <= dir_.size(); at += 128) {
      const int type = static_cast<unsigned char>(dir_[at + 0x42]);
      const int name_bytes = u16(dir_, at + 0x40);
      // Type 2 is a stream. The name length counts the closing null character, so "Workbook" is
      // stored as 18 bytes and yields 18 / 2 - 1 = 8 characters; a length under 2 would make that
      // count negative.
      if (type != 2 || name_bytes < 2 || name_bytes > 64) continue;
      const QString n = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir_.constData() + at),
                                           name_bytes / 2 - 1);
      if (n.compare(name, Qt::CaseInsensitive) != 0) continue;
      const uint32_t start = u32(dir_, at + 0x74);
      const uint32_t size = u32(dir_, at + 0x78);
      // Streams below the cutoff live in the mini stream and are chained by the mini FAT. With a
      // cutoff of 4096, a stream of 4095 bytes is read there and one of 4096 bytes from ordinary
      // sectors.
      const bool ok = size < mini_cutoff_ ? chain(mini_fat_, start, size, true, out)
                                          : chain(fat_, start, size, false, out);
      if (!ok) *damaged = true;
      return ok;
    }
    return false;
  }

 private:
  // The bytes of a chain of sectors from the file (or of mini sectors from the mini stream).
  bool chain(const std::vector<uint32_t>& table, uint32_t sector, uint64_t size, bool mini,
             QByteArray* out) const {
    const qsizetype unit = mini ? 64 : sector_;
    // A stream cannot hold more bytes than its sources, so an absurd size from the directory is
    // refused before `reserve` tries to allocate it.
    if (size > uint64_t(f_.size()) + uint64_t(mini_.size())) return false;
    out->clear();
    out->reserve(qsizetype(size));
    // A chain longer than its table loops.
    for (size_t steps = 0; uint64_t(out->size()) < size; ++steps) {
      // An end-of-chain marker is larger than any table index, so a chain that ends before `size`
      // bytes are gathered fails here too.
      if (sector >= table.size() || steps > table.size()) return false;
      // Ordinary sector 0 follows the header, which takes up one sector's room, while mini sector
      // 0 starts the mini stream. Sector 2 is thus at byte 1536 with 512-byte sectors, and mini
      // sector 2 at byte 128.
      const qsizetype at = mini ? qsizetype(sector) * unit : (qsizetype(sector) + 1) * unit;
      const QByteArray& src = mini ? mini_ : f_;
      // The last sector is usually used in part: a stream of 1000 bytes takes 512 and then 488.
      const qsizetype take = qsizetype(std::min<uint64_t>(unit, size - out->size()));
      if (at + take > src.size()) return false;
      out->append(src.constData() + at, take);
      sector = table[sector];
    }
    return true;
  }

  // The table (FAT) a chain of whole sectors is read by, before the FAT itself exists.
  bool sectors_of(uint32_t sector, size_t limit, std::vector<uint32_t>* out) const {
    // Numbers from 0xFFFFFFFA up name no ordinary sector; they include the end-of-chain and free
    // markers. An empty chain therefore succeeds with nothing added.
    while (sector < 0xFFFFFFFA) {
      // A chain that loops back on itself would never reach a marker; the limit ends it.
      if (out->size() >= limit) return false;
      out->push_back(sector);
      if (sector >= fat_.size()) return false;
      sector = fat_[sector];
    }
    return true;
  }

  bool read_table(const std::vector<uint32_t>& sectors, std::vector<uint32_t>* table) const {
    for (uint32_t s : sectors) {
      const qsizetype at = (qsizetype(s) + 1) * sector_;
      if (s >= 0xFFFFFFFA || at + sector_ > f_.size()) return false;
      for (qsizetype i = 0; i < sector_; i += 4) table->push_back(u32(f_, at + i));
    }
    return true;
  }

  // The steps build on each other: header, FAT, directory, mini FAT, then the mini stream, which
  // needs both the FAT and the root entry. *damaged is set first and cleared only at the end, so
  // each early return reports damage.
  bool load(bool* damaged) {
    if (loaded_) return ok_;
    // Set before the work starts, so that a failed load is not run again over tables it has
    // already partly filled.
    loaded_ = true;
    *damaged = true;
    if (f_.size() < 512) return false;
    const int shift = u16(f_, 0x1E);
    // The header stores the sector size as a power of two: 9 gives 512 bytes and 12 gives 4096.
    if (shift != 9 && shift != 12) return false;
    sector_ = qsizetype(1) << shift;
    // No valid chain can have more sectors than the file has room for, which makes this the bound
    // for the loops below.
    const size_t max_sectors = size_t(f_.size() / sector_) + 1;
    // The FAT's own sectors: 109 in the header, the rest in a chain of DIFAT sectors.
    std::vector<uint32_t> fat_sectors;
    // The 109 entries of 4 bytes from 0x4C end exactly at byte 512, which the size check above
    // covers. Unused entries hold a marker and are skipped.
    for (int i = 0; i < 109; ++i) {
      const uint32_t s = u32(f_, 0x4C + i * 4);
      if (s < 0xFFFFFFFA) fat_sectors.push_back(s);
    }
    uint32_t difat = u32(f_, 0x44);
    for (size_t steps = 0; difat < 0xFFFFFFFA; ++steps) {
      const qsizetype at = (qsizetype(difat) + 1) * sector_;
      if (steps > max_sectors || at + sector_ > f_.size()) return false;
      // The last four bytes of a DIFAT sector link to the next one, so a 512-byte sector lists 127
      // FAT sectors, not 128.
      for (qsizetype i = 0; i + 4 < sector_; i += 4) {
        const uint32_t s = u32(f_, at + i);
        if (s < 0xFFFFFFFA) fat_sectors.push_back(s);
      }
      difat = u32(f_, at + sector_ - 4);
    }
    if (fat_sectors.size() > max_sectors || !read_table(fat_sectors, &fat_)) return false;
    std::vector<uint32_t> dir_sectors, mini_fat_sectors;
    if (!sectors_of(u32(f_, 0x30), max_sectors, &dir_sectors)) return false;
    for (uint32_t s : dir_sectors) {
      const qsizetype at = (qsizetype(s) + 1) * sector_;
      if (at + sector_ > f_.size()) return false;
      dir_.append(f_.constData() + at, sector_);
    }
    // The root entry is the first in the directory, and the reads at 0x74 and 0x78 below need it
    // whole.
    if (dir_.size() < 128) return false;
    mini_cutoff_ = u32(f_, 0x38);
    if (!sectors_of(u32(f_, 0x3C), max_sectors, &mini_fat_sectors) ||
        !read_table(mini_fat_sectors, &mini_fat_))
      return false;
    // The mini stream is the root entry's stream.
    const uint32_t root_size = u32(dir_, 0x78);
    // The mini stream itself is kept in ordinary sectors, whatever its size, so it is read through
    // the FAT without regard to the cutoff.
    if (root_size > 0 && !chain(fat_, u32(dir_, 0x74), root_size, false, &mini_)) return false;
    *damaged = false;
    ok_ = true;
    return true;
  }

  const QByteArray& f_;
  qsizetype sector_ = 512;
  uint32_t mini_cutoff_ = 4096;
  std::vector<uint32_t> fat_, mini_fat_;
  QByteArray dir_, mini_;
  bool loaded_ = false, ok_ = false;
};

// What the workbook stream says beyond FreeXL's cells.
struct Biff {
  bool damaged = false;
  bool protected_ = false;
  bool date1904 = false;
  quint64 largest_area = 0;                      // rows x columns of the largest sheet
  std::map<std::pair<int, int>, Cell> formulas;  // by (row, column) of the first sheet
};

// Text of a BIFF8 string without its length: a flag byte, then 8- or 16-bit characters.
QString biff_chars(const QByteArray& rec, qsizetype at, qsizetype count) {
  if (at >= rec.size()) return {};
  const bool wide = rec[at] & 1;
  ++at;
  // The count comes from the file, so it is cut to the characters that really follow the flag
  // byte; a short record gives a shorter text.
  const qsizetype room = (rec.size() - at) / (wide ? 2 : 1);
  count = std::min(count, room);
  QString s;
  s.reserve(count);
  for (qsizetype i = 0; i < count; ++i)
    s += wide ? QChar(u16(rec, at + 2 * i)) : QChar(uchar(rec[at + i]));
  return s;
}

QString error_text(int code) {
  switch (code) {
    case 0x00:
      return QStringLiteral("#NULL!");
    case 0x07:
      return QStringLiteral("#DIV/0!");
    case 0x0F:
      return QStringLiteral("#VALUE!");
    case 0x17:
      return QStringLiteral("#REF!");
    case 0x1D:
      return QStringLiteral("#NAME?");
    case 0x24:
      return QStringLiteral("#NUM!");
    default:
      return QStringLiteral("#N/A");
  }
}

// A cell names a style index, the style names a format id, and the id is looked up among the
// workbook's own formats before the built-in ones. An index outside the style table counts as no
// date.
struct Formats {
  std::map<int, bool> custom_is_date;  // by format id
  std::vector<int> xf_format;          // by cell style index
  bool is_date(int xf) const {
    if (xf < 0 || xf >= int(xf_format.size())) return false;
    const int id = xf_format[size_t(xf)];
    const auto it = custom_is_date.find(id);
    return it != custom_is_date.end() ? it->second : detail::is_builtin_date_format(id);
  }
};

// One FORMULA record's cached value; a string result comes in the STRING record after it.
Cell formula_value(const QByteArray& rec, const QByteArray* string_rec, const Formats& formats,
                   bool date1904) {
  const int xf = u16(rec, 4);
  // Bytes 6 to 13 hold the result. When the last two are 0xFFFF the eight bytes would be a NaN as
  // a double, so the pattern can mark other results: byte 6 then gives the kind and byte 8 a
  // boolean or error code.
  if (u16(rec, 12) != 0xFFFF) {
    double v;
    std::memcpy(&v, rec.constData() + 6, 8);
    v = qFromLittleEndian(v);
    if (formats.is_date(xf)) return Cell::fromDate(workbook_serial_to_date(v, date1904));
    return Cell::fromNumber(v);
  }
  switch (uchar(rec[6])) {
    case 0:
      // Three bytes are the least a string needs here: a two-byte count and the flag byte at which
      // `biff_chars` starts.
      if (!string_rec || string_rec->size() < 3) return {};
      return Cell::fromText(biff_chars(*string_rec, 2, u16(*string_rec, 0)));
    case 1:
      return Cell::fromText(rec[8] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case 2:
      return Cell::fromText(error_text(uchar(rec[8])));
    default:
      return {};
  }
}

// Whether the string a FORMAT, BOUNDSHEET or LABEL record holds fits in it.
bool strings_fit(int type, const QByteArray& rec) {
  qsizetype flags_at = -1, count = 0;
  if (type == 0x041E && rec.size() >= 4) {
    count = u16(rec, 2);
    flags_at = 4;
  } else if (type == 0x0085 && rec.size() >= 7) {
    count = uchar(rec[6]);
    flags_at = 7;
  } else if (type == 0x0204 && rec.size() >= 8) {
    count = u16(rec, 6);
    flags_at = 8;
  } else {
    // Reached by one of the three types when it is too short to hold its count, which fails, and
    // by every other type, which passes unexamined.
    return type != 0x041E && type != 0x0085 && type != 0x0204;
  }
  if (flags_at >= rec.size()) return count == 0;
  const qsizetype unit = (rec[flags_at] & 1) ? 2 : 1;
  // A LABEL of 5 wide characters, for example, needs 8 + 1 + 5 * 2 = 19 bytes.
  return flags_at + 1 + count * unit <= rec.size();
}

// One pass over every record of the stream: the globals, every sheet's size and the first
// sheet's formulas.
Biff read_biff(const QByteArray& s) {
  Biff out;
  Formats formats;
  qsizetype first_sheet = -1;
  bool in_globals = true;
  int depth = 0;  // substreams open inside the first sheet (embedded charts)
  bool in_first = false, first_done = false;
  std::pair<int, int> pending_string{-1, -1};
  QByteArray formula_rec;
  qsizetype at = 0;
  // Each record is a two-byte type, a two-byte length and then its body. A body running past the
  // end stops the loop, and the check after it decides whether the first sheet was complete.
  while (at + 4 <= s.size()) {
    const int type = u16(s, at);
    const int len = u16(s, at + 2);
    if (at + 4 + len > s.size()) break;
    const QByteArray rec = s.mid(at + 4, len);
    // The stream must open with a BOF record of version 0x0600, which is BIFF8; the offsets used
    // below hold for that layout.
    if (at == 0 && (type != 0x0809 || len < 2 || u16(rec, 0) != 0x0600)) {
      out.damaged = true;
      return out;
    }
    // Compared before `at` moves on, because the sheet's offset points at its BOF record; that
    // same record then raises `depth` to 1.
    if (at == first_sheet) in_first = true;
    at += 4 + len;
    // FreeXL trusts a string's length and reads past its record.
    if (!strings_fit(type, rec)) {
      out.damaged = true;
      return out;
    }
    if (in_globals) {
      if (type == 0x002F) out.protected_ = true;
      if (type == 0x0022 && len >= 2) out.date1904 = u16(rec, 0) == 1;
      // The first four bytes of a BOUNDSHEET are the stream offset of the sheet's BOF. Only the
      // first such record is kept, as only that sheet's formulas are wanted.
      if (type == 0x0085 && len >= 6 && first_sheet < 0) first_sheet = u32(rec, 0);
      if (type == 0x041E && len >= 5)
        formats.custom_is_date[u16(rec, 0)] =
            detail::is_date_format_code(biff_chars(rec, 4, u16(rec, 2)));
      // A style is known by its position among these records, so they must be appended in stream
      // order for `is_date` to find the right one.
      if (type == 0x00E0 && len >= 4) formats.xf_format.push_back(u16(rec, 2));
      if (type == 0x000A) in_globals = false;
      continue;
    }
    // Stands before the `in_first` test so that every sheet is measured. The record holds the row
    // and column after the last used ones: 1000 and 26 give an area of 26,000.
    if (type == 0x0200 && len >= 12)
      out.largest_area = std::max<quint64>(out.largest_area, quint64(u32(rec, 4)) * u16(rec, 10));
    if (!in_first) continue;
    // The sheet's BOF makes the depth 1 and an embedded chart's makes it 2; the chart's EOF
    // returns it to 1 and the sheet's own brings it to 0, which ends the sheet.
    if (type == 0x0809) ++depth;
    if (type == 0x000A && --depth == 0) {
      in_first = false;
      first_done = true;
    }
    if (depth != 1) continue;
    if (type == 0x0006 && len >= 20) {
      const std::pair<int, int> rc{u16(rec, 0), u16(rec, 2)};
      // The text is not in this record, so the record is kept until a STRING record arrives;
      // others may stand between the two without losing it.
      if (u16(rec, 12) == 0xFFFF && uchar(rec[6]) == 0) {
        pending_string = rc;
        formula_rec = rec;
      } else {
        out.formulas[rc] = formula_value(rec, nullptr, formats, out.date1904);
      }
    } else if (type == 0x0207 && pending_string.first >= 0) {
      out.formulas[pending_string] = formula_value(formula_rec, &rec, formats, out.date1904);
      pending_string = {-1, -1};
    }
  }
  // A protected stream is exempt because its encrypted sheet offset may lead nowhere. Otherwise a
  // first sheet that never closed means a cut-off or inconsistent stream.
  if (!out.protected_ && !first_done) out.damaged = true;
  return out;
}

// FreeXL gives dates as "2026-12-31", "2026-12-31 08:05:09" or "08:05:09": in the form the
// .xlsx reader gives them, a time of day alone falls on the serial's day 0.
Cell freexl_date(unsigned char type, const char* text) {
  const QString t = QString::fromLatin1(text);
  QDate d;
  QTime time(0, 0);
  if (type == FREEXL_CELL_TIME) {
    d = QDate(1899, 12, 30);
    time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
  } else {
    d = QDate::fromString(t.left(10), Qt::ISODate);
    if (type == FREEXL_CELL_DATETIME)
      time = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
  }
  // Text that does not parse as a date or time is kept as text, so the cell's content is not lost.
  if (!d.isValid() || !time.isValid()) return Cell::fromText(t);
  return Cell::fromDate(QDateTime(d, time, Qt::UTC));
}

Cell freexl_cell(const FreeXL_CellValue& v) {
  switch (v.type) {
    case FREEXL_CELL_INT:
      return Cell::fromNumber(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return Cell::fromNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      return v.value.text_value && *v.value.text_value
                 ? Cell::fromText(QString::fromUtf8(v.value.text_value))
                 : Cell();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return v.value.text_value ? freexl_date(v.type, v.value.text_value) : Cell();
    default:
      return {};
  }
}

// Owns the FreeXL handle, so every early return of `read_xls` closes it. `handle()` gives the
// address that `freexl_open` fills in.
class FreeXl {
 public:
  ~FreeXl() {
    if (h_) freexl_close(h_);
  }
  const void** handle() { return &h_; }
  const void* get() const { return h_; }

 private:
  const void* h_ = nullptr;
};

}  // namespace

// The file is examined twice: first by `Compound` and `read_biff`, which can refuse it and collect
// the formula results, then by FreeXL for the remaining cells. On failure *rows is left empty.
bool read_xls(const QString& path, Rows* rows, QString* error, qint64 max_cells) {
  rows->clear();
  const QFileInfo info(path);
  if (!info.exists()) {
    set_error(error, QStringLiteral("文件不存在：%1").arg(path));
    return false;
  }
  if (info.size() > kMaxXlsBytes) {
    set_error(error, QStringLiteral("Excel文件过大，无法读取：%1").arg(path));
    return false;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    set_error(error, QStringLiteral("无法打开文件：%1").arg(path));
    return false;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  if (!bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
    set_error(error, QStringLiteral("不是有效的Excel文件：%1").arg(path));
    return false;
  }
  Compound cf(bytes);
  QByteArray stream;
  bool damaged = false;
  if (!cf.stream(QStringLiteral("Workbook"), &stream, &damaged)) {
    // Older workbooks name their stream "Book". It is looked up only to choose the message, and
    // not at all when damage has already been found.
    if (!damaged && cf.stream(QStringLiteral("Book"), &stream, &damaged))
      set_error(error, QStringLiteral("Excel文件的版本过旧，无法读取：%1").arg(path));
    else if (damaged)
      set_error(error, QStringLiteral("Excel文件已损坏：%1").arg(path));
    else
      set_error(error, QStringLiteral("不是有效的Excel文件：%1").arg(path));
    return false;
  }
  const Biff biff = read_biff(stream);
  // Tested ahead of `damaged`, because encrypted record bodies can also fail the string check and
  // would then be reported as damage.
  if (biff.protected_) {
    set_error(error, QStringLiteral("Excel文件有密码保护，无法读取：%1").arg(path));
    return false;
  }
  if (biff.damaged) {
    set_error(error, QStringLiteral("Excel文件已损坏：%1").arg(path));
    return false;
  }
  const QString too_many =
      QStringLiteral("工作表的单元格超过%1个，无法读取：%2").arg(max_cells).arg(path);
  // FreeXL sets aside room for every sheet's whole area before giving a cell.
  if (biff.largest_area > quint64(std::max<qint64>(max_cells, 0))) {
    set_error(error, too_many);
    return false;
  }
  FreeXl xl;
  unsigned int password = 0;
  if (freexl_open(QFile::encodeName(path).constData(), xl.handle()) != FREEXL_OK ||
      freexl_get_info(xl.get(), FREEXL_BIFF_PASSWORD, &password) != FREEXL_OK) {
    set_error(error, QStringLiteral("Excel文件已损坏：%1").arg(path));
    return false;
  }
  if (password == FREEXL_BIFF_OBFUSCATED) {
    set_error(error, QStringLiteral("Excel文件有密码保护，无法读取：%1").arg(path));
    return false;
  }
  unsigned int sheets = 0, height = 0;
  unsigned short width = 0;
  if (freexl_get_info(xl.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
    set_error(error, QStringLiteral("Excel文件中没有工作表：%1").arg(path));
    return false;
  }
  // Sheet 0 here has to be the sheet whose formulas `read_biff` collected, since both are merged
  // into the same rows.
  if (freexl_select_active_worksheet(xl.get(), 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(xl.get(), &height, &width) != FREEXL_OK) {
    set_error(error, QStringLiteral("Excel文件已损坏：%1").arg(path));
    return false;
  }
  qint64 cells = 0;
  // Grows the rows as needed and counts a cell only when it fills an empty place, so a formula
  // result written over a FreeXL value is not counted twice.
  auto put = [&](unsigned r, unsigned c, Cell cell) {
    if (rows->size() <= r) rows->resize(size_t(r) + 1);
    Row& row = (*rows)[r];
    if (std::as_const(row)[c].isEmpty()) ++cells;
    row[c] = std::move(cell);
  };
  for (unsigned r = 0; r < height; ++r) {
    for (unsigned c = 0; c < width; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(xl.get(), r, static_cast<unsigned short>(c), &v) != FREEXL_OK)
        continue;
      Cell cell = freexl_cell(v);
      if (!cell.isEmpty()) put(r, c, std::move(cell));
    }
  }
  // Runs after the FreeXL loop so that the results read from the stream win. They may also lie
  // outside the dimensions FreeXL reported.
  for (const auto& [rc, cell] : biff.formulas)
    if (!cell.isEmpty()) put(unsigned(rc.first), unsigned(rc.second), cell);
  // The earlier check used the declared areas; this one counts the cells actually filled in the
  // first sheet, formula results included.
  if (cells > max_cells) {
    rows->clear();
    set_error(error, too_many);
    return false;
  }
  return true;
}

}  // namespace sheet
