#include "platform/sheet/reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>
#include <algorithm>
#include <pugixml.hpp>
#include <utility>

#include "platform/sheet/formats.h"
#include "platform/text/gbk.h"

namespace sheet {
namespace detail {

bool is_builtin_date_format(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

// A custom number format shows a date or time when, outside quoted text, escapes and
// bracketed colour or locale parts, it has a date or time letter.
bool is_date_format_code(const QString& code) {
  bool in_quote = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    if (in_quote) {
      if (ch == u'"') in_quote = false;
      continue;
    }
    if (ch == u'"') {
      in_quote = true;
    } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
      ++i;  // the next character is literal or a fill
    } else if (ch == u'[') {
      const qsizetype end = code.indexOf(u']', i);
      if (end < 0) return false;
      const QString inner = code.mid(i + 1, end - i - 1).toLower();
      // Elapsed time [h], [mm], [ss] counts as a time.
      if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's') &&
          inner.count(inner[0]) == inner.size())
        return true;
      i = end;
    } else {
      const QChar l = ch.toLower();
      if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's') return true;
      if (l == u'g' && code.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        i += 6;
    }
  }
  return false;
}

}  // namespace detail

namespace {

using detail::is_builtin_date_format;
using detail::is_date_format_code;

void set_error(QString* error, const QString& text) {
  if (error) *error = text;
}

// A workbook member larger than this is refused rather than loaded whole.
constexpr zip_uint64_t kMaxMemberBytes = 1024ull * 1024 * 1024;

// Why a member that is there could not be read.
enum class Fault { None, TooLarge, Damaged };

class Zip {
 public:
  explicit Zip(const QString& path) {
    int err = 0;
    z_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  }
  ~Zip() {
    if (z_) zip_discard(z_);
  }
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;
  bool ok() const { return z_ != nullptr; }

  // The member's bytes; false when it is absent, unreadable or larger than kMaxMemberBytes
  // (then *fault says which) or does not hold the bytes it claims.
  bool read(const std::string& name, std::string* out, Fault* fault = nullptr) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z_, name.c_str(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return false;
    // The size is the archive's claim: refuse before allocating what a hostile file asks for.
    if (st.size > kMaxMemberBytes) {
      if (fault) *fault = Fault::TooLarge;
      return false;
    }
    zip_file_t* f = zip_fopen(z_, name.c_str(), ZIP_FL_NOCASE);
    if (!f) return false;
    // Grown as the bytes arrive: a few hostile bytes can claim a size they do not hold.
    constexpr zip_uint64_t kChunk = 1 << 20;
    out->clear();
    zip_int64_t got = 0;
    while (got < static_cast<zip_int64_t>(st.size)) {
      const zip_uint64_t want = std::min<zip_uint64_t>(kChunk, st.size - got);
      out->resize(static_cast<size_t>(got + want));
      const zip_int64_t n = zip_fread(f, out->data() + got, want);
      if (n <= 0) break;
      got += n;
    }
    zip_fclose(f);
    out->resize(static_cast<size_t>(got));
    if (got != static_cast<zip_int64_t>(st.size) && fault) *fault = Fault::Damaged;
    return got == static_cast<zip_int64_t>(st.size);
  }

 private:
  zip_t* z_ = nullptr;
};

bool load_xml(const Zip& zip, const std::string& name, pugi::xml_document* doc,
              Fault* fault = nullptr) {
  std::string bytes;
  if (!zip.read(name, &bytes, fault)) return false;
  // Keep a text that is only blanks (a cell of one space).
  return doc->load_buffer(bytes.data(), bytes.size(),
                          pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
}

// The local name of an element, without its namespace prefix.
const char* local(const pugi::xml_node& n) {
  const char* name = n.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::strcmp(local(c), name) == 0) return c;
  return {};
}

template <class F>
void each_child(const pugi::xml_node& parent, const char* name, F f) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::strcmp(local(c), name) == 0) f(c);
}

// Attribute by local name (r:id, or a prefixed form some writers use).
pugi::xml_attribute attr(const pugi::xml_node& n, const char* name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    const char* an = a.name();
    const char* colon = std::strrchr(an, ':');
    if (std::strcmp(colon ? colon + 1 : an, name) == 0) return a;
  }
  return {};
}

