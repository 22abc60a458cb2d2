#pragma once
// The report object model: a template (page, sections, boxes, detail grid, groups, parameters,
// record set definition) together with the detail records it shows and the events it raises.
//
// Lengths are centimetres. Objects that callers hold by pointer (sections, boxes, columns,
// groups, fields, parameters) live behind unique_ptr, so a pointer stays valid until that object
// itself is removed or the report is loaded again. The record set object itself stays for the
// life of the report (a load empties it).
//
// Template text: see template_text.h for the format. Report::loadFromText fully resets the
// report first; on a broken text it fails and leaves the report empty.

#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Recordset;
}  // namespace db

namespace report {

class Report;
class RecordSet;
class Field;
struct Events;

// Properties and child objects of the template text that this program does not know. They are
// kept in their original order and written back after the known ones, so nothing is lost.
struct RawNode {
  QString type;
  std::vector<std::pair<QString, QString>> properties;
  std::vector<RawNode> children;
  bool operator==(const RawNode&) const = default;
};
struct Unknown {
  std::vector<std::pair<QString, QString>> properties;
  std::vector<RawNode> children;
  bool empty() const { return properties.empty() && children.empty(); }
};

// Built-in pictures a picture box or a picture field can name by a negative index.
inline constexpr int kPictureTicked = -3;
inline constexpr int kPictureUnticked = -4;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class Orientation { Portrait, Landscape };

// Sides of a box or cell that carry a border line.
enum BorderSide { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8 };
inline constexpr int kBorderAll = kBorderLeft | kBorderTop | kBorderRight | kBorderBottom;
enum class BorderStyle { Solid, Dash, Dot, DashDot };

struct Font {
  QString name;     // empty: the report's default font
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

struct Page {
  double paper_width = 21.0;  // of the paper as it lies in portrait
  double paper_height = 29.7;
  Orientation orientation = Orientation::Portrait;
  double left_margin = 2.0;
  double right_margin = 2.0;
  double top_margin = 2.0;
  double bottom_margin = 2.0;
  // Printer settings kept with the template; empty / 1: the printer's own.
  QString paper_name;  // e.g. "A4"; the size above is what is laid out
  QString printer_name;
  int copies = 1;
  Unknown unknown;
  // Width and height of the paper as printed (landscape swaps them).
  double width() const;
  double height() const;
};

enum class BoxKind {
  StaticText,
  Field,      // shows data_field of the current record
  Parameter,  // shows the value of parameter
  Summary,    // summary_function over data_field of the records of its group / report
  Picture,    // the picture in data_field, or the built-in picture picture_index
  Barcode,    // barcode_type of data_field (or text when no field)
  Line,       // from (left, top) to (left + width, top + height)
  Rectangle,
  PageNumber,  // text is a pattern: [#PageNumber#], [#PageCount#]
  Date,        // the print date in format
  SubReport,   // sub_report
};

enum class SummaryFunction { Sum, Count, Average, Min, Max };

enum class Dock { None, Fill };

// Records a summary box sums: those of its band (its group, else all), of its page, or every
// record from the first through the last one on its page.
enum class SummaryRange { Band, Page, Running };

enum class PictureSizeMode { KeepRatio, Stretch, Center };

// A label sheet: `across` x `down` labels per page from the top-left margin corner, each
// label_width x label_height, with gaps between them (the pitch is size + gap). across 0: none.
struct LabelSheet {
  int across = 0;
  int down = 0;
  double label_width = 0;
  double label_height = 0;
  double column_gap = 0;
  double row_gap = 0;
  Unknown unknown;
  bool enabled() const { return across > 0 && down > 0; }
};

struct Box {
  BoxKind kind = BoxKind::StaticText;
  QString name;
  double left = 0, top = 0, width = 2, height = 0.5;
  Dock dock = Dock::None;
  bool visible = true;
  QString text;
  QString data_field;
  QString parameter;
  QString format;
  SummaryFunction summary_function = SummaryFunction::Sum;
  SummaryRange summary_range = SummaryRange::Band;
  int picture_index = 0;  // 0: none; kPictureTicked / kPictureUnticked
  // Picture boxes without a field or index show the image file named by text (run folder).
  PictureSizeMode size_mode = PictureSizeMode::KeepRatio;
  QString barcode_type;  // e.g. "Code128", "QRCode"; empty: Code128
  bool barcode_show_text = true;
  double barcode_module_width = 0;  // cm; 0: as wide as the box allows
  int barcode_error_level = 0;      // QR: 1..4 = L, M, Q, H; 0: the symbology's default
  HAlign h_align = HAlign::Left;
  VAlign v_align = VAlign::Middle;
  bool word_wrap = false;
  Font font;
  QColor fore_color;              // invalid: default (black)
  QColor back_color;              // invalid: transparent
  double border_width = 0;        // lines and rectangles; 0: no border on text boxes
  int border_sides = kBorderAll;  // of text boxes with a border width
  QColor border_color{0, 0, 0};
  BorderStyle border_style = BorderStyle::Solid;
  // Sub-reports: "child=parent;name" pairs; the sub-report shows the records whose child field
  // equals the parent record's field (a single name: the same name in both).
  QString link_fields;
  // Columns of the detail grid the box is placed over (by column name); empty: free position.
  QString span_from_column;
  QString span_to_column;
  std::unique_ptr<Report> sub_report;  // kind SubReport
  Unknown unknown;

