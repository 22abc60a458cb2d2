/*
 * Shows a report's pages one at a time on a canvas in a scroll area, under a tool bar whose
 * actions call the viewer's own commands. The viewer owns the page source; the canvas holds only a
 * raw pointer to it, so the canvas must be cleared before the source is replaced or destroyed.
 * Page changes run through goToPage(), layOutTo() and showPage(), zoom changes through
 * applyZoom(), and both finish by refreshing the tool bar from the current state. Commands that
 * need the pages first call templateCurrent(), which stops the viewer when the report's template
 * generation has moved on.
 */
#include "platform/report_ui/print_viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <climits>
#include <cmath>

#include "platform/report/page_source.h"
#include "platform/report/report.h"
#include "platform/report_ui/export_dialog.h"
#include "platform/report_ui/print_dialogs.h"
#include "platform/report_ui/printing.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"

namespace report {

namespace {

constexpr int kPageMargin = 12;  // grey round the page, in pixels
// Must stay below kPageMargin, or the shadow would be cut off at the canvas edge.
constexpr int kShadow = 3;
const QColor kGround(128, 128, 128);
// Pages laid out without a progress window; further pages show one.
constexpr int kQuietLayOut = 20;
// A page larger than this many pixels is painted straight from the source instead of cached.
constexpr qint64 kMaxCachedPixels = 16'000'000;

}  // namespace

// The page shown, at the viewer's zoom, on a grey ground.
class PageCanvas : public QWidget {
 public:
  explicit PageCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf8(kPageView));
    // Qt no longer clears the background for this widget, so paintEvent has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Asked before painting: false when the pages shown are gone (the template was replaced).
  std::function<bool()> current;

  // Borrows the source; null leaves only the grey ground. Each call drops the cached picture, so
  // the next paint asks the source again, even for the same page and zoom.
  void display(PageSource* source, int page, double zoom) {
    source_ = source;
    page_ = page;
    zoom_ = zoom;
    cache_ = QPixmap();
    // The margin counts on both sides. An A4 page at zoom 1 on a 96 dpi screen is 794 by 1123
    // pixels, so the canvas becomes 818 by 1147.
    QSize size(2 * kPageMargin, 2 * kPageMargin);
    if (source_) size += pageRect().size().toSize();
    resize(size);
    update();
  }

  QSizeF pageCm() const { return source_ ? source_->pageSizeCm(page_) : QSizeF(21.0, 29.7); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.fillRect(event->rect(), kGround);
    if (!source_) return;
    // Checked before the source is touched. Clearing source_ makes later paints end at the test
    // above; the ground is already filled, so the canvas shows as empty.
    if (current && !current()) {
      source_ = nullptr;
      return;
    }
    const QRectF page = pageRect();
    p.fillRect(page.translated(kShadow, kShadow), QColor(64, 64, 64));
    p.fillRect(page, Qt::white);
    const QSize px = page.size().toSize();
    // Widened to 64 bits before multiplying, since a large page at high zoom could overflow an
    // int. A page of 4000 by 5000 pixels gives 20,000,000 and is painted directly at every paint.
    if (qint64(px.width()) * px.height() > kMaxCachedPixels) {
      // The pixmap's edges cut off overhanging content in the cached case; direct painting needs
      // this clip to keep it off the margin and shadow.
      p.setClipRect(page);
      source_->paintPage(page_, p, page);
      return;
    }
    if (cache_.isNull()) {
      // The cache is held in device pixels but painted in logical ones. At a ratio of 2, a 794 by
      // 1123 page gets a 1588 by 2246 pixmap and stays sharp, while the source still paints into
      // 794 by 1123.
      const qreal ratio = devicePixelRatioF();
      cache_ = QPixmap(px * ratio);
      cache_.setDevicePixelRatio(ratio);
      cache_.fill(Qt::white);
      QPainter cp(&cache_);
      cp.setRenderHint(QPainter::Antialiasing);
      cp.setRenderHint(QPainter::TextAntialiasing);
      source_->paintPage(page_, cp, QRectF(QPointF(0, 0), QSizeF(px)));
    }
    p.drawPixmap(page.topLeft(), cache_);
  }

