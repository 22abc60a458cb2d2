#include <gtest/gtest.h>
#include <QApplication>

#include "support/guards.h"
#include "platform/text/format.h"

// Every test executable gets a QApplication on the offscreen platform, so widgets can be built,
// and guards that fail a test showing a box or a modal window nobody answers.
int main(int argc, char** argv) {
  text::pin_local_time_zone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  test_support::install_guards();
  return RUN_ALL_TESTS();
}
