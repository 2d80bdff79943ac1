// The view tests run on the offscreen platform with the program's own font set-up.
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "pictures/paint.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  QApplication::setFont(font);
  lh::pictures::registerAll();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
