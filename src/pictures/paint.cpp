#include "pictures/paint.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "typeface/fonts.h"


namespace lh::pictures {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor toQColor(Colour colour) {
  if (colour.system != SystemColour::None) {
    switch (colour.system) {
      case SystemColour::WindowText:
        return Qt::black;
      case SystemColour::GrayText:
        return Qt::gray;
      case SystemColour::ButtonFace:
        return QColor(240, 240, 240);
      default:
        return Qt::white;
    }
  }
  return QColor(static_cast<int>((colour.rgb >> 16) & 0xff), static_cast<int>((colour.rgb >> 8) & 0xff),
                static_cast<int>(colour.rgb & 0xff));
}

namespace {

QRectF rectOf(const Box& b) { return {b.left, b.top, b.width, b.height}; }

// A font at one size with the metrics its lines are laid out by.
struct SizedFont {
  QFont font;
  QFont metricsFont;      // the face whose metrics space the lines
  bool measured = false;  // the metrics below are asked of it when a text first needs them
  double ascent = 0;      // from a line's top to its baseline
  double lineHeight = 0;  // from one line's top to the next
};

SizedFont makeSizedFont(int pixels, bool bold, TextFace face) {
  if (face == TextFace::Controls) {
    // The controls give sizes in points; 宋体's strikes serve at whole pixel sizes.
    QFont font = typeface::layoutFont("宋体", pixels * 0.75, bold);
    return {font, font};
  }
  // Latin and Greek in Liberation Serif, a hinted TrueType face whose small letters keep their
  // tails (y, g, p, q, j) and whose digits stay dark at the small sizes of cells and notes; the
  // rest, ideographs first, in Noto Serif CJK SC. Lines are spaced by the CJK face, whatever a
  // line holds, so that a text stands in its box as it did when that face drew it all.
  auto finish = [&](QFont font) {
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Antialiased whatever the application's font is (it may draw from bitmap strikes).
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(bold);
    return font;
  };
  QFont font = finish(QFont());
  font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Noto Serif CJK SC")});
  // The CJK face asked for as the font asks for it when it falls back to it for ideographs (no
  // merging, the style of the font's first face, the stretch it settles on): the two are then
  // one font engine, made once.
  QFont cjk = finish(QFont(QStringLiteral("Noto Serif CJK SC")));
  cjk.setStyleStrategy(QFont::StyleStrategy(cjk.styleStrategy() | QFont::NoFontMerging));
  cjk.setStyleName(QFontInfo(font).styleName());
  cjk.setStretch(QFont::Unstretched);
  cjk.setFixedPitch(false);
  return {font, cjk};
}

// The fonts made once per size: a font made anew looks its engines up again.
SizedFont& sizedFont(int pixels, bool bold, TextFace face) {
  using Key = std::tuple<int, bool, TextFace>;
  static std::map<Key, SizedFont>* const fonts = [] {
    auto* made = new std::map<Key, SizedFont>;
    // Let go of the fonts while the application and its font caches still exist.
    qAddPostRoutine([] { fonts->clear(); });
    return made;
  }();
  const Key key{std::max(1, pixels), bold, face};
  if (const auto it = fonts->find(key); it != fonts->end()) return it->second;
  return fonts->emplace(key, makeSizedFont(std::get<0>(key), bold, face)).first->second;
}

// The CJK face of the pictures in one weight, from the engine of the first size a text was
// measured at: its metrics at another size are those of the same face made again at that size,
// without looking the face up anew (a text of Latin letters alone needs no CJK engine of its own).
QRawFont cjkFaceAt(const QFont& metricsFont, bool bold, int pixels) {
  static std::map<bool, QRawFont>* const faces = [] {
    auto* made = new std::map<bool, QRawFont>;
    qAddPostRoutine([] { faces->clear(); });
    return made;
  }();
  auto it = faces->find(bold);
  if (it == faces->end()) it = faces->emplace(bold, QRawFont::fromFont(metricsFont)).first;
  QRawFont face = it->second;
  face.setPixelSize(pixels);
  return face;
}

const SizedFont& measuredFont(int pixels, bool bold, TextFace face) {
  SizedFont& sized = sizedFont(pixels, bold, face);
  if (!sized.measured) {
    double ascent = 0;
    double descent = 0;
    if (face == TextFace::Picture) {
      const QRawFont cjk = cjkFaceAt(sized.metricsFont, bold, pixels);
      ascent = cjk.ascent();
      descent = cjk.descent();
    } else {
      const QFontMetricsF metrics(sized.metricsFont);
      ascent = metrics.ascent();
      descent = metrics.descent();
    }
    sized.ascent = ascent;
    sized.lineHeight = ascent + descent;
    sized.measured = true;
  }
  return sized;
}

// The Latin face is drawn this much larger than the text's size: its x-height, capitals and
// figures then stand as high as the CJK face draws its own Latin letters at the text's size
// (Liberation Serif's are 0.46, 0.66 and 0.68 of an em, Noto Serif CJK SC's 0.51, 0.73 and 0.76;
// in bold the CJK face's x-height and figures grow to 0.54 and 0.77, the Latin face's do not).
constexpr double kLatinScale = 9.0 / 8.0;
constexpr double kBoldLatinScale = 1.15;
// Sub- and superscripts are the Latin face's ordinary figures and signs at a part of the Latin
// size in the device's pixels, and never below the smallest size at which every figure, 1
// included, is 3 px wide and 5 px high: the face's own small figures are too small to read. At
// scale 1 that smallest size makes the figures of the small texts as high as their letters'
// x-height, and the larger texts' keep the same proportion; on a denser screen, where the
// figures have pixels enough, they are set smaller than the x-height, as a handbook sets them.
constexpr double kScriptScale = 0.7;
constexpr double kDenseScriptScale = 0.6;
constexpr int kSmallestScriptPixels = 9;
// A subscript is lowered by this part of the Latin size, but no more than 2 px, so that its foot
// stays off the line a label stands over; a superscript is raised until its top stands this
// part of the Latin size over the capitals; on a denser screen the larger part, so that it
// clearly tops the ascenders of b, d and h too, which stand 0.02 of an em over the capitals.
constexpr double kSubscriptDrop = 0.15;
constexpr double kLargestSubscriptDrop = 2;
constexpr double kSuperscriptOverCaps = 0.07;
constexpr double kDenseSuperscriptOverCaps = 0.12;
// The least room between the ink of a script and of the letters beside it, as a part of the
// Latin size; on a denser screen, the room between a script and its letter, in the device's
// pixels.
constexpr double kScriptGap = 0.08;
constexpr double kDenseScriptGap = 1;

// The whole pixel size the Latin face is drawn at for a text of a size.
int latinPixels(int pixels, bool bold) {
  return static_cast<int>(std::lround(pixels * (bold ? kBoldLatinScale : kLatinScale)));
}
// The whole size in the device's pixels the scripts of a text of a size are drawn at, at a pixel
// ratio.
int scriptDevicePixels(int pixels, bool bold, double pixelRatio) {
  const double scale = pixelRatio > 1 ? kDenseScriptScale : kScriptScale;
  return std::max(kSmallestScriptPixels, static_cast<int>(std::lround(latinPixels(pixels, bold) * pixelRatio * scale)));
}

// A sub- or superscript character and the ordinary one drawn for it.
struct ScriptChar {
  TextPlace place = TextPlace::Line;
  char16_t plain = 0;
};

ScriptChar scriptChar(char16_t c) {
  constexpr char16_t kMinus = u'\u2212';
  switch (c) {
    case u'\u00b9': return {TextPlace::Superscript, u'1'};
    case u'\u00b2': return {TextPlace::Superscript, u'2'};
    case u'\u00b3': return {TextPlace::Superscript, u'3'};
    case u'\u2070': return {TextPlace::Superscript, u'0'};
    case u'\u2071': return {TextPlace::Superscript, u'i'};
    case u'\u207a': return {TextPlace::Superscript, u'+'};
    case u'\u207b': return {TextPlace::Superscript, kMinus};
    case u'\u207c': return {TextPlace::Superscript, u'='};
    case u'\u207d': return {TextPlace::Superscript, u'('};
    case u'\u207e': return {TextPlace::Superscript, u')'};
    case u'\u207f': return {TextPlace::Superscript, u'n'};
    case u'\u208a': return {TextPlace::Subscript, u'+'};
    case u'\u208b': return {TextPlace::Subscript, kMinus};
    case u'\u208c': return {TextPlace::Subscript, u'='};
    case u'\u208d': return {TextPlace::Subscript, u'('};
    case u'\u208e': return {TextPlace::Subscript, u')'};
    default: break;
  }
  if (c >= u'\u2074' && c <= u'\u2079') return {TextPlace::Superscript, static_cast<char16_t>(u'4' + (c - u'\u2074'))};
  if (c >= u'\u2080' && c <= u'\u2089') return {TextPlace::Subscript, static_cast<char16_t>(u'0' + (c - u'\u2080'))};
  return {};
}

// Whether the Latin face has a glyph for the character: what it has is drawn at the Latin size,
// the rest falls back to the CJK face at the text's size. Asked once per character, of the Latin
// face's engine in a font of the pictures' face (its first family), which is made already.
bool latinFaceHas(char16_t c, const QFont& font) {
  static std::vector<std::uint8_t> known(0x10000, 0);  // 0 not yet asked, 1 has, 2 has not
  std::uint8_t& state = known[c];
  if (state == 0) state = QRawFont::fromFont(font).supportsCharacter(QChar(c)) ? 1 : 2;
  return state == 1;
}

// A piece of a line of a picture text in one font and place, shaped on its own and placed on
// its line.
struct Piece {
  std::unique_ptr<QTextLayout> layout;
  TextPlace place = TextPlace::Line;
  double baseline = 0;  // its line's, before any lowering or raising
  double unit = 1;      // the logical pixels of one of its layout's: scripts are shaped in the device's
};

// A text shaped once at one size, its lines placed in the box, ready to be drawn as it is.
struct ShapedText {
  std::vector<Piece> pieces;
  int pixels = 0;
  double widest = 0;
  double height = 0;
  QRectF extent;
  double subscriptDrop = 0;  // how far scripts are lowered or raised, before rounding to the device
  double superscriptRise = 0;
};

// Shapes one piece of a line in a font whose pixels are `unit` logical pixels, its left at x on
// the line.
Piece shapePiece(const QString& text, const QFont& font, TextPlace place, double x, double unit) {
  Piece piece{std::make_unique<QTextLayout>(text, font), place, 0, unit};
  // Keep the shaped glyphs for drawing: without the cache, drawing would shape the text again.
  piece.layout->setCacheEnabled(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  piece.layout->setTextOption(option);
  piece.layout->beginLayout();
  QTextLine line = piece.layout->createLine();
  line.setLineWidth(1e6);
  line.setPosition(QPointF(x / unit, 0));
  piece.layout->endLayout();
  return piece;
}

// The pieces of one line in the pictures' face: Latin and Greek at the Latin size, the rest at
// the text's own, sub- and superscripts as ordinary figures at the script size of the pixel
// ratio, in a font of the device's pixels, with room between them and the letters beside them.
// Calls `add` with each piece's text, font, the logical pixels of one of the font's, place and
// the room after it.
template <class Add>
void pictureFacePieces(const QString& line, int pixels, bool bold, double pixelRatio, Add add) {
  enum Run : std::uint8_t { kCjk, kLatin, kScript };
  const qsizetype n = line.size();
  QString text = line;
  const int sizes[3] = {pixels, latinPixels(pixels, bold), scriptDevicePixels(pixels, bold, pixelRatio)};
  const double units[3] = {1, 1, 1 / pixelRatio};
  const QFont& latinFont = sizedFont(sizes[kLatin], bold, TextFace::Picture).font;
  QVarLengthArray<Run, 64> runs(n, kCjk);
  QVarLengthArray<TextPlace, 64> places(n, TextPlace::Line);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    const ScriptChar script = scriptChar(c);
    if (script.place != TextPlace::Line) {
      text[i] = QChar(script.plain);
      runs[i] = kScript;
      places[i] = script.place;
    } else if (!QChar::isSurrogate(c) && latinFaceHas(c, latinFont)) {
      runs[i] = kLatin;
    }
  }
  auto fontOf = [&](qsizetype i) -> const QFont& { return sizedFont(sizes[runs[i]], bold, TextFace::Picture).font; };
  // The font of a character at its size in the device's pixels, to the nearest pixel.
  auto deviceFontOf = [&](qsizetype i) -> const QFont& {
    if (runs[i] == kScript) return fontOf(i);
    return sizedFont(static_cast<int>(std::lround(sizes[runs[i]] * pixelRatio)), bold, TextFace::Picture).font;
  };
  // A letter followed by a script, and a script followed by a letter, keep room between their
  // ink, their side bearings measured in the device's pixels: what the bearings leave, made up to
  // the least clear space. On a denser screen a script stands exactly the clear space there after
  // its letter, whatever their bearings leave, so that it reads with its letter as one.
  const bool dense = pixelRatio > 1;
  auto roomAfter = [&](qsizetype i) {
    if (i + 1 >= n || places[i] == places[i + 1] || text[i] == u' ' || text[i + 1] == u' ') return 0.0;
    // The first character's advance as it is shaped, its ink's right edge and the second's left
    // edge as the device draws them.
    const double advance = QFontMetricsF(fontOf(i)).horizontalAdvance(text[i]) * units[runs[i]] * pixelRatio;
    const QFontMetricsF first(deviceFontOf(i));
    const QFontMetricsF second(deviceFontOf(i + 1));
    const double rightBearing = advance - first.boundingRect(text[i]).right();
    const double leftBearing = second.boundingRect(text[i + 1]).left();
    if (!dense) return std::max(0.0, kScriptGap * sizes[kLatin] - rightBearing - leftBearing);
    const bool scriptAfterLetter = places[i] == TextPlace::Line;
    const double room = scriptAfterLetter ? kDenseScriptGap - rightBearing - leftBearing
                                          : std::max(0.0, kScriptGap * sizes[kLatin] * pixelRatio - rightBearing - leftBearing);
    // The two characters' origins a whole number of the device's pixels apart, so that the room
    // is the same wherever the text stands on the device's pixel grid.
    return (std::round(advance + room) - advance) / pixelRatio;
  };
  for (qsizetype i = 0; i < n;) {
    qsizetype end = i + 1;
    while (end < n && runs[end] == runs[i] && places[end] == places[i]) ++end;
    add(text.mid(i, end - i), fontOf(i), units[runs[i]], places[i], roomAfter(end - 1));
    i = end;
  }
}

ShapedText shape(const QString& text, const QRectF& box, const TextStyle& style, int pixels, double pixelRatio) {
  const SizedFont& sized = measuredFont(pixels, style.bold, style.face);
  ShapedText out;
  out.pixels = pixels;
  const QStringList lines = text.split(u'\n');
  // The lines' pitch: the style's, scaled with the size the text is drawn at, or the font's own.
  const bool ownPitch = style.linePitch > 0;
  const double pitch =
      ownPitch ? style.linePitch * pixels / std::max(1.0, style.pixels) : sized.lineHeight;
  out.height = ownPitch ? sized.lineHeight + pitch * static_cast<double>(lines.size() - 1)
                        : sized.lineHeight * static_cast<double>(lines.size());
  double top = box.top();
  if (style.v == VAlign::Middle) top += (box.height() - out.height) / 2;
  if (style.v == VAlign::Bottom) top += box.height() - out.height;
  double left = box.right();
  double right = box.left();
  bool scripted = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const std::size_t first = out.pieces.size();
    double x = 0;
    double width = 0;
    auto add = [&](const QString& piece, const QFont& font, double unit, TextPlace place, double room) {
      out.pieces.push_back(shapePiece(piece, font, place, x, unit));
      const QTextLine shaped = out.pieces.back().layout->lineAt(0);
      // A line's blanks at its end take no room, as when it is shaped whole.
      width = x + shaped.naturalTextWidth() * unit;
      x += shaped.horizontalAdvance() * unit + room;
      scripted = scripted || place != TextPlace::Line;
    };
    if (!lines[i].isEmpty()) {
      if (style.face == TextFace::Picture) {
        pictureFacePieces(lines[i], pixels, style.bold, pixelRatio, add);
      } else {
        add(lines[i], sized.font, 1, TextPlace::Line, 0);
      }
    }
    out.widest = std::max(out.widest, width);
    double lineLeft = box.left();
    if (style.h == HAlign::Centre) lineLeft += (box.width() - width) / 2;
    if (style.h == HAlign::Right) lineLeft += box.width() - width;
    // Each line's baseline where the line spacing puts it, whichever faces the line holds, and
    // on a whole pixel: so it stands on the same line at every pixel ratio, as the baselines of
    // the controls over the picture do.
    const double baseline = std::round(top + pitch * static_cast<double>(i) + sized.ascent);
    for (std::size_t k = first; k < out.pieces.size(); ++k) {
      Piece& piece = out.pieces[k];
      QTextLine line = piece.layout->lineAt(0);
      line.setPosition(QPointF(lineLeft / piece.unit + line.x(), baseline / piece.unit - line.ascent()));
      piece.baseline = baseline;
    }
    left = std::min(left, lineLeft);
    right = std::max(right, lineLeft + width);
  }
  out.extent = QRectF(std::min(left, right), top, std::max(0.0, right - left), out.height);
  if (scripted) {
    const int latin = latinPixels(pixels, style.bold);
    out.subscriptDrop = std::min(kSubscriptDrop * latin, kLargestSubscriptDrop);
    const double caps = QFontMetricsF(sizedFont(latin, style.bold, TextFace::Picture).font).capHeight();
    const double scriptCaps =
        QFontMetricsF(sizedFont(scriptDevicePixels(pixels, style.bold, pixelRatio), style.bold, TextFace::Picture).font)
            .capHeight() /
        pixelRatio;
    out.superscriptRise = caps - scriptCaps + (pixelRatio > 1 ? kDenseSuperscriptOverCaps : kSuperscriptOverCaps) * latin;
  }
  return out;
}

// The text shaped at the largest size from the style's down to the smallest at which it fits.
// Shaping loads the glyphs, so the size is first estimated from the one shaping, then
// corrected a step at a time.
ShapedText fitted(const QRectF& box, const QString& text, const TextStyle& style, double pixelRatio) {
  const int largest = std::max(1, static_cast<int>(style.pixels));
  const int smallest = std::min(largest, kSmallestTextPixels);
  const bool oneLine = !text.contains(u'\n');
  auto fits = [&](const ShapedText& shaped) {
    return shaped.widest <= box.width() && (oneLine || shaped.height <= box.height() + 1);
  };
  ShapedText best = shape(text, box, style, largest, pixelRatio);
  if (fits(best) || largest == smallest) return best;
  double ratio = best.widest > box.width() ? box.width() / best.widest : 1.0;
  if (!oneLine && best.height > box.height() + 1) ratio = std::min(ratio, (box.height() + 1) / best.height);
  int size = std::clamp(static_cast<int>(largest * ratio), smallest, largest - 1);
  best = shape(text, box, style, size, pixelRatio);
  while (size > smallest && !fits(best)) best = shape(text, box, style, --size, pixelRatio);
  while (size + 1 < largest) {
    ShapedText larger = shape(text, box, style, size + 1, pixelRatio);
    if (!fits(larger)) break;
    best = std::move(larger);
    ++size;
  }
  return best;
}

// A face of a glyph run at the size its pixels take in logical pixels of `unit` each: the size a
// script is shaped at in the device's pixels, for drawing in logical ones. Made once per face and
// size, so that its glyphs are rendered once.
QRawFont inLogicalPixels(const QRawFont& face, double unit) {
  static std::map<double, QHash<QRawFont, QRawFont>>* const scaled = [] {
    auto* made = new std::map<double, QHash<QRawFont, QRawFont>>;
    qAddPostRoutine([] { scaled->clear(); });
    return made;
  }();
  QHash<QRawFont, QRawFont>& faces = (*scaled)[unit];
  if (const auto it = faces.constFind(face); it != faces.cend()) return *it;
  QRawFont made = face;
  made.setPixelSize(face.pixelSize() * unit);
  return *faces.insert(face, made);
}

// The glyph runs of a piece as they are drawn at a pixel ratio, in logical pixels: a script
// lowered or raised by whole pixels of the device.
QList<QGlyphRun> glyphRunsOf(const ShapedText& shaped, const Piece& piece, double pixelRatio) {
  QList<QGlyphRun> runs = piece.layout->glyphRuns();
  if (piece.place == TextPlace::Line) return runs;
  const double shift = piece.place == TextPlace::Subscript ? shaped.subscriptDrop : -shaped.superscriptRise;
  const double deviceShift = std::round(shift * pixelRatio) / pixelRatio;
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& at : positions) at = QPointF(at.x() * piece.unit, at.y() * piece.unit + deviceShift);
    run.setPositions(positions);
    const QRectF bounds = run.boundingRect();
    run.setBoundingRect(QRectF(bounds.x() * piece.unit, bounds.y() * piece.unit + deviceShift, bounds.width() * piece.unit,
                               bounds.height() * piece.unit));
    if (piece.unit != 1) run.setRawFont(inLogicalPixels(run.rawFont(), piece.unit));
  }
  return runs;
}

