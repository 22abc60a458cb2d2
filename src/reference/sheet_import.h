#pragma once
// What every import of a spreadsheet or comma-separated file shares: choosing and reading the
// file, and running the rows in one transaction in which each row lands whole or not at all,
// with the refused rows kept by their row number in the file (the heading is row 1).

#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "platform/sheet/cell.h"

class QTableWidget;
class QWidget;

namespace db {
class Connection;
}

// The choices of every import's file chooser; the extension may be in any letter case.
extern const char kImportFileFilter[];

// The file to import, chosen through the file-dialog service; empty when cancelled.
QString choose_import_file(QWidget* parent, const QString& title);

// One line of the file that holds something, with its row number in the file (from 1).
struct ImportLine {
  int file_row = 0;
  sheet::Row cells;
};

// The lines of an .xls, .xlsx or .csv file (by content, then by extension in any letter case):
// the heading first, lines without any value left out. False with *error set to the reader's
// reason, or when a comma-separated file is not GBK text or the file is of another kind.
bool read_import_file(const QString& path, std::vector<ImportLine>* lines, QString* error);

// A cell's text as an import reads it, without its outer blanks.
QString import_cell_text(const sheet::Row& row, size_t column);

// Shows the lines in an editable grid: the heading's first `file_columns` texts then
// `result_headings` as the horizontal header, a data line a row (its file row number as the
// row's header), the result columns empty. False (the grid left as it was) without a data line.
bool fill_import_grid(QTableWidget* grid, const std::vector<ImportLine>& lines, int file_columns,
                      const QStringList& result_headings);
// The row's file row number, as fill_import_grid wrote it.
int import_grid_file_row(const QTableWidget* grid, int row);

struct RefusedRow {
  int file_row = 0;
  QString reason;
};

// One import on the program's connection: begin(), then run_row() for each row, then commit().
class ImportRun {
 public:
  explicit ImportRun(db::Connection* connection);
  ~ImportRun();  // rolls back what was not committed
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;

  bool begin(QString* error);
  // Runs the row's statements inside a savepoint. When `body` returns false (with *reason set;
  // empty: the connection's last error) everything the row wrote is undone and the row is
  // refused; otherwise it counts as imported.
  bool run_row(int file_row, const std::function<bool(QString* reason)>& body);
  // Runs body(i) for each of the rows in one savepoint (cheaper than one each); when one fails,
  // that savepoint is undone and each row runs alone as run_row does, so that a failure still
  // takes only its own row.
  void run_rows(const std::vector<int>& file_rows,
                const std::function<bool(size_t index, QString* reason)>& body);
  // A row refused before any statement ran.
  void refuse(int file_row, const QString& reason);
  // Stores every imported row, or nothing: on failure *error holds the database's reason.
  bool commit(QString* error);

  int imported() const { return imported_; }
  // In the order they were refused; by file row once commit() ran.
  const std::vector<RefusedRow>& refused() const { return refused_; }

 private:
  db::Connection* connection_;
  bool open_ = false;
  QString lost_reason_;  // set when a row's failure ended the whole transaction
  int imported_ = 0;
  std::vector<RefusedRow> refused_;
};

// The closing box's text: how many rows were imported and refused, and the first refused one.
QString import_summary_text(int imported, const std::vector<RefusedRow>& refused);
// The text shown when the commit failed: nothing was stored.
QString import_commit_failed_text(const QString& reason);
// "第 N 行：reason", as refused rows are named in grids and scripts.
QString refused_row_text(const RefusedRow& row);

class QBoxLayout;
class QPushButton;

// An import window's buttons, in a row at the end of `layout`: choose, check and import on the
// left (check and import off until a file is read), leave on the right. `names` are their
// object names, `texts` their captions, in that order.
struct ImportButtons {
  QPushButton* choose;
  QPushButton* check;
  QPushButton* import;
  QPushButton* leave;
};
ImportButtons add_import_buttons(QWidget* parent, QBoxLayout* layout,
                                 const std::array<const char*, 4>& names,
                                 const std::array<QString, 4>& texts);

// A result cell of an import grid, its text also as its tooltip.
void set_import_result(QTableWidget* grid, int row, int column, const QString& text);
// After a run: each row's import text in `column`, all empty when nothing was stored.
void fill_import_results(QTableWidget* grid, int column, bool stored, const QStringList& results);
// The box after a run: the commit's failure, or how many rows were imported and refused.
void show_import_outcome(QWidget* parent, bool stored, const ImportRun& run, const QString& error);
