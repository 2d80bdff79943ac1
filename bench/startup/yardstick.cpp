// The yardstick for start-up time: a plain Qt window of the main window's size that shows the
// main window's start-up texts in the same font, each at its place: its menu titles, captions
// and box texts as labels, and its two multi-line boxes with their texts. It reads them from
// the file the benchmark writes.
// Usage: yardstick-probe TEXTS_FILE
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include "startup/shown_probe.h"

namespace {

// 宋体 at a size in points as the program draws it: AR PL UMing CN, from the face's bitmap
// strikes at 11 to 16 pixels, hinted only vertically.
QFont song(double points) {
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(points);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  const double pixels = points * 96 / 72;
  const bool strike = pixels >= 11 && pixels <= 16 && pixels == static_cast<int>(pixels);
  font.setStyleStrategy(strike ? QFont::NoAntialias : QFont::PreferAntialias);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
  QApplication::setFont(song(10.5));

  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 2;
  // First line: width and height; then one item a line, its fields separated by tabs:
  // kind (L label, W word-wrapped label, T multi-line box), left, top, width, height, points, text with \n escaped.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.isEmpty()) return 2;
  const QStringList size = lines.front().split(QLatin1Char('\t'));
  QWidget window;
  window.setFixedSize(size.value(0).toInt(), size.value(1).toInt());
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList f = lines[i].split(QLatin1Char('\t'));
    if (f.size() < 7) return 2;
    const QRect rect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
    const QFont itemFont = song(f[5].toDouble());
    const QString text = QString(f[6]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    QWidget* item = nullptr;
    if (f[0] == QStringLiteral("T")) {
      auto* box = new QPlainTextEdit(&window);
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      box->setReadOnly(true);
      box->setPlainText(text);
      item = box;
    } else {
      auto* label = new QLabel(text, &window);
      label->setWordWrap(f[0] == QStringLiteral("W"));
      item = label;
    }
    item->setFont(itemFont);
    item->setGeometry(rect);
  }
  lh::bench::reportWhenShown(&window);
  window.show();
  return QApplication::exec();
}