// Workbook text escapes characters XML cannot hold as _xHHHH_.
QString unescape(const char* utf8) {
  QString s = QString::fromUtf8(utf8);
  if (!s.contains(QLatin1String("_x"))) return s;
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
      uint code = 0;
      bool ok = true;
      for (qsizetype k = i + 2; k < i + 6 && ok; ++k) {
        const char16_t c = s[k].unicode();
        if (c >= '0' && c <= '9')
          code = code * 16 + (c - '0');
        else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
          code = code * 16 + ((c | 0x20) - 'a' + 10);
        else
          ok = false;
      }
      if (ok) {
        out += QChar(static_cast<char16_t>(code));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// All <t> text of a string item, leaving out phonetic runs.
void collect_text(const pugi::xml_node& n, std::string* out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* name = local(c);
    if (std::strcmp(name, "t") == 0) {
      *out += c.text().get();
    } else if (std::strcmp(name, "rPh") != 0) {
      collect_text(c, out);
    }
  }
}

QString string_item(const pugi::xml_node& si) {
  std::string s;
  collect_text(si, &s);
  return unescape(s.c_str());
}

// "BC12" -> column 54, row 11 (0-based); false when it is not a cell reference.
bool parse_ref(const char* ref, int* row, int* col) {
  int c = 0, r = 0;
  const char* p = ref;
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
    c = c * 26 + ((*p & 0xDF) - 'A' + 1);
    ++p;
    if (c > 16384) return false;
  }
  const char* digits = p;
  while (*p >= '0' && *p <= '9') {
    r = r * 10 + (*p - '0');
    ++p;
    if (r > 1048576) return false;
  }
  if (*p != 0 || c == 0 || p == digits || r == 0) return false;
  *row = r - 1;
  *col = c - 1;
  return true;
}

