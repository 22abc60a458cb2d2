#include "platform/sheet/writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/format.h"
#include "platform/text/gbk.h"

namespace sheet {
namespace {

void set_error(QString* error, const QString& text) {
  if (error) *error = text;
}

// Why writing into `folder` failed: errno when it says, else what the folder shows (a full disk
// or a folder we may not write is the usual cause of a library's bare "write failed").
// Bytes free for us in a folder's file system; -1 when it cannot be told.
qint64 free_bytes(const QString& folder) {
  struct statvfs vfs{};
  if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0) return -1;
  if (vfs.f_files > 0 && vfs.f_favail == 0) return 0;  // no file can be made
  return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}

QString failure_reason(int err, const QString& folder) {
  if (err != 0 && err != EIO && err != EINVAL) return file_error_reason(err);
  const QByteArray f = QFile::encodeName(folder);
  if (const qint64 left = free_bytes(folder); left >= 0 && left < 64 * 1024)
    return file_error_reason(ENOSPC);
  if (::access(f.constData(), W_OK) != 0) return file_error_reason(errno);
  return err ? file_error_reason(err) : QStringLiteral("写入失败");
}

}  // namespace

// The new file is written under a temporary name in the target's folder and renamed over the
// target only when complete, so a failed or cancelled write leaves an older file as it was.
class PendingFile {
 public:
  ~PendingFile() { discard(); }

  // Reserves the temporary name; `fd` is its open descriptor (closed by the caller or discard).
  bool create(const QString& target, QString* error) {
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo link(target);
    const QFileInfo info(link.isSymLink() ? link.symLinkTarget() : target);
    folder_ = info.absolutePath();
    const QFileInfo dir(folder_);
    if (!dir.exists() || !dir.isDir()) {
      set_error(error, QStringLiteral("无法创建文件：%1（%2）")
                           .arg(target, file_error_reason(dir.exists() ? ENOTDIR : ENOENT)));
      return false;
    }
    if (info.isDir()) {
      set_error(error,
                QStringLiteral("无法创建文件：%1（%2）").arg(target, file_error_reason(EISDIR)));
      return false;
    }
    target_ = QFile::encodeName(info.absoluteFilePath());
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QString name = QStringLiteral("%1/.%2.%3-%4.tmp")
                               .arg(folder_, info.fileName())
                               .arg(::getpid())
                               .arg(counter++);
      temp_ = QFile::encodeName(name);
      fd = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) break;
      if (errno != EEXIST) break;
    }
    if (fd < 0) {
      const int err = errno;
      temp_.clear();
      set_error(error, QStringLiteral("无法创建文件：%1（%2）").arg(target, failure_reason(err, folder_)));
      return false;
    }
    // A file replaced keeps its permissions.
    struct stat st{};
    if (::stat(target_.constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    return true;
  }

  const QByteArray& tempName() const { return temp_; }
  const QString& folder() const { return folder_; }

  // Replaces the target with the complete temporary file.
  bool commit(QString* error) {
    if (temp_.isEmpty()) return false;
    if (::rename(temp_.constData(), target_.constData()) != 0) {
      const int err = errno;
      set_error(error, QStringLiteral("无法写入文件：%1（%2）")
                           .arg(QFile::decodeName(target_), failure_reason(err, folder_)));
      return false;
    }
    temp_.clear();
    return true;
  }

  void discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
  }

  int fd = -1;

 private:
  QString folder_;
  QByteArray target_;
  QByteArray temp_;
};

