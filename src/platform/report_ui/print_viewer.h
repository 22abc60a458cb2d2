#pragma once
// The print viewer: a report's pages one at a time, as printed, under a tool bar of its own
// (print, page set-up, export, PDF, page navigation, zoom). Windows embed it; the modal print
// preview is this control in a dialog. Pages are laid out only as far as they are shown, so a
// 100,000-row list opens on its first page at once; the last page lays out the rest, with a
// progress window when that takes long.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolBar;

namespace report {

class PageSource;
class Report;
class PageCanvas;

// The tools the viewer's tool bar can hold, in place of the engine's tool item codes.
enum class PrintTool {
  Print,       // "打印": the print dialog, then the printer
  PageSetup,   // "页面设置": paper, orientation and margins; the pages are laid out again
  Export,      // "导出": the report's records to an Excel file
  Pdf,         // "PDF": every page into a PDF file
  First,       // "首页"
  Previous,    // "上页"
  Next,        // "下页"
  Last,        // "末页"
  PageNumber,  // the page number box and "共 N 页"
  ZoomOut,     // "缩小"
  ZoomIn,      // "放大"
  Zoom,        // the zoom box (percent)
  FitWidth,    // "页宽": the page as wide as the window
  FitPage,     // "整页": the whole page in the window
  Close,       // "关闭": asks the window round the viewer to close (closeRequested)
  Separator,
};

// Object names of the tool bar and its controls, for callers and tests.
inline constexpr char kPrintToolBar[] = "工具条_打印预览";
inline constexpr char kPageNumberBox[] = "编辑框_页号";
inline constexpr char kPageCountLabel[] = "标签_总页数";
inline constexpr char kZoomBox[] = "组合框_显示比例";
inline constexpr char kPageView[] = "页面_打印预览";
// Object name of the action of a tool ("按钮_打印", ...); empty for the boxes and separators.
QString print_tool_object_name(PrintTool tool);

class PrintViewer : public QWidget {
  Q_OBJECT

 public:
  explicit PrintViewer(QWidget* parent = nullptr);
  ~PrintViewer() override;

  // The report is not owned; it must outlive the viewer or be detached first. Attaching stops
  // the pages shown.
  void setReport(Report* report);
  Report* report() const { return report_; }

  // The pages shown belong to the template they were laid out from: once another template is
  // loaded into the report, the viewer stops (shows no page) at its next paint or command.
  //
  // Generates the report and shows its first page (only that page is laid out). False with
  // *error when the data could not be fetched. Does nothing and returns true when it runs.
  bool start(QString* error = nullptr);
  void stop();
  bool isRunning() const { return source_ != nullptr; }

  // How start() and the page set-up get the pages of the report (tests give their own).
  using PageSourceFactory = std::function<std::unique_ptr<PageSource>(Report&, QString*)>;
  void setPageSourceFactory(PageSourceFactory factory);
  // Shows pages the caller laid out itself (the viewer owns them from now on).
  void setPageSource(std::unique_ptr<PageSource> source);
  PageSource* pageSource() const { return source_.get(); }

  // The tool bar: these tools in this order (defaultTools() at creation).
  void setTools(const std::vector<PrintTool>& tools);
  static std::vector<PrintTool> defaultTools();
  QToolBar* toolBar() const { return tool_bar_; }
  QAction* action(PrintTool tool) const;

  // --- pages (0-based) ---
  int currentPage() const { return current_; }
  // Shows that page, laying out the pages before it; false (and nothing changes) when the
  // report has no such page or the operator cancelled a long lay-out.
  bool goToPage(int index);
  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();
  // Goes to the page number typed into the page box; says so when there is no such page.
  void goToTypedPage();

  // --- zoom: 1 = the paper's real size on the screen ---
  enum class Fit { None, Width, Page };
  double zoom() const { return zoom_; }
  Fit fit() const { return fit_; }
  void setZoom(double zoom);
  void zoomIn();
  void zoomOut();
  void fitWidth();
  void fitPage();

  // --- commands of the tool bar (each tells the operator of a failure itself) ---
  void print();
  void pageSetup();
  void exportToExcel();
  void saveAsPdf();

  QScrollArea* scrollArea() const { return scroll_; }

 signals:
  void closeRequested();
  void currentPageChanged(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createActions();
  QAction* makeTool(PrintTool tool, const QString& caption, const QString& tip,
                    const QKeySequence& key, void (PrintViewer::*slot)());
  bool templateReplaced() const;
  bool templateCurrent();
  bool layOutTo(int index);
  void showPage(int index);
  void applyFit();
  void applyZoom(double zoom, Fit fit);
  void zoomTo(const QString& text);
  void updateControls();
  bool wheel(QEvent* event);
  void fail(const QString& error);

  Report* report_ = nullptr;
  std::unique_ptr<PageSource> source_;
  PageSourceFactory factory_;
  quint64 generation_ = 0;  // of the report's template the pages were laid out from
  int current_ = 0;
  double zoom_ = 1.0;
  Fit fit_ = Fit::Width;
  std::vector<PrintTool> tools_;
  std::vector<std::pair<PrintTool, QAction*>> actions_;
  QToolBar* tool_bar_ = nullptr;
  QLineEdit* page_box_ = nullptr;
  QLabel* page_count_ = nullptr;
  QComboBox* zoom_box_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PageCanvas* canvas_ = nullptr;
};

}  // namespace report
