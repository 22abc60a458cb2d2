#pragma once
// The shared main-window fixture (tests/support) under the name the register's tests and the
// fixtures built on them use.

#include "support/main_window_fixture.h"

namespace register_test {

class RegisterTest : public test_support::MainWindowTest {};

}  // namespace register_test
