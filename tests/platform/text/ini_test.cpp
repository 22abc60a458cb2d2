/*
 * Tests reading and writing INI files that are stored as GBK, comparing the values returned as
 * well as the exact bytes left on disk. A GBK character can have a second byte that equals '[',
 * ']', a backslash or a letter, and many cases check that such bytes are not taken for syntax. One
 * large table covers single reads and writes through ini_read and ini_write. Further tests cover
 * whole sections, refused writes, text that GBK can't hold, and the IniFile object, whose edits
 * reach the disk with save().
 */
#include "platform/text/ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "platform/text/gbk.h"

namespace {

// Shortens the tables below. It drops the report about lost characters, so a character outside GBK
// would quietly become '?' in the test data.
QByteArray g(const QString& s) {
  return text::qstring_to_gbk(s);
}

// A missing file gives the same empty array as an empty file, so tests that care about the
// difference ask QFile::exists.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the test
// that called it. The file is closed on return, so the code under test sees the bytes.
void write_all(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Characters whose second GBK byte is INI syntax or a Latin letter.
const QString kTrailOpen = QStringLiteral("嘯");    // 87 5B  '['
// Code that took a backslash at the end of a line for an escape or a continuation would swallow
// the next line after this character.
const QString kTrailBack = QStringLiteral("誠");    // D5 5C  '\'
// A section named with two of these is stored as 5B 87 5D 87 5D 5D. A search for the first 5D byte
// would cut the name in the middle of its first character; only the last byte closes the section.
const QString kTrailClose = QStringLiteral("嘳");   // 87 5D  ']'
// This character and the next share the lead byte 81, and their second bytes differ just as 'A'
// and 'a' do. Ignoring case byte by byte would make two different characters equal.
const QString kTrailUpperA = QStringLiteral("丄");  // 81 41  'A'
const QString kTrailLowerA = QStringLiteral("乤");  // 81 61  'a'

// Guards the table: if a constant lost its special second byte, the cases built on it would still
// pass but prove nothing.
TEST(Ini, TrailBytesAreWhatTheCasesNeed) {
  EXPECT_EQ(g(kTrailOpen).at(1), '[');
  EXPECT_EQ(g(kTrailBack).at(1), '\\');
  EXPECT_EQ(g(kTrailClose).at(1), ']');
  EXPECT_EQ(g(kTrailUpperA).at(1), 'A');
  EXPECT_EQ(g(kTrailLowerA).at(1), 'a');
}

// One row of the table: a file, one read or write, and what must come of it. The field value has
// two roles, the text to store for a write and the default to fall back on for a read.
struct IniCase {
  const char* name;
  std::optional<QByteArray> before;  // nullopt: no file
  bool write;                        // write `value`; otherwise read with `value` as default
  QString section, key, value;
  QString expected;                 // the value read (after a write: read back)
  std::optional<QByteArray> after;  // the bytes on disk after the operation
};

// Reads and writes share one table because they must agree on how names are trimmed and matched: a
// key written as " k " has to be found again under the same spelling.
TEST(Ini, ProfileSemantics) {
  const QString sec = QStringLiteral("基本参数");
  const QString key = QStringLiteral("折旧方法");
  // The blanks around '=' and after 3 are there on purpose. A read has to trim them, and a write
  // to that key stores it as 界面风格=2 while the other lines keep their bytes. The key 折旧方法 stands in
  // both sections, so a lookup that ignored the section could return 9 instead of 2.
  const QByteArray basic = g(QStringLiteral(
      "; 设置\r\n[基本参数]\r\n折旧方法=2\r\n界面风格 = 3 \r\n\r\n[其他]\r\n折旧方法=9\r\n"));
  // An empty last field skips the byte check; in read cases that give basic there, the read must
  // leave the file as it was. The default is trimmed at its end only: " 1  " comes back as " 1".
  // An empty value that is present beats the default, quoted or not. On writing, a new key goes
  // after the last line of its section and before the blank line, a new section follows one blank
  // line, and line ends become CR LF.
  const IniCase cases[] = {
      {"Chinese section and key", basic, false, sec, key, "1", "2", basic},
      {"Latin case ignored", g("[SetUp]\r\nDataPath=d:\\x\r\n"), false, "SETUP", "datapath", "",
       "d:\\x", std::nullopt},
      {"missing file gives the default", std::nullopt, false, sec, key, "1", "1", std::nullopt},
      {"missing section gives the default", basic, false, "无此节", key, "1", "1", basic},
      {"missing key gives the default", basic, false, sec, "无此键", "1", "1", basic},
      {"default loses trailing blanks", basic, false, sec, "无此键", " 1  ", " 1", basic},
      {"empty value is not the default", g("[a]\r\nk=\r\n"), false, "a", "k", "1", "", {}},
      {"outer blanks trimmed, inner kept",
       g(QStringLiteral("[a]\r\nk =  甲  乙\t \r\n")),
       false,
       "a",
       "k",
       "",
       QStringLiteral("甲  乙"),
       {}},
      {"full-width blank is text",
       g(QStringLiteral("[a]\r\nk=\u3000甲\r\n")),
       false,
       "a",
       "k",
       "",
       QStringLiteral("\u3000甲"),
       {}},
      {"one pair of double quotes stripped",
       g("[a]\r\nk=\" x \"\r\n"),
       false,
       "a",
       "k",
       "",
       " x ",
       {}},
      {"one pair of single quotes stripped",
       g("[a]\r\nk='\"x\"'\r\n"),
       false,
       "a",
       "k",
       "",
       "\"x\"",
       {}},
      {"empty quotes give an empty value, not the default",
       g("[a]\r\nk=\"\"\r\n"),
       false,
       "a",
       "k",
       "1",
       "",
       {}},
      {"empty single quotes give an empty value",
       g("[a]\r\nk=''\r\n"),
       false,
       "a",
       "k",
       "1",
       "",
       {}},
      {"names looked up trimmed",
       g(QStringLiteral("[安装]\r\nk=1\r\n")),
       false,
       QStringLiteral(" 安装\t"),
       " k ",
       "0",
       "1",
       {}},
      {"unpaired quote kept", g("[a]\r\nk=\"x\r\n"), false, "a", "k", "", "\"x", {}},
      {"first of duplicate keys", g("[a]\r\nk=1\r\nK=2\r\n"), false, "a", "k", "", "1", {}},
      {"comment is no key", g("[a]\r\n;k=1\r\n"), false, "a", ";k", "0", "0", {}},
      {"key of another section not found", basic, false, QStringLiteral("其他"),
       QStringLiteral("界面风格"), "1", "1", basic},
      {"LF line ends read", g("[a]\nk=1\nj=2\n"), false, "a", "j", "", "2", {}},
      {"trail ']' in a section name",
       g(QStringLiteral("[") + kTrailClose + kTrailClose + QStringLiteral("]\r\nk=1\r\n")),
       false,
       kTrailClose + kTrailClose,
       "k",
       "",
       "1",
       {}},
      {"trail '[' in a section name",
       g(QStringLiteral("[a]\r\nk=0\r\n[") + kTrailOpen + QStringLiteral("]\r\nk=1\r\n")),
       false,
       kTrailOpen,
       "k",
       "",
       "1",
       {}},
      {"trail '\\' ends a value, next line intact",
       g(QStringLiteral("[a]\r\nk=") + kTrailBack + QStringLiteral("\r\nj=2\r\n")),
       false,
       "a",
       "j",
       "",
       "2",
       {}},
      {"trail '\\' value read",
       g(QStringLiteral("[a]\r\nk=") + kTrailBack + "\r\nj=2\r\n"),
       false,
       "a",
       "k",
       "",
       kTrailBack,
       {}},
      {"trail letters do not fold",
       g(QStringLiteral("[") + kTrailUpperA + "]\r\nk=1\r\n"),
       false,
       kTrailLowerA,
       "k",
       "0",
       "0",
       {}},

      {"write replaces in place, keeps the rest", basic, true, sec, QStringLiteral("界面风格"), "2",
       "2",
       g(QStringLiteral(
           "; 设置\r\n[基本参数]\r\n折旧方法=2\r\n界面风格=2\r\n\r\n[其他]\r\n折旧方法=9\r\n"))},
      {"write keeps the file's spelling", g("[SetUp]\r\nDataPath=a\r\n"), true, "SETUP", "DATAPATH",
       "b", "b", g("[SetUp]\r\nDataPath=b\r\n")},
      {"write creates the file, GBK on disk", std::nullopt, true, sec, key, "1", "1",
       QByteArray("[\xBB\xF9\xB1\xBE\xB2\xCE\xCA\xFD]\r\n\xD5\xDB\xBE\xC9\xB7\xBD\xB7\xA8=1\r\n")},
      {"write appends a section", g("[a]\r\nx=1\r\n"), true, "b", "y", "2", "2",
       g("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n")},
      {"write adds a key at the end of its section", g("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"), true,
       "a", "z", "3", "3", g("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n")},
      {"write adds a key after a comment", g("[a]\r\n; note\r\n"), true, "a", "z", "3", "3",
       g("[a]\r\n; note\r\nz=3\r\n")},
      {"write turns LF into CRLF", g("[a]\nx=1"), true, "a", "x", "2", "2", g("[a]\r\nx=2\r\n")},
      {"write keeps inner blanks", g("[a]\r\n"), true, "a", "k", QStringLiteral("甲  乙"),
       QStringLiteral("甲  乙"), g(QStringLiteral("[a]\r\nk=甲  乙\r\n"))},
      {"write keeps invalid bytes of other lines", QByteArray("[a]\r\nbad=\xFF\x80\r\nx=1\r\n"),
       true, "a", "x", "2", "2", QByteArray("[a]\r\nbad=\xFF\x80\r\nx=2\r\n")},
      {"write into a section with trail ']'",
       g(QStringLiteral("[") + kTrailClose + "]\r\nk=1\r\n[b]\r\nk=5\r\n"), true, kTrailClose, "k",
       "2", "2", g(QStringLiteral("[") + kTrailClose + "]\r\nk=2\r\n[b]\r\nk=5\r\n")},
      {"write a value ending in trail '\\'", g("[a]\r\nk=1\r\nj=2\r\n"), true, "a", "k", kTrailBack,
       kTrailBack, g(QStringLiteral("[a]\r\nk=") + kTrailBack + "\r\nj=2\r\n")},
      {"write and read trim names alike", std::nullopt, true, QStringLiteral(" 安装 "), " k ", "v",
       "v", g(QStringLiteral("[安装]\r\nk=v\r\n"))},
      {"write GRIDSET-style key", std::nullopt, true, QStringLiteral("表格_调拨表"), "3",
       QStringLiteral("假"), QStringLiteral("假"), g(QStringLiteral("[表格_调拨表]\r\n3=假\r\n"))},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, so no file is left over from the row before.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    if (c.before) write_all(path, *c.before);
    if (c.write) {
      bool lossless = false;
      EXPECT_TRUE(text::ini_write(path, c.section, c.key, c.value, &lossless));
      EXPECT_TRUE(lossless);
      // The default "?" is expected by no write case, so a value that was not stored can't pass
      // unnoticed.
      EXPECT_EQ(text::ini_read(path, c.section, c.key, QStringLiteral("?")), c.expected);
    } else {
      EXPECT_EQ(text::ini_read(path, c.section, c.key, c.value), c.expected);
    }
    if (c.after) {
      EXPECT_EQ(read_all(path), *c.after);
    }
    // Reading a missing file must not create it.
    if (!c.before && !c.write) {
      EXPECT_FALSE(QFile::exists(path));
    }
  }
}

TEST(Ini, ReadsAWholeSectionInOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("GRIDSET.INI"));
  // The keys stand out of order, one key occurs twice and a comment lies between them, so sorting,
  // overwriting or counting the comment would each show.
  write_all(path, g(QStringLiteral("[表格_借出表]\r\n2=假\r\n1=真\r\n; x\r\n3 = 假 \r\n"
                                   "2=真\r\n[表格_调拨表]\r\n1=假\r\n")));
  const auto entries = text::ini_section(path, QStringLiteral("表格_借出表"));
  // Five lines follow the header, but the comment is no entry and the second 2 is dropped: the
  // first one, 假, counts, as with a single read.
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0], std::make_pair(QStringLiteral("2"), QStringLiteral("假")));
  EXPECT_EQ(entries[1], std::make_pair(QStringLiteral("1"), QStringLiteral("真")));
  EXPECT_EQ(entries[2], std::make_pair(QStringLiteral("3"), QStringLiteral("假")));
  EXPECT_EQ(text::ini_keys(path, QStringLiteral("表格_调拨表")), QStringList{"1"});
  EXPECT_TRUE(text::ini_keys(path, QStringLiteral("无")).isEmpty());
  // Sections are listed in file order and without their brackets.
  EXPECT_EQ(text::IniFile(path).sections(),
            (QStringList{QStringLiteral("表格_借出表"), QStringLiteral("表格_调拨表")}));
}

