/*
 * Builds a one-month report of assets booked and assets disposed of, shows it in a grid under a
 * two-row header, and hands it on for printing. The typed year and month are checked first, then
 * turned into date literals for two queries whose rows are appended one half after the other. The
 * total row is computed from the text already in the cells, and printing reads that same text, so
 * the grid is the data store for later steps. Rows are numbered as in the printed layout: 0 and 1
 * are the headers, and data starts at 2.
 */
#include "movements/change_analysis_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/column_chooser.h"
#include "core/database_errors.h"
#include "movements/analysis_grid.h"
#include "platform/db/recordset.h"
#include "platform/report/report.h"
#include "platform/text/values.h"
#include "platform/ui/form.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windows.h"
#include "reporting/print_request.h"
#include "reporting/report_manager_window.h"

namespace {

QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// Minimum widths are given in twips, and the integer division drops the fraction: 1100 / 15 gives
// 73 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kFirstDataRow = 2;
// Split at the bars, both header strings must give kColumns (13) texts. The leading bar yields the
// empty text of narrow column 0. Equal neighbours here are what makes cells join.
const char kTopRow[] =
    "|资产编号|资产名称|规格|增减原因|部门|本月增加|本月增加|本月增加|本月减少|本月减少|本月减少|"
    "备注";
const char kBottomRow[] =
    "|资产编号|资产名称|规格|增减原因|部门|数量|金额|使用年限|数量|金额|使用年限|备注";
// The field order is fixed by the fill methods: fields 0 to 4 go to grid columns 1 to 5, and
// fields 5 to 7 are quantity, amount and years. The text stops after "where" so that the callers
// can append their conditions.
const char kColumnsSql[] =
    "select 资产编号,资产名称,规格型号,资产来源,使用部门,资产数量,资产总价,预计使用年限 from "
    "固定资产 where ";

// Two header rows in one horizontal header. Equal neighbouring cells of a row join, and a column
// whose two cells are equal shows one cell over both rows.
class TwoRowHeader final : public QHeaderView {
 public:
  // Holds the upper row itself; the lower row is read from the model's ordinary header labels,
  // which have room for one text per column.
  TwoRowHeader(const QStringList& top, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), top_(top) {
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
  }

 protected:
  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(row_height() * 2);
    return s;
  }

  QSize sectionSizeFromContents(int logical) const override {
    QSize s = QHeaderView::sectionSizeFromContents(logical);
    // The base class measures the lower text alone. The upper text must also fit when a single
    // section has to carry it: either the cell covers both rows, or its joined neighbours are
    // hidden. A text spread over several sections must not widen one of them.
    if (top(logical) == bottom(logical) || span_of(logical).first == span_of(logical).second)
      s.setWidth(std::max(s.width(), fontMetrics().horizontalAdvance(top(logical)) + 12));
    s.setHeight(row_height() * 2);
    return s;
  }

  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    if (!rect.isValid()) return;
    if (top(logical) == bottom(logical)) {
      paint_cell(p, rect, top(logical), logical);
      return;
    }
    // The lower cell takes what the halving leaves over, so a height of 41 splits into 20 and 21
    // without a gap.
    const int half = rect.height() / 2;
    const auto [first, last] = span_of(logical);
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    p->save();
    // Sections are painted one at a time, so each draws the whole joined cell and clips it to its
    // own part. The centred text then runs on across the section borders; without the clip a
    // section would paint over its neighbours.
    p->setClipRect(rect);
    paint_cell(p, QRect(left, rect.top(), right - left, half), top(logical), logical);
    p->restore();
    paint_cell(p, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
               bottom(logical), logical);
  }

 private:
  int row_height() const { return fontMetrics().height() + 8; }
  QString top(int logical) const { return top_.value(logical); }
  QString bottom(int logical) const {
    return model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
  }
  // The shown sections around `logical`, in view order, whose top cell joins with its own.
  std::pair<int, int> span_of(int logical) const {
    // A column whose own two texts are equal is one tall cell and must stay out of a horizontal
    // join.
    auto joins = [&](int other) {
      return !isSectionHidden(other) && top(other) == top(logical) && top(other) != bottom(other);
    };
    int first = logical, last = logical;
    // Walks in view order and steps over hidden sections, so a hidden middle column does not split
    // a group. From column 7 the walk reaches 6 on the left and 8 on the right, and stops at 5 and
    // 9, whose top texts differ.
    for (int v = visualIndex(logical) - 1; v >= 0; --v) {
      const int l = logicalIndex(v);
      if (isSectionHidden(l)) continue;
      if (!joins(l)) break;
      first = l;
    }
    for (int v = visualIndex(logical) + 1; v < count(); ++v) {
      const int l = logicalIndex(v);
      if (isSectionHidden(l)) continue;
      if (!joins(l)) break;
      last = l;
    }
    return {first, last};
  }
  void paint_cell(QPainter* p, const QRect& r, const QString& text, int logical) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = r;
    opt.section = logical;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, p, this);
  }

  QStringList top_;
};