 private:
  // The paper in logical pixels, inside the margin. Sides are rounded to whole pixels: 21 cm at 96
  // dpi and zoom 1 is 21 / 2.54 * 96 = 793.7, so 794.
  QRectF pageRect() const {
    const QSizeF cm = pageCm();
    const double per_cm = logicalDpiX() / 2.54 * zoom_;
    return QRectF(kPageMargin, kPageMargin, std::round(cm.width() * per_cm),
                  std::round(cm.height() * per_cm));
  }

  PageSource* source_ = nullptr;
  int page_ = 0;
  double zoom_ = 1.0;
  QPixmap cache_;
};

QString print_tool_object_name(PrintTool tool) {
  switch (tool) {
    case PrintTool::Print:
      return QStringLiteral("按钮_打印");
    case PrintTool::PageSetup:
      return QStringLiteral("按钮_页面设置");
    case PrintTool::Export:
      return QStringLiteral("按钮_导出");
    case PrintTool::Pdf:
      return QStringLiteral("按钮_PDF");
    case PrintTool::First:
      return QStringLiteral("按钮_首页");
    case PrintTool::Previous:
      return QStringLiteral("按钮_上页");
    case PrintTool::Next:
      return QStringLiteral("按钮_下页");
    case PrintTool::Last:
      return QStringLiteral("按钮_末页");
    case PrintTool::ZoomOut:
      return QStringLiteral("按钮_缩小");
    case PrintTool::ZoomIn:
      return QStringLiteral("按钮_放大");
    case PrintTool::FitWidth:
      return QStringLiteral("按钮_页宽");
    case PrintTool::FitPage:
      return QStringLiteral("按钮_整页");
    case PrintTool::Close:
      return QStringLiteral("按钮_关闭");
    // These are boxes or gaps that setTools() builds itself, so they have no action to name.
    case PrintTool::PageNumber:
    case PrintTool::Zoom:
    case PrintTool::Separator:
      break;
  }
  return {};
}

