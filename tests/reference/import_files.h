#pragma once
// Files to import, written as users bring them: .xls by a second program (python3-xlwt),
// .xlsx by our writer, comma-separated text converted to GBK by iconv.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/sheet/cell.h"

class ImportRun;

namespace import_test {

// The first sheet holds `rows`; a text that reads as a number (or "date:2026-1-5") is written
// as a number (or a date), unless `all_text`. False (and a test failure) when python fails.
bool write_xls(const QString& path, const std::vector<QStringList>& rows, bool all_text = false);
bool write_xlsx(const QString& path, const sheet::Rows& rows);
// `text` (UTF-8 here) written as GBK by iconv, line ends as given.
bool write_gbk(const QString& path, const QString& text);
void write_bytes(const QString& path, const QByteArray& bytes);
// The file converted from GBK by iconv; *ok false when iconv refused it.
QString read_gbk(const QString& path, bool* ok);

// Rows of texts as cells: "date:..." a date, a text that reads as a number a number.
sheet::Rows typed_rows(const std::vector<QStringList>& rows);

// The table as each kind of file users bring: `xls` and `xlsx` from its rows, `csv` from
// `csv_text` (the same table as text). False (and a test failure) when one is not written.
bool write_each_kind(const std::vector<QStringList>& table, const QString& xls,
                     const QString& xlsx, const QString& csv, const QString& csv_text);

// Runs `import` in a fresh ImportRun on the program's connection while no file may grow: it
// must fail with a reason and leave the database file `database` as it was.
using ImportCall = std::function<bool(ImportRun* run, QStringList* results, QString* error)>;
void expect_failed_commit_stores_nothing(const QString& database, const ImportCall& import);

}  // namespace import_test