QString grid_number_format(double v, const char* pattern) {
  return report::format_value(v, report::FieldKind::Float, u8(pattern));
}

}  // namespace

std::optional<ChangePeriod> read_change_period(const QString& year, const QString& month,
                                               QString* message, bool* year_at_fault) {
  // Reads the text both as a number and as a whole number and demands that the two agree. Thus 2.5
  // is refused whichever way the whole-number reading would round it.
  auto whole = [](const QString& s, int low, int high) -> std::optional<int> {
    const std::optional<double> v = text::parse_number(s);
    const std::optional<qint64> n = text::read_whole_number(s);
    if (!v || !n || double(*n) != *v || *n < low || *n > high) return std::nullopt;
    return int(*n);
  };
  const std::optional<int> y = whole(year, 1, 9999);
  const std::optional<int> m = whole(month, 1, 12);
  // Set on success too, when it becomes false. If both boxes are wrong the year is reported first,
  // and the flag agrees with that message. Both output pointers may be null.
  if (year_at_fault) *year_at_fault = !y;
  if (!y) {
    if (message) *message = QStringLiteral("统计年份必须是1到9999之间的整数！");
    return std::nullopt;
  }
  if (!m) {
    if (message) *message = QStringLiteral("统计月份必须是1到12之间的整数！");
    return std::nullopt;
  }
  return ChangePeriod{*y, *m};
}

QString change_period_first_day(const ChangePeriod& p) {
  return QStringLiteral("#%1-%2-1#").arg(p.year).arg(p.month);
}

// Takes the month's length from the calendar, so February 2024 gives #2024-2-29#.
QString change_period_last_day(const ChangePeriod& p) {
  return QStringLiteral("#%1-%2-%3#")
      .arg(p.year)
      .arg(p.month)
      .arg(QDate(p.year, p.month, 1).daysInMonth());
}

// An asset that carries the disposal flag is left out here, even for the month it was booked in.
// "between" includes both end dates, which is why the upper bound is the month's own last day.
QString change_additions_sql(const ChangePeriod& p) {
  return u8(kColumnsSql) + QStringLiteral("清理标志=no and 入帐日期 between ") +
         change_period_first_day(p) + QStringLiteral("and ") + change_period_last_day(p) +
         QStringLiteral(" order by 使用部门");
}

// Selects by disposal date, whatever the booking date. The columns match those of the additions
// query, so both halves can be copied in the same field order.
QString change_disposals_sql(const ChangePeriod& p) {
  return u8(kColumnsSql) + QStringLiteral("清理标志=yes and 清理日期 between ") +
         change_period_first_day(p) + QStringLiteral("and ") + change_period_last_day(p) +
         QStringLiteral(" order by 使用部门");
}

QStringList change_analysis_years(const QDate& today) {
  QStringList years;
  for (int y = 1981; y <= std::max(2020, today.year()); ++y) years << QString::number(y);
  return years;
}

