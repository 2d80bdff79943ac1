// A text of a box spelled out in code points, for a test's messages: printable ASCII as itself,
// every other character as U+XXXX, a lone surrogate as its own unit.
#pragma once

#include <QString>
#include <cstdio>
#include <string>

namespace lh {

inline std::string spelled(const QString& text) {
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t point = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      point = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (!out.empty()) out += ' ';
    if (point > 0x20 && point < 0x7F) {
      out += static_cast<char>(point);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
      out += code;
    }
  }
  return out;
}

}  // namespace lh
