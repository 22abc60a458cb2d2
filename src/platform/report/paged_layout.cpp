/*
 * Turns a report into a stream of items (headers, titles, rows, group footers, breaks) and cuts
 * the stream into pages. produce() appends items in phases, record by record, and next() takes
 * them from the front; an item that does not fit stays in the queue and opens the next page.
 * Heights of sections come from a callback, the page header and footer being measured once in the
 * constructor. Label sheets bypass the stream: nextLabels() places records straight into a grid of
 * labels.
 */
#include "platform/report/paged_layout.h"

#include <algorithm>

#include "platform/report/report.h"

namespace report::paged {

namespace {
bool shown(const Section* s) {
  return s && s->visible;
}
// Heights are summed in floating point; without this slack an item that exactly fills the page
// could be pushed to the next.
constexpr double kEpsilon = 1e-9;
}  // namespace

Paginator::Paginator(const Report& report, SectionHeight section_height, RowHeight row_height)
    : report_(report),
      section_height_(std::move(section_height)),
      row_height_(std::move(row_height)) {
  const RecordSet& rs = *report.recordSet();
  record_count_ = rs.recordCount();
  if (const DetailGrid* g = report.grid()) {
    for (const auto& gr : g->groups) {
      groups_.push_back(gr.get());
      // A negative index marks a level that does not split records by itself; sameGroup passes
      // over it.
      group_fields_.push_back(gr->by_field.isEmpty() ? -1 : rs.fieldIndex(gr->by_field));
      hide_detail_ = hide_detail_ || gr->hide_detail;
    }
  }
  open_start_.assign(groups_.size(), -1);
  open_end_.assign(groups_.size(), -1);
  repeat_.assign(groups_.size(), Item{Item::Break});
  repeat_set_.assign(groups_.size(), 0);
  const Page& p = report.page;
  left_ = p.left_margin;
  width_ = report.pageWidth();
  if (shown(report.page_header.get())) page_header_h_ = section_height_(*report.page_header, -1);
  if (shown(report.page_footer.get())) page_footer_h_ = section_height_(*report.page_footer, -1);
  // With a top margin of 1.5 and a header of 2 the body starts at 3.5; on paper 29.7 high, a
  // bottom margin of 1 and a footer of 0.7 end it at 28.
  body_top_ = p.top_margin + page_header_h_;
  body_bottom_ = p.height() - p.bottom_margin - page_footer_h_;
}

// Compares this level and all outer ones: North/York and South/York are two groups at the city
// level although the city is the same.
bool Paginator::sameGroup(int level, int a, int b) const {
  const RecordSet& rs = *report_.recordSet();
  for (int k = 0; k <= level; ++k) {
    const int f = group_fields_[k];
    if (f < 0) continue;
    // Group runs follow the sort, which ignores the case of Latin letters.
    if (rs.text(a, f).compare(rs.text(b, f), Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

// Relies on records sorted by the group fields: a value that comes back later starts a new group.
int Paginator::groupEnd(int level, int start) const {
  int e = start;
  while (e + 1 < record_count_ && sameGroup(level, start, e + 1)) ++e;
  return e;
}

void Paginator::closeGroups(int from_level) {
  // Innermost first, so that footers nest inside those of the outer groups. Clearing the start
  // keeps a group from getting a second footer.
  for (int lvl = int(groups_.size()) - 1; lvl >= from_level; --lvl) {
    if (open_start_[lvl] < 0) continue;
    const Section* f = &groups_[lvl]->footer;
    if (shown(f))
      pending_.push_back(
          {Item::GroupFooter, f, open_end_[lvl], open_start_[lvl], open_end_[lvl], lvl});
    open_start_[lvl] = -1;
  }
}

void Paginator::produceRecord(int r) {
  const int levels = int(groups_.size());
  // The outermost level whose value changes; it and the levels inside it close and open again.
  // Equal to the number of levels when the record continues all groups.
  int change = levels;
  if (r == 0) {
    change = 0;
  } else {
    for (int lvl = 0; lvl < levels; ++lvl) {
      if (!sameGroup(lvl, r - 1, r)) {
        change = lvl;
        break;
      }
    }
    closeGroups(change);
  }
  for (int lvl = change; lvl < levels; ++lvl) {
    open_start_[lvl] = r;
    open_end_[lvl] = groupEnd(lvl, r);
    if (groups_[lvl]->page_break && r > 0) pending_.push_back({Item::Break});
    const Section* h = &groups_[lvl]->header;
    if (shown(h)) pending_.push_back({Item::GroupHeader, h, r, r, open_end_[lvl], lvl});
  }
  if (hide_detail_) return;
  const Section* detail = report_.detail_section.get();
  if (report_.grid()) {
    pending_.push_back({Item::Row, nullptr, r, r, r});
  } else if (shown(detail)) {
    if (detail->new_page_before && r > 0) pending_.push_back({Item::Break});
    pending_.push_back({Item::Detail, detail, r, r, r});
    // No break after the last record, so report footers can follow on its page.
    if ((report_.one_record_per_page || detail->new_page_after) && r + 1 < record_count_)
      pending_.push_back({Item::Break});
  }
}

bool Paginator::produce() {
  const int all_last = record_count_ - 1;
  auto add_sections = [&](const std::vector<std::unique_ptr<Section>>& sections, Item::Kind k) {
    for (const auto& s : sections) {
      if (!shown(s.get())) continue;
      if (s->new_page_before) pending_.push_back({Item::Break});
      pending_.push_back({k, s.get(), -1, 0, all_last});
      if (s->new_page_after) pending_.push_back({Item::Break});
    }
  };
  switch (phase_) {
    case 0:
      add_sections(report_.report_headers, Item::Header);
      if (report_.grid()) pending_.push_back({Item::Title});
      phase_ = 1;
      return true;
    case 1:
      if (next_record_ < record_count_) {
        produceRecord(next_record_++);
        return true;
      }
      phase_ = 2;
      [[fallthrough]];
    case 2:
      closeGroups(0);
      phase_ = 3;
      return true;
    case 3:
      add_sections(report_.report_footers, Item::Footer);
      phase_ = 4;
      return true;
    default:
      return false;
  }
}

bool Paginator::haveItem() {
  // A phase may append nothing, such as closing when no group is open, so one call of produce() is
  // not enough.
  while (pending_.empty())
    if (!produce()) return false;
  return true;
}

double Paginator::itemHeight(const Item& it) const {
  switch (it.kind) {
    case Item::Title:
      return report_.grid()->title_row_height;
    case Item::Row:
      return row_height_ ? row_height_(it.record) : report_.grid()->content_row_height;
    case Item::Break:
      return 0;
    default:
      return section_height_(*it.section, it.record);
  }
}

// Uses template heights, so no row has to be measured: a header of 0.8, a footer of 0.6 and 10
// rows of 0.5 give 6.4. Headers and footers of inner groups are not counted.
double Paginator::groupHeightEstimate(int level, int first, int last) const {
  const Group& g = *groups_[level];
  double h = 0;
  if (shown(&g.header)) h += g.header.height;
  if (shown(&g.footer)) h += g.footer.height;
  if (!hide_detail_ && report_.grid()) h += (last - first + 1) * report_.grid()->content_row_height;
  return h;
}

void Paginator::place(PageLayout* page, const Item& it, double height) {
  // A grid whose column titles are left to a group header has a title row of no height.
  if (it.kind == Item::Title && height <= 0) return;
  Band b;
  b.section = it.section;
  b.record = it.record;
  b.first = it.first;
  b.last = it.last;
  b.x = left_;
  b.y = cursor_;
  b.width = width_;
  b.height = height;
  b.kind = it.kind == Item::Title ? BandKind::GridTitle
           : it.kind == Item::Row ? BandKind::GridRow
                                  : BandKind::Section;
  page->bands.push_back(b);
  cursor_ += height;
  auto take = [&](int first, int last) {
    if (page->first_record < 0) page->first_record = first;
    page->last_record = std::max(page->last_record, last);
    running_last_ = std::max(running_last_, last);
  };
  if (it.kind == Item::Row || it.kind == Item::Detail) take(it.record, it.record);
  // With the detail hidden, a group's footer stands for its records in the page's range.
  if (it.kind == Item::GroupFooter && hide_detail_) take(it.first, it.last);
}

void Paginator::startPage(PageLayout* page, bool first_page) {
  *page = PageLayout{};
  const Page& p = report_.page;
  if (page_header_h_ > 0)
    page->bands.push_back({BandKind::Section, report_.page_header.get(), -1, 0, record_count_ - 1,
                           left_, p.top_margin, width_, page_header_h_});
  if (page_footer_h_ > 0)
    page->bands.push_back({BandKind::Section, report_.page_footer.get(), -1, 0, record_count_ - 1,
                           left_, body_bottom_, width_, page_footer_h_});
  cursor_ = body_top_;
  // Repeated headers placed below do not count as content, so the page's first item of its own is
  // accepted whatever its height.
  content_ = false;
  if (first_page) return;
  for (const auto& s : report_.report_headers) {
    if (shown(s.get()) && s->repeat_on_every_page)
      place(page, {Item::Header, s.get(), -1, 0, record_count_ - 1}, section_height_(*s, -1));
  }
  if (in_grid_) place(page, {Item::Title}, report_.grid()->title_row_height);
  for (size_t lvl = 0; lvl < groups_.size(); ++lvl)
    if (repeat_set_[lvl]) place(page, repeat_[lvl], itemHeight(repeat_[lvl]));
}

bool Paginator::nextLabels(PageLayout* page) {
  const LabelSheet& l = report_.labels;
  const Section* content = report_.detail_section.get();
  startPage(page, true);
  // Without a width of their own the labels share the page: 19 cm for 3 labels with gaps of 0.5
  // give (19 - 1) / 3 = 6.
  const double w =
      l.label_width > 0 ? l.label_width : (width_ - (l.across - 1) * l.column_gap) / l.across;
  const double h = l.label_height > 0 ? l.label_height : (content ? content->height : 1.0);
  const qint64 per_page = qint64(l.across) * l.down;
  for (qint64 k = 0; k < per_page && next_record_ < record_count_; ++k) {
    const int r = next_record_++;
    const int col = int(k % l.across), row = int(k / l.across);
    page->bands.push_back({BandKind::Label, shown(content) ? content : nullptr, r, r, r,
                           left_ + col * (w + l.column_gap), body_top_ + row * (h + l.row_gap), w,
                           h});
    if (page->first_record < 0) page->first_record = r;
    page->last_record = r;
  }
  running_last_ = std::max(running_last_, page->last_record);
  page->running_last = running_last_;
  first_page_ = false;
  if (next_record_ >= record_count_) finished_ = true;
  return true;
}

bool Paginator::next(PageLayout* page) {
  if (finished_) return false;
  if (report_.labels.enabled()) return nextLabels(page);
  // A page starts only when something is left for it (the very first page always shows).
  if (!first_page_ && !haveItem()) {
    finished_ = true;
    return false;
  }
  startPage(page, first_page_);
  first_page_ = false;
  for (;;) {
    if (!haveItem()) {
      finished_ = true;
      break;
    }
    // A copy, as the item is still needed after it leaves the queue.
    const Item it = pending_.front();
    if (it.kind == Item::Break) {
      pending_.pop_front();
      // A break at the top of a page is dropped, so two in a row leave no empty page.
      if (!content_) continue;
      if (!haveItem()) finished_ = true;
      break;
    }
    // Cleared before the fit test, so a page opened by a report footer does not repeat the column
    // titles.
    if (it.kind == Item::Footer) in_grid_ = false;
    const double h = itemHeight(it);
    // Only a page with content turns an item away. An item taller than the body is placed on a
    // fresh page all the same; otherwise no page would ever take it.
    if (content_) {
      if (cursor_ + h > body_bottom_ + kEpsilon) break;
      if (it.kind == Item::GroupHeader && groups_[it.group]->keep_together) {
        const double whole = groupHeightEstimate(it.group, it.first, it.last);
        // With the body from 3.5 to 28 and the cursor at 25, a group of 6.4 moves to the next
        // page. One taller than the whole body is not held together, as it would fit nowhere.
        if (cursor_ + whole > body_bottom_ + kEpsilon && whole <= body_bottom_ - body_top_) break;
      }
    }
    place(page, it, h);
    pending_.pop_front();
    content_ = true;
    if (it.kind == Item::Title) in_grid_ = true;
    if (it.kind == Item::GroupHeader && groups_[it.group]->repeat_header) {
      repeat_[it.group] = it;
      repeat_set_[it.group] = 1;
    }
    if (it.kind == Item::GroupFooter) repeat_set_[it.group] = 0;
  }
  page->running_last = running_last_;
  return true;
}

}  // namespace report::paged