TEST(Ini, RefusesWritesThatWouldCorruptTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  const QByteArray before = g("[a]\r\nk=1\r\n");
  write_all(path, before);
  // Stored as "k=j=1", this line would be read back as key k with the value "j=1".
  EXPECT_FALSE(text::ini_write(path, "a", "k=j", "1"));
  EXPECT_FALSE(text::ini_write(path, "a", "", "1"));
  EXPECT_FALSE(text::ini_write(path, "", "k", "1"));
  // A line break in the value would let it start a section of its own in the file.
  EXPECT_FALSE(text::ini_write(path, "a", "k", "1\r\n[b]"));
  // Refused means that nothing was written, not even a part.
  EXPECT_EQ(read_all(path), before);
  // No folder is created for a file.
  EXPECT_FALSE(text::ini_write(dir.filePath(QStringLiteral("none/config.ini")), "a", "k", "1"));
}

TEST(Ini, ValueOutsideGbkIsReported) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("config.ini"));
  bool lossless = true;
  // The write succeeds although a character is lost. The caller learns of the loss only through
  // the flag, so checking the return value alone is not enough.
  EXPECT_TRUE(text::ini_write(path, "a", "k", QString::fromUtf8("x\xF0\x9F\x98\x80"), &lossless));
  EXPECT_FALSE(lossless);
  EXPECT_EQ(text::ini_read(path, "a", "k"), "x?");
}