namespace {

// GBK bytes of every character of the basic plane, taken once from text::qstring_to_gbk: a
// 100,000-row export then costs a table look-up per character instead of a converter call.
class GbkTable {
 public:
  GbkTable() : codes_(0x10000, 0) {
    for (uint c = 0x80; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates: no character of their own
      bool lossless = true;
      const QByteArray g = text::qstring_to_gbk(QString(QChar(char16_t(c))), &lossless);
      if (!lossless || g.isEmpty() || g.size() > 2) continue;
      codes_[c] =
          g.size() == 1 ? (0x10000u | uchar(g[0])) : (0x20000u | uchar(g[0]) << 8 | uchar(g[1]));
    }
  }
  // Appends the GBK form of `s`; a character GBK cannot hold becomes '?' and gives false.
  bool append(QStringView s, std::string* out) const {
    bool lossless = true;
    const qsizetype n = s.size();
    const char16_t* p = s.utf16();
    out->reserve(out->size() + size_t(n) * 2);
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = p[i];
      if (c < 0x80) {
        out->push_back(char(c));
        continue;
      }
      const uint32_t code = codes_[c];
      if (code & 0x20000u) {
        out->push_back(char((code >> 8) & 0xFF));
        out->push_back(char(code & 0xFF));
      } else if (code & 0x10000u) {
        out->push_back(char(code & 0xFF));
      } else {
        out->push_back('?');
        lossless = false;
        // A surrogate pair is one character: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) ++i;
      }
    }
    return lossless;
  }

 private:
  std::vector<uint32_t> codes_;
};

bool gbk_append(QStringView s, std::string* out) {
  static const GbkTable table;
  return table.append(s, out);
}

// ---------------------------------------------------------------- workbook

bool is_hex(char16_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_x0041_" in a workbook is the escape of "A": a text that holds one literally gets its "_"
// escaped as "_x005F_". A cell holds at most kMaxCellText characters (counted as the sheet
// programs count them, and as the library counts what it is given, escapes included): the rest
// is cut, and *cut says so.
QByteArray workbook_text(const QString& text, bool* cut) {
  constexpr qsizetype kMaxCellText = 32767;
  *cut = false;
  if (text.size() <= kMaxCellText && !text.contains(QLatin1String("_x"))) return text.toUtf8();
  QString out;
  out.reserve(std::min(text.size(), kMaxCellText) + 16);
  qsizetype shown = 0, given = 0;  // UTF-16 units of the text kept; code points written
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    const bool pair = ch.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate();
    const bool escape = ch == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_' &&
                        is_hex(text[i + 2].unicode()) && is_hex(text[i + 3].unicode()) &&
                        is_hex(text[i + 4].unicode()) && is_hex(text[i + 5].unicode());
    const qsizetype units = pair ? 2 : 1;
    const qsizetype points = escape ? 7 : 1;
    if (shown + units > kMaxCellText || given + points > kMaxCellText) {
      *cut = true;
      break;
    }
    if (escape) {
      out += QLatin1String("_x005F_");
    } else {
      out += ch;
      if (pair) out += text[++i];
    }
    shown += units;
    given += points;
  }
  return out.toUtf8();
}

// The library's failure as the user is told it: what went wrong and why, in Chinese.
QString library_failure(lxw_error e, int err, const QString& folder) {
  switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("内存不足");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("单元格文字过长");
    default:
      return failure_reason(err, folder);
  }
}

