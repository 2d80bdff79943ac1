#include "monkey/invariants.h"

#include <memory>
#include <tuple>

#include "common/text.h"
#include "scenario/scenario.h"
#include "monkey/window_checks.h"
#include "shell/window_id.h"

namespace lh::monkey {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool containsFolded(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && lower(haystack[i + k]) == lower(needle[k])) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

// The run of number-like characters around position i: what a user would call "the number".
std::string_view tokenAround(std::string_view text, std::size_t from, std::size_t to) {
  auto part = [](char c) { return isAsciiLetter(c) || isDigit(c) || c == '.' || c == '+' || c == '-'; };
  while (from > 0 && part(text[from - 1])) --from;
  while (to < text.size() && part(text[to])) ++to;
  return text.substr(from, to - from);
}

bool typedByUser(std::string_view token, const std::vector<std::string>& typed) {
  for (const auto& t : typed) {
    if (containsFolded(t, token)) return true;
  }
  return false;
}

std::string excerpt(std::string_view text, std::size_t at) {
  const std::size_t from = at > 12 ? at - 12 : 0;
  std::string out = leftChars(text.substr(from), 30);
  if (from > 0) out = "..." + out;
  if (from + out.size() < text.size()) out += "...";
  return out;
}

// A scratch program holding a main window and one target, to ask the real placement rule.
class NullScheduler : public Scheduler {
 public:
  void arm(Control&) override {}
  void disarm(Control&) override {}
};

}  // namespace

std::string utf8Fault(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07u;
    } else {
      return "a broken UTF-8 sequence at byte " + std::to_string(i);
    }
    if (i + length > text.size()) return "a cut UTF-8 sequence at byte " + std::to_string(i);
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return "a broken UTF-8 sequence at byte " + std::to_string(i);
      cp = (cp << 6) | (b & 0x3Fu);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return "an invalid UTF-8 sequence at byte " + std::to_string(i);
    }
    if (cp == 0xFFFD) return "a replacement character at byte " + std::to_string(i);
    i += length;
  }
  return {};
}

std::string numberFormFault(std::string_view text, const std::vector<std::string>& typed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // "inf", "infinity", "nan" as a word of their own (any case).
    if ((lower(c) == 'i' || lower(c) == 'n') && (i == 0 || !isAsciiLetter(text[i - 1]))) {
      for (std::string_view word : {"infinity", "inf", "nan"}) {
        if (i + word.size() > text.size() || !containsFolded(text.substr(i, word.size()), word)) continue;
        const std::size_t end = i + word.size();
        if (end < text.size() && isAsciiLetter(text[end])) continue;
        const auto token = tokenAround(text, i, end);
        if (typedByUser(token, typed)) break;
        return "\"" + std::string(word) + "\" in \"" + excerpt(text, i) + "\"";
      }
    }
    // An exponent: a digit (or a digit and a point), E, an optional sign, a digit.
    if ((c == 'e' || c == 'E') && i > 0 && i + 1 < text.size()) {
      std::size_t m = i - 1;
      if (text[m] == '.' && m > 0) --m;
      if (!isDigit(text[m])) continue;
      std::size_t d = i + 1;
      if (text[d] == '+' || text[d] == '-') ++d;
      if (d >= text.size() || !isDigit(text[d])) continue;
      const auto token = tokenAround(text, m, d + 1);
      if (typedByUser(token, typed)) continue;
      return "an exponent in \"" + excerpt(text, i) + "\"";
    }
    // Control characters: only CR LF as a line break, unless typed.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      const bool crlf = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                        (c == '\n' && i > 0 && text[i - 1] == '\r');
      if (crlf) continue;
      bool typedIt = false;
      for (const auto& t : typed) typedIt = typedIt || t.find(c) != std::string::npos;
      if (typedIt) continue;
      static const char* hex = "0123456789ABCDEF";
      std::string name = "\\x";
      name += hex[byte >> 4];
      name += hex[byte & 0xF];
      return "a control character " + name + " (not a CR LF line break) at byte " + std::to_string(i);
    }
  }
  return {};
}