// Several edits share one object and one save(), in place of a file rewrite for each key.
TEST(Ini, FileObjectEditsSeveralKeysAndRemovesOne) {
  QTemporaryDir dir;
  // The file name plays no part: this one ends in .dll and holds plain INI text.
  const QString path = dir.filePath(QStringLiteral("buy.dll"));
  write_all(path, g(QStringLiteral("[代理]\r\n名称=甲\r\n电话=1\r\n")));
  text::IniFile ini(path);
  EXPECT_TRUE(ini.contains(QStringLiteral("代理"), QStringLiteral("电话")));
  EXPECT_TRUE(ini.set_value(QStringLiteral("设置"), QStringLiteral("图片"), "a.bmp"));
  EXPECT_TRUE(ini.remove_key(QStringLiteral("代理"), QStringLiteral("电话")));
  // The key is gone from the object before anything is saved, so removing it again reports false.
  EXPECT_FALSE(ini.remove_key(QStringLiteral("代理"), QStringLiteral("电话")));
  ASSERT_TRUE(ini.save());
  // The removed line leaves no gap, the untouched key stays, and the new section comes last after
  // a blank line.
  EXPECT_EQ(read_all(path), g(QStringLiteral("[代理]\r\n名称=甲\r\n\r\n[设置]\r\n图片=a.bmp\r\n")));
  EXPECT_TRUE(ini.lossless());
}

}  // namespace