std::vector<DrawnGlyphs> glyphsOf(const ShapedText& shaped, double pixelRatio) {
  std::vector<DrawnGlyphs> out;
  for (const Piece& piece : shaped.pieces) {
    for (QGlyphRun& run : glyphRunsOf(shaped, piece, pixelRatio)) out.push_back({std::move(run), piece.place, piece.baseline});
  }
  return out;
}

// Draws a shaped text: the pieces on their lines as they were shaped, the scripts from their
// glyph runs.
void drawText(QPainter& p, const ShapedText& shaped) {
  for (const Piece& piece : shaped.pieces) {
    if (piece.place == TextPlace::Line) {
      piece.layout->draw(&p, QPointF(0, 0));
    } else {
      for (const QGlyphRun& run : glyphRunsOf(shaped, piece, p.device()->devicePixelRatioF())) {
        p.drawGlyphRun(QPointF(0, 0), run);
      }
    }
  }
}

}  // namespace

std::span<const TextSize> drawnTextSizes() {
  static constexpr TextSize sizes[] = {{12, false}, {13, false}, {11, false}, {13, true}, {15, false},
                                       {12, true},  {14, false}, {20, false}, {14, true}, {10, false},
                                       {11, true},  {17, true},  {18, true}, {10, true}};
  return sizes;
}

