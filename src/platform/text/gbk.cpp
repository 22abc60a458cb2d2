#include "platform/text/gbk.h"

#include <QFile>

#include <iconv.h>
#include <cerrno>

namespace text {
namespace {

// One converter per direction and thread, opened on first use; iconv_open is costly.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

iconv_t from_gbk() {
  thread_local Converter c("UTF-8", "GBK");
  return c.get();
}
iconv_t to_gbk() {
  thread_local Converter c("GBK", "UTF-8");
  return c.get();
}

bool all_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Length of the UTF-8 sequence that starts with `lead`, 1 for a byte that cannot start one.
size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// Converts `in` through `cd`; an unconvertible or invalid sequence is skipped (`skip` gives its
// length) and `replacement` written in its place. Returns false when anything was replaced.
template <class Skip>
bool convert(iconv_t cd, std::string_view in, std::string& out, std::string_view replacement,
             Skip skip) {
  out.clear();
  if (all_ascii(in)) {
    out.assign(in);
    return true;
  }
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter (never on glibc): keep the ASCII and report the rest.
    for (unsigned char c : in) out += c < 0x80 ? std::string(1, char(c)) : std::string(replacement);
    return false;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  bool lossless = true;
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  size_t used = 0;
  while (src_left > 0) {
    char* dst = out.data() + used;
    size_t dst_left = out.size() - used;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    used = out.size() - dst_left;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ: an invalid or unconvertible sequence; EINVAL: a sequence cut off at the end.
    lossless = false;
    size_t n = errno == EINVAL ? src_left : std::min(src_left, skip(src, src_left));
    src += n;
    src_left -= n;
    if (out.size() - used < replacement.size() + 8) out.resize(out.size() * 2 + 16);
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return lossless;
}

// Length of the invalid GBK sequence at `p`: a lead byte followed by a byte that cannot trail it
// is one bad byte, the next byte starts afresh (it may be ASCII).
size_t gbk_skip(const char* p, size_t left) {
  (void)p;
  (void)left;
  return 1;
}

size_t utf8_skip(const char* p, size_t left) {
  size_t n = utf8_length(static_cast<unsigned char>(*p));
  if (n > left) return left;
  // A malformed sequence: skip only the bytes that belong to it.
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return i;
  return n;
}

void set(bool* out, bool value) {
  if (out) *out = value;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk, bool* lossless) {
  std::string out;
  set(lossless, convert(from_gbk(), gbk, out, "\xEF\xBF\xBD", gbk_skip));
  return out;
}

std::string utf8_to_gbk(std::string_view utf8, bool* lossless) {
  std::string out;
  set(lossless, convert(to_gbk(), utf8, out, "?", utf8_skip));
  return out;
}

QString gbk_to_qstring(const QByteArray& gbk, bool* lossless) {
  const std::string u = gbk_to_utf8(std::string_view(gbk.constData(), gbk.size()), lossless);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

QByteArray qstring_to_gbk(const QString& s, bool* lossless) {
  bool ok = true;
  // A lone surrogate has no UTF-8 form; Qt writes U+FFFD for it, which GBK then reports.
  const QByteArray u = s.toUtf8();
  const std::string g = utf8_to_gbk(std::string_view(u.constData(), u.size()), &ok);
  set(lossless, ok);
  return QByteArray(g.data(), static_cast<qsizetype>(g.size()));
}

bool read_gbk_file(const QString& path, QString* out, bool* lossless) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    set(lossless, true);
    if (out) out->clear();
    return false;
  }
  const QString s = gbk_to_qstring(f.readAll(), lossless);
  if (out) *out = s;
  return true;
}

}  // namespace text
