// The view tests run on the offscreen platform with the program's own set-up, unless
// QT_QPA_PLATFORM names another (xcb on a virtual desktop, for what needs a real X11 window).
#include <QApplication>
#include <gtest/gtest.h>

#include "app/setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  // Windows the tests closed are deleted before the application ends, as the program's event
  // loop deletes them when it ends: left to the application's own end, they leave fontconfig's
  // patterns for a fallback face (one that drew an emoji) unreleased, which LeakSanitizer reports.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return failed;
}