// The uncompressed size of a member of a finished workbook; -1 when the file is not a complete
// archive or lacks the member.
qint64 member_size(const QByteArray& zip_path, const char* member) {
  int err = 0;
  zip_t* z = zip_open(zip_path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) return -1;
  zip_stat_t st;
  zip_stat_init(&st);
  qint64 size = -1;
  if (zip_stat(z, member, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) size = qint64(st.size);
  zip_discard(z);
  return size;
}

class XlsxWriter final : public Writer {
 public:
  bool open(const QString& path, QString* error) {
    path_ = path;
    // The library writes the file only at the end: a folder that is not there fails now, not
    // after every row has been written.
    if (!pending_->create(path, error)) return false;
    ::close(pending_->fd);
    pending_->fd = -1;
    // Constant-memory mode: each row goes to a temporary file as soon as the next one starts.
    // Those files lie in the target's folder: the space the workbook needs is checked where it
    // will be, and a full system temporary folder cannot cut the rows short.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    tmpdir_ = QFile::encodeName(pending_->folder());
    options.tmpdir = tmpdir_.data();
    errno = 0;
    book_ = workbook_new_opt(pending_->tempName().constData(), &options);
    if (book_) sheet_ = workbook_add_worksheet(book_, "Sheet1");
    if (!sheet_ || !sheet_->optimize_tmpfile) {
      set_error(error, QStringLiteral("无法创建文件：%1（%2）")
                           .arg(path, failure_reason(errno, pending_->folder())));
      return false;
    }
    date_format_ = workbook_add_format(book_);
    format_set_num_format(date_format_, "yyyy-mm-dd");
    datetime_format_ = workbook_add_format(book_);
    format_set_num_format(datetime_format_, "yyyy-mm-dd hh:mm:ss");
    return true;
  }

  // Not finished: the workbook is dropped and the target stays as it was.
  ~XlsxWriter() override { drop(); }

  void setColumnWidth(int column, double characters) override {
    if (sheet_ && rows_ == 0) worksheet_set_column(sheet_, column, column, characters, nullptr);
  }

  void setColumnFormat(int column, const QString& number_format) override {
    if (!book_ || column < 0) return;
    if (column >= int(column_formats_.size())) column_formats_.resize(size_t(column) + 1, nullptr);
    lxw_format* f = nullptr;
    if (!number_format.isEmpty()) {
      f = workbook_add_format(book_);
      format_set_num_format(f, number_format.toUtf8().constData());
    }
    column_formats_[size_t(column)] = f;
  }

  bool addRow(const Row& cells, const std::vector<Span>& spans) override {
    if (!sheet_ || !failed_.isEmpty()) return false;
    const lxw_row_t r = static_cast<lxw_row_t>(rows_);
    std::vector<lxw_format*> span_format(cells.size(), nullptr);
    std::vector<bool> merged(cells.size(), false);  // written with its range
    for (const Span& s : spans) {
      if (s.first_column < 0 || s.last_column < s.first_column) continue;
      lxw_format* f = spanFormat(s);
      const bool inside = s.first_column < static_cast<int>(cells.size());
      if (s.last_column > s.first_column) {
        const Cell first = inside ? cells[s.first_column] : Cell();
        bool cut = false;
        const QByteArray t = workbook_text(first.toText(), &cut);
        if (cut) ++cut_cells_;
        const lxw_error e =
            worksheet_merge_range(sheet_, r, s.first_column, r, s.last_column, t.constData(), f);
        if (e != LXW_NO_ERROR) {
          fail(e, errno);
          return false;
        }
        if (inside) merged[s.first_column] = true;
      }
      if (inside) span_format[s.first_column] = f;
    }
    for (size_t c = 0; c < cells.size(); ++c) {
      if (merged[c]) continue;
      const Cell& cell = cells[c];
      lxw_format* f = span_format[c];
      lxw_format* own = c < column_formats_.size() ? column_formats_[c] : nullptr;
      const lxw_col_t col = static_cast<lxw_col_t>(c);
      lxw_error e = LXW_NO_ERROR;
      switch (cell.kind) {
        case Cell::Kind::Empty:
          if (f) e = worksheet_write_blank(sheet_, r, col, f);
          break;
        case Cell::Kind::Text: {
          if (cell.text.isEmpty()) {
            if (f) e = worksheet_write_blank(sheet_, r, col, f);
            break;
          }
          bool cut = false;
          utf8_ = workbook_text(cell.text, &cut);
          if (cut) ++cut_cells_;
          e = worksheet_write_string(sheet_, r, col, utf8_.constData(), f);
          break;
        }
        case Cell::Kind::Number:
          e = worksheet_write_number(sheet_, r, col, cell.number, f ? f : own);
          break;
        case Cell::Kind::Date:
          // Before 1900 the workbook's date system has no serials (a time of day alone, on
          // 1899-12-30, is a serial below 1): such a date goes as the text it shows, so that
          // every reader shows that date.
          if (cell.date.date() < QDate(1900, 1, 1) && cell.date.date() != QDate(1899, 12, 30)) {
            utf8_ = cell.toText().toUtf8();
            e = worksheet_write_string(sheet_, r, col, utf8_.constData(), f);
            break;
          }
          e = worksheet_write_number(
              sheet_, r, col, date_to_workbook_serial(cell.date),
              f     ? f
              : own ? own
                    : (cell.date.time() == QTime(0, 0) ? date_format_ : datetime_format_));
          break;
      }
      if (e != LXW_NO_ERROR) {
        fail(e, errno);
        return false;
      }
    }
    // The library does not check its writes of the rows: a short write shows here.
    if (std::ferror(sheet_->optimize_tmpfile)) {
      fail(LXW_ERROR_CREATING_TMPFILE, errno);
      return false;
    }
    ++rows_;
    return true;
  }

  bool complete(QString* error) override {
    if (book_ && failed_.isEmpty()) {
      errno = 0;
      std::fflush(sheet_->optimize_tmpfile);
      if (std::ferror(sheet_->optimize_tmpfile)) fail(LXW_ERROR_CREATING_TMPFILE, errno);
    }
    if (book_ && !failed_.isEmpty()) {
      drop();
      pending_->discard();
    }
    if (book_) {
      const long rows_bytes = std::ftell(sheet_->optimize_tmpfile);
      // Packing copies the rows once more and writes the archive beside them, then frees the
      // copies: a failure there on a disk that had less room than that was the disk filling up,
      // though the library keeps no errno and the room is back by the time we look.
      const qint64 room = free_bytes(pending_->folder());
      const bool short_of_room = room >= 0 && room < qint64(rows_bytes) * 3 / 2 + (256 << 10);
      errno = 0;
      const lxw_error e = workbook_close(book_);
      int err = errno;
      if ((err == 0 || err == EIO || err == EINVAL) && short_of_room) err = ENOSPC;
      book_ = nullptr;
      sheet_ = nullptr;
      if (e != LXW_NO_ERROR) fail(e, err);
      // Nor does it check every write of the parts it packs: a workbook whose sheet is shorter
      // than its rows, or no complete archive at all, was cut short.
      if (failed_.isEmpty() &&
          member_size(pending_->tempName(), "xl/worksheets/sheet1.xml") <
              std::max<qint64>(rows_bytes, 0))
        fail(LXW_ERROR_ZIP_FILE_ADD, err);
      completed_ = failed_.isEmpty();
      if (!completed_) pending_->discard();
    }
    if (!failed_.isEmpty()) set_error(error, failed_);
    return completed_;
  }

 private:
  // The workbook dropped without writing it; the library leaves the rows' temporary file to its
  // owner.
  void drop() {
    if (!book_) return;
    if (sheet_ && sheet_->optimize_tmpfile) {
      std::fclose(sheet_->optimize_tmpfile);
      if (sheet_->file == sheet_->optimize_tmpfile) sheet_->file = nullptr;
      sheet_->optimize_tmpfile = nullptr;
    }
    lxw_workbook_free(book_);
    book_ = nullptr;
    sheet_ = nullptr;
  }

  lxw_format* spanFormat(const Span& s) {
    for (const auto& [key, f] : span_formats_)
      if (key.font_size == s.font_size && key.centred == s.centred && key.bold == s.bold) return f;
    lxw_format* f = workbook_add_format(book_);
    if (s.font_size > 0) format_set_font_size(f, s.font_size);
    if (s.centred) format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.bold) format_set_bold(f);
    span_formats_.push_back({s, f});
    return f;
  }

  void fail(lxw_error e, int err) {
    Writer::fail(QStringLiteral("无法写入Excel文件：%1（%2）")
                     .arg(path_, library_failure(e, err, pending_->folder())));
  }

  QString path_;
  QByteArray tmpdir_;
  QByteArray utf8_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* date_format_ = nullptr;
  lxw_format* datetime_format_ = nullptr;
  std::vector<std::pair<Span, lxw_format*>> span_formats_;
  std::vector<lxw_format*> column_formats_;  // by column; null: the default
};

