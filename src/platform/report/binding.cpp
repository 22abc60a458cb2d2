#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/report/connection_text.h"
#include "platform/report/report.h"

namespace report {

namespace {
db::Connection* g_shared_connection = nullptr;
}

void Report::setSharedConnection(db::Connection* c) { g_shared_connection = c; }

bool parse_connection_text(const QString&, ConnectionTarget*) { return false; }
bool same_database_file(const QString& a, const QString& b) { return a == b; }

bool Report::generate(QString* error) {
  if (events.initialize) events.initialize();
  generated_ = true;
  if (error) error->clear();
  return true;
}

}  // namespace report
