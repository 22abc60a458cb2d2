/*
 * Turns the specs of templates into complete reports: lists, cards, vouchers, parameter forms and
 * barcode labels. Each builder clears the report, sets the page, declares parameters and fields,
 * and then places its bands, so nothing added before the call survives. The page has to be set
 * before any box is placed, since positions are worked out from pageWidth(). Fields, grid columns
 * and spanning boxes are tied together by the field name. In grids, sums and labels a width of 0
 * means declared but not shown. Positions and sizes are in centimetres.
 */
#include "app/template_layouts.h"

#include <algorithm>

namespace templates {

using report::Box;
using report::BoxKind;
using report::FieldKind;
using report::HAlign;
using report::Section;
using report::SectionKind;

namespace {

constexpr double kLine = 0.02;  // thin ruling, cm
const QColor kLabelBack(0xF0, 0xF0, 0xF0);

// The stored type behind each way of showing a value. Quantities are Float so that fractions
// survive; only Number is kept as an integer. Text falls to the default.
FieldKind kind_of(Show s) {
  switch (s) {
    case Show::Money:
    case Show::Price:
    case Show::Quantity:
    case Show::Percent:
      return FieldKind::Float;
    case Show::Number:
      return FieldKind::Integer;
    case Show::Date:
      return FieldKind::Date;
    case Show::Flag:
      return FieldKind::Boolean;
    default:
      return FieldKind::Text;
  }
}

// Used for fields, grid cells, card values and sums alike, so a value looks the same wherever it
// stands. Money always has two decimals, 1,234.50, while a quantity drops the ones it does not
// need, 1,234.5. A flag without its own pair of words uses 是:否.
QString format_of(const FieldSpec& f) {
  switch (f.show) {
    case Show::Money:
    case Show::Price:
      return QStringLiteral("#,##0.00");
    case Show::Quantity:
      return QStringLiteral("#,##0.##");
    case Show::Number:
      return QStringLiteral("0");
    case Show::Percent:
      return QStringLiteral("0.00%");
    case Show::Date:
      return QStringLiteral("yyyy-MM-dd");
    case Show::Flag:
      return f.flag.isEmpty() ? QStringLiteral("是:否") : f.flag;
    default:
      return {};
  }
}

// Decides what sum_band adds up. Unit prices and percentages are left out because their sum means
// nothing, and so are whole numbers such as years of use.
bool summed(const FieldSpec& f) {
  return f.show == Show::Money || f.show == Show::Quantity;
}

// Figures go right so that their digits line up; dates and flags are centred by the default.
HAlign align_of(const FieldSpec& f) {
  switch (f.show) {
    case Show::Money:
    case Show::Price:
    case Show::Quantity:
    case Show::Number:
    case Show::Percent:
      return HAlign::Right;
    case Show::Text:
      return HAlign::Left;
    default:
      return HAlign::Center;
  }
}

// Declares hidden fields too; there is deliberately no test of the width here, as groups and
// sorting may need them.
void add_fields(report::Report& r, const std::vector<FieldSpec>& fields) {
  for (const FieldSpec& f : fields) {
    report::Field* field = r.recordSet()->addField(f.name, kind_of(f.show), f.column);
    field->format = format_of(f);
  }
}

Box* text_box(Section& s, const QString& text, double left, double top, double width, double height,
              HAlign align = HAlign::Left) {
  Box* b = s.addBox(BoxKind::StaticText);
  b->text = text;
  b->left = left;
  b->top = top;
  b->width = width;
  b->height = height;
  b->h_align = align;
  return b;
}

void rule(Box* b) {
  b->border_width = kLine;
  b->border_sides = report::kBorderAll;
}

// Puts a new section into the slot, replacing one that was there. The slot owns it; the returned
// pointer is valid only as long as the slot keeps it.
Section* new_section(std::unique_ptr<Section>& slot, SectionKind kind, double height) {
  slot = std::make_unique<Section>(kind);
  slot->height = height;
  return slot.get();
}

// Title over the organisation (left), further parameters (middle) and the print date (right).
void page_header(report::Report& r, const QString& title, const QStringList& parameters,
                 const QStringList& extras) {
  const double w = r.pageWidth();
  Section* h = new_section(r.page_header, SectionKind::PageHeader, 1.9);
  Box* t = text_box(*h, title, 0, 0, w, 1.0, HAlign::Center);
  t->font.size = 16;
  t->font.bold = true;
  if (!parameters.isEmpty()) {
    const QString org = parameters.first();
    // Only the label changes: Parameter1 prints as 单位, followed by the value of the parameter
    // Parameter1.
    const QString label = org.startsWith(u"Parameter") ? QStringLiteral("单位") : org;
    text_box(*h, label + QStringLiteral("：[#") + org + QStringLiteral("#]"), 0, 1.2, w * 0.4, 0.6);
  }
  QStringList middle;
  for (const QString& e : extras) middle << e + QStringLiteral("：[#") + e + QStringLiteral("#]");
  if (!middle.isEmpty())
    text_box(*h, middle.join(QStringLiteral("    ")), w * 0.3, 1.2, w * 0.4, 0.6, HAlign::Center);
  // The label ends at w - 2.6, exactly where the date box begins, so the right-aligned text meets
  // the date.
  text_box(*h, QStringLiteral("打印日期："), w - 4.6, 1.2, 2.0, 0.6, HAlign::Right);
  Box* d = h->addBox(BoxKind::Date);
  d->left = w - 2.6;
  d->top = 1.2;
  d->width = 2.6;
  d->height = 0.6;
  d->format = QStringLiteral("yyyy-MM-dd");
}

void page_footer(report::Report& r) {
  Section* f = new_section(r.page_footer, SectionKind::PageFooter, 0.8);
  Box* n = f->addBox(BoxKind::PageNumber);
  n->text = QStringLiteral("第 [#PageNumber#] 页  共 [#PageCount#] 页");
  n->top = 0.1;
  n->width = r.pageWidth();
  n->height = 0.6;
  n->h_align = HAlign::Center;
}

void add_parameters(report::Report& r, const QStringList& names) {
  for (const QString& p : names) r.addParameter(p);
}

// Must run before pageWidth() is read, since paper, orientation and margins decide it. A portrait
// A4 sheet, 21 cm wide, leaves 18 cm between the margins.
void set_page(report::Report& r, bool landscape) {
  r.page.paper_name = QStringLiteral("A4");
  r.page.orientation = landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
  r.page.left_margin = r.page.right_margin = 1.5;
  r.page.top_margin = r.page.bottom_margin = 1.5;
}

// "小计" / "合计" under the first column and the sums under the summed columns; without a
// summed column, the count of records.
void sum_band(Section& s, const std::vector<FieldSpec>& fields, const QString& label) {
  s.height = 0.7;
  // The first shown column takes the label and the second one the count, if a count is needed.
  QString first_col, count_col;
  for (const FieldSpec& f : fields) {
    if (f.width <= 0) continue;
    if (first_col.isEmpty()) {
      first_col = f.name;
    } else if (count_col.isEmpty()) {
      count_col = f.name;
    }
  }
  Box* l = text_box(s, label, 0, 0, 2, 0.7, HAlign::Center);
  l->font.bold = true;
  // The box follows the column of that name, wherever and however wide it ends up, so the label
  // stays right when widths change.
  l->span_from_column = l->span_to_column = first_col;
  bool any = false;
  for (const FieldSpec& f : fields) {
    if (f.width <= 0 || !summed(f)) continue;
    any = true;
    Box* b = s.addBox(BoxKind::Summary);
    b->data_field = f.name;
    b->format = format_of(f);
    b->h_align = HAlign::Right;
    b->height = 0.7;
    b->font.bold = true;
    b->span_from_column = b->span_to_column = f.name;
  }
  // Used only when no shown column can be summed. A list with a single shown column gets the label
  // alone, as there is no second column to hold the count.
  if (!any && !count_col.isEmpty()) {
    Box* b = s.addBox(BoxKind::Summary);
    b->summary_function = report::SummaryFunction::Count;
    b->data_field = fields.front().name;
    b->format = QStringLiteral("共0项");
    b->height = 0.7;
    b->span_from_column = b->span_to_column = count_col;
  }
}

// Texts wrap within their row (the row grows); numbers and codes shrink to fit instead.
bool wraps(const FieldSpec& f) {
  return f.show == Show::Text && !f.name.endsWith(u"编号");
}

report::DetailGrid* make_grid(report::Report& r, const std::vector<FieldSpec>& fields) {
  report::DetailGrid* g = r.ensureGrid();
  g->title_row_height = 0.8;
  g->content_row_height = 0.6;
  for (const FieldSpec& f : fields) {
    if (f.width <= 0) continue;
    // The column is named after its field. sum_band and build_voucher use that name to place their
    // boxes, so it must not become the title, which may differ.
    report::Column* c = g->addColumn(f.name, f.title.isEmpty() ? f.name : f.title, f.name, f.width);
    c->title.font.bold = true;
    c->title.h_align = HAlign::Center;
    c->title.back_color = kLabelBack;
    c->title.word_wrap = true;
    c->content.h_align = align_of(f);
    c->content.format = format_of(f);
    c->content.word_wrap = wraps(f);
  }
  return g;
}

// The width a column of figures needs: money holds 15,044,807,460.00 at 9 pt bold (its sums),
// a unit price 1,234,567,890.12, each with the cell's padding.
double min_width(const FieldSpec& f) {
  switch (f.show) {
    case Show::Money:
      return 3.0;
    case Show::Price:
      return 2.7;
    default:
      return 0;
  }
}

// Columns scaled so that the grid fills the printable width; columns of figures get at least
// the width their figures need, taken from the columns that wrap.
void fit_widths(std::vector<FieldSpec>& fields, double width) {
  // Hidden fields count as nothing. With widths 5 (wrapping text) and 1 (money) on a width of 12,
  // the factor is 2 and they become 10 and 2. Money needs 3, so it is raised by 1, and the text
  // column gives that up: keep is (10 - 1) / 10 = 0.9, which leaves 9 and 3, again 12.
  double sum = 0;
  for (const FieldSpec& f : fields) sum += std::max(0.0, f.width);
  // Without a shown column there is nothing to scale, and the division below would be by zero.
  if (sum <= 0) return;
  double need = 0, text = 0;
  for (FieldSpec& f : fields) {
    if (f.width <= 0) continue;
    f.width = f.width * width / sum;
    if (f.width < min_width(f)) {
      need += min_width(f) - f.width;
      f.width = min_width(f);
    }
    if (wraps(f)) text += f.width;
  }
  // If the wrapping columns are not wider than what is needed, they keep their scaled width and
  // the columns of figures still get their minimum, so the grid then exceeds the given width.
  const double keep = text > need ? (text - need) / text : 1.0;
  for (FieldSpec& f : fields) {
    if (f.width <= 0) continue;
    if (wraps(f)) f.width *= keep;
    // Cuts to hundredths of a centimetre instead of rounding, so 3.456 becomes 3.45 and rounding
    // cannot push the total over the page width.
    f.width = int(f.width * 100) / 100.0;
  }
}

void signature_line(Section& s, double top, double width, const QString& signatures) {
  if (signatures.isEmpty()) return;
  text_box(s, signatures, 0, top, width, 0.7);
}

}  // namespace

// Fields, header, grid and footers all come from one spec; the groups share the grid's columns for
// their subtotals.
void build_list(report::Report& r, const ListSpec& spec_in) {
  // fit_widths changes the widths, so it works on a copy and the caller's spec can be used again.
  ListSpec spec = spec_in;
  r.clear();
  r.title = spec.title;
  set_page(r, spec.landscape);
  add_parameters(r, spec.parameters);
  add_parameters(r, spec.header_extras);
  fit_widths(spec.fields, r.pageWidth());
  add_fields(r, spec.fields);
  r.recordSet()->query_sql = spec.query;
  // Records of one group must follow each other or the group would be split, so without a sort
  // order of its own a list is sorted by its groups, for example 存放地点;资产类别.
  r.recordSet()->sort_fields = spec.sort.isEmpty() ? spec.groups.join(u';') : spec.sort;
  page_header(r, spec.title, spec.parameters, spec.header_extras);
  report::DetailGrid* g = make_grid(r, spec.fields);
  for (const QString& by : spec.groups) {
    report::Group* grp = g->addGroup(by, by);
    grp->repeat_header = true;
    if (spec.group_value_in_header) {
      grp->header.height = 0.7;
      Box* t = text_box(grp->header, by + QStringLiteral("："), 0, 0, 2.4, 0.7);
      t->font.bold = true;
      Box* v = grp->header.addBox(BoxKind::Field);
      v->data_field = by;
      v->left = 2.4;
      v->width = 12;
      v->height = 0.7;
      v->font.bold = true;
    }
    sum_band(grp->footer, spec.fields, QStringLiteral("小计"));
  }
  if (spec.report_total) sum_band(*r.addReportFooter(), spec.fields, QStringLiteral("合计"));
  page_footer(r);
}

namespace {

// The ruled table of label / value pairs; gives its height.
double pair_table(Section& s, const std::vector<FieldSpec>& fields, int per_row, double width,
                  const QString& skip1, const QString& skip2) {
  const double lw = 2.6, rh = 0.8;
  // What the labels leave over is shared equally by the values: three pairs on 18 cm give (18 -
  // 7.8) / 3 = 3.4 cm each.
  const double vw = (width - per_row * lw) / per_row;
  int k = 0;
  for (const FieldSpec& f : fields) {
    // k does not advance for a skipped field, so the next one moves up and no hole is left.
    if (f.name == skip1 || f.name == skip2) continue;
    const int row = k / per_row, col = k % per_row;
    const double x = col * (lw + vw), y = row * rh;
    Box* l = text_box(s, f.title.isEmpty() ? f.name : f.title, x, y, lw, rh, HAlign::Center);
    l->back_color = kLabelBack;
    rule(l);
    Box* v = s.addBox(BoxKind::Field);
    v->data_field = f.name;
    v->format = format_of(f);
    v->left = x + lw;
    v->top = y;
    v->width = vw;
    v->height = rh;
    rule(v);
    ++k;
  }
  // The last row filled out with empty ruled cells.
  for (; k % per_row != 0; ++k) {
    const int row = k / per_row, col = k % per_row;
    Box* e = text_box(s, {}, col * (lw + vw), row * rh, lw + vw, rh);
    rule(e);
  }
  // k is now a multiple of per_row, so the division is exact: five pairs, three to a row, were
  // filled up to six and give two rows, 1.6 cm. No fields give 0.
  return (k / per_row) * rh;
}

}  // namespace

// Prints one card per page through a group on the key: the whole card sits in the group header,
// the detail rows are hidden, and the grid has no columns. The key must be among the fields.
void build_card(report::Report& r, const CardSpec& spec) {
  r.clear();
  r.title = spec.title;
  set_page(r, false);
  add_parameters(r, spec.parameters);
  add_fields(r, spec.fields);
  page_header(r, spec.title, spec.parameters, {});
  report::DetailGrid* g = r.ensureGrid();
  g->title_row_height = 0;
  report::Group* grp = g->addGroup(spec.key, spec.key);
  grp->page_break = true;
  grp->hide_detail = true;
  Section& card = grp->header;
  card.can_grow = true;
  const double w = r.pageWidth();
  const double photo_w = spec.photo_field.isEmpty() ? 0 : 4.4;
  // y is the bottom of the table; the parts that follow are placed from it and move it down. The
  // table is narrowed by the photo's width, which is 0 without a photo.
  double y = pair_table(card, spec.fields, spec.pairs_per_row, w - photo_w, spec.grow_field,
                        spec.photo_field);
  if (photo_w > 0) {
    Box* p = card.addBox(BoxKind::Picture);
    p->data_field = spec.photo_field;
    p->left = w - photo_w;
    p->width = photo_w;
    // The photo never reaches below the table: twelve rows are 9.6 cm high and leave it at 5.6,
    // while five rows would limit it to 4.
    p->height = std::min(y, 5.6);
    rule(p);
    Box* cap = text_box(card, QStringLiteral("照片"), w - photo_w, 0, photo_w, 0.6, HAlign::Center);
    cap->fore_color = QColor(0x80, 0x80, 0x80);
  }
  if (!spec.grow_field.isEmpty()) {
    // The box starts at 8 cm; with wrapping on and can_grow set on the section, a longer text
    // makes the card taller.
    Box* l = text_box(card, spec.grow_field, 0, y, 2.6, 8, HAlign::Center);
    l->back_color = kLabelBack;
    rule(l);
    Box* v = card.addBox(BoxKind::Field);
    v->data_field = spec.grow_field;
    v->left = 2.6;
    v->top = y;
    v->width = w - 2.6;
    v->height = 8;
    v->word_wrap = true;
    v->v_align = report::VAlign::Top;
    rule(v);
    y += 8;
  }
  signature_line(card, y + 0.4, w, spec.signatures);
  // The signature line runs from y + 0.4 to y + 1.1, so 1.2 just encloses it.
  card.height = y + (spec.signatures.isEmpty() ? 0.2 : 1.2);
  page_footer(r);
}

// With a key, each of its values becomes a slip on its own page, with head table, titles, lines,
// total and signatures in one group. Without a key the head fields are declared but not printed,
// and the total closes the report.
void build_voucher(report::Report& r, const VoucherSpec& spec_in) {
  VoucherSpec spec = spec_in;
  r.clear();
  r.title = spec.title;
  set_page(r, false);
  add_parameters(r, spec.parameters);
  const double w = r.pageWidth();
  // Only the lines are fitted; the head is laid out by pair_table with widths of its own.
  fit_widths(spec.lines, w);
  add_fields(r, spec.head);
  add_fields(r, spec.lines);
  page_header(r, spec.title, spec.parameters, {});
  report::DetailGrid* g = make_grid(r, spec.lines);
  Section* foot = nullptr;
  if (!spec.key.isEmpty()) {
    report::Group* grp = g->addGroup(spec.key, spec.key);
    grp->page_break = true;
    grp->repeat_header = true;
    // The column titles follow each voucher's header fields instead of heading the page.
    g->title_row_height = 0;
    const double top = pair_table(grp->header, spec.head, 3, w, {}, {}) + 0.2;
    for (const FieldSpec& f : spec.lines) {
      if (f.width <= 0) continue;
      // The left position 0 does not matter, as the span below ties the title to its column. The
      // width must still come from the fitted spec.
      Box* t = text_box(grp->header, f.title.isEmpty() ? f.name : f.title, 0, top, f.width, 0.8,
                        HAlign::Center);
      t->font.bold = true;
      t->back_color = kLabelBack;
      t->span_from_column = t->span_to_column = f.name;
      rule(t);
    }
    grp->header.height = top + 0.8;
    foot = &grp->footer;
    // Lines of one slip have to be adjacent, or the slip would be spread over several pages.
    r.recordSet()->sort_fields = spec.key;
  } else {
    foot = r.addReportFooter();
  }
  sum_band(*foot, spec.lines, QStringLiteral("合计"));
  signature_line(*foot, 1.0, w, spec.signatures);
  // Has to come after sum_band, which sets the height to 0.7 and would cut off the signatures that
  // end at 1.7.
  foot->height = 1.9;
  page_footer(r);
}

void build_parameter_form(report::Report& r, const QString& title, const QStringList& parameters,
                          const QString& signatures) {
  r.clear();
  r.title = title;
  set_page(r, false);
  add_parameters(r, parameters);
  // No parameters are passed to the header, because the table below already shows them all.
  page_header(r, title, {}, {});
  Section* s = r.addReportHeader();
  const double w = r.pageWidth(), lw = 2.8, rh = 0.9, vw = w / 2 - lw;
  int k = 0;
  for (const QString& p : parameters) {
    const double x = (k % 2) * (w / 2), y = (k / 2) * rh;
    Box* l = text_box(*s, p, x, y, lw, rh, HAlign::Center);
    l->back_color = kLabelBack;
    rule(l);
    Box* v = s->addBox(BoxKind::Parameter);
    v->parameter = p;
    v->left = x + lw;
    v->top = y;
    v->width = vw;
    v->height = rh;
    rule(v);
    ++k;
  }
  // An odd number leaves the right half of the last row open: after eleven parameters k is 11, and
  // an empty ruled cell closes row 5.
  if (k % 2) rule(text_box(*s, {}, w / 2, (k / 2) * rh, w / 2, rh));
  // Rounds up to whole rows, so eleven parameters take six rows, 5.4 cm.
  const double y = ((k + 1) / 2) * rh;
  signature_line(*s, y + 0.5, w, signatures);
  s->height = y + 1.5;
  page_footer(r);
}

// The fields must not be empty, since the first one is used for the barcode without a test.
void build_labels(report::Report& r, const LabelSpec& spec) {
  r.clear();
  r.title = spec.title;
  r.page.paper_name = QStringLiteral("A4");
  // 3 x 8 labels of 70 x 37 mm fill the sheet edge to edge but for 0.45 cm top and bottom.
  r.page.left_margin = r.page.right_margin = 0;
  // Eight rows of 3.7 cm make 29.6 cm; with 0.05 cm at top and bottom that is the 29.7 cm of an A4
  // sheet.
  r.page.top_margin = r.page.bottom_margin = 0.05;
  r.labels.across = 3;
  r.labels.down = 8;
  r.labels.label_width = 7;
  r.labels.label_height = 3.7;
  add_parameters(r, spec.parameters);
  add_fields(r, spec.fields);
  r.ensureGrid()->title_row_height = 0;
  Section* d = new_section(r.detail_section, SectionKind::Detail, 3.7);
  // 0.3 cm stays free on either side of the 7 cm label.
  const double inner = 6.4, x = 0.3;
  if (!spec.parameters.isEmpty()) {
    Box* org = text_box(*d, QStringLiteral("[#") + spec.parameters.first() + QStringLiteral("#]"),
                        x, 0.15, inner, 0.45, HAlign::Center);
    org->font.size = 8;
  }
  Box* bc = d->addBox(BoxKind::Barcode);
  bc->data_field = spec.fields.front().name;
  bc->barcode_type = QStringLiteral("Code128");
  bc->left = x;
  bc->top = 0.6;
  bc->width = inner;
  bc->height = 1.6;
  bc->font.size = 8;
  // Points into spec.fields, which is not changed while the label is built. The barcode's field is
  // left out by its address, not its name. Six fields are the most that fit: three lines of 0.45
  // from 2.3 end at 3.65, within the 3.7 cm.
  std::vector<const FieldSpec*> shown;
  for (const FieldSpec& f : spec.fields)
    if (f.width > 0 && &f != &spec.fields.front() && shown.size() < 6) shown.push_back(&f);
  double y = 2.3;
  for (size_t i = 0; i < shown.size(); ++i) {
    const FieldSpec& f = *shown[i];
    const bool right = i % 2 == 1;
    // A field alone on the last line has the whole width.
    const bool alone = !right && i + 1 == shown.size();
    Box* b = text_box(*d,
                      (f.title.isEmpty() ? f.name : f.title) + QStringLiteral("：[#") + f.name +
                          QStringLiteral("#]"),
                      x + (right ? inner / 2 : 0), y, alone ? inner : inner / 2, 0.45);
    b->font.size = 7.5;
    // A long value goes onto two smaller lines rather than one tiny one.
    b->word_wrap = true;
    // A line is finished only after its right half; the left one leaves y where it is for its
    // neighbour.
    if (right) y += 0.45;
  }
}

}  // namespace templates