PrintViewer::PrintViewer(QWidget* parent) : QWidget(parent) {
  factory_ = [](Report& r, QString* error) { return makePageSource(r, error); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The actions must exist before setTools() runs at the end, because it looks them up while
  // filling the bar.
  createActions();
  scroll_ = ui::make<QScrollArea>(this, "滚动区_打印预览");
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setWidgetResizable(false);
  scroll_->setBackgroundRole(QPalette::Dark);
  QPalette ground = scroll_->palette();
  ground.setColor(QPalette::Dark, kGround);  // the same grey round a page smaller than the view
  scroll_->setPalette(ground);
  scroll_->setFocusPolicy(Qt::StrongFocus);
  canvas_ = new PageCanvas(scroll_);
  canvas_->current = [this] {
    if (!templateReplaced()) return true;
    // The timer is tied to the viewer and dies with it. templateCurrent() tests again when it
    // fires, so a second queued call finds no source and does nothing.
    QTimer::singleShot(0, this, [this] { templateCurrent(); });  // not from inside a paint
    return false;
  };
  scroll_->setWidget(canvas_);
  // Wheel events reach the viewport before the scroll area handles them, so the filter can turn
  // pages or zoom first.
  scroll_->viewport()->installEventFilter(this);
  layout->addWidget(scroll_, 1);
  setTools(defaultTools());
}

// Defined here because the header only declares PageSource, and destroying the unique_ptr needs
// the full type.
PrintViewer::~PrintViewer() = default;

// Creates one action, owned by the viewer and not by a tool bar, and records it in actions_ for
// action() to find. The shortcut therefore works even when the tool is left out of the bar.
QAction* PrintViewer::makeTool(PrintTool tool, const QString& caption, const QString& tip,
                               const QKeySequence& key, void (PrintViewer::*slot)()) {
  auto* a = new QAction(caption, this);
  a->setObjectName(print_tool_object_name(tool));
  a->setToolTip(tip);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  connect(a, &QAction::triggered, this, slot);
  QWidget::addAction(a);  // shortcuts work wherever the focus is inside the viewer
  actions_.emplace_back(tool, a);
  return a;
}

void PrintViewer::createActions() {
  QStyle* st = style();
  makeTool(PrintTool::Print, QStringLiteral("打印"), QStringLiteral("打印报表"),
           QKeySequence::Print, &PrintViewer::print);
  makeTool(PrintTool::PageSetup, QStringLiteral("页面设置"),
           QStringLiteral("设置纸张、方向和页边距"), {}, &PrintViewer::pageSetup);
  makeTool(PrintTool::Export, QStringLiteral("导出"), QStringLiteral("导出报表到Excel文件"), {},
           &PrintViewer::exportToExcel);
  makeTool(PrintTool::Pdf, QStringLiteral("PDF"), QStringLiteral("保存为PDF文件"), {},
           &PrintViewer::saveAsPdf);
  makeTool(PrintTool::First, QStringLiteral("首页"), QStringLiteral("第一页"),
           QKeySequence(Qt::CTRL | Qt::Key_Home), &PrintViewer::firstPage)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
  makeTool(PrintTool::Previous, QStringLiteral("上页"), QStringLiteral("上一页"),
           QKeySequence(Qt::Key_PageUp), &PrintViewer::previousPage)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));
  makeTool(PrintTool::Next, QStringLiteral("下页"), QStringLiteral("下一页"),
           QKeySequence(Qt::Key_PageDown), &PrintViewer::nextPage)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
  makeTool(PrintTool::Last, QStringLiteral("末页"), QStringLiteral("最后一页"),
           QKeySequence(Qt::CTRL | Qt::Key_End), &PrintViewer::lastPage)
      ->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));
  makeTool(PrintTool::ZoomOut, QStringLiteral("缩小"), QStringLiteral("缩小显示"),
           QKeySequence::ZoomOut, &PrintViewer::zoomOut);
  makeTool(PrintTool::ZoomIn, QStringLiteral("放大"), QStringLiteral("放大显示"),
           QKeySequence::ZoomIn, &PrintViewer::zoomIn);
  makeTool(PrintTool::FitWidth, QStringLiteral("页宽"), QStringLiteral("页面与窗口同宽"), {},
           &PrintViewer::fitWidth);
  makeTool(PrintTool::FitPage, QStringLiteral("整页"), QStringLiteral("整页显示在窗口中"), {},
           &PrintViewer::fitPage);
  // The target here is a signal, so the click is simply passed on; the viewer does not close
  // anything itself.
  makeTool(PrintTool::Close, QStringLiteral("关闭"), QStringLiteral("关闭打印预览"), {},
           &PrintViewer::closeRequested);
}

std::vector<PrintTool> PrintViewer::defaultTools() {
  using T = PrintTool;
  return {T::Print,    T::PageSetup,  T::Export,   T::Pdf,    T::Separator, T::First,
          T::Previous, T::PageNumber, T::Next,     T::Last,   T::Separator, T::ZoomOut,
          T::Zoom,     T::ZoomIn,     T::FitWidth, T::FitPage};
}

// Null for a tool without an action, such as the zoom box; callers test for that.
QAction* PrintViewer::action(PrintTool tool) const {
  for (const auto& [t, a] : actions_)
    if (t == tool) return a;
  return nullptr;
}

