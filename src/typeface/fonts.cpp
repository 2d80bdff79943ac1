#include "typeface/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <cmath>
#include <map>
#include <string>

namespace lh::typeface {

namespace {

// The face that stands in for the layouts' family, with the sizes of its bitmap strikes.
QString standInFace;
int firstStrike = 0;
int lastStrike = -1;

// Pixels a point on the screen, and whether a logical pixel is one device pixel: the strikes
// serve only then.
double pixelsPerPoint = 96.0 / 72.0;
bool strikesServe = false;

QFont finished(QFont font, double pixels) {
  // Qt draws a face's bitmap strikes only for text without antialiasing, at a strike's size.
  // Bold stays with the outlines: a strike made bold by smearing turns "H" into a blot.
  const long whole = std::lround(pixels);
  const bool strike = strikesServe && !font.bold() && std::abs(pixels - static_cast<double>(whole)) < 0.01 &&
                      whole >= firstStrike && whole <= lastStrike &&
                      font.family().compare(standInFace, Qt::CaseInsensitive) == 0;
  // Both ways are set explicitly: a font takes what it leaves unset from the application's font.
  font.setStyleStrategy(strike ? QFont::NoAntialias : QFont::PreferAntialias);
  // Hinted only vertically: full hinting rounds each character's advance on its own, and Latin
  // characters would no longer be half an em wide each, nor Greek ones an em.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void useStandInFace(const StandInFace& standIn) {
  standInFace = qs(standIn.face);
  firstStrike = standIn.firstStrike;
  lastStrike = standIn.lastStrike;
  QFont::insertSubstitution(qs(standIn.family), standInFace);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) pixelsPerPoint = screen->logicalDotsPerInchY() / 72.0;
  strikesServe = qApp->devicePixelRatio() == 1.0 && QFontDatabase::hasFamily(standInFace);
}

QString fontFamily(std::string_view family) {
  static std::map<std::string, QString, std::less<>> resolved;
  if (const auto it = resolved.find(family); it != resolved.end()) return it->second;
  QString name = qs(family);
  if (!QFontDatabase::hasFamily(name) && !QFont::substitute(name).isEmpty()) name = QFont::substitute(name);
  return resolved.emplace(std::string(family), name).first->second;
}

QFont layoutFont(std::string_view family, double points, bool bold) {
  QFont font(fontFamily(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  return finished(font, points * pixelsPerPoint);
}

}  // namespace lh::typeface
