#pragma once
// The shared run-folder fixtures (tests/support) under the names the core's tests use.

#include "support/database_dump.h"
#include "support/run_folder.h"

namespace core_test {

using test_support::dump_database;
using test_support::kAdminPassword;
using test_support::kDatabasePassword;
using test_support::kOrganisation;
using test_support::raw_rows;
using test_support::raw_sql;
using test_support::RunFolder;
using test_support::StartupHarness;

}  // namespace core_test
