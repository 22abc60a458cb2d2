// The .xls, .xlsx and comma-text readers on arbitrary bytes (the first byte picks the reader).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sheet/reader.h"

namespace {

// The process id separates parallel fuzzers, and the extension gives each format its own file.
QString scratch_file(const char* ext) {
  return QDir::tempPath() +
         QStringLiteral("/gdzc-fuzz-sheet-%1.%2").arg(::getpid()).arg(QString::fromLatin1(ext));
}

void read_through_file(const char* ext, const uint8_t* data, size_t size) {
  const QString path = scratch_file(ext);
  {
    // The inner scope closes the file, and so flushes it, before a reader opens the path.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  sheet::Rows rows;
  QString error;
  std::vector<sheet::Range> merges;
  // Comparing through string_view compares the characters; two plain char pointers would be
  // compared by address. Any other extension, here csv, goes to the general row reader.
  if (ext == std::string_view("xlsx"))
    sheet::read_xlsx(path, &rows, &error, &merges, 200'000);
  else if (ext == std::string_view("xls"))
    sheet::read_xls(path, &rows, &error, 200'000);
  else
    sheet::read_rows(path, &rows, &error);
  QFile::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is consumed as the selector, so there has to be one.
  if (size == 0) return 0;
  switch (data[0] % 4) {
    case 0:
      read_through_file("xlsx", data + 1, size - 1);
      break;
    case 1:
      read_through_file("csv", data + 1, size - 1);
      break;
    case 2:
      read_through_file("xls", data + 1, size - 1);
      break;
    default:
      // Tab-separated text is parsed straight from memory and needs no scratch file. Invalid UTF-8
      // arrives as replacement characters.
      sheet::parse_delimited(
          QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), u'\t');
      break;
  }
  return 0;
}