// Builds a new bar each time. It may be called at any moment after construction, since the final
// updateControls() fills the new boxes from the current page and zoom.
void PrintViewer::setTools(const std::vector<PrintTool>& tools) {
  tools_ = tools;
  delete tool_bar_;  // its box widgets go with it; the actions stay with the viewer
  // These pointed to children of the deleted bar. They stay null when the new list leaves their
  // tool out, and updateControls() relies on that.
  page_box_ = nullptr;
  page_count_ = nullptr;
  zoom_box_ = nullptr;
  tool_bar_ = ui::make<QToolBar>(this, kPrintToolBar);
  tool_bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tool_bar_->setMovable(false);
  for (PrintTool t : tools) {
    switch (t) {
      case PrintTool::Separator:
        tool_bar_->addSeparator();
        break;
      case PrintTool::PageNumber: {
        auto* holder = new QWidget(tool_bar_);
        holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(4, 0, 4, 0);
        row->addWidget(new QLabel(QStringLiteral("第"), holder));
        page_box_ = ui::make<QLineEdit>(holder, kPageNumberBox);
        // With a validator the line edit emits returnPressed only for acceptable text, so an empty
        // box or a zero does not reach goToTypedPage().
        page_box_->setValidator(new QIntValidator(1, 999999999, page_box_));
        page_box_->setFixedWidth(page_box_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7);
        page_box_->setAlignment(Qt::AlignRight);
        page_box_->setToolTip(QStringLiteral("输入页号后按回车"));
        connect(page_box_, &QLineEdit::returnPressed, this, &PrintViewer::goToTypedPage);
        row->addWidget(page_box_);
        page_count_ = ui::make<QLabel>(holder, kPageCountLabel);
        row->addWidget(page_count_);
        tool_bar_->addWidget(holder);
        break;
      }
      case PrintTool::Zoom:
        zoom_box_ = ui::make<QComboBox>(tool_bar_, kZoomBox);
        zoom_box_->setEditable(true);
        // A typed percentage must not join the list of fixed steps.
        zoom_box_->setInsertPolicy(QComboBox::NoInsert);
        for (double s : kZoomSteps) zoom_box_->addItem(zoom_text(s));
        zoom_box_->setMinimumContentsLength(5);
        zoom_box_->setToolTip(QStringLiteral("显示比例"));
        // A chosen step, or a percentage typed and confirmed with Enter.
        connect(zoom_box_, &QComboBox::textActivated, this, &PrintViewer::zoomTo);
        connect(zoom_box_->lineEdit(), &QLineEdit::returnPressed, this,
                [this] { zoomTo(zoom_box_->currentText()); });
        tool_bar_->addWidget(zoom_box_);
        break;
      default:
        if (QAction* a = action(t)) tool_bar_->addAction(a);
    }
  }
  // Relies on the constructor having installed a QVBoxLayout. Position 0 keeps the bar above the
  // scroll area.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, tool_bar_);
  updateControls();
}

// Takes effect the next time pages are made, by start() or the page set-up; the pages shown now
// stay.
void PrintViewer::setPageSourceFactory(PageSourceFactory factory) {
  factory_ = std::move(factory);
}

// The old pages are stopped before the pointer changes, so they are released while their own
// report is still attached.
void PrintViewer::setReport(Report* report) {
  stop();
  report_ = report;
  updateControls();
}

bool PrintViewer::start(QString* error) {
  if (error) error->clear();
  if (source_) return true;
  if (!report_) {
    if (error) *error = QStringLiteral("打印预览器没有报表");
    return false;
  }
  std::unique_ptr<PageSource> source = factory_(*report_, error);
  if (!source) return false;
  setPageSource(std::move(source));
  return true;
}

void PrintViewer::stop() {
  // The canvas lets go of the source before the next line destroys it.
  canvas_->display(nullptr, 0, zoom_);
  source_.reset();
  current_ = 0;
  updateControls();
}

// Pages shown without a report have no generation to compare and so never count as replaced.
bool PrintViewer::templateReplaced() const {
  return source_ && report_ && report_->generation() != generation_;
}

// Also true when nothing is shown, so callers still test source_. That test has to come
// afterwards, because stop() here resets source_.
bool PrintViewer::templateCurrent() {
  if (!templateReplaced()) return true;
  stop();
  return false;
}

