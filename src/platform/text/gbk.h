#pragma once
// GBK is the code page of every file the program exchanges; inside, text is QString / UTF-8.
// Conversions never lose text silently: a byte sequence that is not GBK decodes to U+FFFD and a
// character that GBK cannot hold encodes as '?', and either is reported through `lossless`.

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace text {

// Decodes GBK bytes. *lossless becomes false when some bytes were not valid GBK.
QString gbk_to_qstring(const QByteArray& gbk, bool* lossless = nullptr);

// Encodes to GBK. *lossless becomes false when some character had to be replaced by '?'.
QByteArray qstring_to_gbk(const QString& s, bool* lossless = nullptr);

// The same on UTF-8 byte strings (invalid UTF-8 input is reported the same way).
std::string gbk_to_utf8(std::string_view gbk, bool* lossless = nullptr);
std::string utf8_to_gbk(std::string_view utf8, bool* lossless = nullptr);

// Reads a whole GBK text file; false when it cannot be read. *lossless as above.
bool read_gbk_file(const QString& path, QString* out, bool* lossless = nullptr);

}  // namespace text
