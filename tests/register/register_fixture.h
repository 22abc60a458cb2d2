#pragma once
// The shared main-window fixture (tests/support) under the name the register's tests use.

#include "support/main_window_fixture.h"

namespace register_test {

using RegisterTest = test_support::MainWindowTest;

}  // namespace register_test