// Takes ownership and starts again at the first page. The generation is read now, as the mark that
// templateReplaced() compares with later. Since current_ is already 0, showPage(0) emits no
// currentPageChanged.
void PrintViewer::setPageSource(std::unique_ptr<PageSource> source) {
  canvas_->display(nullptr, 0, zoom_);
  source_ = std::move(source);
  generation_ = report_ ? report_->generation() : 0;
  current_ = 0;
  if (source_ && !source_->ensurePage(0)) {
    // A report without any page shows an empty view rather than a missing page.
    canvas_->display(nullptr, 0, zoom_);
    updateControls();
    return;
  }
  showPage(0);
}

// Makes sure the page at this index is laid out and returns whether it exists. A finished source
// is answered from its count alone.
bool PrintViewer::layOutTo(int index) {
  if (!source_) return false;
  if (index < source_->pagesLaidOut() || source_->complete())
    return index < source_->pagesLaidOut();
  // With 5 pages laid out, index 24 is still reached quietly; index 25 brings the progress window.
  if (index < source_->pagesLaidOut() + kQuietLayOut) return source_->ensurePage(index);
  // Many pages to lay out: in steps, with a progress window that can stop it.
  QProgressDialog progress(QStringLiteral("正在分页..."), QStringLiteral("取消"), 0, 0, this);
  progress.setWindowTitle(QStringLiteral("打印预览"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  while (source_->pagesLaidOut() <= index && !source_->complete()) {
    // At most 20 further pages per round, so the window can repaint and take a click in between.
    // From 5 pages the first step goes to index 24, or to the wanted index if that is nearer.
    const int step = std::min(index, source_->pagesLaidOut() + kQuietLayOut - 1);
    if (!source_->ensurePage(step)) break;
    progress.setLabelText(QStringLiteral("正在分页... 第 %1 页").arg(source_->pagesLaidOut()));
    progress.setValue(source_->pagesLaidOut());
    QApplication::processEvents();
    // Only the move is given up; the pages laid out so far stay in the source.
    if (progress.wasCanceled()) return false;
  }
  return index < source_->pagesLaidOut();
}

// The order of the tests matters: templateCurrent() may drop the source, and layOutTo() must not
// see a negative index. On refusal updateControls() puts the real page number back into the box.
bool PrintViewer::goToPage(int index) {
  if (!templateCurrent() || !source_ || index < 0 || !layOutTo(index)) {
    updateControls();
    return false;
  }
  if (index != current_) showPage(index);
  return true;
}

void PrintViewer::showPage(int index) {
  const bool changed = index != current_;
  current_ = index;
  if (fit_ != Fit::None) {
    applyFit();  // pages may differ in size
  } else {
    canvas_->display(source_.get(), current_, zoom_);
  }
  // A new page starts at its top; wheel() moves to the bottom afterwards when going backwards.
  scroll_->verticalScrollBar()->setValue(0);
  updateControls();
  // Emitted last, so a receiver finds the page, zoom and controls already up to date.
  if (changed) emit currentPageChanged(index);
}

void PrintViewer::firstPage() {
  goToPage(0);
}
// On the first page this passes -1, which goToPage() refuses.
void PrintViewer::previousPage() {
  goToPage(current_ - 1);
}
void PrintViewer::nextPage() {
  goToPage(current_ + 1);
}

// Asks for an index no report reaches, so the lay-out runs until the source is complete. Its
// result is ignored; complete() decides. After a cancel the source is still incomplete and the
// current page stays.
void PrintViewer::lastPage() {
  if (!templateCurrent() || !source_) return;
  if (!source_->complete()) layOutTo(INT_MAX - 1);
  if (source_->complete() && source_->pageCount() > 0) goToPage(source_->pageCount() - 1);
  updateControls();
}

void PrintViewer::goToTypedPage() {
  if (!templateCurrent() || !source_ || !page_box_) return;
  const int n = parse_page_number(page_box_->text());
  // The box counts from 1 and the pages from 0: a typed 3 goes to index 2.
  if (n > 0 && goToPage(n - 1)) return;
  // Only a finished lay-out proves that the page is missing. After a cancelled one the total is
  // unknown, so no message appears.
  if (n > 0 && source_->complete())
    ui::message_box(QStringLiteral("报表共 %1 页，没有第 %2 页。").arg(source_->pageCount()).arg(n),
                    ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("打印预览"), this);
  updateControls();
}

// The one place that changes zoom_, so the clamped range holds for every caller. The fit mode is
// passed along because a zoom set by hand ends it, while a fitted one keeps it.
void PrintViewer::applyZoom(double zoom, Fit fit) {
  zoom_ = clamp_zoom(zoom);
  fit_ = fit;
  canvas_->display(source_.get(), current_, zoom_);
  updateControls();
}

void PrintViewer::setZoom(double zoom) {
  applyZoom(zoom, Fit::None);
}

// Text that gives no positive zoom changes nothing, and the box gets the present percentage back.
void PrintViewer::zoomTo(const QString& text) {
  const double z = parse_zoom(text);
  if (z > 0)
    setZoom(z);
  else
    updateControls();
}
void PrintViewer::zoomIn() {
  setZoom(zoom_step(zoom_, +1));
}
void PrintViewer::zoomOut() {
  setZoom(zoom_step(zoom_, -1));
}

// The mode is remembered as well as applied, so later resizes and page changes fit again until a
// zoom is set by hand.
void PrintViewer::fitWidth() {
  fit_ = Fit::Width;
  applyFit();
}

void PrintViewer::fitPage() {
  fit_ = Fit::Page;
  applyFit();
}

void PrintViewer::applyFit() {
  const QSizeF cm = canvas_->pageCm();
  // The size without scroll bars. The visible viewport shrinks when a bar appears, which would
  // make the zoom depend on the zoom before it.
  const QSizeF view = scroll_->maximumViewportSize();
  const double dpi = canvas_->logicalDpiX();
  const double scrollbar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const double z = fit_ == Fit::Page ? fit_page_zoom(cm, view, dpi, kPageMargin)
                                     : fit_width_zoom(cm, view, dpi, kPageMargin, scrollbar);
  applyZoom(z, fit_);
}

void PrintViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fit_ != Fit::None) applyFit();
}

