/*
 * Turns a report into indented template text and back, in two stages joined by a tree of RawNode.
 * Saving builds the tree from the model with the write_ functions, prints it and stores it as GBK;
 * loading decodes the bytes, parses the lines into a tree and fills the model with the read_
 * functions. Most properties are written only where they differ from the default, so a missing one
 * means the default. Properties the readers do not know are kept in an Unknown beside the model
 * data and written back after the known ones.
 */
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <atomic>
#include <cmath>

#include "platform/report/gbk_file.h"
#include "platform/report/report.h"
#include "platform/report/template_text.h"
#include "platform/text/gbk.h"

namespace report {

// ---------------------------------------------------------------- generic tree

namespace {

// Tells which characters cannot stand bare inside quotes: control characters, as a raw line break
// would end the property's line; the backslash and the quote, which have a meaning there; and
// whatever GBK cannot hold, since saveToFile stores GBK.
bool needs_escape(char16_t c) {
  if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'"') return true;
  if (c < 0x80) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return true;  // beyond the BMP: GBK holds none of it
  return !gbk_holds(QChar(c));
}

// Decides whether a value can follow the = as it is. decode_value takes a leading quote as the
// start of a quoted value, so a value that begins with one must be quoted itself. Blanks at either
// end lead to quoting as well.
bool plain_value_ok(const QString& v) {
  if (v.isEmpty()) return true;
  const QChar first = v.front(), last = v.back();
  if (first == u' ' || first == u'\t' || first == u'"' || last == u' ' || last == u'\t')
    return false;
  for (QChar c : v) {
    char16_t u = c.unicode();
    // decode_value looks for escapes only after an opening quote, so C:\new written plain comes
    // back with its backslash and its n.
    if (u == u'\\' || u == u'"') continue;  // harmless inside a plain value
    if (needs_escape(u)) return false;
  }
  return true;
}

}  // namespace

// Gives a written form, on one line, that decode_value turns back into the same value. An empty
// value stays empty, without quotes.
QString encode_value(const QString& value) {
  if (plain_value_ok(value)) return value;
  QString out;
  out.reserve(value.size() + 8);
  out += u'"';
  for (QChar c : value) {
    char16_t u = c.unicode();
    switch (u) {
      case u'\\':
        out += QLatin1String("\\\\");
        break;
      case u'"':
        out += QLatin1String("\\\"");
        break;
      case u'\n':
        out += QLatin1String("\\n");
        break;
      case u'\r':
        out += QLatin1String("\\r");
        break;
      case u'\t':
        out += QLatin1String("\\t");
        break;
      default:
        if (needs_escape(u)) {
          out += QLatin1String("\\u") +
                 QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
        } else {
          out += c;
        }
    }
  }
  out += u'"';
  return out;
}

// Undoes encode_value. A text without a leading quote is taken as it stands. A quoted one is read
// up to its first unescaped quote, which must be its last character. On false *value is left
// unchanged.
bool decode_value(const QString& written, QString* value) {
  if (!written.startsWith(u'"')) {
    *value = written;
    return true;
  }
  QString out;
  const int n = written.size();
  int i = 1;
  for (; i < n; ++i) {
    QChar c = written[i];
    if (c == u'"') break;
    if (c != u'\\') {
      out += c;
      continue;
    }
    // A backslash at the very end has nothing to escape, so the text is refused before written[i]
    // would be read past its end.
    if (++i >= n) return false;
    switch (written[i].unicode()) {
      case u'\\':
        out += u'\\';
        break;
      case u'"':
        out += u'"';
        break;
      case u'n':
        out += u'\n';
        break;
      case u'r':
        out += u'\r';
        break;
      case u't':
        out += u'\t';
        break;
      case u'u': {
        if (i + 4 >= n) return false;
        bool ok = false;
        uint code = written.mid(i + 1, 4).toUInt(&ok, 16);
        if (!ok) return false;
        out += QChar(char16_t(code));
        i += 4;
        break;
      }
      default:
        return false;
    }
  }
  // A missing closing quote leaves i at n, and text after the quote leaves i below n - 1. A lone
  // quote has n = 1 and i = 1 and is refused; a pair of quotes gives the empty value.
  if (i != n - 1) return false;  // no closing quote, or text after it
  *value = out;
  return true;
}

// Reads line by line with a stack of the open objects: a bare type name opens an object,
// name=value belongs to the innermost open one, and End closes it. Indentation and blank lines
// mean nothing. A failure can leave *root partly filled, so use it only when the result is true.
bool parse_template_tree(const QString& text, RawNode* root, QString* error) {
  // Templates nest a few levels (sub-reports a few more); a deeper text is hostile or broken, and
  // reading, copying or writing it back would exhaust the stack or make a text of its square.
  static const QRegularExpression type_re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  auto fail = [&](int line, const QString& why) {
    if (error) *error = QStringLiteral("第%1行：%2").arg(line).arg(why);
    return false;
  };
  *root = RawNode{};
  // Pointers into the tree under construction. They stay valid because only the innermost open
  // object gains children: when its list grows and moves, the children moved are closed already
  // and off the stack.
  std::vector<RawNode*> stack;
  bool have_root = false;
  const QStringList lines = text.split(u'\n');
  for (int ln = 0; ln < lines.size(); ++ln) {
    QString line = lines[ln];
    if (line.endsWith(u'\r')) line.chop(1);
    int k = 0;
    while (k < line.size() && (line[k] == u' ' || line[k] == u'\t')) ++k;
    const QString t = line.mid(k);
    if (t.isEmpty()) continue;
    const int number = ln + 1;
    // Tested before the type names, whose pattern End would match too, so no object can have the
    // type End.
    if (t == QLatin1String("End")) {
      if (stack.empty()) return fail(number, QStringLiteral("多余的 End"));
      stack.pop_back();
      continue;
    }
    // The first = splits the line, so the value may hold more of them: A=b=c gives the name A and
    // the value b=c.
    const int eq = t.indexOf(u'=');
    if (eq >= 0) {
      if (stack.empty()) return fail(number, QStringLiteral("属性不在任何对象中"));
      const QString name = t.left(eq);
      if (name.isEmpty()) return fail(number, QStringLiteral("属性没有名称"));
      QString value;
      if (!decode_value(t.mid(eq + 1), &value))
        return fail(number, QStringLiteral("属性值的引号或转义不完整"));
      stack.back()->properties.emplace_back(name, value);
      continue;
    }
    if (!type_re.match(t).hasMatch()) return fail(number, QStringLiteral("无法识别的行"));
    // Tested before the push, so kMaxTemplateDepth levels are allowed and the next one is refused.
    if (int(stack.size()) >= kMaxTemplateDepth) {
      *root = RawNode{};
      return fail(number, QStringLiteral("对象嵌套超过 %1 层").arg(kMaxTemplateDepth));
    }
    // A template has one outermost object. After its End the stack is empty again, so have_root is
    // what tells a second one from the first.
    if (stack.empty()) {
      if (have_root) return fail(number, QStringLiteral("模板结束后还有内容"));
      have_root = true;
      root->type = t;
      stack.push_back(root);
    } else {
      stack.back()->children.push_back(RawNode{t, {}, {}});
      stack.push_back(&stack.back()->children.back());
    }
  }
  if (!have_root) return fail(int(lines.size()), QStringLiteral("模板文本为空"));
  // An object left open has no single line at fault, so the number of the last line is reported.
  if (!stack.empty()) return fail(int(lines.size()), QStringLiteral("缺少 End"));
  return true;
}

