/*
 * Converts text between Unicode and GBK in both directions and checks the bytes together with the
 * ok flag, which tells whether the conversion lost anything. Bad input does not stop a conversion:
 * it goes on with a replacement character and reports the loss through the flag. The last test
 * reads a whole GBK file.
 */
#include "platform/text/gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Gbk, ChineseRoundTrip) {
  const QString admin = QStringLiteral("管理员");
  // The flag starts with the opposite of the expected result, so a call that never sets it fails
  // the test.
  bool ok = false;
  const QByteArray bytes = text::qstring_to_gbk(admin, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(bytes, QByteArray("\xB9\xDC\xC0\xED\xD4\xB1"));
  ok = false;
  EXPECT_EQ(text::gbk_to_qstring(bytes, &ok), admin);
  EXPECT_TRUE(ok);

  const std::string utf8 = admin.toStdString();
  ok = false;
  EXPECT_EQ(text::utf8_to_gbk(utf8, &ok), bytes.toStdString());
  EXPECT_TRUE(ok);
  EXPECT_EQ(text::gbk_to_utf8(bytes.toStdString(), &ok), utf8);
  EXPECT_TRUE(ok);
}

TEST(Gbk, CharacterOutsideGbkIsReplacedAndReported) {
  // An emoji and a character of a script GBK lacks, between ASCII and Chinese.
  const QString s = QStringLiteral("资产") + QString::fromUtf8("\xF0\x9F\x98\x80") +
                    QStringLiteral("A") + QChar(0x0E01) + QStringLiteral("号");
  bool ok = true;
  const QByteArray bytes = text::qstring_to_gbk(s, &ok);
  EXPECT_FALSE(ok);
  // The emoji takes two UTF-16 units in the QString but gives one question mark, not two.
  EXPECT_EQ(bytes, text::qstring_to_gbk(QStringLiteral("资产?A?号")));
  EXPECT_EQ(text::gbk_to_qstring(bytes), QStringLiteral("资产?A?号"));
}

TEST(Gbk, InvalidBytesDecodeToReplacementAndAreReported) {
  // Only the broken byte is replaced and decoding resumes at the next one. In the second case 0xFF
  // starts no character, and B9 DC after it still reads as 管. In the third, C0 ED is complete and
  // D4 lacks its second byte.
  struct Case {
    QByteArray gbk;
    QString expected;
  } cases[] = {
      // A lead byte followed by a blank: one bad byte, the blank survives.
      {QByteArray("a\x81 b"), QStringLiteral("a\uFFFD b")},
      {QByteArray("\xFF\xB9\xDC"), QStringLiteral("\uFFFD管")},
      // A lead byte cut off at the end.
      {QByteArray("\xC0\xED\xD4"), QStringLiteral("理\uFFFD")},
  };
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_EQ(text::gbk_to_qstring(c.gbk, &ok), c.expected) << c.gbk.toHex().toStdString();
    EXPECT_FALSE(ok) << c.gbk.toHex().toStdString();
  }
}

TEST(Gbk, InvalidUtf8IsReported) {
  bool ok = true;
  // C3 announces a two-byte character, but '(' can't continue it. One '?' replaces C3, and the
  // bracket is kept as text.
  EXPECT_EQ(text::utf8_to_gbk("a\xC3(b", &ok), "a?(b");
  EXPECT_FALSE(ok);
}

TEST(Gbk, EmptyAndAsciiAreLossless) {
  bool ok = false;
  // Empty input is a success, so ok must be set to true and not left as it was.
  EXPECT_TRUE(text::gbk_to_qstring(QByteArray(), &ok).isEmpty());
  EXPECT_TRUE(ok);
  ok = false;
  EXPECT_EQ(text::qstring_to_gbk(QStringLiteral("config.ini=1\r\n"), &ok), "config.ini=1\r\n");
  EXPECT_TRUE(ok);
}

TEST(Gbk, ReadsAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("商品.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xC9\xCC\xC6\xB7\r\n");  // 商品
  f.close();
  QString s;
  bool ok = false;
  ASSERT_TRUE(text::read_gbk_file(path, &s, &ok));
  // The line end comes through as CR LF, without translation to a single LF.
  EXPECT_EQ(s, QStringLiteral("商品\r\n"));
  EXPECT_TRUE(ok);
  // The return value tells whether the file could be read; the separate flag is only about its
  // bytes.
  EXPECT_FALSE(text::read_gbk_file(dir.filePath(QStringLiteral("none.txt")), &s));
}

}  // namespace
