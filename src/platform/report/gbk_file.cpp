#include "platform/report/gbk_file.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace report {

namespace {

// Converts with iconv; false when some input could not be converted.
bool convert(const char* to, const char* from, const QByteArray& in, QByteArray* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return false;
  out->clear();
  QByteArray buf(int(in.size()) * 4 + 16, '\0');
  char* src = const_cast<char*>(in.constData());
  size_t src_left = size_t(in.size());
  char* dst = buf.data();
  size_t dst_left = size_t(buf.size());
  bool ok = true;
  while (src_left > 0) {
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == size_t(-1)) {
      ok = false;
      break;
    }
  }
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  iconv_close(cd);
  buf.truncate(int(dst - buf.data()));
  *out = buf;
  return ok;
}

// 0 unknown, 1 held, 2 not held; filled on demand.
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
    QByteArray in(reinterpret_cast<const char*>(&u), 2), out;
    known = convert("GBK", "UTF-16LE", in, &out) ? 1 : 2;
    slot.store(known, std::memory_order_relaxed);
  }
  return known == 1;
}

QString gbk_decode(const QByteArray& bytes, bool* lossless) {
  QByteArray out;
  bool ok = convert("UTF-16LE", "GBK", bytes, &out);
  if (lossless) *lossless = ok;
  return QString(reinterpret_cast<const QChar*>(out.constData()), int(out.size() / 2));
}

QByteArray gbk_encode(const QString& text) {
  QByteArray in(reinterpret_cast<const char*>(text.utf16()), int(text.size() * 2)), out;
  convert("GBK", "UTF-16LE", in, &out);
  return out;
}

}  // namespace report