void prepareTextSize(TextSize size, double pixelRatio) {
  // The font of the text size (its first face's engine is made with it), then Latin and Greek
  // letters, figures and signs at the size's Latin size and figures at its script size in the
  // device's pixels, shaped: the fonts' engines for them, the faces each falls back to and the
  // glyphs' metrics are made and stay with the fonts. On a denser screen, so are the Latin face
  // at its size in the device's pixels and the scripts' faces in logical pixels. The CJK face,
  // larger, is made when a drawing first needs it.
  sizedFont(size.pixels, size.bold, TextFace::Picture);
  auto shapeSample = [&](int pixels, const QString& sample) {
    auto layout = std::make_unique<QTextLayout>(sample, sizedFont(pixels, size.bold, TextFace::Picture).font);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
  };
  const int latin = latinPixels(size.pixels, size.bold);
  const QString letters = QStringLiteral("Ay0123456789.,:/-+()×=≈° αφ");
  shapeSample(latin, letters);
  const auto scripts = shapeSample(scriptDevicePixels(size.pixels, size.bold, pixelRatio), QStringLiteral("0123456789−"));
  if (pixelRatio != 1) {
    // The Latin face at its size in the device's pixels, which places the scripts there.
    shapeSample(static_cast<int>(std::lround(latin * pixelRatio)), letters);
    for (const QGlyphRun& run : scripts->glyphRuns()) inLogicalPixels(run.rawFont(), 1 / pixelRatio);
  }
}

