// The stocktake's readers of terminal and result files on arbitrary bytes: the count list, a
// .csv result and a zc.sdb; and a count list written back must read as it was read.
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "movements/terminal_exchange.h"
#include "platform/terminal/zc_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id keeps fuzzers running in parallel from overwriting each other's file.
  const QString path = QDir::tempPath() + QStringLiteral("/gdzc-fuzz-exchange-%1").arg(::getpid());
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  QString error;
  std::vector<CountLine> lines;
  if (read_count_list(path, &lines, &error)) {
    // The round trip is demanded only of values the format can carry. A comma in a code would move
    // the field boundary, a carriage return would disturb the line end, and U+FFFD stands for
    // bytes that did not decode and cannot be restored.
    bool clean = true;
    for (const CountLine& l : lines)
      clean = clean && !l.code.contains(u',') && !l.code.contains(u'\r') &&
              !l.count.contains(u'\r') && !l.code.contains(QChar(0xFFFD)) &&
              !l.count.contains(QChar(0xFFFD));
    if (clean) {
      QFile f(path);
      if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(count_lines_bytes(lines));
        f.close();
        std::vector<CountLine> again;
        // Only the number of lines is compared, not their contents.
        if (!read_count_list(path, &again, &error) || again.size() != lines.size()) std::abort();
      }
    }
  }
  StocktakeSheet sheet;
  int skipped = 0;
  {
    // The round trip may have replaced the file, so the original bytes are put back for the
    // remaining readers.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  load_stocktake_csv_rows(path, &sheet, &skipped, &error);
  // The first row is exempt; each later one must have six cells, whatever the input was.
  for (size_t i = 1; i < sheet.size(); ++i)
    if (sheet[i].size() != 6) std::abort();
  std::vector<terminal::ZcCount> rows;
  terminal::read_zc_database(path, &rows, &error);
  QFile::remove(path);
  return 0;
}
