#pragma once
// zc.sdb, the database file for terminals that run a database program: one table zc. It is
// written and read with SQLite itself, not through the program's data layer, which keeps a
// table of its own in every file it makes and refuses files it did not make.

#include <QString>

#include <vector>

namespace terminal {

// One row of zc as the download writes it: the cell texts, untrimmed; pdsl is always 0.
struct ZcRecord {
  QString zcbh, zcmc, ggxh, sl, zj, cfdd, sybm, syr, sccj, ccrq, syqk, zcly, rzrq, synx, bz;
};

// What the file comparison reads back, every value as text: numbers by their value (shortest
// decimal text), texts as stored, NULL as empty.
struct ZcCount {
  QString zcbh, zcmc, ggxh, cfdd, sl, pdsl, sybm;
  bool pdsl_is_zero_or_null = false;  // a pdsl of 0 or NULL: not counted
};

// The declaration of table zc, its 16 columns in order.
QString zc_table_ddl();

// Makes a new file at `path` (an older one is deleted first) with table zc and the records, all
// in one transaction. On failure *error holds SQLite's text and, when creating the table failed,
// *table_failed is set; a half-written file is removed.
bool write_zc_database(const QString& path, const std::vector<ZcRecord>& records, QString* error,
                       bool* table_failed = nullptr);

// The rows of table zc in table order. False with *error when the file is missing, not a
// database or has no table zc with those columns.
bool read_zc_database(const QString& path, std::vector<ZcCount>* rows, QString* error);

}  // namespace terminal
