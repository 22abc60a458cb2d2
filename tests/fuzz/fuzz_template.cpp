// The report template reader on arbitrary text; what loads must save and load again.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/report/report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  report::Report r;
  QString error;
  if (!r.loadFromText(text, &error)) return 0;
  const QString saved = r.saveToText();
  report::Report again;
  if (!again.loadFromText(saved, &error)) std::abort();  // a saved text must load
  return 0;
}