ChangeAnalysisWindow::ChangeAnalysisWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("固定资产变动分析"));
  resize(980, 600);
  auto* top = new QVBoxLayout(this);
  auto* banner_back = new QFrame(this);
  banner_back->setObjectName(QStringLiteral("标签3"));
  banner_back->setAutoFillBackground(true);
  QPalette white = banner_back->palette();
  white.setColor(QPalette::Window, Qt::white);
  banner_back->setPalette(white);
  auto* banner_layout = new QHBoxLayout(banner_back);
  auto* banner =
      new QLabel(QStringLiteral("资产变动分析功能用于统计指定月份固定资产的增加、减少的具体情况。"),
                 banner_back);
  banner->setObjectName(QStringLiteral("标签5"));
  banner_layout->addWidget(banner);
  top->addWidget(banner_back);

  auto* bar = new QHBoxLayout;
  year_ = ui::make<QComboBox>(this, kYearBox);
  month_ = ui::make<QComboBox>(this, kMonthBox);
  // Editable boxes let the user type a year outside the offered list, so the text is checked when
  // the report is built. setEditText in init_change_analysis_period also depends on this.
  for (QComboBox* c : {year_, month_}) {
    c->setEditable(true);
    c->setMinimumContentsLength(5);
  }
  bar->addWidget(new QLabel(QStringLiteral("统计年份："), this));
  bar->addWidget(year_);
  bar->addWidget(new QLabel(QStringLiteral("统计月份："), this));
  bar->addWidget(month_);
  bar->addStretch(1);
  auto* build = ui::make<QPushButton>(this, kBuildButton, QStringLiteral("确定(&O)"));
  auto* print = ui::make<QPushButton>(this, kPrintButton, QStringLiteral("打印(&P)"));
  auto* columns = ui::make<QPushButton>(this, kColumnsButton, QStringLiteral("配置(&U)"));
  auto* close = ui::make<QPushButton>(this, kCloseButton, QStringLiteral("离开(&X)"));
  for (QPushButton* b : {build, print, columns, close}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a box would
    // then click one.
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  top->addLayout(bar);

  grid_ = ui::make<QTableWidget>(this, kGrid);
  ui::set_tag(grid_, u8(kGridSection));
  top->addWidget(grid_, 1);
  // The columns must exist before their visibility is applied. The chooser button passes the same
  // section name, so both calls refer to one set of columns.
  setup_change_analysis_grid();
  init_change_analysis_period();
  apply_grid_column_visibility(this, grid_, u8(kGridSection), true);

  connect(build, &QPushButton::clicked, this, &ChangeAnalysisWindow::run_change_analysis);
  connect(print, &QPushButton::clicked, this, &ChangeAnalysisWindow::print_change_analysis);
  connect(columns, &QPushButton::clicked, this,
          [this] { open_column_chooser(this, grid_, u8(kGridSection), true); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

ChangeAnalysisWindow::~ChangeAnalysisWindow() = default;

void ChangeAnalysisWindow::setup_change_analysis_grid() {
  top_texts_ = u8(kTopRow).split(u'|');
  grid_->setColumnCount(kColumns);
  // Replaces the table's header object, so settings made on horizontalHeader() have to come after
  // this line.
  grid_->setHorizontalHeader(new TwoRowHeader(top_texts_, grid_));
  // A month's rows are few; sizing to contents reads every one, the total row below them too.
  grid_->horizontalHeader()->setResizeContentsPrecision(-1);
  grid_->setHorizontalHeaderLabels(u8(kBottomRow).split(u'|'));
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  set_column_display_format(grid_, 7, QStringLiteral("#,###.##"));
  set_column_display_format(grid_, 10, QStringLiteral("#,###.##"));
  grid_->resizeColumnsToContents();
  // Comes after the sizing to contents, which would otherwise overwrite it. The later resizing in
  // run_change_analysis starts at column 1 and leaves this width alone.
  grid_->setColumnWidth(0, 14);
}

// Row 0 comes from the stored upper texts and any other row from the item labels; a column out of
// range gives an empty string.
QString ChangeAnalysisWindow::header_text(int row, int column) const {
  if (row == 0) return top_texts_.value(column);
  const QTableWidgetItem* item = grid_->horizontalHeaderItem(column);
  return item ? item->text() : QString();
}

void ChangeAnalysisWindow::init_change_analysis_period() {
  const QDate today = QDate::currentDate();
  year_->addItems(change_analysis_years(today));
  for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
  year_->setEditText(QString::number(today.year()));
  month_->setEditText(QString::number(today.month()));
}

// Layout row 2 is widget row 0. The row must already have been inserted, and the table takes
// ownership of the item. The amounts in columns 7 and 10 are right-aligned, the rest centred.
void ChangeAnalysisWindow::set_cell(int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  const bool right = column == 7 || column == 10;
  item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
  grid_->setItem(row - kFirstDataRow, column, item);
}

QString ChangeAnalysisWindow::cell(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row - kFirstDataRow, column);
  return item ? item->text() : QString();
}

// An empty grid gives 1, which is below kFirstDataRow, so loops up to this row do nothing; three
// rows give 4.
int ChangeAnalysisWindow::last_row() const {
  return grid_->rowCount() + kFirstDataRow - 1;
}

// Rejected input leaves the previous report in place, because the grid is emptied after the check.
// If one query does not open, its half adds no rows and the run goes on with the other.
void ChangeAnalysisWindow::run_change_analysis() {
  QString message;
  bool year_at_fault = false;
  const std::optional<ChangePeriod> period =
      read_change_period(year_->currentText(), month_->currentText(), &message, &year_at_fault);
  if (!period) {
    ui::message_box(message, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("信息提示"));
    (year_at_fault ? year_ : month_)->setFocus();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  grid_->setUpdatesEnabled(false);
  grid_->setRowCount(0);
  fill_change_grid_additions(*period);
  fill_change_grid_disposals(*period);
  // A month without changes keeps an empty grid rather than a lone total.
  if (grid_->rowCount() > 0) add_total_row();
  // Must follow the total row so that its zeros are blanked as well.
  blank_zero_change_cells();
  // 1100 twips at least, and wide enough that no department path or amount is cut.
  for (int c = 1; c < kColumns; ++c) {
    grid_->resizeColumnToContents(c);
    grid_->setColumnWidth(c, std::max(grid_->columnWidth(c), 1100 / kTwipsPerPixel));
  }
  grid_->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Columns 9 to 11 get no items in these rows; cell() returns empty text for them, which the total
// counts as 0.
void ChangeAnalysisWindow::fill_change_grid_additions(const ChangePeriod& period) {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, change_additions_sql(period))) return;
  for (; !rs.eof(); rs.moveNext()) {
    grid_->insertRow(grid_->rowCount());
    const int row = last_row();
    for (int c = 1; c <= 5; ++c) set_cell(row, c, rs.text(c - 1));
    set_cell(row, 6, text::number_text(rs.dbl(5)));
    set_cell(row, 7, text::number_text(rs.dbl(6)));
    set_cell(row, 8, QString::number(rs.integer(7)));
  }
  rs.close();
}

// Appends below the additions and leaves columns 6 to 8 without items, so a row shows which half
// it belongs to by the columns it fills.
void ChangeAnalysisWindow::fill_change_grid_disposals(const ChangePeriod& period) {
  db::Recordset rs(database_handles().connection);
  if (!open_checked(rs, change_disposals_sql(period))) return;
  for (; !rs.eof(); rs.moveNext()) {
    grid_->insertRow(grid_->rowCount());
    const int row = last_row();
    for (int c = 1; c <= 5; ++c) set_cell(row, c, rs.text(c - 1));
    set_cell(row, 9, text::number_text(rs.dbl(5)));
    set_cell(row, 10, text::number_text(rs.dbl(6)));
    set_cell(row, 11, QString::number(rs.integer(7)));
  }
  rs.close();
}

// One grand total below the data: the quantities and amounts of both halves.
void ChangeAnalysisWindow::add_total_row() {
  // Indexed by grid column, hence the full width for four sums. Additions of 2 and 3 and a
  // disposal of 1 give 5 in column 6 and 1 in column 9. The years in columns 8 and 11 are not
  // added up.
  double sums[kColumns] = {};
  for (int r = kFirstDataRow; r <= last_row(); ++r)
    for (int c : {6, 7, 9, 10}) sums[c] += text::parse_number(cell(r, c)).value_or(0);
  grid_->insertRow(grid_->rowCount());
  const int row = last_row();
  set_cell(row, 6, grid_number_format(sums[6], "##"));
  set_cell(row, 7, grid_number_format(sums[7], "####.##"));
  set_cell(row, 9, grid_number_format(sums[9], "##"));
  set_cell(row, 10, grid_number_format(sums[10], " ####.##"));
  set_cell(row, 2, u8(kTotalCaption));
}

// Compares text, not value: exactly "0" and ".00" are cleared, in quantities, amounts and years
// alike. Cells that were never set have no item and are skipped.
void ChangeAnalysisWindow::blank_zero_change_cells() {
  for (int r = kFirstDataRow; r <= last_row(); ++r)
    for (int c = 6; c <= 11; ++c) {
      QTableWidgetItem* item = grid_->item(r - kFirstDataRow, c);
      if (item && (item->text() == u"0" || item->text() == u".00")) item->setText(QString());
    }
}

void ChangeAnalysisWindow::print_change_analysis() {
  PrintRequest& r = print_request();
  r.clear();
  r.template_code = QStringLiteral("GDZCBDB");
  r.parameter_text = QStringLiteral("单位名称=") + app_context().organisation_name +
                     QStringLiteral("\r\n月份=") + year_->currentText() + QStringLiteral("年") +
                     month_->currentText() + QStringLiteral("月");
  // Names for columns 1 to 12 in grid order, looked up as fields[c - 1]. The grid repeats its
  // quantity, amount and years headings, so the disposal fields need names of their own to stay
  // distinct within a record.
  const char* const fields[] = {"资产编号",     "资产名称",     "规格",         "增减原因",
                                "部门",         "数量",         "金额",         "使用年限",
                                "本月减少数量", "本月减少金额", "本月减少年限", "备注"};
  // Runs through the last row, so the total goes out as an ordinary record. Hidden columns are
  // sent too, and an empty grid sends no records.
  for (int row = kFirstDataRow; row <= last_row(); ++row) {
    report::RecordSet::Record record;
    for (int c = 1; c < kColumns; ++c) record.push_back({u8(fields[c - 1]), cell(row, c)});
    r.records.push_back(std::move(record));
  }
  open_report_manager(this);
}
