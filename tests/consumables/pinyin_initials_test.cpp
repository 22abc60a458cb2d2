#include "consumables/pinyin_initials.h"

#include <gtest/gtest.h>

namespace {

struct InitialsCase {
  const char* name;
  const char* initials;
};

TEST(PinyinInitials, PairsGbkBytesFromTheFirstByte) {
  const InitialsCase cases[] = {
      {"中国", "zg"},            // zh gives its first letter
      {"电脑", "dn"},
      {"长沙市", "zss"},         // the reading the table holds for 长
      {"阿二", ""},              // syllables without an initial add nothing
      {"一万", "yw"},            // y and w count as initials
      {"打印纸A4", "dyz"},       // A4 pairs into one non-Chinese pair
      {"", ""},
      {"ABC", ""},               // an odd last byte is dropped
      {"（中）", "z"},           // full-width brackets are not Chinese characters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_pinyin_initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
        << c.name;
  }
}

TEST(PinyinInitials, ALeadingSingleByteShiftsThePairs) {
  // "A中国" pairs as (A, first byte of 中), (second byte of 中, first byte of 国), ...: the
  // names' own initials no longer come out.
  const QString shifted = get_pinyin_initials(QString::fromUtf8("A中国"));
  EXPECT_NE(shifted, QStringLiteral("zg"));
  EXPECT_FALSE(shifted.contains(QStringLiteral("zg")));
}

}  // namespace
