#pragma once
// Which characters a template text may hold as they stand: those GBK can hold. The template
// files themselves are read and written through platform/text/gbk.h.

#include <QChar>

namespace report {

bool gbk_holds(QChar c);

}  // namespace report
