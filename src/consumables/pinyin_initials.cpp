/*
 * Turns a name into its initials by converting it to GBK and looking up each byte pair in a flat
 * table with one character per possible pair.
 */
#include "consumables/pinyin_initials.h"

#include "platform/text/gbk.h"

namespace {

// 190 trail bytes for each lead byte: 255 - 64 - 1.
constexpr int kTrailsPerLead = 0xFF - 0x40 - 1;  // 0x40..0xFE without 0x7F

constexpr char kInitials[] =
#include "consumables/pinyin_initials_table.inc"
    ;

// 126 lead bytes times 190, plus the terminating zero, makes 23941; a table of another length
// would shift the lookups and does not compile.
static_assert(sizeof(kInitials) == (0xFF - 0x81) * kTrailsPerLead + 1);

char initial_of(unsigned char lead, unsigned char trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) return ' ';
  // Trails above 0x7F move down by one to close the gap: 0x7E gives column 62 and 0x80 gives
  // column 63.
  const int column = trail - 0x40 - (trail > 0x7F ? 1 : 0);
  return kInitials[(lead - 0x81) * kTrailsPerLead + column];
}

}  // namespace

QString get_pinyin_initials(const QString& name) {
  const QByteArray bytes = text::qstring_to_gbk(name);
  QString out;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    const char c = initial_of(static_cast<unsigned char>(bytes[i]),
                              static_cast<unsigned char>(bytes[i + 1]));
    if (c != ' ') out.append(QLatin1Char(c));
  }
  return out;
}