// Derives every button and box from the present state, so it can be called at any time and as
// often as needed. The boxes may be null, depending on the tool list.
void PrintViewer::updateControls() {
  const bool running = source_ != nullptr;
  const bool complete = running && source_->complete();
  const int count = complete ? source_->pageCount() : 0;
  auto enable = [this](PrintTool t, bool on) {
    if (QAction* a = action(t)) a->setEnabled(on);
  };
  const bool has_pages = running && source_->pagesLaidOut() > 0;
  enable(PrintTool::Print, has_pages);
  enable(PrintTool::Pdf, has_pages);
  enable(PrintTool::PageSetup, running && report_);
  enable(PrintTool::Export, running && report_ && report_->grid());
  enable(PrintTool::First, has_pages && current_ > 0);
  enable(PrintTool::Previous, has_pages && current_ > 0);
  // While the total is unknown a further page is assumed possible. Once complete with 3 pages,
  // index 2 gives 3 < 3 and both buttons go off.
  enable(PrintTool::Next, has_pages && (!complete || current_ + 1 < count));
  enable(PrintTool::Last, has_pages && (!complete || current_ + 1 < count));
  enable(PrintTool::ZoomIn, zoom_ < kMaxZoom);
  enable(PrintTool::ZoomOut, zoom_ > kMinZoom);
  if (page_box_) {
    page_box_->setEnabled(has_pages);
    page_box_->setText(has_pages ? QString::number(current_ + 1) : QString());
  }
  if (page_count_) {
    // The total is known once every page is laid out; until then it is not guessed.
    page_count_->setText(complete ? QStringLiteral("页，共 %1 页").arg(count)
                                  : QStringLiteral("页，共 ? 页"));
    page_count_->setToolTip(complete ? QString() : QStringLiteral("翻到末页后显示总页数"));
  }
  if (zoom_box_) zoom_box_->setEditText(zoom_text(zoom_));
}