  Box();
  ~Box();
  Box(Box&&) noexcept;
  Box& operator=(Box&&) noexcept;
};

enum class SectionKind {
  ReportHeader,
  ReportFooter,
  PageHeader,
  PageFooter,
  GroupHeader,
  GroupFooter,
  Detail,
};

struct Section {
  explicit Section(SectionKind k);  // group sections start 0 high, the others 1 cm
  SectionKind kind;
  QString name;
  double height = 1.0;
  bool visible = true;
  QColor back_color;  // invalid: none
  // Paged output: the band grows to fit word-wrapped text / shrinks to its filled boxes; a page
  // break before or after it; a report header repeated under every page header. Bands are never
  // cut over two pages, so keep_together only travels with the template.
  bool can_grow = false;
  bool can_shrink = false;
  bool new_page_before = false;
  bool new_page_after = false;
  bool repeat_on_every_page = false;
  bool keep_together = false;
  std::vector<std::unique_ptr<Box>> boxes;
  Unknown unknown;

  Box* addBox(BoxKind kind);
  Box* box(const QString& name) const;  // exact name; nullptr when none
  bool removeBox(const Box* box);
};

// A cell of a grid column: the title cell holds the header text, the content cell the data
// field. A free cell holds boxes (controls) instead of or beside its text, e.g. a picture box.
struct Cell {
  QString text;        // title cell: the header text
  QString data_field;  // content cell: the field shown
  QString format;
  HAlign h_align = HAlign::Left;
  VAlign v_align = VAlign::Middle;
  Font font;
  QColor fore_color;
  QColor back_color;
  bool word_wrap = false;
  bool free_cell = false;
  int border_sides = 0;     // drawn besides the grid lines
  double border_width = 0;  // 0: a thin line
  QColor border_color{0, 0, 0};
  BorderStyle border_style = BorderStyle::Solid;
  std::vector<std::unique_ptr<Box>> boxes;
  Unknown unknown;

  Box* addBox(BoxKind kind);
  Box* box(const QString& name) const;
};

struct Column {
  QString name;
  double width = 2.5;
  bool visible = true;
  Cell title;
  Cell content;
  Unknown unknown;
};

struct Group {
  QString name;
  QString by_field;  // records with equal values of this field form one group run
  Section header{SectionKind::GroupHeader};
  Section footer{SectionKind::GroupFooter};
  // Paged output: a group starts a new page when it does not fit the rest of one / always; its
  // header repeats at the top of each page it continues on; only its header and footer show.
  bool keep_together = false;
  bool page_break = false;
  bool repeat_header = false;
  bool hide_detail = false;
  Unknown unknown;
};

enum class FieldKind { Text, Integer, Float, Currency, Boolean, Date, Picture };

// A field of the record set. Its value accessors work on the record set's current record (or,
// while an event for another record runs, on that record). Reads of a record-less state give
// empty / 0 / invalid with *ok false; writes then fail.
class Field {
 public:
  QString name;
  FieldKind kind = FieldKind::Text;
  QString db_column;  // the query column bound; empty: the column named like the field
  QString tag;        // a free text, e.g. "C" for fields the custom-field sync added
  QString format;     // display format
  Unknown unknown;