std::pair<int, int> placedAt(int mainLeft, int mainTop, Placement placement) {
  static std::map<std::tuple<int, int, Placement>, std::pair<int, int>> cache;
  const auto key = std::make_tuple(mainLeft, mainTop, placement);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  NullScheduler scheduler;
  Program scratch(scheduler);
  scratch.registerWindow(std::string(windowName(WindowId::Form1)),
                         [](Program& p) { return std::make_unique<Form>(p, std::string(windowName(WindowId::Form1))); });
  scratch.registerWindow("Target", [](Program& p) { return std::make_unique<Form>(p, "Target"); });
  Form& main = scratch.form(windowName(WindowId::Form1));
  main.setLeft(mainLeft);
  main.setTop(mainTop);
  Form& target = scratch.form("Target");
  placeBesideMain(target, placement);
  const std::pair<int, int> at{target.left(), target.top()};
  cache.emplace(key, at);
  return at;
}

Checker::Checker(Program& program) : program_(program) {
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const OpenerRow& row = openerRow(static_cast<Opener>(i));
    const std::string name(windowName(row.target));
    placements_[name].insert(row.placement);
    // A window that an opener hides when another opens is a feature window: one at a time.
    for (WindowId hidden : row.hidden()) featureWindows_.insert(std::string(windowName(hidden)));
  }
  for (Form* f : program_.windows()) formCreated(*f);
  program_.addObserver(this);
}

Checker::~Checker() { program_.removeObserver(this); }

void Checker::formCreated(Form& form) {
  for (Control* c : form.controls()) dirty_.insert(c);
  dirtyCaptions_.insert(&form);
}

void Checker::formDestroying(Form& form) {
  for (Control* c : form.controls()) dirty_.erase(c);
  dirtyCaptions_.erase(&form);
}

void Checker::controlChanged(Control& control, Prop prop) {
  if (prop == Prop::Text || prop == Prop::List || prop == Prop::ToolTip) dirty_.insert(&control);
}

void Checker::formCaption(Form& form) { dirtyCaptions_.insert(&form); }

void Checker::checkControl(const Control& c, const std::vector<std::string>& typed, std::vector<Finding>& findings) {
  const std::string path = c.form().name() + "." + c.name();
  auto checkText = [&](const std::string& text, const std::string& what, const std::string& show) {
    if (auto fault = utf8Fault(text); !fault.empty()) {
      findings.push_back(makeFinding("broken text " + path + what, path + what + " holds " + fault, show));
    } else if (auto form = numberFormFault(text, typed); !form.empty()) {
      findings.push_back(makeFinding("ill-formed text " + path + what, path + what + " holds " + form, show));
    }
  };
  checkText(c.text(), "", "print " + path);
  for (int i = 0; i < c.listCount(); ++i) checkText(c.listEntry(i), ".list", "print " + path + ".list");
  checkText(c.toolTip(), ".tooltip", "print " + path + ".tooltip");
  // The limit is the user's: it holds for what a box the user types into shows. A locked
  // result box may show a longer result, as a limit never cuts what code writes.
  if ((c.kind() == Kind::TextBox || c.kind() == Kind::ComboBox) && c.maxLength() > 0 && !c.locked()) {
    const std::size_t n = codePointCount(c.text());
    if (n > static_cast<std::size_t>(c.maxLength())) {
      findings.push_back(makeFinding("over max length " + path,
                          path + " holds " + std::to_string(n) + " characters; its limit is " +
                              std::to_string(c.maxLength()),
                          "print " + path));
    }
  }
}

void Checker::checkWindows(std::vector<Finding>& findings) {
  const Form* main = findWindow(program_, WindowId::Form1);
  std::vector<std::string> shown;
  for (const Form* f : program_.windows()) {
    if (!f->visible()) continue;
    if (featureWindows_.contains(f->name())) shown.push_back(f->name());
    const auto it = placements_.find(f->name());
    if (main == nullptr || it == placements_.end()) continue;
    bool placed = false;
    std::pair<int, int> expected{};
    for (Placement p : it->second) {
      expected = placedAt(main->left(), main->top(), p);
      placed = placed || (f->left() == expected.first && f->top() == expected.second);
    }
    if (!placed) {
      findings.push_back(makeFinding("placement " + f->name(),
                          f->name() + " stands at " + std::to_string(f->left()) + "," + std::to_string(f->top()) +
                              "; its rule puts it at " + std::to_string(expected.first) + "," +
                              std::to_string(expected.second) + " beside the main window at " +
                              std::to_string(main->left()) + "," + std::to_string(main->top()),
                          "expect " + f->name() + ".left \"" + std::to_string(expected.first) + "\"\nexpect " +
                              f->name() + ".top \"" + std::to_string(expected.second) + "\""));
    }
  }
  if (shown.size() > 1) {
    std::string names;
    for (const auto& n : shown) names += (names.empty() ? "" : ", ") + n;
    std::string show;
    for (const auto& n : shown) show += (show.empty() ? "" : "\n") + ("expect " + n + ".visible \"false\"");
    findings.push_back(makeFinding("several feature windows shown", "several feature windows are shown at once: " + names, show));
  }
  for (const WindowCheck& wc : windowChecks()) {
    const Form* f = program_.find(wc.window);
    if (f != nullptr && wc.check != nullptr) wc.check(*f, findings);
  }
}

