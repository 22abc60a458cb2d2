// The INI reader on arbitrary bytes: reads, then a write and a read back of one key.
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/text/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = QDir::tempPath() + QStringLiteral("/gdzc-fuzz-ini-%1.ini").arg(::getpid());
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  text::IniFile ini(path);
  for (const QString& section : ini.sections())
    for (const auto& entry : ini.entries(section)) ini.value(section, entry.first);
  const QString section = QStringLiteral("安装");
  const QString key = QStringLiteral("使用单位");
  if (ini.set_value(section, key, QStringLiteral("示范单位")) && ini.save()) {
    // What was written must read back, whatever else the file holds.
    if (text::ini_read(path, section, key) != QStringLiteral("示范单位")) std::abort();
  }
  QFile::remove(path);
  return 0;
}
