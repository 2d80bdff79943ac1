#include "packaging/scalable_icon.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QSvgGenerator>

#include "qtview/pictures.h"

namespace lh::packaging {

QByteArray scalableProgramIcon() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(kScalableIconSide, kScalableIconSide));
  svg.setViewBox(QRect(0, 0, kScalableIconSide, kScalableIconSide));
  svg.setTitle(QStringLiteral("翎衡通览宝典"));
  QPainter painter(&svg);
  view::paintProgramIcon(painter, kScalableIconSide);
  painter.end();
  // Its size in pixels, where the generator writes millimetres at its resolution.
  static const QRegularExpression millimetres(QStringLiteral(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"));
  const QString side = QString::number(kScalableIconSide);
  return QString::fromUtf8(buffer.data())
      .replace(millimetres, QStringLiteral(R"(<svg width="%1" height="%1")").arg(side))
      .toUtf8();
}

}  // namespace lh::packaging
