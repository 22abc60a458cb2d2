#include <gtest/gtest.h>

#include "platform/text/format.h"

// The application object a test executable needs and no more: QtCore for the layers without a
// GUI, QtGui where the code paints, widgets (with the guards that fail a test showing a box or a
// modal window nobody answers) for the windows.
#if defined(GDZC_TEST_APP_CORE)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(GDZC_TEST_APP_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>

#include "support/guards.h"
using TestApplication = QApplication;
#define GDZC_TEST_GUARDS 1
#endif

int main(int argc, char** argv) {
  text::pin_local_time_zone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
#ifdef GDZC_TEST_GUARDS
  test_support::install_guards();
#endif
  return RUN_ALL_TESTS();
}
