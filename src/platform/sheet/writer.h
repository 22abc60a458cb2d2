#pragma once
// Streaming writers of .xlsx, .csv and .txt files. Rows go out in order and are not kept, so
// 100,000 rows cost no more memory than one. Comma and tab text are GBK with CRLF line ends.
// A file is written under a temporary name beside its target and takes the target's name only
// when complete: a failed or abandoned write leaves a file of that name as it was.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "platform/sheet/cell.h"

namespace sheet {

enum class FileKind {
  Xlsx,  // workbook; numbers and dates keep their type
  Csv,   // comma-separated, fields quoted where needed
  Txt,   // tab-separated
};

// By the file name's extension (case-insensitive): .xlsx, .csv, .txt; nullopt for others.
std::optional<FileKind> file_kind_of(const QString& path);

// Cells of one row that are shown as one: text of the first cell, spread over the others
// (a merged range in a workbook; the other cells stay empty in text files).
struct Span {
  int first_column = 0;
  int last_column = 0;
  double font_size = 0;  // points; 0 keeps the default
  bool centred = false;
  bool bold = false;
};

class PendingFile;

class Writer {
 public:
  // Starts the file (it replaces one that exists when finished). Null with *error set when it
  // cannot be written there.
  static std::unique_ptr<Writer> create(FileKind kind, const QString& path, QString* error);
  virtual ~Writer();

  // Workbook only, before the first row: a column's width in characters.
  virtual void setColumnWidth(int column, double characters);
  // Workbook only: the number format (in the workbook's notation, e.g. "0.00", "#,##0.00",
  // "yyyy-mm-dd") that the column's number and date cells carry; empty: the default.
  virtual void setColumnFormat(int column, const QString& number_format);
  // The next row. Spans must lie inside the row and not overlap.
  virtual bool addRow(const Row& cells, const std::vector<Span>& spans = {}) = 0;
  // Writes the file complete under its temporary name (for a workbook the long step: packing
  // it); false with *error set (with the reason) when it could not. It may run on another thread
  // than the rows did, while nothing else touches the writer.
  virtual bool complete(QString* error = nullptr) = 0;
  // Gives the completed file its name, replacing a file that has it.
  bool commit(QString* error = nullptr);
  // complete() and commit(). A writer destroyed before commit() leaves the target as it was.
  bool finish(QString* error = nullptr);
  // Why the file could not be written; empty while nothing failed.
  const QString& failure() const { return failed_; }

  int rowCount() const { return rows_; }
  // Comma and tab text: rows in which some character GBK cannot hold was written as '?'.
  int lossyRows() const { return lossy_rows_; }
  // Workbook: cells whose text was cut to the 32,767 characters a cell can hold.
  int cutCells() const { return cut_cells_; }

 protected:
  Writer();
  void fail(const QString& why);

  std::unique_ptr<PendingFile> pending_;
  QString failed_;
  bool completed_ = false;
  bool committed_ = false;
  int rows_ = 0;
  int lossy_rows_ = 0;
  int cut_cells_ = 0;
};

// The reason of a failed file operation, by its errno, in Chinese ("磁盘已满", "没有写入权限").
QString file_error_reason(int err);

// Whole-file helper: writes `rows` to `path` in the kind its extension names.
bool write_rows(const QString& path, const Rows& rows, QString* error);

}  // namespace sheet