// ---------------------------------------------------------------- comma and tab text

class TextWriter final : public Writer {
 public:
  explicit TextWriter(char separator) : separator_(separator) {}

  bool open(const QString& path, QString* error) {
    path_ = path;
    if (!pending_->create(path, error)) return false;
    file_ = ::fdopen(pending_->fd, "wb");
    if (!file_) {
      set_error(error, QStringLiteral("无法创建文件：%1（%2）")
                           .arg(path, failure_reason(errno, pending_->folder())));
      return false;
    }
    pending_->fd = -1;  // the stream owns it now
    line_.reserve(4096);
    return true;
  }

  // Not finished: the rows written so far are dropped and the target stays as it was.
  ~TextWriter() override {
    if (file_) std::fclose(file_);
  }

  bool addRow(const Row& cells, const std::vector<Span>&) override {
    if (!file_ || !failed_.isEmpty()) return false;
    line_.clear();
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c) line_ += separator_;
      appendField(cells[c]);
    }
    line_ += "\r\n";
    if (row_lossy_) ++lossy_rows_;
    row_lossy_ = false;
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) {
      fail(errno);
      return false;
    }
    ++rows_;
    return true;
  }

  bool complete(QString* error) override {
    if (file_) {
      // Flushed and on the disk before it replaces anything: a full disk shows here, not later.
      errno = 0;
      if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) fail(errno);
      if (std::fclose(file_) != 0) fail(errno);
      file_ = nullptr;
      completed_ = failed_.isEmpty();
      if (!completed_) pending_->discard();
    }
    if (!failed_.isEmpty()) set_error(error, failed_);
    return completed_;
  }

 private:
  void appendField(const Cell& cell) {
    switch (cell.kind) {
      case Cell::Kind::Empty:
        return;
      case Cell::Kind::Number:
        append_number(cell.number, &line_);
        return;
      case Cell::Kind::Date:
        append_date(cell.date, &line_);
        return;
      case Cell::Kind::Text:
        break;
    }
    // GBK straight into the line. Trail bytes are 0x40 and above, so the separator, quote and
    // line-break tests below see only real characters.
    const size_t start = line_.size();
    if (!gbk_append(cell.text, &line_)) row_lossy_ = true;
    bool quote = false;
    for (size_t i = start; i < line_.size(); ++i) {
      const char ch = line_[i];
      if (ch == separator_ || ch == '"' || ch == '\r' || ch == '\n') {
        quote = true;
        break;
      }
    }
    if (!quote) return;
    if (separator_ == '\t') {
      // A tab or line break inside a field would shift the columns: they become blanks.
      for (size_t i = start; i < line_.size(); ++i)
        if (line_[i] == '\t' || line_[i] == '\r' || line_[i] == '\n') line_[i] = ' ';
      return;
    }
    std::string field = line_.substr(start);
    line_.resize(start);
    line_ += '"';
    for (char ch : field) {
      if (ch == '"') line_ += '"';
      line_ += ch;
    }
    line_ += '"';
  }

  // The text of text::number_text, without its QString round trip for ordinary magnitudes.
  static void append_number(double v, std::string* out) {
    const double a = std::fabs(v);
    if (v == 0) {
      *out += '0';
      return;
    }
    if (a >= 1e-4 && a < 1e15) {
      char buf[32];
      const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
      if (r.ec == std::errc()) {
        out->append(buf, r.ptr);
        return;
      }
    }
    *out += text::number_text(v).toStdString();
  }

  // "2026-12-31", with " 08:05:09" when the time is not midnight (as Cell::toText).
  static void append_date(const QDateTime& d, std::string* out) {
    int y = 0, m = 0, day = 0;
    d.date().getDate(&y, &m, &day);
    if (y < 0 || y > 9999) {
      *out += Cell::fromDate(d).toText().toStdString();
      return;
    }
    char buf[24];
    auto two = [](char* p, int v) {
      p[0] = char('0' + v / 10);
      p[1] = char('0' + v % 10);
    };
    buf[0] = char('0' + y / 1000);
    buf[1] = char('0' + y / 100 % 10);
    buf[2] = char('0' + y / 10 % 10);
    buf[3] = char('0' + y % 10);
    buf[4] = '-';
    two(buf + 5, m);
    buf[7] = '-';
    two(buf + 8, day);
    size_t n = 10;
    const QTime t = d.time();
    if (t != QTime(0, 0)) {
      buf[10] = ' ';
      two(buf + 11, t.hour());
      buf[13] = ':';
      two(buf + 14, t.minute());
      buf[16] = ':';
      two(buf + 17, t.second());
      n = 19;
    }
    out->append(buf, n);
  }

  void fail(int err) {
    Writer::fail(
        QStringLiteral("无法写入文件：%1（%2）").arg(path_, failure_reason(err, pending_->folder())));
  }

  char separator_;
  QString path_;
  std::FILE* file_ = nullptr;
  std::string line_;
  bool row_lossy_ = false;
};

}  // namespace

