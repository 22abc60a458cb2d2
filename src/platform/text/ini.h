#pragma once
// INI files with the semantics of the Windows profile-string functions: section and key names
// match regardless of the case of Latin letters; a missing file, section or key gives the
// caller's default; a value is trimmed of blanks at both ends and one pair of surrounding quotes
// ("..." or '...') is stripped; writing replaces the value in place and keeps every other line
// byte for byte. Files are GBK with CRLF line ends. Parsing works on decoded text, so a GBK
// trail byte equal to '[', ']', '=', ';' or '\' is never mistaken for syntax.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace text {

class IniFile {
 public:
  IniFile() = default;
  // Loads the file when it exists; a missing file is an empty one.
  explicit IniFile(const QString& path);

  // False when the file does not exist or cannot be read (the object is then empty).
  bool load(const QString& path);
  // Writes the file (GBK, CRLF) atomically. False when it cannot be written.
  bool save() const;
  bool save_as(const QString& path);

  const QString& path() const { return path_; }
  // False when the file held bytes that were not GBK, or a value set could not be encoded.
  bool lossless() const { return lossless_; }

  QString value(const QString& section, const QString& key,
                const QString& default_value = QString()) const;
  bool contains(const QString& section, const QString& key) const;
  // Creates section and key as needed. False (and nothing changed) for a key that is empty or
  // holds '=' or a line break, a section that is empty or holds a line break, or a value with
  // a line break: any of these would corrupt the file.
  bool set_value(const QString& section, const QString& key, const QString& value);
  // Removes the key's line; false when there was none.
  bool remove_key(const QString& section, const QString& key);

  QStringList sections() const;
  // Keys of the section in file order (first spelling of each); empty when there is no section.
  QStringList keys(const QString& section) const;
  // Keys and their values (read as value() reads them) in file order.
  QList<std::pair<QString, QString>> entries(const QString& section) const;

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    QByteArray raw;  // the bytes on disk, without line end
    Kind kind = Kind::Other;
    QString name;   // section name or key, trimmed
    QString value;  // key lines: the value as read
  };
  static Line parse(const QByteArray& raw, bool* lossless);
  // Index of the section line, -1 when missing.
  int find_section(const QString& section) const;
  // Index of the key line in the section starting at `sec`, -1 when missing.
  int find_key(int sec, const QString& key) const;
  // One past the last line of the section starting at `sec`.
  int section_end(int sec) const;

  QString path_;
  std::vector<Line> lines_;
  bool lossless_ = true;
};

// One-call forms, as GetPrivateProfileString / WritePrivateProfileString.
QString ini_read(const QString& path, const QString& section, const QString& key,
                 const QString& default_value = QString());
// Creates the file when missing (not its folder). False when it cannot be written or the name
// or value is refused (see IniFile::set_value). *lossless false when the value had characters
// GBK cannot hold (written as '?').
bool ini_write(const QString& path, const QString& section, const QString& key,
               const QString& value, bool* lossless = nullptr);
QStringList ini_keys(const QString& path, const QString& section);
QList<std::pair<QString, QString>> ini_section(const QString& path, const QString& section);

// Case-insensitive for Latin letters only, as profile names compare.
bool ini_names_equal(const QString& a, const QString& b);

}  // namespace text
