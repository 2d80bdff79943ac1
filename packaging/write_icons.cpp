// Writes the program's icon into an icon theme's folders, painted by the program's own icon code
// at each side asked for, OUT_DIR/<n>x<n>/apps/<ICON_NAME>.png, and as a scalable drawing,
// OUT_DIR/scalable/apps/<ICON_NAME>.svg. Run at build time on the offscreen platform.
//   lingheng-icon-writer OUT_DIR ICON_NAME SIDE...
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "packaging/scalable_icon.h"
#include "qtview/pictures.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: lingheng-icon-writer OUT_DIR ICON_NAME SIDE...\n");
    return 2;
  }
  for (qsizetype i = 3; i < args.size(); ++i) {
    bool number = false;
    const int side = args[i].toInt(&number);
    if (!number || side <= 0) {
      std::fprintf(stderr, "not a side in pixels: %s\n", qPrintable(args[i]));
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(side);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, args[2]);
    if (!QDir().mkpath(folder) || !lh::view::programIconAt(side).save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  const QString folder = QStringLiteral("%1/scalable/apps").arg(args[1]);
  QFile svg(QStringLiteral("%1/%2.svg").arg(folder, args[2]));
  const QByteArray drawing = lh::packaging::scalableProgramIcon();
  if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly) || svg.write(drawing) != drawing.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
    return 1;
  }
  return 0;
}
