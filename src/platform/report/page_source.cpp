#include "platform/report/page_source.h"

namespace report {

std::unique_ptr<PageSource> makePageSource(Report&, QString* error) {
  if (error) *error = QStringLiteral("报表的分页输出尚未提供");
  return nullptr;
}

}  // namespace report