// Target of the workbook's first sheet, as a member name.
std::string first_sheet_member(const Zip& zip) {
  const std::string fallback = "xl/worksheets/sheet1.xml";
  pugi::xml_document wb, rels;
  if (!load_xml(zip, "xl/workbook.xml", &wb)) return fallback;
  pugi::xml_node sheets = child(child(wb, "workbook"), "sheets");
  pugi::xml_node first = child(sheets, "sheet");
  if (!first) return fallback;
  const std::string rid = attr(first, "id").value();
  if (rid.empty() || !load_xml(zip, "xl/_rels/workbook.xml.rels", &rels)) return fallback;
  std::string target;
  each_child(child(rels, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
    if (rid == r.attribute("Id").value()) target = r.attribute("Target").value();
  });
  if (target.empty()) return fallback;
  if (target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

// What the cells of a sheet need from the rest of the workbook.
struct Book {
  bool date1904 = false;
  std::vector<QString> shared;
  std::vector<bool> style_is_date;  // by cell style index (the s attribute)
};

bool read_date_system(const Zip& zip) {
  pugi::xml_document wb;
  if (!load_xml(zip, "xl/workbook.xml", &wb)) return false;
  const std::string v = attr(child(child(wb, "workbook"), "workbookPr"), "date1904").value();
  return v == "1" || v == "true";
}

void read_styles(const Zip& zip, Book* book) {
  pugi::xml_document doc;
  if (!load_xml(zip, "xl/styles.xml", &doc)) return;
  pugi::xml_node ss = child(doc, "styleSheet");
  QHash<int, bool> custom;
  each_child(child(ss, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
    custom.insert(f.attribute("numFmtId").as_int(),
                  is_date_format_code(QString::fromUtf8(f.attribute("formatCode").value())));
  });
  each_child(child(ss, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
    const int id = xf.attribute("numFmtId").as_int();
    book->style_is_date.push_back(custom.contains(id) ? custom.value(id)
                                                      : is_builtin_date_format(id));
  });
}

Cell read_cell(const pugi::xml_node& c, const Book& book) {
  const std::string t = c.attribute("t").value();
  const char* v = child(c, "v").text().get();
  if (t == "s") {
    const long idx = std::strtol(v, nullptr, 10);
    if (*v && idx >= 0 && idx < static_cast<long>(book.shared.size()))
      return Cell::fromText(book.shared[idx]);
    return {};
  }
  if (t == "inlineStr") return Cell::fromText(string_item(child(c, "is")));
  if (t == "str" || t == "e") return *v ? Cell::fromText(unescape(v)) : Cell();
  if (t == "b") {
    if (!*v) return {};
    return Cell::fromText(std::strcmp(v, "1") == 0 ? QStringLiteral("TRUE")
                                                   : QStringLiteral("FALSE"));
  }
  if (t == "d") {
    const QDateTime d = QDateTime::fromString(QString::fromLatin1(v), Qt::ISODate);
    return d.isValid() ? Cell::fromDate(d) : Cell::fromText(QString::fromLatin1(v));
  }
  if (!*v) return {};
  char* end = nullptr;
  const double num = std::strtod(v, &end);
  if (!end || *end != 0) return Cell::fromText(QString::fromUtf8(v));
  const int s = c.attribute("s").as_int(0);
  if (s >= 0 && s < static_cast<int>(book.style_is_date.size()) && book.style_is_date[s])
    return Cell::fromDate(workbook_serial_to_date(num, book.date1904));
  return Cell::fromNumber(num);
}

// The rows of <sheetData>; false when the sheet holds more than max_cells values. Each cell goes
// where its reference puts it, whatever order the file gives rows and cells in (a cell without
// one follows the cell before it, a row without one the row before it); of two cells with the
// same reference the later one stands.
bool read_sheet_data(const pugi::xml_node& ws, const Book& book, qint64 max_cells, Rows* rows) {
  int next_row = 0;
  qint64 cells = 0;
  for (pugi::xml_node row_node = child(child(ws, "sheetData"), "row"); row_node;
       row_node = row_node.next_sibling()) {
    if (row_node.type() != pugi::node_element || std::strcmp(local(row_node), "row") != 0) continue;
    int r = row_node.attribute("r").as_int(next_row + 1) - 1;
    if (r < 0 || r > 1048575) r = next_row;
    next_row = r + 1;
    int next_col = 0;
    bool too_many = false;
    each_child(row_node, "c", [&](const pugi::xml_node& c) {
      if (too_many) return;
      int rr = r, col = next_col;
      if (const char* ref = c.attribute("r").value(); *ref) {
        if (!parse_ref(ref, &rr, &col)) {
          rr = r;
          col = next_col;
        }
      }
      if (col > 16383) return;
      next_col = col + 1;
      Cell cell = read_cell(c, book);
      if (cell.isEmpty()) return;
      if (static_cast<int>(rows->size()) <= rr) rows->resize(size_t(rr) + 1);
      Row& row = (*rows)[size_t(rr)];
      if (std::as_const(row)[size_t(col)].isEmpty() && ++cells > max_cells) {
        too_many = true;
        return;
      }
      row[static_cast<size_t>(col)] = std::move(cell);
    });
    if (too_many) return false;
    // An empty row still counts: the rows after it keep their numbers.
    if (static_cast<int>(rows->size()) <= r) rows->resize(size_t(r) + 1);
  }
  return true;
}

void read_merges(const pugi::xml_node& ws, std::vector<Range>* merges) {
  each_child(child(ws, "mergeCells"), "mergeCell", [&](const pugi::xml_node& m) {
    const QString ref = QString::fromLatin1(m.attribute("ref").value());
    const QStringList parts = ref.split(u':');
    Range range;
    if (parts.size() == 2 &&
        parse_ref(parts[0].toLatin1().constData(), &range.first_row, &range.first_column) &&
        parse_ref(parts[1].toLatin1().constData(), &range.last_row, &range.last_column))
      merges->push_back(range);
  });
}

}  // namespace

bool read_xlsx(const QString& path, Rows* rows, QString* error, std::vector<Range>* merges,
               qint64 max_cells) {
  rows->clear();
  if (merges) merges->clear();
  if (!QFileInfo::exists(path)) {
    set_error(error, QStringLiteral("文件不存在：%1").arg(path));
    return false;
  }
  Zip zip(path);
  if (!zip.ok()) {
    set_error(error, QStringLiteral("不是有效的Excel文件：%1").arg(path));
    return false;
  }
  Book book;
  book.date1904 = read_date_system(zip);
  Fault fault = Fault::None;
  {
    pugi::xml_document doc;
    if (load_xml(zip, "xl/sharedStrings.xml", &doc, &fault))
      each_child(child(doc, "sst"), "si",
                 [&](const pugi::xml_node& si) { book.shared.push_back(string_item(si)); });
  }
  read_styles(zip, &book);
  pugi::xml_document doc;
  if (fault != Fault::None || !load_xml(zip, first_sheet_member(zip), &doc, &fault)) {
    switch (fault) {
      case Fault::TooLarge:
        set_error(error, QStringLiteral("Excel文件过大，无法读取：%1").arg(path));
        break;
      case Fault::Damaged:
        set_error(error, QStringLiteral("Excel文件已损坏：%1").arg(path));
        break;
      case Fault::None:
        set_error(error, QStringLiteral("Excel文件中没有工作表：%1").arg(path));
        break;
    }
    return false;
  }
  pugi::xml_node ws = child(doc, "worksheet");
  if (!read_sheet_data(ws, book, max_cells, rows)) {
    rows->clear();
    set_error(error,
              QStringLiteral("工作表的单元格超过%1个，无法读取：%2").arg(max_cells).arg(path));
    return false;
  }
  if (merges) read_merges(ws, merges);
  return true;
}

Rows parse_delimited(const QString& s, QChar sep) {
  Rows rows;
  Row row;
  QString field;
  bool quoted = false;  // inside a quoted field
  bool any = false;     // the current line has started
  auto end_field = [&] {
    row.push_back(field.isEmpty() ? Cell() : Cell::fromText(field));
    field.clear();
  };
  auto end_line = [&] {
    end_field();
    while (!row.empty() && row.back().isEmpty()) row.pop_back();
    rows.push_back(std::move(row));
    row.clear();
    any = false;
  };
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = s[i];
    if (quoted) {
      if (ch == u'"') {
        if (i + 1 < n && s[i + 1] == u'"') {
          field += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += ch;
      }
      continue;
    }
    if (ch == u'"' && field.isEmpty()) {
      quoted = true;
      any = true;
    } else if (ch == sep) {
      end_field();
      any = true;
    } else if (ch == u'\r' || ch == u'\n') {
      if (ch == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
      end_line();
    } else {
      field += ch;
      any = true;
    }
  }
  if (any || !field.isEmpty() || quoted) end_line();
  return rows;
}

bool read_delimited(const QString& path, char separator, Rows* rows, QString* error,
                    bool* lossless) {
  rows->clear();
  if (lossless) *lossless = true;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    set_error(error, QStringLiteral("无法打开文件：%1").arg(path));
    return false;
  }
  const QByteArray bytes = f.readAll();
  QString content;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    content = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  else
    content = text::gbk_to_qstring(bytes, lossless);
  *rows = parse_delimited(content, QChar::fromLatin1(separator));
  return true;
}

bool read_csv(const QString& path, Rows* rows, QString* error, bool* lossless) {
  return read_delimited(path, ',', rows, error, lossless);
}

bool read_rows(const QString& path, Rows* rows, QString* error, bool* lossless) {
  if (lossless) *lossless = true;
  const QString ext = QFileInfo(path).suffix().toLower();
  // The content decides: users save workbooks under either name.
  QFile probe(path);
  const QByteArray head = probe.open(QIODevice::ReadOnly) ? probe.read(8) : QByteArray();
  probe.close();
  if (head.startsWith("PK\x03\x04")) return read_xlsx(path, rows, error);
  if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return read_xls(path, rows, error);
  rows->clear();
  if (ext == QLatin1String("csv")) return read_csv(path, rows, error, lossless);
  if (ext == QLatin1String("txt")) return read_delimited(path, '\t', rows, error, lossless);
  if (!QFileInfo::exists(path)) {
    set_error(error, QStringLiteral("文件不存在：%1").arg(path));
  } else if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx")) {
    set_error(error, QStringLiteral("不是有效的Excel文件：%1").arg(path));
  } else {
    set_error(error, QStringLiteral("不支持的文件类型：%1").arg(path));
  }
  return false;
}

}  // namespace sheet