// True means the event is used up and the scroll area must not scroll as well. With Ctrl held the
// wheel only zooms, even when it has no vertical turn.
bool PrintViewer::wheel(QEvent* event) {
  auto* we = static_cast<QWheelEvent*>(event);
  const int dy = we->angleDelta().y();
  if (we->modifiers() & Qt::ControlModifier) {
    if (dy > 0) zoomIn();
    if (dy < 0) zoomOut();
    return true;
  }
  // Past the end of a page the wheel goes on to the next one.
  QScrollBar* bar = scroll_->verticalScrollBar();
  // A page that fits the view has equal minimum and maximum, so every turn of the wheel changes
  // the page at once.
  if (dy < 0 && bar->value() >= bar->maximum() && source_ &&
      (!source_->complete() || current_ + 1 < source_->pageCount())) {
    nextPage();
    return true;
  }
  if (dy > 0 && bar->value() <= bar->minimum() && current_ > 0) {
    // showPage() has just scrolled to the top; going backwards should continue from the bottom of
    // the earlier page.
    if (goToPage(current_ - 1)) bar->setValue(bar->maximum());
    return true;
  }
  return false;
}

bool PrintViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) return wheel(event);
  return QWidget::eventFilter(watched, event);
}

// An empty text means the operator cancelled, which needs no message.
void PrintViewer::fail(const QString& error) {
  if (!error.isEmpty())
    ui::message_box(error, ui::Buttons::Ok, ui::Icon::Error, QStringLiteral("打印预览"), this);
}

void PrintViewer::print() {
  if (!templateCurrent() || !source_) return;
  QString error;
  if (!print_page_source(*source_, report_, true, current_, this, &error)) fail(error);
  // Printing can lay out further pages, so the total and the page buttons may have changed.
  updateControls();
}

void PrintViewer::pageSetup() {
  if (!templateCurrent() || !source_ || !report_) return;
  QPrinter printer(QPrinter::HighResolution);
  // The page settings travel through a temporary printer: copied in, changed by the dialog, then
  // copied back to the report only after confirmation.
  page_to_printer(report_->page, printer);
  if (!ask_page_setup(printer, this)) return;
  printer_to_page(printer, report_->page);
  QString error;
  std::unique_ptr<PageSource> source = factory_(*report_, &error);
  // The old source has not been touched yet, so on failure its pages stay on show.
  if (!source) {
    fail(error);
    return;
  }
  const int keep = current_;
  setPageSource(std::move(source));
  // Returns to the page the operator was on. If index 9 was shown and the new lay-out has 7 pages,
  // it ends on index 6. Index 0 needs no move, as setPageSource() already shows it.
  if (keep > 0 && !goToPage(keep)) lastPage();
}

void PrintViewer::exportToExcel() {
  if (!report_) return;
  QString error;
  ExportOptions options;
  options.regenerate = false;  // the records as the pages show them
  if (!export_report(*report_, ExportType::Excel, QString(), true, this, &error, options))
    fail(error);
}

void PrintViewer::saveAsPdf() {
  if (!templateCurrent() || !source_) return;
  const QString title = report_ ? report_->title : QString();
  QString error;
  // A report titled Sales suggests Sales.pdf; one without a title gets a general name.
  const QString start =
      title.isEmpty() ? QStringLiteral("报表.pdf") : title + QStringLiteral(".pdf");
  if (!save_pdf(*source_, title, start, this, &error)) fail(error);
  updateControls();
}

}  // namespace report