namespace {
// Prints type, properties, children and End in the form parse_template_tree reads. Each list keeps
// its order, but a property that stood after a child object in the text read in now comes before
// the children.
void write_node(const RawNode& n, int depth, QString* out) {
  const QString indent(depth * 2, u' ');
  *out += indent + n.type + u'\n';
  for (const auto& [k, v] : n.properties)
    *out += indent + QLatin1String("  ") + k + u'=' + encode_value(v) + u'\n';
  for (const RawNode& c : n.children) write_node(c, depth + 1, out);
  *out += indent + QLatin1String("End\n");
}
}  // namespace

QString write_template_tree(const RawNode& root) {
  QString out;
  write_node(root, 0, &out);
  return out;
}

// ---------------------------------------------------------------- model <-> tree

namespace {

// One row of a table that ties an enum value to its word in the template text; name_of and
// value_of search the tables from the top. The words are part of the file format: change one and
// templates saved with the old word no longer load. A new enum value needs a row here before it
// can be saved and read back.
template <typename E>
struct Names {
  E value;
  const char* name;
};

const Names<HAlign> kHAlign[] = {
    {HAlign::Left, "Left"}, {HAlign::Center, "Center"}, {HAlign::Right, "Right"}};
const Names<VAlign> kVAlign[] = {
    {VAlign::Top, "Top"}, {VAlign::Middle, "Middle"}, {VAlign::Bottom, "Bottom"}};
const Names<Orientation> kOrientation[] = {{Orientation::Portrait, "Portrait"},
                                           {Orientation::Landscape, "Landscape"}};
const Names<Dock> kDock[] = {{Dock::None, "None"}, {Dock::Fill, "Fill"}};
const Names<SummaryFunction> kSummary[] = {{SummaryFunction::Sum, "Sum"},
                                           {SummaryFunction::Count, "Count"},
                                           {SummaryFunction::Average, "Average"},
                                           {SummaryFunction::Min, "Min"},
                                           {SummaryFunction::Max, "Max"}};
const Names<BoxKind> kBoxKind[] = {{BoxKind::StaticText, "StaticText"},
                                   {BoxKind::Field, "Field"},
                                   {BoxKind::Parameter, "Parameter"},
                                   {BoxKind::Summary, "Summary"},
                                   {BoxKind::Picture, "Picture"},
                                   {BoxKind::Barcode, "Barcode"},
                                   {BoxKind::Line, "Line"},
                                   {BoxKind::Rectangle, "Rectangle"},
                                   {BoxKind::PageNumber, "PageNumber"},
                                   {BoxKind::Date, "Date"},
                                   {BoxKind::SubReport, "SubReport"}};
const Names<SummaryRange> kSummaryRange[] = {
    {SummaryRange::Band, "Band"}, {SummaryRange::Page, "Page"}, {SummaryRange::Running, "Running"}};
const Names<PictureSizeMode> kSizeMode[] = {{PictureSizeMode::KeepRatio, "KeepRatio"},
                                            {PictureSizeMode::Stretch, "Stretch"},
                                            {PictureSizeMode::Center, "Center"}};
const Names<BorderStyle> kBorderStyle[] = {{BorderStyle::Solid, "Solid"},
                                           {BorderStyle::Dash, "Dash"},
                                           {BorderStyle::Dot, "Dot"},
                                           {BorderStyle::DashDot, "DashDot"}};
// Unlike in the other tables, the values here are bits that are combined in one int.
const Names<BorderSide> kBorderSides[] = {
    {kBorderLeft, "Left"}, {kBorderTop, "Top"}, {kBorderRight, "Right"}, {kBorderBottom, "Bottom"}};

// Border sides as "Left|Top|Right|Bottom"; "None" for no side.
QString sides_name(int sides) {
  // The names come in table order, so a left and a right border give Left|Right.
  QStringList names;
  for (const auto& e : kBorderSides)
    if (sides & e.value) names << QString::fromLatin1(e.name);
  return names.isEmpty() ? QStringLiteral("None") : names.join(QLatin1Char('|'));
}
// Reads what sides_name writes, in any order and with blanks around the names. A name given twice
// sets the same bit again. An empty text or an unknown name is refused, and *sides changes only on
// success.
bool sides_from_name(const QString& s, int* sides) {
  int out = 0;
  if (s != QLatin1String("None")) {
    for (const QString& part : s.split(QLatin1Char('|'))) {
      int bit = 0;
      for (const auto& e : kBorderSides)
        if (part.trimmed() == QLatin1String(e.name)) bit = e.value;
      if (!bit) return false;
      out |= bit;
    }
  }
  *sides = out;
  return true;
}

const Names<FieldKind> kFieldKind[] = {
    {FieldKind::Text, "Text"},         {FieldKind::Integer, "Integer"}, {FieldKind::Float, "Float"},
    {FieldKind::Currency, "Currency"}, {FieldKind::Boolean, "Boolean"}, {FieldKind::Date, "Date"},
    {FieldKind::Picture, "Picture"}};

template <typename E, size_t N>
QString name_of(const Names<E> (&table)[N], E v) {
  for (const auto& e : table)
    if (e.value == v) return QString::fromLatin1(e.name);
  return {};
}
// Matches the whole word including its case, so left is not Left. *v keeps its value when nothing
// matches.
template <typename E, size_t N>
bool value_of(const Names<E> (&table)[N], const QString& s, E* v) {
  for (const auto& e : table) {
    if (s == QLatin1String(e.name)) {
      *v = e.value;
      return true;
    }
  }
  return false;
}

// Gives the shortest digits that read back as the same double, so 0.1 is written as 0.1 and
// In::num restores the exact value.
QString number_name(double v) {
  return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
// An opaque colour gives #RRGGBB, another one #AARRGGBB with alpha first: red at alpha 128 becomes
// #80FF0000. In::color tells the two forms apart by their length.
QString color_name(const QColor& c) {
  QString s = c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
  return s.toUpper();
}

// Builds one object of the tree: known properties only where they differ from the default.
struct Out {
  // finish moves this node out, so an Out builds one object and is then spent.
  RawNode node;
  explicit Out(const char* type) { node.type = QString::fromLatin1(type); }
  void put(const char* k, const QString& v) {
    node.properties.emplace_back(QString::fromLatin1(k), v);
  }
  // The default d must be what the model holds before In reads it, since a property left out is
  // never touched on loading. Changing a default in the model therefore changes the meaning of
  // saved templates that leave that property out. A null and an empty QString compare equal, so
  // neither is written against an empty default.
  void str(const char* k, const QString& v, const QString& d = {}) {
    if (v != d) put(k, v);
  }
  // The comparison can be exact: an untouched default is equal, and a value that differs in its
  // last digit is simply written.
  void num(const char* k, double v, double d) {
    if (v != d) put(k, number_name(v));
  }
  void integer(const char* k, int v, int d) {
    if (v != d) put(k, QString::number(v));
  }
  void flag(const char* k, bool v, bool d) {
    if (v != d) put(k, v ? QStringLiteral("True") : QStringLiteral("False"));
  }
  void color(const char* k, const QColor& v, const QColor& d) {
    // An invalid colour that differs from the default is written as an empty value, which
    // In::color turns back into an invalid colour.
    if (v != d) put(k, v.isValid() ? color_name(v) : QString());
  }
  template <typename E, size_t N>
  void named(const char* k, const Names<E> (&t)[N], E v, E d) {
    if (v != d) put(k, name_of(t, v));
  }
  void sides(const char* k, int v, int d) {
    if (v != d) put(k, sides_name(v));
  }
  void font(const Font& f, const Font& d) {
    str("FontName", f.name, d.name);
    num("FontSize", f.size, d.size);
    flag("FontBold", f.bold, d.bold);
    flag("FontItalic", f.italic, d.italic);
    flag("FontUnderline", f.underline, d.underline);
  }
  void child(RawNode n) { node.children.push_back(std::move(n)); }
  // Adds what the reader did not know behind the known parts and hands the node over. The order
  // matters for objects: on the next load the first of a type is taken as the known one, so the
  // known one has to come first.
  RawNode finish(const Unknown& u) {
    for (const auto& p : u.properties) node.properties.push_back(p);
    for (const auto& c : u.children) node.children.push_back(c);
    return std::move(node);
  }
};

// Reads the known properties of one object; what is left goes to its Unknown.
struct In {
  // A reference, not a copy, so the node has to outlive its In.
  const RawNode& node;
  QString* error;
  // One mark for each property, set by get; rest collects the properties left unmarked.
  std::vector<char> used;
  In(const RawNode& n, QString* e) : node(n), error(e), used(n.properties.size(), 0) {}

  // Puts the object's type before the message and returns false, so a reader can return the call
  // itself. A message already there stays, so the first cause is the one reported.
  bool fail(const QString& why) {
    if (error && error->isEmpty()) *error = node.type + QStringLiteral("：") + why;
    return false;
  }
  // The value of a known property; a second one of the same name is a broken text.
  const QString* get(const char* k, bool* ok) {
    // The search goes on after a match in order to notice a second one. Null with *ok untouched
    // means the property is absent, null with *ok false means it is repeated; that is why the
    // readers below return ok when they get null.
    const QString* found = nullptr;
    for (size_t i = 0; i < node.properties.size(); ++i) {
      if (node.properties[i].first == QLatin1String(k)) {
        if (found) {
          *ok = fail(QStringLiteral("属性 %1 重复").arg(QLatin1String(k)));
          return nullptr;
        }
        found = &node.properties[i].second;
        used[i] = 1;
      }
    }
    return found;
  }
  // As in the readers after it, an absent property counts as success and leaves *out alone, which
  // is how defaults survive loading.
  bool str(const char* k, QString* out) {
    bool ok = true;
    if (const QString* v = get(k, &ok)) *out = *v;
    return ok;
  }
  bool num(const char* k, double* out) {
    bool ok = true;
    const QString* v = get(k, &ok);
    if (!v) return ok;
    bool good = false;
    double d = v->toDouble(&good);
    if (!good || !std::isfinite(d))
      return fail(QStringLiteral("%1 不是数字").arg(QLatin1String(k)));
    *out = d;
    return true;
  }
  bool integer(const char* k, int* out) {
    bool ok = true;
    const QString* v = get(k, &ok);
    if (!v) return ok;
    bool good = false;
    int n = v->toInt(&good);
    if (!good) return fail(QStringLiteral("%1 不是整数").arg(QLatin1String(k)));
    *out = n;
    return true;
  }
  bool flag(const char* k, bool* out) {
    bool ok = true;
    const QString* v = get(k, &ok);
    if (!v) return ok;
    if (*v == QLatin1String("True"))
      *out = true;
    else if (*v == QLatin1String("False"))
      *out = false;
    else
      return fail(QStringLiteral("%1 应为 True 或 False").arg(QLatin1String(k)));
    return true;
  }
  bool color(const char* k, QColor* out) {
    static const QRegularExpression re(QStringLiteral("^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    bool ok = true;
    const QString* v = get(k, &ok);
    if (!v) return ok;
    if (v->isEmpty()) {
      *out = QColor();
      return true;
    }
    if (!re.match(*v).hasMatch()) return fail(QStringLiteral("%1 不是颜色").arg(QLatin1String(k)));
    // The pattern has left seven or nine characters, all hex digits after the #, so toUInt cannot
    // fail. Six digits carry no alpha and get 0xFF in front: #FF0000 becomes 0xFFFF0000. Eight
    // digits bring their own, so #80FF0000 is red at alpha 128.
    const uint x = v->mid(1).toUInt(nullptr, 16);
    *out = v->size() == 7 ? QColor::fromRgb(QRgb(0xFF000000u | x)) : QColor::fromRgba(QRgb(x));
    return true;
  }
  template <typename E, size_t N>
  bool named(const char* k, const Names<E> (&t)[N], E* out) {
    bool ok = true;
    const QString* v = get(k, &ok);
    if (!v) return ok;
    if (!value_of(t, *v, out))
      return fail(QStringLiteral("%1 的值 %2 无法识别").arg(QLatin1String(k), *v));
    return true;
  }
  bool sides(const char* k, int* out) {
    bool ok = true;
    const QString* v = get(k, &ok);
    if (!v) return ok;
    if (!sides_from_name(*v, out))
      return fail(QStringLiteral("%1 的值 %2 无法识别").arg(QLatin1String(k), *v));
    return true;
  }
  // The names must match those in Out::font. The chain stops at the first property that fails,
  // when earlier members may have changed already.
  bool font(Font* f) {
    return str("FontName", &f->name) && num("FontSize", &f->size) && flag("FontBold", &f->bold) &&
           flag("FontItalic", &f->italic) && flag("FontUnderline", &f->underline);
  }
  // Call this after all known properties have been asked for. One asked for later would already
  // sit in the Unknown too, could be written twice by the next save, and get would refuse that
  // text as a repeated property.
  void rest(Unknown* u) {
    for (size_t i = 0; i < node.properties.size(); ++i)
      if (!used[i]) u->properties.push_back(node.properties[i]);
  }
};

// ---- writing

RawNode write_report(const Report& r);

// Compares the box with a newly made Box, whose members are the defaults. A name written here
// needs its counterpart in read_box; without it the value would land in the box's Unknown on
// loading and the member would keep its default.
RawNode write_box(const Box& b) {
  Box d;
  Out o("Box");
  // Written even when it equals the default, because read_box refuses a box without a Kind.
  o.put("Kind", name_of(kBoxKind, b.kind));
  o.str("Name", b.name);
  o.num("Left", b.left, d.left);
  o.num("Top", b.top, d.top);
  o.num("Width", b.width, d.width);
  o.num("Height", b.height, d.height);
  o.named("Dock", kDock, b.dock, d.dock);
  o.flag("Visible", b.visible, d.visible);
  o.str("Text", b.text);
  o.str("DataField", b.data_field);
  o.str("Parameter", b.parameter);
  o.str("Format", b.format);
  o.named("SummaryFunction", kSummary, b.summary_function, d.summary_function);
  o.named("SummaryRange", kSummaryRange, b.summary_range, d.summary_range);
  o.integer("PictureIndex", b.picture_index, d.picture_index);
  o.named("SizeMode", kSizeMode, b.size_mode, d.size_mode);
  o.str("BarcodeType", b.barcode_type);
  o.flag("BarcodeShowText", b.barcode_show_text, d.barcode_show_text);
  o.num("BarcodeModuleWidth", b.barcode_module_width, d.barcode_module_width);
  o.integer("BarcodeErrorLevel", b.barcode_error_level, d.barcode_error_level);
  o.named("HAlign", kHAlign, b.h_align, d.h_align);
  o.named("VAlign", kVAlign, b.v_align, d.v_align);
  o.flag("WordWrap", b.word_wrap, d.word_wrap);
  o.font(b.font, d.font);
  o.color("ForeColor", b.fore_color, d.fore_color);
  o.color("BackColor", b.back_color, d.back_color);
  o.num("BorderWidth", b.border_width, d.border_width);
  o.sides("Borders", b.border_sides, d.border_sides);
  o.color("BorderColor", b.border_color, d.border_color);
  o.named("BorderStyle", kBorderStyle, b.border_style, d.border_style);
  o.str("SpanFrom", b.span_from_column);
  o.str("SpanTo", b.span_to_column);
  o.str("LinkFields", b.link_fields);
  // The nested report is written by the same function as the outermost one and becomes a child
  // object. In a box of another kind a sub_report is not written.
  if (b.kind == BoxKind::SubReport && b.sub_report) o.child(write_report(*b.sub_report));
  return o.finish(b.unknown);
}

// The type word comes from the caller, but the defaults come from a Section of the same kind, as
// they may depend on it. The section given to read_section has to be of that kind too, or the
// properties left out here would come back different.
RawNode write_section(const char* type, const Section& s) {
  Section d(s.kind);
  Out o(type);
  o.str("Name", s.name);
  o.num("Height", s.height, d.height);
  o.flag("Visible", s.visible, d.visible);
  o.color("BackColor", s.back_color, d.back_color);
  o.flag("CanGrow", s.can_grow, d.can_grow);
  o.flag("CanShrink", s.can_shrink, d.can_shrink);
  o.flag("NewPageBefore", s.new_page_before, d.new_page_before);
  o.flag("NewPageAfter", s.new_page_after, d.new_page_after);
  o.flag("RepeatOnEveryPage", s.repeat_on_every_page, d.repeat_on_every_page);
  o.flag("KeepTogether", s.keep_together, d.keep_together);
  for (const auto& b : s.boxes) o.child(write_box(*b));
  return o.finish(s.unknown);
}

// A known object that may appear once is written also when it holds only defaults if the unknown
// objects keep a second one of its type: else that one would load as the known one next time.
bool holds_child(const Unknown& u, const char* type) {
  for (const RawNode& c : u.children)
    if (c.type == QLatin1String(type)) return true;
  return false;
}

// Has to test everything write_section writes. A property missing here would be lost when it is
// the only one set in a group header or footer, because write_detail_grid would leave that section
// out.
bool section_is_default(const Section& s) {
  Section d(s.kind);
  return s.name.isEmpty() && s.height == d.height && s.visible == d.visible &&
         s.back_color == d.back_color && s.can_grow == d.can_grow && s.can_shrink == d.can_shrink &&
         s.new_page_before == d.new_page_before && s.new_page_after == d.new_page_after &&
         s.repeat_on_every_page == d.repeat_on_every_page && s.keep_together == d.keep_together &&
         s.boxes.empty() && s.unknown.empty();
}

// Serves both cells of a column, with type as the word that tells them apart. A cell of defaults
// gives a node with neither properties nor children, which is what child_unless_default looks for.
RawNode write_cell(const char* type, const Cell& c) {
  Cell d;
  Out o(type);
  o.str("Text", c.text);
  o.str("DataField", c.data_field);
  o.str("Format", c.format);
  o.named("HAlign", kHAlign, c.h_align, d.h_align);
  o.named("VAlign", kVAlign, c.v_align, d.v_align);
  o.font(c.font, d.font);
  o.color("ForeColor", c.fore_color, d.fore_color);
  o.color("BackColor", c.back_color, d.back_color);
  o.flag("WordWrap", c.word_wrap, d.word_wrap);
  o.flag("FreeCell", c.free_cell, d.free_cell);
  o.sides("Borders", c.border_sides, d.border_sides);
  o.num("BorderWidth", c.border_width, d.border_width);
  o.color("BorderColor", c.border_color, d.border_color);
  o.named("BorderStyle", kBorderStyle, c.border_style, d.border_style);
  for (const auto& b : c.boxes) o.child(write_box(*b));
  return o.finish(c.unknown);
}

// A node of defaults is left out, unless the template read in had one (so that it stays).
void child_unless_default(Out& o, RawNode n, const Unknown& parent_unknown, const char* type) {
  // Take a column read with two TitleCells, the first all defaults, the second kept in the
  // Unknown. Without the first in the text, the second would become the title cell on the next
  // load, so the empty one is written.
  if (!n.properties.empty() || !n.children.empty() || holds_child(parent_unknown, type))
    o.child(std::move(n));
}

// A page of defaults with nothing unknown gives an empty node, which write_report can then leave
// out. The label sheet below works the same way.
RawNode write_page(const Page& page) {
  Out p("Page");
  const Page dp;
  p.num("PaperWidth", page.paper_width, dp.paper_width);
  p.num("PaperHeight", page.paper_height, dp.paper_height);
  p.named("Orientation", kOrientation, page.orientation, dp.orientation);
  p.num("LeftMargin", page.left_margin, dp.left_margin);
  p.num("RightMargin", page.right_margin, dp.right_margin);
  p.num("TopMargin", page.top_margin, dp.top_margin);
  p.num("BottomMargin", page.bottom_margin, dp.bottom_margin);
  p.str("PaperName", page.paper_name);
  p.str("PrinterName", page.printer_name);
  p.integer("Copies", page.copies, dp.copies);
  return p.finish(page.unknown);
}

RawNode write_label_sheet(const LabelSheet& l) {
  Out p("LabelSheet");
  const LabelSheet dl;
  p.integer("Across", l.across, dl.across);
  p.integer("Down", l.down, dl.down);
  p.num("LabelWidth", l.label_width, dl.label_width);
  p.num("LabelHeight", l.label_height, dl.label_height);
  p.num("ColumnGap", l.column_gap, dl.column_gap);
  p.num("RowGap", l.row_gap, dl.row_gap);
  return p.finish(l.unknown);
}

RawNode write_record_set(const RecordSet& rs) {
  Out p("RecordSet");
  p.str("ConnectionText", rs.connection_text);
  p.str("QuerySQL", rs.query_sql);
  p.str("SortFields", rs.sort_fields);
  // Fields go out in index order, and read_recordset adds them one by one in the order of the
  // text.
  for (int i = 0; i < rs.fieldCount(); ++i) {
    const Field& f = *rs.fieldAt(i);
    Out fo("Field");
    fo.put("Name", f.name);
    fo.named("Kind", kFieldKind, f.kind, FieldKind::Text);
    fo.str("DBColumn", f.db_column);
    fo.str("Tag", f.tag);
    fo.str("Format", f.format);
    p.child(fo.finish(f.unknown));
  }
  return p.finish(rs.unknown);
}

// Writes a Column object for each column and a Group object for each group, in list order, which
// is the order read_grid rebuilds the lists in.
RawNode write_detail_grid(const DetailGrid& g) {
  const DetailGrid dg;
  Out p("DetailGrid");
  p.integer("FrozenColumns", g.frozen_columns, dg.frozen_columns);
  p.num("TitleRowHeight", g.title_row_height, dg.title_row_height);
  p.num("ContentRowHeight", g.content_row_height, dg.content_row_height);
  p.flag("ShowColumnLines", g.show_column_lines, dg.show_column_lines);
  p.flag("ShowRowLines", g.show_row_lines, dg.show_row_lines);
  p.color("ColumnLineColor", g.column_line_color, dg.column_line_color);
  p.color("RowLineColor", g.row_line_color, dg.row_line_color);
  const Column dc;
  for (const auto& c : g.columns) {
    Out co("Column");
    co.put("Name", c->name);
    co.num("Width", c->width, dc.width);
    co.flag("Visible", c->visible, dc.visible);
    child_unless_default(co, write_cell("TitleCell", c->title), c->unknown, "TitleCell");
    child_unless_default(co, write_cell("ContentCell", c->content), c->unknown, "ContentCell");
    p.child(co.finish(c->unknown));
  }
  for (const auto& gr : g.groups) {
    Out go("Group");
    go.str("Name", gr->name);
    go.str("ByField", gr->by_field);
    // The group's flags are compared with a plain false rather than with a new Group, so Group has
    // to start with them false for a flag left out to read back right.
    go.flag("KeepTogether", gr->keep_together, false);
    go.flag("PageBreak", gr->page_break, false);
    go.flag("RepeatHeader", gr->repeat_header, false);
    go.flag("HideDetail", gr->hide_detail, false);
    if (!section_is_default(gr->header) || holds_child(gr->unknown, "GroupHeader"))
      go.child(write_section("GroupHeader", gr->header));
    if (!section_is_default(gr->footer) || holds_child(gr->unknown, "GroupFooter"))
      go.child(write_section("GroupFooter", gr->footer));
    p.child(go.finish(gr->unknown));
  }
  return p.finish(g.unknown);
}

// Builds the Report object for the outermost template and, through write_box, for sub-reports. The
// order of the different parts is fixed here but free on loading; within the parameters, headers
// and footers the order of the text is the order of the list.
RawNode write_report(const Report& r) {
  const Report d;
  Out o("Report");
  // Version and Unit are written always, which lets read_report refuse a text in another version
  // or unit. A Report node is therefore never empty.
  o.put("Version", QStringLiteral("1"));
  o.put("Unit", QStringLiteral("cm"));
  o.str("Title", r.title);
  o.str("ConnectionText", r.connection_text);
  o.font(r.font, d.font);
  o.flag("OneRecordPerPage", r.one_record_per_page, d.one_record_per_page);
  child_unless_default(o, write_page(r.page), r.unknown, "Page");
  child_unless_default(o, write_label_sheet(r.labels), r.unknown, "LabelSheet");
  for (const auto& prm : r.parameters) {
    Out p("Parameter");
    p.put("Name", prm->name);
    p.named("Kind", kFieldKind, prm->kind, FieldKind::Text);
    p.str("Value", prm->value);
    o.child(p.finish(prm->unknown));
  }
  child_unless_default(o, write_record_set(*r.recordSet()), r.unknown, "RecordSet");
  for (const auto& s : r.report_headers) o.child(write_section("ReportHeader", *s));
  // These parts are optional, and their mere presence counts: an existing section is written even
  // when it holds only defaults, or it would be gone after loading.
  if (r.page_header) o.child(write_section("PageHeader", *r.page_header));
  if (r.detail_grid) o.child(write_detail_grid(*r.detail_grid));
  if (r.detail_section) o.child(write_section("Detail", *r.detail_section));
  if (r.page_footer) o.child(write_section("PageFooter", *r.page_footer));
  for (const auto& s : r.report_footers) o.child(write_section("ReportFooter", *s));
  return o.finish(r.unknown);
}

// ---- reading

bool read_report(const RawNode& n, Report* r, QString* error);

// Fills a newly made box. Properties missing from the text leave the defaults in place. On false
// the box may be partly read, and read_boxes drops it.
bool read_box(const RawNode& n, Box* b, QString* error) {
  In in(n, error);
  bool ok = true;
  QString kind;
  // An absent Kind leaves the text empty, which matches no row of kBoxKind, so the next test
  // refuses the box.
  if (!in.str("Kind", &kind)) return false;
  if (!value_of(kBoxKind, kind, &b->kind)) return in.fail(QStringLiteral("Kind 无法识别"));
  ok = in.str("Name", &b->name) && in.num("Left", &b->left) && in.num("Top", &b->top) &&
       in.num("Width", &b->width) && in.num("Height", &b->height) &&
       in.named("Dock", kDock, &b->dock) && in.flag("Visible", &b->visible) &&
       in.str("Text", &b->text) && in.str("DataField", &b->data_field) &&
       in.str("Parameter", &b->parameter) && in.str("Format", &b->format) &&
       in.named("SummaryFunction", kSummary, &b->summary_function) &&
       in.named("SummaryRange", kSummaryRange, &b->summary_range) &&
       in.integer("PictureIndex", &b->picture_index) &&
       in.named("SizeMode", kSizeMode, &b->size_mode) && in.str("BarcodeType", &b->barcode_type) &&
       in.flag("BarcodeShowText", &b->barcode_show_text) &&
       in.num("BarcodeModuleWidth", &b->barcode_module_width) &&
       in.integer("BarcodeErrorLevel", &b->barcode_error_level) &&
       in.named("HAlign", kHAlign, &b->h_align) && in.named("VAlign", kVAlign, &b->v_align) &&
       in.flag("WordWrap", &b->word_wrap) && in.font(&b->font) &&
       in.color("ForeColor", &b->fore_color) && in.color("BackColor", &b->back_color) &&
       in.num("BorderWidth", &b->border_width) && in.sides("Borders", &b->border_sides) &&
       in.color("BorderColor", &b->border_color) &&
       in.named("BorderStyle", kBorderStyle, &b->border_style) &&
       in.str("SpanFrom", &b->span_from_column) && in.str("SpanTo", &b->span_to_column) &&
       in.str("LinkFields", &b->link_fields);
  if (!ok) return false;
  in.rest(&b->unknown);
  for (const RawNode& c : n.children) {
    // The first Report inside a SubReport box becomes its sub-report. A second one, or one in a
    // box of another kind, goes to the Unknown and is written back as it was.
    if (b->kind == BoxKind::SubReport && c.type == QLatin1String("Report") && !b->sub_report) {
      b->sub_report = std::make_unique<Report>();
      // The calls run from report to section or cell, to box, and to report again. They come to an
      // end because parse_template_tree has limited the nesting of the tree.
      if (!read_report(c, b->sub_report.get(), error)) return false;
    } else {
      b->unknown.children.push_back(c);
    }
  }
  // A SubReport box without a Report object gets an empty one, so after a successful read
  // sub_report is not null for this kind.
  if (b->kind == BoxKind::SubReport && !b->sub_report) b->sub_report = std::make_unique<Report>();
  return true;
}

// Takes one child object, not the list. A Box is added in text order once it has been read
// completely; another type goes to the Unknown and counts as success.
bool read_boxes(const RawNode& c, std::vector<std::unique_ptr<Box>>* boxes, Unknown* unknown,
                QString* error) {
  if (c.type != QLatin1String("Box")) {
    unknown->children.push_back(c);
    return true;
  }
  auto b = std::make_unique<Box>();
  if (!read_box(c, b.get(), error)) return false;
  boxes->push_back(std::move(b));
  return true;
}

// The caller makes the section with its kind, and the defaults of that kind stay wherever the text
// says nothing.
bool read_section(const RawNode& n, Section* s, QString* error) {
  In in(n, error);
  if (!(in.str("Name", &s->name) && in.num("Height", &s->height) &&
        in.flag("Visible", &s->visible) && in.color("BackColor", &s->back_color) &&
        in.flag("CanGrow", &s->can_grow) && in.flag("CanShrink", &s->can_shrink) &&
        in.flag("NewPageBefore", &s->new_page_before) &&
        in.flag("NewPageAfter", &s->new_page_after) &&
        in.flag("RepeatOnEveryPage", &s->repeat_on_every_page) &&
        in.flag("KeepTogether", &s->keep_together)))
    return false;
  in.rest(&s->unknown);
  for (const RawNode& c : n.children)
    if (!read_boxes(c, &s->boxes, &s->unknown, error)) return false;
  return true;
}

// Counterpart of write_cell. The cell is part of a Column that has just been made, so the text
// changes only what it names.
bool read_cell(const RawNode& n, Cell* c, QString* error) {
  In in(n, error);
  if (!(in.str("Text", &c->text) && in.str("DataField", &c->data_field) &&
        in.str("Format", &c->format) && in.named("HAlign", kHAlign, &c->h_align) &&
        in.named("VAlign", kVAlign, &c->v_align) && in.font(&c->font) &&
        in.color("ForeColor", &c->fore_color) && in.color("BackColor", &c->back_color) &&
        in.flag("WordWrap", &c->word_wrap) && in.flag("FreeCell", &c->free_cell) &&
        in.sides("Borders", &c->border_sides) && in.num("BorderWidth", &c->border_width) &&
        in.color("BorderColor", &c->border_color) &&
        in.named("BorderStyle", kBorderStyle, &c->border_style)))
    return false;
  in.rest(&c->unknown);
  for (const RawNode& ch : n.children)
    if (!read_boxes(ch, &c->boxes, &c->unknown, error)) return false;
  return true;
}

// Columns and groups go to lists of their own, each in text order, so they may be mixed in the
// text; a save then writes all the columns before the groups.
bool read_grid(const RawNode& n, DetailGrid* g, QString* error) {
  In in(n, error);
  if (!(in.integer("FrozenColumns", &g->frozen_columns) &&
        in.num("TitleRowHeight", &g->title_row_height) &&
        in.num("ContentRowHeight", &g->content_row_height) &&
        in.flag("ShowColumnLines", &g->show_column_lines) &&
        in.flag("ShowRowLines", &g->show_row_lines) &&
        in.color("ColumnLineColor", &g->column_line_color) &&
        in.color("RowLineColor", &g->row_line_color)))
    return false;
  in.rest(&g->unknown);
  for (const RawNode& c : n.children) {
    if (c.type == QLatin1String("Column")) {
      auto col = std::make_unique<Column>();
      In ci(c, error);
      if (!(ci.str("Name", &col->name) && ci.num("Width", &col->width) &&
            ci.flag("Visible", &col->visible)))
        return false;
      ci.rest(&col->unknown);
      // The two cells are members that exist from the start, so flags have to remember whether one
      // was read. A second TitleCell goes to the Unknown instead of overwriting the first.
      bool have_title = false, have_content = false;
      for (const RawNode& cc : c.children) {
        if (cc.type == QLatin1String("TitleCell") && !have_title) {
          have_title = true;
          if (!read_cell(cc, &col->title, error)) return false;
        } else if (cc.type == QLatin1String("ContentCell") && !have_content) {
          have_content = true;
          if (!read_cell(cc, &col->content, error)) return false;
        } else {
          col->unknown.children.push_back(cc);
        }
      }
      g->columns.push_back(std::move(col));
    } else if (c.type == QLatin1String("Group")) {
      auto gr = std::make_unique<Group>();
      In gi(c, error);
      if (!(gi.str("Name", &gr->name) && gi.str("ByField", &gr->by_field) &&
            gi.flag("KeepTogether", &gr->keep_together) && gi.flag("PageBreak", &gr->page_break) &&
            gi.flag("RepeatHeader", &gr->repeat_header) && gi.flag("HideDetail", &gr->hide_detail)))
        return false;
      gi.rest(&gr->unknown);
      // The same rule for the two sections of a group: the first of each type is read, a repeated
      // one is kept as unknown.
      bool have_header = false, have_footer = false;
      for (const RawNode& cc : c.children) {
        if (cc.type == QLatin1String("GroupHeader") && !have_header) {
          have_header = true;
          if (!read_section(cc, &gr->header, error)) return false;
        } else if (cc.type == QLatin1String("GroupFooter") && !have_footer) {
          have_footer = true;
          if (!read_section(cc, &gr->footer, error)) return false;
        } else {
          gr->unknown.children.push_back(cc);
        }
      }
      g->groups.push_back(std::move(gr));
    } else {
      g->unknown.children.push_back(c);
    }
  }
  return true;
}

bool read_recordset(const RawNode& n, RecordSet* rs, QString* error) {
  In in(n, error);
  // ProgramSupplied is read as older texts and hand-written ones give it, never written: where
  // the records come from is the program's choice at run time (a query given later clears it).
  if (!(in.str("ConnectionText", &rs->connection_text) && in.str("QuerySQL", &rs->query_sql) &&
        in.str("SortFields", &rs->sort_fields) &&
        in.flag("ProgramSupplied", &rs->program_supplied)))
    return false;
  // ProgramSupplied was asked for above and so is marked as used, which keeps it out of the
  // Unknown and thereby out of the next saved text.
  in.rest(&rs->unknown);
  for (const RawNode& c : n.children) {
    if (c.type != QLatin1String("Field")) {
      rs->unknown.children.push_back(c);
      continue;
    }
    In fi(c, error);
    // addField needs name, kind and column at once, so they are read into locals first, and a bad
    // property fails before a field is added. A missing Kind means Text, the default
    // write_record_set leaves out.
    QString name, db_column, tag, format;
    FieldKind kind = FieldKind::Text;
    if (!(fi.str("Name", &name) && fi.named("Kind", kFieldKind, &kind) &&
          fi.str("DBColumn", &db_column) && fi.str("Tag", &tag) && fi.str("Format", &format)))
      return false;
    Field* f = rs->addField(name, kind, db_column);
    f->tag = tag;
    f->format = format;
    fi.rest(&f->unknown);
  }
  return true;
}

// Fills a report from its node, for the outermost template and for sub-reports alike. It expects a
// fresh or cleared report: were page_header set already, for example, the PageHeader in the text
// would go to the Unknown.
bool read_report(const RawNode& n, Report* r, QString* error) {
  In in(n, error);
  // read_box has checked the type of a sub-report before it calls; for the outermost object this
  // is the first check.
  if (n.type != QLatin1String("Report")) return in.fail(QStringLiteral("模板应以 Report 开始"));
  // A text that names neither is taken as version 1 in cm. Both are checked before other
  // properties are taken over, since lengths in another unit would be read as wrong sizes.
  QString version = QStringLiteral("1"), unit = QStringLiteral("cm");
  if (!(in.str("Version", &version) && in.str("Unit", &unit))) return false;
  if (version != QLatin1String("1")) return in.fail(QStringLiteral("不支持的版本 ") + version);
  if (unit != QLatin1String("cm")) return in.fail(QStringLiteral("不支持的长度单位 ") + unit);
  if (!(in.str("Title", &r->title) && in.str("ConnectionText", &r->connection_text) &&
        in.font(&r->font) && in.flag("OneRecordPerPage", &r->one_record_per_page)))
    return false;
  in.rest(&r->unknown);
  // Page, label sheet and record set are part of the report from the start, so flags mark the
  // first one read. The optional sections below use their null pointers for the same purpose.
  bool have_page = false, have_rs = false, have_labels = false;
  for (const RawNode& c : n.children) {
    const QString& t = c.type;
    if (t == QLatin1String("Page") && !have_page) {
      have_page = true;
      In pi(c, error);
      Page& p = r->page;
      if (!(pi.num("PaperWidth", &p.paper_width) && pi.num("PaperHeight", &p.paper_height) &&
            pi.named("Orientation", kOrientation, &p.orientation) &&
            pi.num("LeftMargin", &p.left_margin) && pi.num("RightMargin", &p.right_margin) &&
            pi.num("TopMargin", &p.top_margin) && pi.num("BottomMargin", &p.bottom_margin) &&
            pi.str("PaperName", &p.paper_name) && pi.str("PrinterName", &p.printer_name) &&
            pi.integer("Copies", &p.copies)))
        return false;
      pi.rest(&p.unknown);
      // A Page has no child objects that are known, so all of its children are kept as they are.
      // LabelSheet and Parameter do the same.
      p.unknown.children = c.children;
    } else if (t == QLatin1String("LabelSheet") && !have_labels) {
      have_labels = true;
      In li(c, error);
      LabelSheet& l = r->labels;
      if (!(li.integer("Across", &l.across) && li.integer("Down", &l.down) &&
            li.num("LabelWidth", &l.label_width) && li.num("LabelHeight", &l.label_height) &&
            li.num("ColumnGap", &l.column_gap) && li.num("RowGap", &l.row_gap)))
        return false;
      li.rest(&l.unknown);
      l.unknown.children = c.children;
    } else if (t == QLatin1String("Parameter")) {
      In pi(c, error);
      auto prm = std::make_unique<Parameter>();
      if (!(pi.str("Name", &prm->name) && pi.named("Kind", kFieldKind, &prm->kind) &&
            pi.str("Value", &prm->value)))
        return false;
      pi.rest(&prm->unknown);
      prm->unknown.children = c.children;
      r->parameters.push_back(std::move(prm));
    } else if (t == QLatin1String("RecordSet") && !have_rs) {
      have_rs = true;
      if (!read_recordset(c, r->recordSet(), error)) return false;
    } else if (t == QLatin1String("ReportHeader")) {
      // Report headers and footers may repeat: each one in the text adds a section, which is then
      // filled in place.
      if (!read_section(c, r->addReportHeader(), error)) return false;
    } else if (t == QLatin1String("ReportFooter")) {
      if (!read_section(c, r->addReportFooter(), error)) return false;
    } else if (t == QLatin1String("PageHeader") && !r->page_header) {
      r->page_header = std::make_unique<Section>(SectionKind::PageHeader);
      if (!read_section(c, r->page_header.get(), error)) return false;
    } else if (t == QLatin1String("PageFooter") && !r->page_footer) {
      r->page_footer = std::make_unique<Section>(SectionKind::PageFooter);
      if (!read_section(c, r->page_footer.get(), error)) return false;
    } else if (t == QLatin1String("Detail") && !r->detail_section) {
      r->detail_section = std::make_unique<Section>(SectionKind::Detail);
      if (!read_section(c, r->detail_section.get(), error)) return false;
    } else if (t == QLatin1String("DetailGrid") && !r->detail_grid) {
      if (!read_grid(c, r->ensureGrid(), error)) return false;
    } else {
      // Takes the unknown types as well as second copies of objects that may appear once;
      // write_report puts them back behind the known parts.
      r->unknown.children.push_back(c);
    }
  }
  return true;
}

}  // namespace

// Replaces the whole report. The first clear gives read_report an empty report to fill, and the
// second removes what was read before a failure, so no half-loaded report remains. On success
// *error and last_error_ become empty.
bool Report::loadFromText(const QString& text, QString* error) {
  clear();
  QString why;
  RawNode root;
  bool ok = parse_template_tree(text, &root, &why) && read_report(root, this, &why);
  if (!ok) {
    clear();
    // Makes sure that a false result comes with a message even when the steps before gave none.
    if (why.isEmpty()) why = QStringLiteral("模板文本有误");
  }
  if (error) *error = why;
  last_error_ = why;
  return ok;
}

QString Report::saveToText() const {
  return write_template_tree(write_report(*this));
}

namespace {

// Characters a Chinese template text is made of beyond ASCII: ideographs, CJK and full-width
// punctuation, and the few Latin-1 signs such texts use (° × ÷ · ±).
bool common_in_templates(char32_t c) {
  // ASCII is not covered, so the caller tests only characters from 0x80 up. The range 0x2010 to
  // 0x203B holds dashes, curly quotes and the ellipsis.
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || c == 0xB0 || c == 0xD7 || c == 0xF7 || c == 0xB7 ||
         c == 0xB1 || (c >= 0x2010 && c <= 0x203B);
}

// The template file's text. Templates are GBK, as the program saves them; a file saved in
// UTF-8 by an editor is taken as UTF-8 when it says so or cannot be anything else:
// - a UTF-8 byte-order mark: UTF-8 (refused when the rest is not UTF-8);
// - not valid UTF-8: GBK, as before (every GBK text with a few Chinese characters is here:
//   GBK's trail bytes rarely form UTF-8 sequences);
// - valid UTF-8 but not valid GBK: UTF-8;
// - valid as both: UTF-8 only when its UTF-8 reading is made of the characters Chinese
//   templates hold; GBK bytes that happen to read as UTF-8 read as Latin, Greek, Cyrillic or
//   rare signs instead. Otherwise GBK, as before.
// False with *why when the bytes are neither.
bool decode_template_bytes(const QByteArray& bytes, QString* out, QString* why) {
  const bool bom = bytes.startsWith("\xEF\xBB\xBF");
  const QByteArray body = bom ? bytes.mid(3) : bytes;
  // Stateless makes a sequence cut off at the end of the bytes an error; otherwise it would be
  // held over for a further call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode does its work when its result is turned into a QString, so the type on the left
  // matters: hasError below can answer only after that.
  const QString as_utf8 = utf8.decode(body);
  const bool valid_utf8 = !utf8.hasError();
  if (bom) {
    if (!valid_utf8) {
      *why = QStringLiteral("模板文件标明为 UTF-8 编码，但内容不是有效的 UTF-8 文本");
      return false;
    }
    *out = as_utf8;
    return true;
  }
  bool valid_gbk = true;
  QString as_gbk = text::gbk_to_qstring(body, &valid_gbk);
  if (valid_utf8 && !valid_gbk) {
    *out = as_utf8;
    return true;
  }
  // Both readings are valid here. A text of pure ASCII passes the loop and is the same either way.
  // The GBK bytes C4 A3 for 模 also read as UTF-8, as U+0123, a Latin letter outside the common
  // set; a file with only that character beyond ASCII stays GBK.
  if (valid_utf8) {
    bool common = true;
    // toUcs4 joins surrogate pairs, so a character beyond the BMP is judged as one code point, and
    // it counts as uncommon.
    for (char32_t c : as_utf8.toUcs4())
      if (c >= 0x80 && !common_in_templates(c)) {
        common = false;
        break;
      }
    if (common) {
      *out = as_utf8;
      return true;
    }
  }
  // Bytes valid only as UTF-8 have returned above, so a GBK reading that is not valid means here
  // that neither encoding fits.
  if (!valid_gbk) {
    *why = QStringLiteral("模板文件既不是 GBK 也不是 UTF-8 编码的文本");
    return false;
  }
  *out = std::move(as_gbk);
  return true;
}

}  // namespace

// Settles the encoding and leaves the rest to loadFromText. A file that cannot be opened or
// decoded clears the report too, so the template loaded before does not remain after a failure.
bool Report::loadFromFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    clear();
    if (error) *error = QStringLiteral("无法打开模板文件：") + path;
    return false;
  }
  QString content, why;
  if (!decode_template_bytes(f.readAll(), &content, &why)) {
    clear();
    if (error) *error = why + QStringLiteral("：") + path;
    return false;
  }
  return loadFromText(content, error);
}

bool Report::saveToFile(const QString& path, QString* error) const {
  // The text holds only what GBK can hold (see encode_value), so nothing is lost here.
  QSaveFile f(path);
  // QSaveFile writes to a temporary file and commit puts it in the place of the old one, so a
  // failed save leaves the previous template as it was. The tests run from left to right, and
  // commit is reached only after a successful write.
  if (!f.open(QIODevice::WriteOnly) || f.write(text::qstring_to_gbk(saveToText())) < 0 ||
      !f.commit()) {
    if (error) *error = QStringLiteral("无法写入模板文件：") + path;
    return false;
  }
  return true;
}

}  // namespace report
