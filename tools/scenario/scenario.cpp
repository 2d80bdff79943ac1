#include "scenario/scenario.h"

#include <istream>
#include <ostream>

#include "forms/user.h"
#include "windows.h"

namespace lh::scenario {
namespace {

const char* boolText(bool b) { return b ? "true" : "false"; }

std::string colourText(const Colour& c) {
  switch (c.system) {
    case SystemColour::WindowBackground:
      return "window";
    case SystemColour::ButtonFace:
      return "buttonface";
    case SystemColour::WindowText:
      return "windowtext";
    case SystemColour::GrayText:
      return "graytext";
    case SystemColour::None:
      break;
  }
  static const char* hex = "0123456789ABCDEF";
  std::string out = "#";
  for (int shift = 20; shift >= 0; shift -= 4) out += hex[(c.rgb >> shift) & 0xF];
  return out;
}

// Shows a text on one line of output, escaped as a scenario writes it: CR, LF, quotes and
// backslashes as \r \n \" \\, other control characters as \xHH.
std::string visible(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// A word of a command as it was written: a quoted text in its quotes, escaped.
std::string written(const std::string& word) {
  if (!word.empty() && word[0] == '\x01') return "\"" + visible(word.substr(1)) + "\"";
  return visible(word);
}

}  // namespace

bool splitLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // "#" starts a comment, except in a list position such as "#3".
    if (c == '#') {
      std::size_t j = i + 1;
      while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
      const bool position = j > i + 1 && (j == line.size() || line[j] == ' ' || line[j] == '\t' || line[j] == '\r');
      if (!position) break;
    }
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          if (i >= line.size()) break;
          const char e = line[i++];
          switch (e) {
            case '"': word += '"'; break;
            case '\\': word += '\\'; break;
            case 'r': word += '\r'; break;
            case 'n': word += '\n'; break;
            case 'x': {
              // Any byte as two hex digits, as the runner prints control characters.
              int value = 0;
              for (int k = 0; k < 2; ++k) {
                const char h = i < line.size() ? line[i] : '\0';
                const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                                     : -1;
                if (digit < 0) {
                  error = "\\x needs two hex digits";
                  return false;
                }
                value = value * 16 + digit;
                ++i;
              }
              word += static_cast<char>(value);
              break;
            }
            default:
              error = "unknown escape \\" + visible(std::string(1, e));
              return false;
          }
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return false;
      }
      // A quoted word stands for itself; mark it so "#N" in quotes stays an entry text.
      words.push_back("\x01" + word);
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    words.push_back(word);
  }
  return true;
}

bool readControlProperty(const Control& c, const std::string& prop, std::string& out) {
  if (prop.empty() || prop == "text" || prop == "caption") {
    out = c.text();
  } else if (prop == "visible") {
    out = boolText(c.visible());
  } else if (prop == "enabled") {
    out = boolText(c.enabled());
  } else if (prop == "value") {
    // An option button is on or off; a check box has three states.
    out = c.kind() == Kind::OptionButton ? boolText(c.isOn()) : std::to_string(c.value());
  } else if (prop == "listindex") {
    out = std::to_string(c.listIndex());
  } else if (prop == "listcount") {
    out = std::to_string(c.listCount());
  } else if (prop == "list") {
    out.clear();
    for (int i = 0; i < c.listCount(); ++i) {
      if (i > 0) out += '|';
      out += c.listEntry(i);
    }
  } else if (prop == "picture") {
    out = c.picture();
  } else if (prop == "left") {
    out = std::to_string(c.left());
  } else if (prop == "top") {
    out = std::to_string(c.top());
  } else if (prop == "width") {
    out = std::to_string(c.width());
  } else if (prop == "height") {
    out = std::to_string(c.height());
  } else if (prop == "default") {
    out = boolText(c.isDefault());
  } else if (prop == "locked") {
    out = boolText(c.locked());
  } else if (prop == "backcolor") {
    out = colourText(c.backColour());
  } else if (prop == "forecolor") {
    out = colourText(c.foreColour());
  } else if (prop == "tooltip") {
    out = c.toolTip();
  } else {
    return false;
  }
  return true;
}

bool readWindowProperty(const Form& f, const std::string& prop, std::string& out) {
  if (prop == "exists") {
    out = "true";
  } else if (prop == "visible") {
    out = boolText(f.visible());
  } else if (prop == "left") {
    out = std::to_string(f.left());
  } else if (prop == "top") {
    out = std::to_string(f.top());
  } else if (prop == "caption") {
    out = f.caption();
  } else if (prop == "focus") {
    out = f.focus() != nullptr ? f.focus()->name() : "";
  } else {
    return false;
  }
  return true;
}

Session::Session() {
  program_ = std::make_unique<Program>(scheduler_);
  scheduler_.attach(*program_);
  registerWindows(*program_);
  startMainWindow(*program_, kHeadlessScreenWidth, kHeadlessScreenHeight);
}

Session::~Session() = default;

void Session::fail(const std::string& where, const std::string& message, std::ostream& out) {
  out << where << ": " << message << "\n";
}

