/*
 * Keeps an INI file as a list of lines, with the raw GBK bytes of a line beside what parse() read
 * from them. load() fills the list; lookups find a section line, then search the lines below it up
 * to the next section. save() writes only the raw bytes, so an edit must change raw and the parsed
 * fields together. Indexes from find_section and find_key hold only until a line is inserted or
 * erased. The one-call functions at the end load the file anew on every call.
 */
#include "platform/text/ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/text/gbk.h"

namespace text {
namespace {

// The blanks the profile functions trim: ASCII white space and the DOS end-of-file mark. A
// full-width blank (U+3000) is text.
bool is_blank(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x1a;
}

QString trim_blanks(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.sliced(b, e - b).toString();
}

// U+0250 is the first character past the Latin Extended-B block, so Greek, Cyrillic and full-width
// letters compare exactly.
QChar fold(QChar c) {
  return c.unicode() < 0x250 ? c.toLower() : c;
}

bool has_line_break(const QString& s) {
  return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Works on undecoded bytes: a GBK lead byte is above 0x80 and a trail byte is at least 0x40, so no
// part of a Chinese character looks blank. An empty line counts as blank.
bool is_blank_line(const QByteArray& raw) {
  for (char c : raw)
    if (!is_blank(QChar(static_cast<unsigned char>(c)))) return false;
  return true;
}

}  // namespace

bool ini_names_equal(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

IniFile::IniFile(const QString& path) {
  load(path);
}

IniFile::Line IniFile::parse(const QByteArray& raw, bool* lossless) {
  Line line;
  line.raw = raw;
  const QString t = gbk_to_qstring(raw, lossless);
  const QString s = trim_blanks(t);
  // Comments, blank lines and text without '=' stay Kind::Other: lookups pass over them, while raw
  // carries them through a save.
  if (s.isEmpty() || s.startsWith(QLatin1Char(';'))) return line;
  if (s.startsWith(QLatin1Char('['))) {
    // The last ']' closes the name, so "[a]b]" names the section "a]b"; text after it is ignored.
    const qsizetype close = s.lastIndexOf(QLatin1Char(']'));
    if (close > 0) {
      line.kind = Kind::Section;
      line.name = trim_blanks(QStringView(s).sliced(1, close - 1));
    }
    return line;
  }
  // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
  const qsizetype eq = s.indexOf(QLatin1Char('='));
  if (eq < 0) return line;
  line.kind = Kind::Key;
  line.name = trim_blanks(QStringView(s).first(eq));
  // Trimmed before the quotes come off, so blanks inside them survive: k = " x " reads as x with a
  // blank on both sides.
  QString v = trim_blanks(QStringView(s).sliced(eq + 1));
  // One pair of surrounding quotes is not part of the value.
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
      v.back() == v.front())
    v = v.sliced(1, v.size() - 2);
  line.value = v;
  return line;
}

bool IniFile::load(const QString& path) {
  // Set before the file is opened, so that after a failed load of a missing file save() can still
  // create it; ini_write relies on this.
  path_ = path;
  lines_.clear();
  lossless_ = true;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = f.readAll();
  qsizetype start = 0;
  // Splitting before decoding is sound because 0x0A is never a GBK trail byte. A final line end
  // adds no empty line after it.
  while (start < all.size()) {
    qsizetype nl = all.indexOf('\n', start);
    const qsizetype end = nl < 0 ? all.size() : nl;
    QByteArray raw = all.mid(start, end - start);
    if (raw.endsWith('\r')) raw.chop(1);
    bool ok = true;
    lines_.push_back(parse(raw, &ok));
    if (!ok) lossless_ = false;
    start = end + 1;
  }
  return true;
}

bool IniFile::save() const {
  if (path_.isEmpty()) return false;
  QByteArray all;
  for (const Line& l : lines_) {
    all += l.raw;
    // Lines that ended in a bare LF, and a last line without an end, also get CRLF here.
    all += "\r\n";
  }
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(all) != all.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

bool IniFile::save_as(const QString& path) {
  path_ = path;
  return save();
}

// Names are looked up trimmed, as set_value stores them: " 安装 " and "安装" are one section.
int IniFile::find_section(const QString& section) const {
  const QString name = trim_blanks(section);
  // The first match wins; a later section of the same name is not searched.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Section && ini_names_equal(lines_[i].name, name))
      return static_cast<int>(i);
  return -1;
}

int IniFile::section_end(int sec) const {
  size_t i = static_cast<size_t>(sec) + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return static_cast<int>(i);
}

int IniFile::find_key(int sec, const QString& key) const {
  const QString name = trim_blanks(key);
  const int end = section_end(sec);
  for (int i = sec + 1; i < end; ++i)
    if (lines_[i].kind == Kind::Key && ini_names_equal(lines_[i].name, name)) return i;
  return -1;
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& default_value) const {
  const int sec = find_section(section);
  const int k = sec < 0 ? -1 : find_key(sec, key);
  // A key that is present with an empty value returns the empty text, not the default.
  if (k >= 0) return lines_[k].value;
  // The profile functions drop trailing blanks of the default as well.
  QString d = default_value;
  while (!d.isEmpty() && is_blank(d.back())) d.chop(1);
  return d;
}

bool IniFile::contains(const QString& section, const QString& key) const {
  const int sec = find_section(section);
  return sec >= 0 && find_key(sec, key) >= 0;
}

bool IniFile::set_value(const QString& section, const QString& key, const QString& value) {
  const QString s = trim_blanks(section);
  const QString k = trim_blanks(key);
  // A key starting with ';' or '[' would be read back as a comment or a section header, and one
  // holding '=' would be split too early.
  if (s.isEmpty() || k.isEmpty() || has_line_break(section) || has_line_break(key) ||
      has_line_break(value) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';')) ||
      k.startsWith(QLatin1Char('[')))
    return false;
  bool ok = true;
  int sec = find_section(s);
  if (sec < 0) {
    // A blank line sets the new section off from the text before it, unless the file is empty or
    // already ends in one.
    if (!lines_.empty() && !is_blank_line(lines_.back().raw)) lines_.push_back(Line{});
    Line header;
    header.raw = qstring_to_gbk(QLatin1Char('[') + s + QLatin1Char(']'), &ok);
    header.kind = Kind::Section;
    header.name = s;
    lines_.push_back(header);
    sec = static_cast<int>(lines_.size()) - 1;
  }
  const int existing = find_key(sec, k);
  // A replaced line keeps the key as the file spells it.
  const QString name = existing >= 0 ? lines_[existing].name : k;
  bool value_ok = true;
  QByteArray raw = qstring_to_gbk(name, &ok) + '=' + qstring_to_gbk(value, &value_ok);
  if (!value_ok) ok = false;
  if (!ok) lossless_ = false;
  // Parsing the encoded bytes makes value() return what a reload would: trimmed, unquoted, and
  // with '?' for characters GBK lacks.
  Line line = parse(raw, &value_ok);
  if (existing >= 0) {
    lines_[existing] = line;
    return true;
  }
  // A new key goes after the last non-blank line of its section.
  int at = section_end(sec);
  while (at > sec + 1 && is_blank_line(lines_[at - 1].raw)) --at;
  // With [a], x=1, a blank line and [b] at 0 to 3, the section ends at 3 and the step back gives
  // 2, so the blank line stays in front of [b].
  lines_.insert(lines_.begin() + at, line);
  return true;
}

bool IniFile::remove_key(const QString& section, const QString& key) {
  const int sec = find_section(section);
  const int k = sec < 0 ? -1 : find_key(sec, key);
  if (k < 0) return false;
  lines_.erase(lines_.begin() + k);
  return true;
}

QStringList IniFile::sections() const {
  QStringList out;
  for (const Line& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    for (const QString& o : out) seen = seen || ini_names_equal(o, l.name);
    if (!seen) out << l.name;
  }
  return out;
}

QList<std::pair<QString, QString>> IniFile::entries(const QString& section) const {
  QList<std::pair<QString, QString>> out;
  const int sec = find_section(section);
  if (sec < 0) return out;
  const int end = section_end(sec);
  for (int i = sec + 1; i < end; ++i) {
    const Line& l = lines_[i];
    if (l.kind != Kind::Key || l.name.isEmpty()) continue;
    bool seen = false;
    // The first of several equal keys is kept, which is also the one value() finds.
    for (const auto& o : out) seen = seen || ini_names_equal(o.first, l.name);
    if (!seen) out.push_back({l.name, l.value});
  }
  return out;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList out;
  for (const auto& e : entries(section)) out << e.first;
  return out;
}

QString ini_read(const QString& path, const QString& section, const QString& key,
                 const QString& default_value) {
  return IniFile(path).value(section, key, default_value);
}

bool ini_write(const QString& path, const QString& section, const QString& key,
               const QString& value, bool* lossless) {
  IniFile ini;
  // A file that exists but cannot be read must not be replaced by one holding only this key.
  if (!ini.load(path) && QFileInfo::exists(path)) return false;
  bool ok = true;
  // Encoded only to learn whether anything is lost; the result is thrown away. A loss does not
  // stop the write.
  qstring_to_gbk(section + key + value, &ok);
  if (lossless) *lossless = ok;
  return ini.set_value(section, key, value) && ini.save();
}

QStringList ini_keys(const QString& path, const QString& section) {
  return IniFile(path).keys(section);
}

QList<std::pair<QString, QString>> ini_section(const QString& path, const QString& section) {
  return IniFile(path).entries(section);
}

}  // namespace text