TextFit fitText(const QRectF& box, const QString& text, const TextStyle& style, double pixelRatio) {
  const ShapedText shaped = fitted(box, text, style, pixelRatio);
  return {shaped.pixels, shaped.extent};
}

std::vector<DrawnGlyphs> drawnText(const Drawing::Item& text, double pixelRatio) {
  return glyphsOf(fitted(rectOf(text.box), qs(text.text), text.style, pixelRatio), pixelRatio);
}

namespace {

QPen penOf(const Stroke& stroke) {
  QPen pen(toQColor(stroke.colour), stroke.width);
  if (stroke.dashed) pen.setDashPattern({stroke.dash, stroke.gap});
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(stroke.bevel ? Qt::BevelJoin : Qt::MiterJoin);
  return pen;
}

QPolygonF polygonOf(const std::vector<Point>& points) {
  QPolygonF polygon;
  for (const Point& pt : points) polygon << QPointF(pt.x, pt.y);
  return polygon;
}

// A path's subpaths begin at a move, or at the start of an arc or line when none is open.
QPainterPath painterPathOf(const Path& path) {
  QPainterPath out;
  out.setFillRule(Qt::OddEvenFill);
  bool open = false;
  for (const Path::Step& step : path.steps()) {
    switch (step.kind) {
      case Path::Step::Kind::Move:
        out.moveTo(step.to.x, step.to.y);
        open = true;
        break;
      case Path::Step::Kind::Line:
        if (open) {
          out.lineTo(step.to.x, step.to.y);
        } else {
          out.moveTo(step.to.x, step.to.y);
        }
        open = true;
        break;
      case Path::Step::Kind::Arc:
        if (!open) out.arcMoveTo(rectOf(step.ellipse), step.startDegrees);
        out.arcTo(rectOf(step.ellipse), step.startDegrees, step.spanDegrees);
        open = true;
        break;
      case Path::Step::Kind::Close:
        out.closeSubpath();
        open = false;
        break;
    }
  }
  return out;
}

// Fill, hatching and outline of a closed shape.
template <class DrawShape>
void closedShape(QPainter& p, const Drawing::Item& item, DrawShape draw) {
  p.setPen(Qt::NoPen);
  if (item.fill) {
    p.setBrush(toQColor(*item.fill));
    draw();
  }
  if (item.hatched) {
    p.setBrush(QBrush(toQColor(item.stroke.colour), Qt::BDiagPattern));
    draw();
  }
  p.setBrush(Qt::NoBrush);
  if (!item.noStroke) {
    p.setPen(penOf(item.stroke));
    draw();
  }
}

}  // namespace