  RecordSet* recordSet() const { return owner_; }
  int index() const;  // position in the record set

  bool isNull() const;
  QString text(bool* ok = nullptr) const;
  qint64 integer(bool* ok = nullptr) const;
  double dbl(bool* ok = nullptr) const;
  QDateTime date(bool* ok = nullptr) const;
  QVariant value() const;
  // The text the report shows for the value: format applied, then the display-text event.
  QString displayText() const;

  bool setText(const QString& v);  // converted to the field's kind; false if it does not fit
  bool setInteger(qint64 v);
  bool setDbl(double v);
  bool setDate(const QDateTime& v);
  bool setValue(const QVariant& v);  // null QVariant: null
  void setNull();

 private:
  friend class RecordSet;
  RecordSet* owner_ = nullptr;
  mutable int index_hint_ = -1;  // where index() found the field last
};

// The definition of the detail records (connection, query, sort, fields) and the records
// themselves. Records are kept column-wise and typed (100,000 x 40 fit in a few hundred MB at
// most); their order is a permutation over the stored rows, so sorting moves no data.
class RecordSet {
 public:
  explicit RecordSet(Report* report = nullptr);
  ~RecordSet();
  RecordSet(const RecordSet&) = delete;
  RecordSet& operator=(const RecordSet&) = delete;

  Report* report() const { return report_; }

  // --- definition (saved in the template) ---
  QString connection_text;  // empty: the report's own connection text
  QString query_sql;
  QString sort_fields;  // "登记日期" or "a;b DESC"; empty: no sort
  // Records come from append/post instead of a query. Never saved (a template text may still
  // set it); prepareRecordset sets it, and a query set afterwards clears it at generate.
  bool program_supplied = false;
  Unknown unknown;

  int fieldCount() const;
  Field* fieldAt(int index) const;
  Field* field(const QString& name) const;    // Latin letters without regard to case
  int fieldIndex(const QString& name) const;  // -1 when none
  Field* addField(const QString& name, FieldKind kind = FieldKind::Text,
                  const QString& db_column = {});
  bool removeField(const QString& name);
  void removeAllFields();

  // --- records ---
  int recordCount() const;
  int position() const;  // 0-based current record; -1 when none
  bool eof() const;      // past the last record (or no records)
  bool bof() const;
  void first();
  void next();
  void previous();
  void last();
  bool moveTo(int position);

  // A new empty record at the end becomes current; post() ends it. Writes through the fields
  // go straight into the record; post() raises the before-post event. edit() only marks the
  // current record for a post, as the callers expect of a recordset.
  bool append();
  bool edit();
  bool post();
  void clearRecords();

  // Fast cell access for viewers and exporters: position in record order, field index.
  QVariant value(int position, int field) const;
  QString text(int position, int field) const;  // value as plain text, no format
  bool isNull(int position, int field) const;
  bool setValue(int position, int field, const QVariant& v);

  // Sorts the records by sort_fields (stable; Latin letters without regard to case, dates in
  // time order, numbers by value, empty first). Runs after fetching; callable again.
  void sort();
  void sortBy(const QString& sort_fields);

  // Structured program-supplied records: any value, also one with "=", "&" or a line break.
  // Names the record set lacks are skipped. Each record is appended and posted.
  using Record = std::vector<std::pair<QString, QString>>;
  void appendRecords(const std::vector<Record>& records);
  // The records text form: lines joined by CR LF, each "name=value&name=value". A pair that
  // does not split into exactly a name and a value (and an unknown name) is skipped; every line
  // gives one record, also an empty one. A "name=" pair sets the empty text.
  void appendRecordsText(const QString& records_text);

  // The storage row of a record position, and the record an event works on.
  int storageRow(int position) const;
  int currentStorageRow() const;

