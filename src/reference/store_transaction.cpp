#include "reference/store_transaction.h"

#include "core/app_state.h"
#include "platform/db/connection.h"

bool run_row_and_dependents(const QStringList& statements, const QString& missing_row_text,
                            QString* error) {
  db::Connection* c = database_handles().connection;
  bool ok = c->beginTrans();
  for (int i = 0; ok && i < statements.size(); ++i) {
    ok = c->execute(statements[i]);
    if (ok && i == 0 && c->rowsAffected() == 0) {
      if (error) *error = missing_row_text;
      c->rollbackTrans();
      return false;
    }
  }
  if (ok) ok = c->commitTrans();
  if (!ok) {
    if (error) *error = c->lastError();
    if (c->inTransaction()) c->rollbackTrans();
  }
  return ok;
}
