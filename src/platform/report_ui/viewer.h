#pragma once
// The display viewer: a report's detail records in a scrollable grid, its report header and
// footer above and below. The grid is a model/view table over the record set's storage, so
// 100,000 records show at once and only the visible cells are ever read.
//
// Rows are record positions; the viewer's current row is the record set's current record. A
// grid with groups shows each group's header and footer bands (their boxes, sums over the
// group's records) among the records, as rows of the grid that are not records.
// Events go to the attached report's Events (current row, cell and control clicks,
// double-click, keys, right button, mouse moves, column layout changes).

#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class QPainter;
class QTableView;
class QVBoxLayout;

namespace report {

class Report;
struct Box;
struct Column;
struct Section;
class RecordTableModel;
class RecordTableView;
class RecordHeaderView;
class SectionView;

class DisplayViewer : public QWidget {
  Q_OBJECT

 public:
  explicit DisplayViewer(QWidget* parent = nullptr);
  ~DisplayViewer() override;

  // The report is not owned; it must outlive the viewer or be detached (setReport(nullptr))
  // first. Attaching stops a running report. A template loaded into the report while the viewer
  // runs stops it (the next regenerate or start shows the new one).
  void setReport(Report* report);
  Report* report() const { return report_; }

  // Generates the report (runs its query, or takes its program-supplied records) and shows it;
  // the first row becomes current. False with *error when the data could not be fetched (the
  // viewer then shows the report without records). Does nothing and returns true when it runs
  // already.
  bool start(QString* error = nullptr);
  void stop();
  bool isRunning() const { return running_; }
  // False (and the viewer stopped) when another template was loaded into the report since start.
  bool templateCurrent();
  bool templateReplaced() const;
  // Redraws from the records as they are now (after edits through the record set).
  void refresh();
  // Fetches the data again and shows it, keeping the column layout shown; only a column whose
  // visible flag the report changed since (e.g. in the initialize event) follows that flag.
  bool regenerate(QString* error = nullptr);

  // Records shown (group bands are rows of the grid but not records).
  int rowCount() const;
  // -1 when there is no current row.
  int currentRow() const;
  void setCurrentRow(int row);

  // The number of leftmost shown columns that do not scroll sideways (written to the grid).
  int frozenColumns() const;
  void setFrozenColumns(int count);

  // Writes the columns as shown (order, widths, visibility) back into the report's grid.
  void applyColumnLayout();
  // The column-visibility dialog; true when the operator confirmed a change.
  bool showColumnVisibleDialog();
  // Shows or hides a column by name (as the dialog does).
  bool setColumnVisible(const QString& column_name, bool visible);
  bool isColumnShown(const QString& column_name) const;

  // The grid and the frozen overlay, for tests and for callers that place the viewer.
  QTableView* tableView() const;
  QTableView* frozenView() const;
  // Grid column (in the report's order at start) shown at a model column.
  Column* columnAt(int model_column) const;
  int modelColumn(const QString& column_name) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class RecordTableView;
  friend class RecordHeaderView;
  friend class PictureDelegate;
  void applyBands();
  void paintBand(QPainter* painter, const QRect& rect, int band, const QTableView* view);
  void rebuild();
  void applyGridToViews();
  void updateFrozen();
  void layoutFrozen();
  void syncFrozenOrder();
  void onCurrentChanged(int row);
  void onHeaderClicked(int logical, const QPoint& pos);
  void notifyLayoutChanged();
  void headerDragEnded();
  int pixelsFor(double cm) const;
  double cmFor(int pixels) const;

  Report* report_ = nullptr;
  bool running_ = false;
  bool programmatic_ = false;     // layout changes the viewer makes itself raise no event
  bool header_dragging_ = false;  // a button is held on a title row: layout events wait
  bool layout_pending_ = false;
  quint64 generation_ = 0;  // the report's template generation the views were built for
  int last_current_ = -2;
  bool resetting_rows_ = false;
  QVBoxLayout* layout_ = nullptr;
  std::vector<SectionView*> header_views_;
  std::vector<SectionView*> footer_views_;
  RecordTableModel* model_ = nullptr;
  RecordTableView* view_ = nullptr;
  RecordTableView* frozen_ = nullptr;
  std::map<std::pair<int, const Box*>, QString> summaries_;  // of group bands, per refresh
};

}  // namespace report