 private:
  friend class Field;
  friend class Report;
  struct Store;
  // Fills the records from every row of an open query (a db::Recordset or a db::ForwardQuery),
  // each bound field (field index, query column) read as its kind; raises the per-record events
  // of `events` as each record is in.
  template <typename Rows>
  void fetch(Rows& rows, const std::vector<std::pair<int, int>>& binding, const Events& events);
  Report* report_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::unique_ptr<Store> store_;
  int position_ = -1;
  int event_row_ = -1;  // storage row an event runs for; -1: the current record
};

// The detail grid: columns over the record set's fields, groups, frozen columns and lines.
struct DetailGrid {
  std::vector<std::unique_ptr<Column>> columns;
  std::vector<std::unique_ptr<Group>> groups;
  int frozen_columns = 0;
  double title_row_height = 0.6;
  double content_row_height = 0.5;
  bool show_column_lines = true;
  bool show_row_lines = true;
  QColor column_line_color{0, 0, 0};
  QColor row_line_color{0, 0, 0};
  Unknown unknown;                 // of the grid object
  RecordSet* recordset = nullptr;  // the report's record set

  int columnCount() const { return int(columns.size()); }
  Column* columnAt(int index) const;
  Column* column(const QString& name) const;  // Latin letters without regard to case
  int columnIndex(const QString& name) const;
  // A column with that name, title and data field, at the end (or at `position`, 0 = first).
  Column* addColumn(const QString& name, const QString& title, const QString& data_field,
                    double width);
  Column* insertColumn(int position, const QString& name, const QString& title,
                       const QString& data_field, double width);
  bool removeColumn(const QString& name);
  bool moveColumn(int from, int to);

  int groupCount() const { return int(groups.size()); }
  Group* groupAt(int index) const;  // 0-based; nullptr when out of range
  Group* group(const QString& name) const;
  Group* addGroup(const QString& name, const QString& by_field);
  bool removeGroup(int index);
};

struct Parameter {
  QString name;
  FieldKind kind = FieldKind::Text;
  QString value;  // as text
  Unknown unknown;
  QString text() const { return value; }
  void setText(const QString& v) { value = v; }
};

// Callbacks of a report. Report-side events are raised by the engine while it fetches data;
// viewer-side events are raised by a viewer showing the report (the row is a record position).
struct Events {
  // Before any data is fetched (also at each regeneration).
  std::function<void()> initialize;
  // For each detail record after its values are in, before sorting and grouping. The handler
  // reads and writes the record through the record set's fields.
  std::function<void()> fetch_record;
  // Each time a record is posted (fetched or program-supplied, and after edit/post).
  std::function<void()> before_post_record;
  // The text shown for a field of a record; the handler may change `text`.
  std::function<void(Field& field, QString& text)> field_display_text;

  std::function<void(int row)> current_row_changed;
  std::function<void(int row, const QString& column)> content_cell_click;
  std::function<void(int row, const QString& column)> content_cell_dbl_click;
  std::function<void(const QString& control, int row, const QString& column)> control_click;
  std::function<void(int key, Qt::KeyboardModifiers modifiers)> key_press;
  std::function<void(QPoint global_pos)> right_button_up;
  // The mouse moved over the viewer (no button needed).
  std::function<void(QPoint global_pos)> mouse_move;
  // Once for each change of the shown columns' order, widths or visibility by the operator (a
  // drag raises it when the button is let go).
  std::function<void()> column_layout_changed;
};

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // --- template text and files (GBK on disk) ---
  bool loadFromText(const QString& text, QString* error = nullptr);
  QString saveToText() const;
  bool loadFromFile(const QString& path, QString* error = nullptr);
  bool saveToFile(const QString& path, QString* error = nullptr) const;
  // Back to a new, empty report (no grid, no sections, no parameters); events are kept.
  void clear();
  bool isEmpty() const;
  // Changes each time the template is replaced (every clear and load): who keeps pointers to its
  // sections, columns or boxes (a viewer) compares it to tell that they are gone.
  quint64 generation() const { return generation_; }