void Checker::check(const std::vector<std::string>& typed, std::vector<Finding>& findings) {
  for (Control* c : dirty_) checkControl(*c, typed, findings);
  dirty_.clear();
  for (Form* f : dirtyCaptions_) {
    if (auto fault = utf8Fault(f->caption()); !fault.empty()) {
      findings.push_back(makeFinding("broken caption " + f->name(), f->name() + " caption holds " + fault,
                          "print " + f->name() + ".caption"));
    }
  }
  dirtyCaptions_.clear();
  checkWindows(findings);
}

namespace {

// FNV-1a over the visible state, fed without building texts.
struct Hasher {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void bytes(std::string_view s) {
    for (char c : s) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ull;
    }
    h ^= 0xFF;
    h *= 0x100000001b3ull;
  }
  void number(long long v) {
    for (int k = 0; k < 8; ++k) {
      h ^= static_cast<std::uint64_t>(v >> (8 * k)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  }
};

template <class Sink>
void visitState(const Program& program, Sink& sink) {
  for (const Form* f : program.windows()) {
    sink.window(*f);
    for (const Control* c : f->controls()) {
      if (c->kind() != Kind::Timer) sink.control(*c);
    }
  }
}

struct HashSink {
  Hasher h;
  void window(const Form& f) {
    h.bytes(f.name());
    h.bytes(f.caption());
    h.number(f.visible());
    h.number(f.left());
    h.number(f.top());
    h.bytes(f.focus() != nullptr ? f.focus()->name() : "");
  }
  void control(const Control& c) {
    h.bytes(c.text());
    for (const auto& e : c.list()) h.bytes(e);
    h.number(c.listIndex());
    h.number(c.value());
    h.number((c.visible() ? 1 : 0) | (c.enabled() ? 2 : 0) | (c.locked() ? 4 : 0) | (c.isDefault() ? 8 : 0));
    h.number(c.left());
    h.number(c.top());
    h.number(c.width());
    h.number(c.height());
    h.bytes(c.picture());
    h.number(c.foreColour().rgb | (static_cast<long long>(c.foreColour().system) << 32));
    h.number(c.backColour().rgb | (static_cast<long long>(c.backColour().system) << 32));
    h.bytes(c.toolTip());
  }
};

struct LineSink {
  std::vector<std::string> lines;
  void add(const std::string& path, bool ok, const std::string& value) {
    if (ok) lines.push_back(path + "=" + value);
  }
  void window(const Form& f) {
    for (const char* prop : {"exists", "caption", "visible", "left", "top", "focus"}) {
      std::string value;
      add(f.name() + "." + prop, scenario::readWindowProperty(f, prop, value), value);
    }
  }
  void control(const Control& c) {
    for (const char* prop : {"text", "list", "listindex", "value", "visible", "enabled", "locked", "default", "left",
                             "top", "width", "height", "picture", "forecolor", "backcolor", "tooltip"}) {
      std::string value;
      add(c.form().name() + "." + c.name() + "." + prop, scenario::readControlProperty(c, prop, value), value);
    }
  }
};

}  // namespace

std::uint64_t stateHash(const Program& program) {
  HashSink sink;
  sink.h.number(program.ended());
  visitState(program, sink);
  return sink.h.h;
}

std::vector<std::string> stateLines(const Program& program) {
  LineSink sink;
  visitState(program, sink);
  return sink.lines;
}

}  // namespace lh::monkey
