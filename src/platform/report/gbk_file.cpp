#include "platform/report/gbk_file.h"

#include <array>
#include <atomic>

#include "platform/text/gbk.h"

namespace report {

namespace {
// 0 unknown, 1 held, 2 not held; filled on demand, one conversion per distinct character.
std::array<std::atomic<unsigned char>, 65536>& cache() {
  static std::array<std::atomic<unsigned char>, 65536> c{};
  return c;
}
}  // namespace

bool gbk_holds(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return true;
  if (u >= 0xD800 && u <= 0xDFFF) return false;
  auto& slot = cache()[u];
  unsigned char known = slot.load(std::memory_order_relaxed);
  if (known == 0) {
    bool lossless = true;
    text::qstring_to_gbk(QString(c), &lossless);
    known = lossless ? 1 : 2;
    slot.store(known, std::memory_order_relaxed);
  }
  return known == 1;
}

}  // namespace report