  // --- template ---
  QString title;
  QString connection_text;  // the report's own; a record set without one uses it
  Page page;
  LabelSheet labels;                 // one record a label when enabled
  bool one_record_per_page = false;  // free-form detail: each record on a page of its own
  Font font;                         // default font of the report
  std::vector<std::unique_ptr<Section>> report_headers;
  std::vector<std::unique_ptr<Section>> report_footers;
  std::unique_ptr<Section> page_header;  // nullptr: none
  std::unique_ptr<Section> page_footer;
  std::unique_ptr<DetailGrid> detail_grid;  // nullptr: no grid
  std::unique_ptr<Section> detail_section;  // free-form detail (when no grid or beside it)
  std::vector<std::unique_ptr<Parameter>> parameters;
  Unknown unknown;

  // Width available between the left and right margins of the printed page.
  double pageWidth() const;

  Section* reportHeader(int index = 0) const;
  Section* reportFooter(int index = 0) const;
  Section* addReportHeader();
  Section* addReportFooter();
  DetailGrid* grid() const { return detail_grid.get(); }
  DetailGrid* ensureGrid();
  // The detail records; the report has one record set also without a grid (free-form detail).
  RecordSet* recordSet() const { return recordset_.get(); }

  int parameterCount() const { return int(parameters.size()); }
  Parameter* parameterAt(int index) const;
  Parameter* parameter(const QString& name) const;  // Latin letters without regard to case
  Parameter* addParameter(const QString& name, FieldKind kind = FieldKind::Text);
  bool removeParameter(const QString& name);
  // Each line "name=value" (lines joined by CR LF) sets a parameter the report has; a line that
  // does not split into exactly a name and a value, and an unknown name, is skipped.
  void applyParameterText(const QString& parameter_text);

  Field* field(const QString& name) const;  // of the record set
  Column* column(const QString& name) const;
  Group* groupAt(int index) const;
  // Every box of every section and cell, in template order (for sub-reports and such).
  std::vector<Box*> controls() const;
  std::vector<Report*> subReports() const;

  // --- data ---
  // The connection a query over the same database file reuses; without one, the program's
  // shared connection (set by its start-up, cleared at its end). Other files get their own.
  void setConnection(db::Connection* connection);
  db::Connection* connection() const;
  static void setSharedConnection(db::Connection* connection);
  static db::Connection* sharedConnection();

  // Prepares the record set for program-supplied records: no query, no records.
  void prepareRecordset();
  // Raises initialize, then fetches the records: in query mode runs the query (none: no
  // records), binding each query column to the field of its name (the first of duplicates; a
  // column qualified "a.name" binds to "name" when no column is named so plainly); a record set
  // without any field takes the query's columns as its fields, named plainly ("a.ID": "ID"). For
  // each record raises fetch_record and before_post_record; then sorts. Program-supplied records
  // are kept and each gets fetch_record. False with *error on a failed connection or query (no
  // records then).
  bool generate(QString* error = nullptr);
  bool isGenerated() const { return generated_; }
  QString lastError() const { return last_error_; }

  // Display text of a record's cell in a grid column: its content field's value in the cell's
  // (or field's) format, then the display-text event. The record set's current record is not
  // moved.
  QString displayText(int position, int column) const;
  QString displayText(int position, const Field& field, const QString& format = {}) const;

  Events events;

 private:
  friend class RecordSet;
  friend class Field;
  std::unique_ptr<RecordSet> recordset_;
  mutable bool in_display_event_ = false;
  quint64 generation_ = 0;
  db::Connection* connection_ = nullptr;
  std::unique_ptr<db::Connection> own_connection_;
  bool generated_ = false;
  QString last_error_;
};

// Kinds, alignments and the like as the template text names them.
QString field_kind_name(FieldKind kind);
bool field_kind_from_name(const QString& name, FieldKind* kind);

// Formats a value as the report shows it: numbers with "0.00", "#,##0.00", "0", "0.##" (text
// around the pattern kept); dates with Qt date patterns ("yyyy-MM-dd", "yyyy年M月d日");
// booleans with "yes-text:no-text"; an empty format gives the plain text.
QString format_value(const QVariant& value, FieldKind kind, const QString& format);

}  // namespace report
