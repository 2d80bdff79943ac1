// The two charts of the preferred-fits window: the table of fits on hole basis and on shaft
// basis, each fit a fraction (hole zone over shaft zone), the preferred fits shaded. The grid
// is laid out so that every shaded cell lies under the window's hotspot and red outline of
// that fit, and the block right of the zero-deviation column in the rows of grades 9 to 11
// stays blank: the size box, the result boxes, the description and the options lie there.
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <array>

#include "qtview/pictures.h"

namespace lh::view {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 445;

// Column edges in pixels: the row-head column, then one column per fundamental deviation.
constexpr std::array<int, 23> kColumnEdge = {0,   50,  80,  110, 145, 180, 213, 246, 280, 315, 351, 383,
                                             417, 448, 482, 516, 547, 583, 614, 640, 666, 692, 719};
constexpr std::array<const char*, 21> kLetters = {"a", "b", "c", "d",  "e", "f", "g", "h", "js", "k", "m",
                                                  "n", "p", "r", "s", "t", "u", "v", "x", "y", "z"};
constexpr int kZeroColumn = 7;  // h / H: the fits with zero fundamental deviation

// Row edges: the group header, the letter header, then the seven rows of fits.
constexpr int kGroupTop = 0;
constexpr int kLetterTop = 19;
constexpr std::array<int, 8> kRowEdge = {39, 96, 153, 210, 267, 322, 381, 438};
constexpr int kFirstOpenRow = 4;  // rows from here on hold nothing right of the zero column

// The three groups of the header: columns [first, last].
struct Group {
  const char* caption;
  int first;
  int last;
};
constexpr Group kGroups[] = {{"间隙配合", 0, 7}, {"过渡配合", 8, 11}, {"过盈配合", 12, 20}};

// One row of a chart: its head, the grade of the other zone, the columns holding a fit and the
// preferred (shaded) ones. A head of nullptr continues the head of the row above.
struct ChartRow {
  const char* head;
  const char* basisZone;  // the zone of the basis written in every fit of the row
  int otherGrade;
  const char* letters;    // the other zone's letters, blank-separated
  const char* preferred;  // the shaded ones
};

constexpr ChartRow kHoleBasisRows[] = {
    {"H6", "H6", 5, "f g h js k m n p r s t", ""},
    {"H7", "H7", 6, "f g h js k m n p r s t u v x y z", "g h k n p s u"},
    {"H8", "H8", 7, "e f g h js k m n p r s t u", "f h"},
    {nullptr, "H8", 8, "d e f h", ""},
    {"H9", "H9", 9, "c d e f h", "d h"},
    {"H10", "H10", 10, "c d h", ""},
    {"H11", "H11", 11, "a b c d h", "c h"},
};

constexpr ChartRow kShaftBasisRows[] = {
    {"h5", "h5", 6, "g h js k m n p r s t", ""},
    {"h6", "h6", 7, "f g h js k m n p r s t u", "g h k p s u"},
    {"h7", "h7", 8, "e f h js k m n", "f h"},
    {"h8", "h8", 8, "d e f h", ""},
    {"h9", "h9", 9, "d e f h", "d h"},
    {"h10", "h10", 10, "d h", ""},
    {"h11", "h11", 11, "a b c d h", "c h"},
};

const QColor kShade(190, 190, 190);

int columnOf(const QString& letter) {
  for (int i = 0; i < static_cast<int>(kLetters.size()); ++i) {
    if (letter == QLatin1String(kLetters[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

// The cell of a column (0 = a) in a row of fits (0 = first), in pixels.
QRect cellRect(int column, int row) {
  const int left = kColumnEdge[static_cast<std::size_t>(column) + 1];
  const int right = kColumnEdge[static_cast<std::size_t>(column) + 2];
  const int top = kRowEdge[static_cast<std::size_t>(row)];
  const int bottom = kRowEdge[static_cast<std::size_t>(row) + 1];
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QFont chartFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A fit written as a fraction, centred in its cell.
void drawFraction(QPainter& p, const QRect& cell, const QString& upper, const QString& lower) {
  p.setFont(chartFont(12));
  const QFontMetrics metrics(p.font());
  const int width = std::max(metrics.horizontalAdvance(upper), metrics.horizontalAdvance(lower)) + 2;
  const int middle = cell.top() + cell.height() / 2;
  const int centre = cell.left() + cell.width() / 2;
  p.drawText(QRect(cell.left(), cell.top(), cell.width(), middle - cell.top() - 1), Qt::AlignHCenter | Qt::AlignBottom,
             upper);
  p.drawLine(centre - width / 2, middle, centre - width / 2 + width, middle);
  p.drawText(QRect(cell.left(), middle + 2, cell.width(), cell.bottom() - middle - 2), Qt::AlignHCenter | Qt::AlignTop,
             lower);
}

void paintChart(QPainter& p, bool holeBasis) {
  const auto& rows = holeBasis ? kHoleBasisRows : kShaftBasisRows;
  const int rowCount = static_cast<int>(std::size(kHoleBasisRows));
  const int right = kColumnEdge.back();
  const int zoneRight = kColumnEdge[kZeroColumn + 2];
  const int openTop = kRowEdge[kFirstOpenRow];
  const int bottom = kRowEdge.back();
  auto zoneName = [holeBasis](const char* letter, int grade) {
    QString name = QString::fromLatin1(letter) + QString::number(grade);
    return holeBasis ? name : name.toUpper();
  };

  p.setRenderHint(QPainter::Antialiasing, false);

  // The preferred fits, shaded first so the grid lies over the shading.
  for (int r = 0; r < rowCount; ++r) {
    for (const QString& letter : QString::fromLatin1(rows[r].preferred).split(u' ', Qt::SkipEmptyParts)) {
      const QRect cell = cellRect(columnOf(letter), r);
      p.fillRect(cell.adjusted(1, 1, 0, 0), kShade);
    }
  }

  // The grid. Right of the zero column the rows of grades 9 to 11 stay open.
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(0, kGroupTop, right, kGroupTop);
  p.drawLine(kColumnEdge[1], kLetterTop, right, kLetterTop);
  p.drawLine(0, kRowEdge[0], right, kRowEdge[0]);
  for (int r = 1; r < rowCount; ++r) {
    const bool continuedHead = rows[r].head == nullptr;
    const int lineRight = r <= kFirstOpenRow ? right : zoneRight;
    p.drawLine(continuedHead ? kColumnEdge[1] : 0, kRowEdge[static_cast<std::size_t>(r)], lineRight,
               kRowEdge[static_cast<std::size_t>(r)]);
  }
  p.drawLine(0, bottom, zoneRight, bottom);
  p.drawLine(0, kGroupTop, 0, bottom);
  p.drawLine(kColumnEdge[1], kGroupTop, kColumnEdge[1], bottom);
  for (std::size_t c = 2; c < kColumnEdge.size(); ++c) {
    const int x = kColumnEdge[c];
    bool groupEdge = false;
    for (const auto& g : kGroups) groupEdge = groupEdge || static_cast<int>(c) - 2 == g.last;
    const int top = groupEdge ? kGroupTop : kLetterTop;
    p.drawLine(x, top, x, x <= zoneRight ? bottom : openTop);
  }
  // The corner: basis zone down the side, the other zone across the top.
  p.drawLine(0, kGroupTop, kColumnEdge[1], kRowEdge[0]);

  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::black);

  p.setFont(chartFont(10));
  p.drawText(QRect(24, 1, 25, 14), Qt::AlignRight | Qt::AlignTop, holeBasis ? QStringLiteral("轴") : QStringLiteral("孔"));
  p.setFont(chartFont(9));
  p.drawText(QRect(1, 26, 40, 12), Qt::AlignLeft | Qt::AlignBottom,
             holeBasis ? QStringLiteral("基准孔") : QStringLiteral("基准轴"));

  p.setFont(chartFont(12, true));
  for (const auto& g : kGroups) {
    const QRect band(QPoint(kColumnEdge[static_cast<std::size_t>(g.first) + 1], kGroupTop),
                     QPoint(kColumnEdge[static_cast<std::size_t>(g.last) + 2], kLetterTop));
    p.drawText(band, Qt::AlignCenter, QString::fromUtf8(g.caption));
  }

  p.setFont(chartFont(12));
  for (std::size_t c = 0; c < kLetters.size(); ++c) {
    const QRect cell(QPoint(kColumnEdge[c + 1], kLetterTop), QPoint(kColumnEdge[c + 2], kRowEdge[0]));
    const QString letter = QString::fromLatin1(kLetters[c]);
    p.drawText(cell, Qt::AlignCenter, holeBasis ? letter : letter.toUpper());
  }

  p.setFont(chartFont(13, true));
  for (int r = 0; r < rowCount; ++r) {
    if (rows[r].head == nullptr) continue;
    int last = r;
    while (last + 1 < rowCount && rows[last + 1].head == nullptr) ++last;
    const QRect head(QPoint(0, kRowEdge[static_cast<std::size_t>(r)]),
                     QPoint(kColumnEdge[1], kRowEdge[static_cast<std::size_t>(last) + 1]));
    p.drawText(head, Qt::AlignCenter, QString::fromLatin1(rows[r].head));
  }

  for (int r = 0; r < rowCount; ++r) {
    const QString basisZone = QString::fromLatin1(rows[r].basisZone);
    for (const QString& letter : QString::fromLatin1(rows[r].letters).split(u' ', Qt::SkipEmptyParts)) {
      const QString other = zoneName(letter.toLatin1().constData(), rows[r].otherGrade);
      const QRect cell = cellRect(columnOf(letter), r);
      if (holeBasis) {
        drawFraction(p, cell, basisZone, other);
      } else {
        drawFraction(p, cell, other, basisZone);
      }
    }
  }
}

void paintHoleBasis(QPainter& p) { paintChart(p, true); }
void paintShaftBasis(QPainter& p) { paintChart(p, false); }

constexpr PictureSource kFitsPictures[] = {
    {"fits_hole_basis", kWidth, kHeight, paintHoleBasis},
    {"fits_shaft_basis", kWidth, kHeight, paintShaftBasis},
};

}  // namespace

std::span<const PictureSource> fitsPictures() { return kFitsPictures; }

}  // namespace lh::view