void paintDrawing(QPainter& p, const Drawing& drawing) {
  p.fillRect(QRectF(0, 0, drawing.width(), drawing.height()), toQColor(drawing.paper()));
  for (const Drawing::Item& item : drawing.items()) {
    // Straight lines on whole pixels stay crisp without antialiasing; a figure's slanted lines
    // ask for it.
    const bool straight = item.shape == Drawing::Shape::Line || item.shape == Drawing::Shape::Rect ||
                          item.shape == Drawing::Shape::Polyline;
    p.setRenderHint(QPainter::Antialiasing, !straight || item.smooth);
    switch (item.shape) {
      case Drawing::Shape::Line:
        p.setPen(penOf(item.stroke));
        p.drawLine(QPointF(item.points[0].x, item.points[0].y), QPointF(item.points[1].x, item.points[1].y));
        break;
      case Drawing::Shape::Polyline:
        p.setPen(penOf(item.stroke));
        p.drawPolyline(polygonOf(item.points));
        break;
      case Drawing::Shape::Polygon:
        closedShape(p, item, [&] { p.drawPolygon(polygonOf(item.points)); });
        break;
      case Drawing::Shape::Rect:
        closedShape(p, item, [&] { p.drawRect(rectOf(item.box)); });
        break;
      case Drawing::Shape::Ellipse:
        closedShape(p, item, [&] { p.drawEllipse(rectOf(item.box)); });
        break;
      case Drawing::Shape::Arc:
        p.setPen(penOf(item.stroke));
        p.setBrush(Qt::NoBrush);
        p.drawArc(rectOf(item.box), static_cast<int>(item.startDegrees * 16), static_cast<int>(item.spanDegrees * 16));
        break;
      case Drawing::Shape::Path: {
        const QPainterPath path = painterPathOf(item.path);
        closedShape(p, item, [&] { p.drawPath(path); });
        break;
      }
      case Drawing::Shape::Text: {
        p.setPen(toQColor(item.style.colour));
        drawText(p, fitted(rectOf(item.box), qs(item.text), item.style, p.device()->devicePixelRatioF()));
        break;
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing, true);
}

}  // namespace lh::pictures
