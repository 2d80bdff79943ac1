#include "qtview/desktop.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "pictures/paint.h"
#include "windows.h"

namespace lh::view {
namespace {

// The menu bar's button for entries that do not fit, a chevron drawn here: the platform style
// would load it from an image file, and with it every image-format plugin, at start-up.
QIcon extensionIcon() {
  QIcon icon;
  for (const int side : {16, 32}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16.0, side / 16.0);
    p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const double x : {4.0, 8.5}) p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 3.5, 8), QPointF(x, 12)}));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

class Style : public QProxyStyle {
  static constexpr int kNarrowerButton = 2;

 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) {
      static const QIcon icon = extensionIcon();
      return icon;
    }
    return QProxyStyle::standardIcon(which, option, widget);
  }

  // A drop-down list's button is as wide as in the boxes the layouts were drawn for (17 pixels
  // with the frame, two fewer than the platform style's): their texts fill the room left of it.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_ComboBox && part == SC_ComboBoxArrow) rect.setLeft(rect.left() + kNarrowerButton);
    if (control == CC_ComboBox && part == SC_ComboBoxEditField) rect.setRight(rect.right() + kNarrowerButton);
    return rect;
  }

  // A tall scroll bar is painted a band at a time into an image of its own: Qt spreads a fill of
  // many lines over threads of its pool, which it would start at start-up just to paint the
  // always-shown scroll bars of the multi-line boxes.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    constexpr int kBand = 60;  // lines a fill may have before Qt shares it out
    if (control != CC_ScrollBar || option->rect.height() <= kBand || painter->device() == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect all = option->rect;
    const qreal ratio = painter->device()->devicePixelRatio();
    for (int y = all.top(); y <= all.bottom(); y += kBand) {
      const QRect band(all.left(), y, all.width(), std::min(kBand, all.bottom() + 1 - y));
      QImage image((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      QPainter bandPainter(&image);
      bandPainter.setRenderHints(painter->renderHints());
      bandPainter.translate(-band.topLeft());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
      bandPainter.end();
      painter->drawImage(band.topLeft(), image);
    }
  }
};

}  // namespace

QString fontFamily(std::string_view family) {
  static std::map<std::string, QString, std::less<>> resolved;
  if (const auto it = resolved.find(family); it != resolved.end()) return it->second;
  QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  if (!QFontDatabase::hasFamily(name) && !QFont::substitute(name).isEmpty()) name = QFont::substitute(name);
  return resolved.emplace(std::string(family), name).first->second;
}

namespace {

// The face that stands in for 宋体: a Ming face with 宋体's metrics (every printable ASCII
// character half an em, ideographs an em) and, like 宋体, bitmap strikes for the small sizes.
constexpr auto kSongFace = "AR PL UMing CN";
constexpr int kFirstStrike = 11;  // pixels
constexpr int kLastStrike = 16;

// Pixels a point on the screen, and whether a logical pixel is one device pixel: the strikes
// serve only then.
double pixelsPerPoint = 96.0 / 72.0;
bool strikesServe = false;

QFont finished(QFont font, double pixels) {
  // Qt draws a face's bitmap strikes only for text without antialiasing, at a strike's size.
  // Bold stays with the outlines: a strike made bold by smearing turns "H" into a blot.
  const long whole = std::lround(pixels);
  const bool strike = strikesServe && !font.bold() && std::abs(pixels - static_cast<double>(whole)) < 0.01 &&
                      whole >= kFirstStrike && whole <= kLastStrike &&
                      font.family().compare(QLatin1String(kSongFace), Qt::CaseInsensitive) == 0;
  // Both ways are set explicitly: a font takes what it leaves unset from the application's font.
  font.setStyleStrategy(strike ? QFont::NoAntialias : QFont::PreferAntialias);
  // Hinted only vertically: full hinting rounds each character's advance on its own, and Latin
  // characters would no longer be half an em wide each, nor Greek ones an em.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace

QFont layoutFont(std::string_view family, double points, bool bold) {
  QFont font(fontFamily(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  return finished(font, points * pixelsPerPoint);
}

void setUpApplication() {
  // The layouts' font is 宋体; a face with its metrics, installed with the program, stands in.
  QFont::insertSubstitution(QStringLiteral("宋体"), QLatin1String(kSongFace));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) pixelsPerPoint = screen->logicalDotsPerInchY() / 72.0;
  strikesServe = qApp->devicePixelRatio() == 1.0 && QFontDatabase::hasFamily(QLatin1String(kSongFace));
  QApplication::setFont(layoutFont("宋体", 10.5));
  QApplication::setStyle(new Style);
  pictures::registerAll();
}

Desktop::Desktop() : program_(scheduler_), view_(program_) {
  scheduler_.attach(program_);
  registerWindows(program_);
  view_.centreOnScreen("Form1");
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  main_ = &startMainWindow(program_, area.width() * 15, area.height() * 15);
}

Desktop::~Desktop() = default;

}  // namespace lh::view
