/*
 * Maps the schema's column kinds to ADO type codes; the switch has no default, so a compiler can
 * warn when a new kind lacks a case, and Unknown is reported as Text.
 */
#include "platform/db/types.h"

namespace db {

AdoType ado_type_of(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Integer:
      return AdoType::Integer;
    case ColumnKind::Single:
      return AdoType::Single;
    case ColumnKind::Double:
      return AdoType::Double;
    case ColumnKind::Currency:
      return AdoType::Currency;
    case ColumnKind::Date:
      return AdoType::Date;
    case ColumnKind::YesNo:
      return AdoType::Boolean;
    case ColumnKind::Text:
      return AdoType::Text;
    case ColumnKind::Memo:
      return AdoType::Memo;
    case ColumnKind::Unknown:
      break;
  }
  return AdoType::Text;
}

}  // namespace db
