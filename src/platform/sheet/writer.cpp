#include "platform/sheet/writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>
#include <cstdio>

#include "platform/text/format.h"
#include "platform/text/gbk.h"

namespace sheet {
namespace {

void set_error(QString* error, const QString& text) {
  if (error) *error = text;
}

// ---------------------------------------------------------------- workbook

class XlsxWriter final : public Writer {
 public:
  bool open(const QString& path, QString* error) {
    // The library writes the file only at the end: a folder that is not there should fail now,
    // not after every row has been written.
    if (!QFileInfo(path).absoluteDir().exists()) {
      set_error(error, QStringLiteral("无法创建文件：%1").arg(path));
      return false;
    }
    path_ = QFile::encodeName(path);
    // Constant-memory mode: each row goes to a temporary file as soon as the next one starts.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    tmpdir_ = QFile::encodeName(QDir::tempPath());
    options.tmpdir = tmpdir_.data();
    book_ = workbook_new_opt(path_.constData(), &options);
    if (!book_) {
      set_error(error, QStringLiteral("无法创建文件：%1").arg(path));
      return false;
    }
    sheet_ = workbook_add_worksheet(book_, "Sheet1");
    date_format_ = workbook_add_format(book_);
    format_set_num_format(date_format_, "yyyy-mm-dd");
    datetime_format_ = workbook_add_format(book_);
    format_set_num_format(datetime_format_, "yyyy-mm-dd hh:mm:ss");
    return sheet_ != nullptr;
  }

  ~XlsxWriter() override { finish(nullptr); }

  void setColumnWidth(int column, double characters) override {
    if (sheet_ && rows_ == 0) worksheet_set_column(sheet_, column, column, characters, nullptr);
  }

  bool addRow(const Row& cells, const std::vector<Span>& spans) override {
    if (!sheet_) return false;
    const lxw_row_t r = static_cast<lxw_row_t>(rows_);
    std::vector<lxw_format*> span_format(cells.size(), nullptr);
    for (const Span& s : spans) {
      if (s.first_column < 0 || s.last_column < s.first_column) continue;
      lxw_format* f = spanFormat(s);
      if (s.last_column > s.first_column) {
        const Cell first =
            s.first_column < static_cast<int>(cells.size()) ? cells[s.first_column] : Cell();
        const QByteArray t = first.toText().toUtf8();
        worksheet_merge_range(sheet_, r, s.first_column, r, s.last_column, t.constData(), f);
      }
      if (s.first_column < static_cast<int>(cells.size())) span_format[s.first_column] = f;
    }
    for (size_t c = 0; c < cells.size(); ++c) {
      const Cell& cell = cells[c];
      lxw_format* f = span_format[c];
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
          utf8_ = cell.text.toUtf8();
          e = worksheet_write_string(sheet_, r, col, utf8_.constData(), f);
          break;
        }
        case Cell::Kind::Number:
          e = worksheet_write_number(sheet_, r, col, cell.number, f);
          break;
        case Cell::Kind::Date:
          e = worksheet_write_number(
              sheet_, r, col, date_to_serial(cell.date),
              f ? f : (cell.date.time() == QTime(0, 0) ? date_format_ : datetime_format_));
          break;
      }
      // A text over the sheet's cell limit is cut by the library; anything else is a fault.
      if (e != LXW_NO_ERROR && e != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        failed_ = QString::fromUtf8(lxw_strerror(e));
        return false;
      }
    }
    ++rows_;
    return true;
  }

  bool finish(QString* error) override {
    if (!book_) {
      if (!failed_.isEmpty()) set_error(error, failed_);
      return failed_.isEmpty();
    }
    const lxw_error e = workbook_close(book_);
    book_ = nullptr;
    sheet_ = nullptr;
    if (e != LXW_NO_ERROR && failed_.isEmpty()) failed_ = QString::fromUtf8(lxw_strerror(e));
    if (!failed_.isEmpty()) {
      set_error(error, failed_);
      return false;
    }
    return true;
  }

 private:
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

  QByteArray path_;
  QByteArray tmpdir_;
  QByteArray utf8_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* date_format_ = nullptr;
  lxw_format* datetime_format_ = nullptr;
  std::vector<std::pair<Span, lxw_format*>> span_formats_;
  QString failed_;
};

// ---------------------------------------------------------------- comma and tab text

class TextWriter final : public Writer {
 public:
  explicit TextWriter(char separator) : separator_(separator) {}

  bool open(const QString& path, QString* error) {
    path_ = path;
    file_ = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file_) {
      set_error(error, QStringLiteral("无法创建文件：%1").arg(path));
      return false;
    }
    line_.reserve(4096);
    return true;
  }

  ~TextWriter() override { finish(nullptr); }

  bool addRow(const Row& cells, const std::vector<Span>&) override {
    if (!file_) return false;
    line_.clear();
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c) line_ += separator_;
      appendField(cells[c]);
    }
    line_ += "\r\n";
    bool lossless = true;
    const std::string gbk = text::utf8_to_gbk(line_, &lossless);
    if (!lossless) ++unencodable_rows_;
    if (std::fwrite(gbk.data(), 1, gbk.size(), file_) != gbk.size()) {
      failed_ = QStringLiteral("写入文件失败：%1").arg(path_);
      return false;
    }
    ++rows_;
    return true;
  }

  bool finish(QString* error) override {
    if (file_) {
      if (std::fclose(file_) != 0 && failed_.isEmpty())
        failed_ = QStringLiteral("写入文件失败：%1").arg(path_);
      file_ = nullptr;
    }
    if (!failed_.isEmpty()) {
      set_error(error, failed_);
      return false;
    }
    return true;
  }

 private:
  void appendField(const Cell& cell) {
    switch (cell.kind) {
      case Cell::Kind::Empty:
        return;
      case Cell::Kind::Number: {
        // Plain decimal text without going through QString for the common case.
        char buf[40];
        const double v = cell.number;
        if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15) {
          const int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
          line_.append(buf, static_cast<size_t>(n));
        } else {
          line_ += text::number_text(v).toStdString();
        }
        return;
      }
      case Cell::Kind::Date:
      case Cell::Kind::Text:
        break;
    }
    const QByteArray u = cell.toText().toUtf8();
    bool quote = false;
    if (separator_ == ',') {
      for (char ch : u)
        if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n') {
          quote = true;
          break;
        }
    }
    if (!quote) {
      if (separator_ == '\t') {
        // A tab or line break inside a field would shift the columns: they become blanks.
        for (char ch : u) line_ += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
      } else {
        line_.append(u.constData(), static_cast<size_t>(u.size()));
      }
      return;
    }
    line_ += '"';
    for (char ch : u) {
      if (ch == '"') line_ += '"';
      line_ += ch;
    }
    line_ += '"';
  }

  char separator_;
  QString path_;
  std::FILE* file_ = nullptr;
  std::string line_;
  int unencodable_rows_ = 0;
  QString failed_;
};

}  // namespace

std::optional<FileKind> file_kind_of(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("xlsx")) return FileKind::Xlsx;
  if (ext == QLatin1String("csv")) return FileKind::Csv;
  if (ext == QLatin1String("txt")) return FileKind::Txt;
  return std::nullopt;
}

Writer::~Writer() = default;

void Writer::setColumnWidth(int, double) {}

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