QString file_error_reason(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("磁盘已满");
    case EACCES:
    case EPERM:
      return QStringLiteral("没有写入权限");
    case EROFS:
      return QStringLiteral("磁盘是只读的，没有写入权限");
    case ENOENT:
      return QStringLiteral("文件夹不存在");
    case ENOTDIR:
      return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
      return QStringLiteral("这是一个文件夹");
    case EFBIG:
      return QStringLiteral("文件超过了允许的大小");
    case ENAMETOOLONG:
      return QStringLiteral("文件名太长");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("打开的文件太多");
    case ENOMEM:
      return QStringLiteral("内存不足");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("文件正被使用");
    case EIO:
      return QStringLiteral("磁盘读写错误");
    default:
      return QStringLiteral("系统错误 %1").arg(err);
  }
}

std::optional<FileKind> file_kind_of(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("xlsx")) return FileKind::Xlsx;
  if (ext == QLatin1String("csv")) return FileKind::Csv;
  if (ext == QLatin1String("txt")) return FileKind::Txt;
  return std::nullopt;
}

Writer::Writer() : pending_(std::make_unique<PendingFile>()) {}
Writer::~Writer() = default;

void Writer::fail(const QString& why) {
  if (failed_.isEmpty()) failed_ = why;
}

bool Writer::commit(QString* error) {
  if (committed_) return true;
  if (!completed_) {
    set_error(error, failed_.isEmpty() ? QStringLiteral("文件尚未写完") : failed_);
    return false;
  }
  committed_ = pending_->commit(&failed_);
  if (!committed_) {
    pending_->discard();
    set_error(error, failed_);
  }
  return committed_;
}

bool Writer::finish(QString* error) {
  return complete(error) && commit(error);
}

void Writer::setColumnWidth(int, double) {}
void Writer::setColumnFormat(int, const QString&) {}

std::unique_ptr<Writer> Writer::create(FileKind kind, const QString& path, QString* error) {
  if (kind == FileKind::Xlsx) {
    auto w = std::make_unique<XlsxWriter>();
    if (!w->open(path, error)) return nullptr;
    return w;
  }
  auto w = std::make_unique<TextWriter>(kind == FileKind::Csv ? ',' : '\t');
  if (!w->open(path, error)) return nullptr;
  return w;
}

bool write_rows(const QString& path, const Rows& rows, QString* error) {
  const auto kind = file_kind_of(path);
  if (!kind) {
    set_error(error, QStringLiteral("不支持的文件类型：%1").arg(path));
    return false;
  }
  auto w = Writer::create(*kind, path, error);
  if (!w) return false;
  for (const Row& r : rows)
    if (!w->addRow(r)) break;
  return w->finish(error);
}

}  // namespace sheet
