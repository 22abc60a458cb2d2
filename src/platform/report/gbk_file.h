#pragma once
// GBK at the boundary of template files, and the test of which characters a template text may
// hold as they stand.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace report {

bool gbk_holds(QChar c);
QString gbk_decode(const QByteArray& bytes, bool* lossless);
QByteArray gbk_encode(const QString& text);

}  // namespace report