bool Session::resolve(const std::string& path, Form*& form, Control*& control, std::string& prop, bool create,
                      std::string& error) {
  form = nullptr;
  control = nullptr;
  prop.clear();
  const auto dot = path.find('.');
  const std::string formName = path.substr(0, dot);
  if (!program_->isRegistered(formName)) {
    error = "no window " + written(formName);
    return false;
  }
  form = create ? &program_->form(formName) : program_->find(formName);
  if (dot == std::string::npos) return true;
  std::string rest = path.substr(dot + 1);
  const auto dot2 = rest.find('.');
  const std::string first = rest.substr(0, dot2);
  if (form == nullptr) {
    // Only "exists" may be asked of an absent window.
    if (first == "exists" && dot2 == std::string::npos) {
      prop = first;
      return true;
    }
    error = "window " + written(formName) + " does not exist";
    return false;
  }
  control = form->control(first);
  if (control == nullptr) {
    if (dot2 == std::string::npos) {
      prop = first;
      return true;
    }
    error = "no control " + written(first) + " in " + written(formName);
    return false;
  }
  if (dot2 != std::string::npos) prop = rest.substr(dot2 + 1);
  return true;
}

void Session::runScript(std::istream& in, const std::string& name, std::ostream& out) {
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) runLine(line, name, ++lineNo, out);
}

void Session::runLine(const std::string& line, const std::string& name, int lineNo, std::ostream& out) {
  const std::string where = name + ":" + std::to_string(lineNo);
  std::vector<std::string> words;
  std::string error;
  if (!splitLine(line, words, error)) {
    ++errors_;
    fail(where, error, out);
    return;
  }
  if (words.empty()) return;
  auto isQuoted = [](const std::string& w) { return !w.empty() && w[0] == '\x01'; };
  auto unquote = [](const std::string& w) { return w.substr(1); };
  const std::string cmd = words[0];
  auto bad = [&](const std::string& message) {
    ++errors_;
    fail(where, message, out);
  };
  auto needArgs = [&](std::size_t n) {
    if (words.size() != n + 1) {
      bad(written(cmd) + ": expected " + std::to_string(n) + " argument(s)");
      return false;
    }
    return true;
  };

  Form* form = nullptr;
  Control* control = nullptr;
  std::string prop;

  if (cmd == "tick") {
    if (!needArgs(0)) return;
    if (!scheduler_.tickUntilIdle()) bad("tick: timers never came to rest");
    return;
  }
  if (cmd == "menu") {
    if (!needArgs(1)) return;
    Form* main = program_->find("Form1");
    Control* entry = main != nullptr ? main->control(words[1]) : nullptr;
    if (entry == nullptr || entry->kind() != Kind::Menu) return bad("no menu entry " + written(words[1]));
    user::menu(*entry);
    return;
  }
  if (cmd == "type" || cmd == "pick" || cmd == "click" || cmd == "dblclick") {
    const std::size_t n = (cmd == "type" || cmd == "pick") ? 2 : 1;
    if (!needArgs(n)) return;
    if (!resolve(words[1], form, control, prop, false, error)) return bad(error);
    if (control == nullptr || !prop.empty()) return bad("not a control: " + written(words[1]));
    if (cmd == "type") {
      if (!isQuoted(words[2])) return bad("type: the text must be quoted");
      user::type(*control, unquote(words[2]));
    } else if (cmd == "pick") {
      int index = -1;
      if (isQuoted(words[2])) {
        const std::string entry = unquote(words[2]);
        for (int i = 0; i < control->listCount(); ++i) {
          if (control->listEntry(i) == entry) {
            index = i;
            break;
          }
        }
      } else if (words[2].size() > 1 && words[2][0] == '#') {
        try {
          index = std::stoi(words[2].substr(1));
        } catch (...) {
          index = -1;
        }
      }
      if (index < 0 || index >= control->listCount()) return bad("pick: no entry " + written(words[2]) + " in " + written(words[1]));
      user::pick(*control, index);
    } else if (cmd == "click") {
      user::click(*control);
    } else {
      user::dblClick(*control);
    }
    return;
  }
  if (cmd == "key") {
    if (!needArgs(2)) return;
    if (!resolve(words[1], form, control, prop, false, error)) return bad(error);
    if (form == nullptr || control != nullptr) return bad("key: not a window: " + written(words[1]));
    if (words[2] == "Enter") {
      user::key(*form, user::Key::Enter);
    } else if (words[2] == "Esc") {
      user::key(*form, user::Key::Escape);
    } else {
      return bad("key: unknown key " + written(words[2]));
    }
    return;
  }
  if (cmd == "close") {
    if (!needArgs(1)) return;
    if (!resolve(words[1], form, control, prop, false, error)) return bad(error);
    if (form == nullptr || control != nullptr) return bad("close: not an open window: " + written(words[1]));
    user::close(*form);
    return;
  }
  if (cmd == "expect" || cmd == "print") {
    if (!needArgs(cmd == "expect" ? 2 : 1)) return;
    if (!resolve(words[1], form, control, prop, false, error)) return bad(error);
    std::string actual;
    if (control != nullptr) {
      if (!readControlProperty(*control, prop, actual)) return bad("unknown property " + written(prop));
    } else if (prop == "exists") {
      actual = form != nullptr ? "true" : "false";
    } else if (form == nullptr || !readWindowProperty(*form, prop, actual)) {
      return bad("unknown window property " + written(words[1]));
    }
    if (cmd == "print") {
      out << visible(actual) << "\n";
      return;
    }
    if (!isQuoted(words[2])) return bad("expect: the text must be quoted");
    const std::string expected = unquote(words[2]);
    if (expected == actual) {
      ++passed_;
    } else {
      ++failed_;
      fail(where, "expect " + written(words[1]) + "\n  expected \"" + visible(expected) + "\"\n  actual   \"" +
                      visible(actual) + "\"",
           out);
    }
    return;
  }
  bad("unknown command " + written(cmd));
}

}  // namespace lh::scenario
