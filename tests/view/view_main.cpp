// The view tests run on the offscreen platform with the program's own set-up.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/setup.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
