#include "core/password_digest.h"

#include <QCryptographicHash>

#include "platform/text/gbk.h"

QString password_digest(const QString& password) {
  const QByteArray bytes = text::qstring_to_gbk(password);
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
