#include "platform/report/export.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/report/report.h"

namespace report {
namespace {

void set_error(QString* error, const QString& text) {
  if (error) *error = text;
}

// A column whose content cell is only a picture (the tick column) has nothing to export.
bool picture_only(const Column& c) {
  if (!c.content.free_cell) return false;
  for (const auto& b : c.content.boxes)
    if (b && b->kind != BoxKind::Picture) return false;
  return !c.content.boxes.empty();
}

struct OutColumn {
  const Column* column;
  int grid_index;
  int field;  // -1: no field, the content text
  FieldKind kind;
  QString format;
  bool plain_text;          // text straight from storage: no format, no display event
  QString workbook_format;  // the format in the workbook's notation; empty: its default
};

// A literal part of a workbook number format, quoted.
QString workbook_literal(const QString& text) {
  if (text.isEmpty()) return {};
  QString out = QStringLiteral("\"");
  for (QChar c : text) {
    if (c == u'"') out += u'\\';
    out += c;
  }
  return out + u'"';
}

// A date pattern of the grid ("yyyy-MM-dd", "yyyy年M月d日", "HH:mm") in the workbook's notation.
QString workbook_date_format(const QString& fmt) {
  QString out;
  QString literal;
  auto flush = [&] {
    out += workbook_literal(literal);
    literal.clear();
  };
  for (int i = 0; i < fmt.size();) {
    const QChar c = fmt[i];
    int n = 1;
    while (i + n < fmt.size() && fmt[i + n] == c) ++n;
    QString token;
    switch (c.unicode()) {
      case u'y':
        token = n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        break;
      case u'M':
      case u'm':
        token = QString(qMin(n, c == u'M' ? 4 : 2), u'm');
        break;
      case u'd':
        token = QString(qMin(n, 4), u'd');
        break;
      case u'H':
      case u'h':
        token = QString(qMin(n, 2), u'h');
        break;
      case u's':
        token = QString(qMin(n, 2), u's');
        break;
      case u'\'': {
        // Quoted text as the grid's pattern writes it; '' is a quote.
        if (n >= 2 && n % 2 == 0) {
          literal += QString(n / 2, u'\'');
          break;
        }
        const int end = fmt.indexOf(u'\'', i + 1);
        literal += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
        i = end < 0 ? int(fmt.size()) : end + 1;
        continue;
      }
      default:
        if (QStringLiteral("-/: .,").contains(c)) {
          flush();
          token = QString(n, c);
        } else {
          literal += QString(n, c);
        }
        break;
    }
    if (!token.isEmpty()) {
      flush();
      out += token;
    }
    i += n;
  }
  flush();
  return out;
}

// A column's display format in the workbook's notation, so that a cell shows what the grid
// shows while it stays a number or a date.
QString workbook_format(const QString& fmt, FieldKind kind) {
  if (fmt.isEmpty()) return {};
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
    case FieldKind::Currency: {
      // The number pattern as the grid reads it; text around it stays.
      static const QRegularExpression re(QStringLiteral("[0#][0#,]*(\\.[0#]+)?|\\.[0#]+"));
      const auto m = re.match(fmt);
      if (!m.hasMatch()) return {};
      return workbook_literal(fmt.left(m.capturedStart(0))) + m.captured(0) +
             workbook_literal(fmt.mid(m.capturedEnd(0)));
    }
    case FieldKind::Date:
      return workbook_date_format(fmt);
    default:
      return {};
  }
}

// One cell of a record. Text files get what the grid shows; a workbook keeps numbers and dates
// as such (the column's format shows them as the grid does) unless the display event changed
// the text, which then goes as the grid shows it.
void fill_cell(sheet::Cell& cell, const Report& report, const RecordSet& rs, const OutColumn& c,
               int p, bool workbook) {
  if (c.field < 0) {
    cell.kind =
        c.column->content.text.isEmpty() ? sheet::Cell::Kind::Empty : sheet::Cell::Kind::Text;
    cell.text = c.column->content.text;
    return;
  }
  if (rs.isNull(p, c.field)) {
    cell.kind = sheet::Cell::Kind::Empty;
    return;
  }
  if (c.kind == FieldKind::Picture) {
    cell.kind = sheet::Cell::Kind::Empty;
    return;
  }
  // Without a format or a display event, the stored value is what the grid shows.
  bool as_stored = c.plain_text;
  if (!as_stored && workbook && c.kind != FieldKind::Text && c.kind != FieldKind::Boolean)
    as_stored = !report.events.field_display_text ||
                report.displayText(p, *rs.fieldAt(c.field), c.format) ==
                    format_value(rs.value(p, c.field), c.kind, c.format);
  if (as_stored) {
    switch (c.kind) {
      case FieldKind::Integer:
      case FieldKind::Float:
      case FieldKind::Currency:
        cell.kind = sheet::Cell::Kind::Number;
        cell.number = rs.value(p, c.field).toDouble();
        return;
      case FieldKind::Date:
        cell.date = rs.value(p, c.field).toDateTime();
        cell.kind = cell.date.isValid() ? sheet::Cell::Kind::Date : sheet::Cell::Kind::Empty;
        return;
      case FieldKind::Text:
        cell.kind = sheet::Cell::Kind::Text;
        cell.text = rs.text(p, c.field);
        return;
      default:
        break;  // yes/no: as shown
    }
  }
  cell.kind = sheet::Cell::Kind::Text;
  cell.text = report.displayText(p, *rs.fieldAt(c.field), c.format);
}

// Width units of a workbook column: characters of the default font, about 0.19 cm each.
double characters_for(double cm) {
  return std::max(1.0, cm / 0.19);
}

QString box_text(const Report& report, const Box& b) {
  switch (b.kind) {
    case BoxKind::StaticText:
      return b.text;
    case BoxKind::Parameter:
      if (Parameter* p = report.parameter(b.parameter)) return p->text();
      return {};
    case BoxKind::Field:
      if (Field* f = report.field(b.data_field)) return f->displayText();
      return {};
    case BoxKind::Date:
      return format_value(QDateTime::currentDateTime(), FieldKind::Date,
                          b.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : b.format);
    default:
      return {};
  }
}

bool is_text_box(const Box& b) {
  return b.visible && (b.kind == BoxKind::StaticText || b.kind == BoxKind::Parameter ||
                       b.kind == BoxKind::Field || b.kind == BoxKind::Date);
}

struct HeaderRow {
  sheet::Row cells;
  std::vector<sheet::Span> spans;
};

// The report header's text boxes as rows above the table: boxes with the same top share a row,
// rows in top order; a box covers the columns it spans (by name) or lies over (by position).
std::vector<HeaderRow> header_rows(const Report& report, const std::vector<OutColumn>& cols) {
  std::vector<HeaderRow> out;
  if (cols.empty()) return out;
  const DetailGrid* g = report.grid();
  std::vector<double> right_edge;  // cumulative column edges in cm
  double x = 0;
  for (const OutColumn& c : cols) right_edge.push_back(x += c.column->width);

  // Export column of a grid column by name: the nearest exported one inside the range.
  auto out_index = [&](const QString& name, bool from_start) -> int {
    const int gi = g->columnIndex(name);
    if (gi < 0) return -1;
    if (from_start) {
      for (int i = 0; i < int(cols.size()); ++i)
        if (cols[i].grid_index >= gi) return i;
      return int(cols.size()) - 1;
    }
    for (int i = int(cols.size()) - 1; i >= 0; --i)
      if (cols[i].grid_index <= gi) return i;
    return 0;
  };
  auto column_at = [&](double pos) {
    for (int i = 0; i < int(right_edge.size()); ++i)
      if (pos < right_edge[i] - 1e-6) return i;
    return int(right_edge.size()) - 1;
  };

  std::map<long, std::vector<const Box*>> by_top;
  for (const auto& section : report.report_headers) {
    if (!section || !section->visible) continue;
    for (const auto& b : section->boxes)
      if (b && is_text_box(*b)) by_top[std::lround(b->top * 100)].push_back(b.get());
  }
  for (auto& [top, boxes] : by_top) {
    std::vector<std::pair<int, int>> ranges;
    for (const Box* b : boxes) {
      int first, last;
      if (!b->span_from_column.isEmpty()) {
        first = out_index(b->span_from_column, true);
        last =
            out_index(b->span_to_column.isEmpty() ? b->span_from_column : b->span_to_column, false);
      } else {
        first = column_at(b->left);
        last = column_at(b->left + std::max(0.0, b->width) - 0.01);
      }
      if (first < 0 || last < 0) first = last = 0;
      if (last < first) std::swap(first, last);
      ranges.push_back({first, last});
    }
    // Boxes side by side must not share cells: a later box starts after an earlier one ends.
    HeaderRow row;
    row.cells.resize(cols.size());
    std::vector<bool> used(cols.size(), false);
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ranges[a].first < ranges[b].first; });
    for (size_t i : order) {
      int first = ranges[i].first, last = ranges[i].second;
      while (first <= last && used[first]) ++first;
      if (first > last) {
        // No free cell left in its range: the next free one to the right, if any.
        first = last + 1;
        while (first < int(cols.size()) && used[first]) ++first;
        if (first >= int(cols.size())) continue;
        last = first;
      }
      for (int c = first; c <= last; ++c) {
        if (used[c]) {
          last = c - 1;
          break;
        }
      }
      for (int c = first; c <= last; ++c) used[c] = true;
      const Box* b = boxes[i];
      row.cells[first] = sheet::Cell::fromText(box_text(report, *b));
      row.spans.push_back({first, last, b->font.size, b->h_align == HAlign::Center, b->font.bold});
    }
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace

sheet::FileKind file_kind_of(ExportType type) {
  switch (type) {
    case ExportType::Excel:
      return sheet::FileKind::Xlsx;
    case ExportType::Text:
      return sheet::FileKind::Txt;
    case ExportType::Csv:
      return sheet::FileKind::Csv;
  }
  return sheet::FileKind::Xlsx;
}

QString export_notice(const ExportResult& result) {
  QStringList lines;
  if (result.lossy_rows > 0)
    lines << QStringLiteral("有%1行含有GBK编码不能表示的字符，这些字符已写为“?”。")
                 .arg(result.lossy_rows);
  if (result.cut_cells > 0)
    lines << QStringLiteral("有%1个单元格的文字超过32767个字符，超出部分未导出。")
                 .arg(result.cut_cells);
  return lines.join(u'\n');
}

bool export_report(Report& report, sheet::FileKind kind, const QString& path, QString* error,
                   const ExportOptions& options, ExportResult* result) {
  if (result) *result = {};
  if (path.isEmpty()) {
    set_error(error, QStringLiteral("没有指定导出文件名"));
    return false;
  }
  if (options.regenerate || !report.isGenerated()) {
    QString err;
    if (!report.generate(&err)) {
      set_error(error, err.isEmpty() ? QStringLiteral("报表数据读取失败") : err);
      return false;
    }
  }

  RecordSet* rs = report.recordSet();
  std::vector<OutColumn> cols;
  if (const DetailGrid* g = report.grid()) {
    for (int i = 0; i < g->columnCount(); ++i) {
      const Column* c = g->columnAt(i);
      if (!c || !c->visible || picture_only(*c)) continue;
      OutColumn oc{
          c,     i, rs->fieldIndex(c->content.data_field), FieldKind::Text, c->content.format,
          false, {}};
      if (oc.field >= 0) {
        const Field* f = rs->fieldAt(oc.field);
        oc.kind = f->kind;
        if (oc.format.isEmpty()) oc.format = f->format;
      }
      oc.plain_text = oc.format.isEmpty() && !report.events.field_display_text;
      oc.workbook_format = workbook_format(oc.format, oc.kind);
      cols.push_back(oc);
    }
  }

  auto writer = sheet::Writer::create(kind, path, error);
  if (!writer) return false;
  for (int i = 0; i < int(cols.size()); ++i) {
    writer->setColumnWidth(i, characters_for(cols[i].column->width));
    writer->setColumnFormat(i, cols[i].workbook_format);
  }
  const bool workbook = kind == sheet::FileKind::Xlsx;

  bool ok = true;
  for (const HeaderRow& h : header_rows(report, cols))
    if (!(ok = writer->addRow(h.cells, h.spans))) break;

  sheet::Row row(cols.size());
  if (ok && !cols.empty()) {
    for (size_t i = 0; i < cols.size(); ++i)
      row[i] = sheet::Cell::fromText(cols[i].column->title.text);
    ok = writer->addRow(row);
  }

  const int total = rs->recordCount();
  bool cancelled = false;
  for (int p = 0; ok && p < total && !cols.empty(); ++p) {
    // Cells of the one row are reused: only the kind and the value change.
    for (size_t i = 0; i < cols.size(); ++i) fill_cell(row[i], report, *rs, cols[i], p, workbook);
    ok = writer->addRow(row);
    if (options.progress && (p % 500 == 499 || p + 1 == total) && !options.progress(p + 1, total)) {
      cancelled = true;
      break;
    }
  }

  if (result) {
    result->lossy_rows = writer->lossyRows();
    result->cut_cells = writer->cutCells();
  }
  if (cancelled) {
    writer.reset();  // dropped: a file of that name stays as it was
    set_error(error, QStringLiteral("导出已取消"));
    return false;
  }
  QString err;
  if (!ok) {
    // The row that failed holds the reason; nothing is completed.
    err = writer->failure();
    writer.reset();
    set_error(error, err.isEmpty() ? QStringLiteral("无法写入文件：%1").arg(path) : err);
    return false;
  }
  // Packing a workbook of 100,000 rows takes seconds: a window runs it beside its event loop.
  bool completed = false;
  const auto complete = [&] { completed = writer->complete(&err); };
  if (options.completing && !options.completing(complete)) {
    writer.reset();
    set_error(error, QStringLiteral("导出已取消"));
    return false;
  }
  if (!options.completing) complete();
  if (!completed || !writer->commit(&err)) {
    set_error(error, err.isEmpty() ? QStringLiteral("无法写入文件：%1").arg(path) : err);
    return false;
  }
  return true;
}

}  // namespace report
