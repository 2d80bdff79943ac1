#include "monkey/monkey.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "common/numbers.h"
#include "common/text.h"
#include "forms/user.h"
#include "monkey/window_checks.h"
#include "shell/window_id.h"
#include "windows.h"

namespace lh::monkey {
namespace {

constexpr std::array<std::string_view, kOpenerCount> kOpenerNames = {
    "Command5", "螺纹要素", "材料密度", "欧美螺纹", "螺钉沉孔", "键公差分支", "中心孔",
    "销公差分支", "轴承公差", "吊装要素", "锥角参数", "计量单位", "关于软件", "期待关注",
    "Form2_返回螺纹一", "Form5_普通螺纹", "Form5_转到螺纹二", "Form4_Command1", "FormX_Command1",
};
consteval bool everyOpenerNamed() {
  for (auto n : kOpenerNames) {
    if (n.empty()) return false;
  }
  return true;
}
static_assert(everyOpenerNamed(), "every opener needs its name here, in enumeration order");

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::string error;
  if (!scenario::splitLine(line, w, error)) w.clear();
  return w;
}

bool isTick(const std::string& line) { return line == "tick"; }

// Menu entries the user can click: shown, enabled, not a separator, without entries below.
std::vector<Control*> clickableMenuEntries(const Form& form) {
  std::set<const Control*> parents;
  for (const Control* c : form.controls()) {
    if (c->kind() == Kind::Menu && c->container() != nullptr) parents.insert(c->container());
  }
  std::vector<Control*> out;
  for (Control* c : form.controls()) {
    if (c->kind() == Kind::Menu && !parents.contains(c) && !c->isSeparator() && user::reachable(*c)) out.push_back(c);
  }
  return out;
}

// The commands of the main window that end the program, found by trying each once in a
// fresh program; the monkey seldom chooses them, so that an episode goes deep.
const std::set<std::string>& endingCommands() {
  static const std::set<std::string> ending = [] {
    std::set<std::string> out;
    std::vector<std::string> tries = {"close Form1", "key Form1 Esc", "key Form1 Enter"};
    {
      scenario::Session probe;
      if (Form* main = findWindow(probe.program(), WindowId::Form1)) {
        for (Control* c : clickableMenuEntries(*main)) tries.push_back("menu " + c->name());
      }
    }
    for (const auto& line : tries) {
      scenario::Session probe;
      std::ostringstream sink;
      probe.runLine(line, "probe", 1, sink);
      if (probe.program().ended()) out.insert(line);
    }
    return out;
  }();
  return ending;
}

// The opener a command would run, by the names in kOpenerNames; empty if none.
std::string openerOf(const std::string& line, Program& program) {
  const auto w = words(line);
  if (w.size() == 2 && w[0] == "menu") return w[1];
  std::string formName;
  std::string control;
  if (w.size() == 2 && (w[0] == "click" || w[0] == "dblclick")) {
    const auto dot = w[1].find('.');
    if (dot == std::string::npos) return {};
    formName = w[1].substr(0, dot);
    control = w[1].substr(dot + 1);
  } else if (w.size() == 3 && w[0] == "key") {
    const Form* f = program.find(w[1]);
    const Control* b = f == nullptr ? nullptr : (w[2] == "Enter" ? f->defaultButton() : f->cancelButton());
    if (b == nullptr) return {};
    formName = w[1];
    control = b->name();
  } else {
    return {};
  }
  return formName == windowName(WindowId::Form1) ? control : formName + "_" + control;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Texts users type that readers of numbers must survive.
constexpr std::string_view kSpecials[] = {
    "", " ", "  ", "    ", "     ", "-", "+", ".", "-.", "0", "-0", "00", "0.0", "1.", ".5", " 5", "5 ", "5  0",
    "1E309", "-1E309", "1E-400", "1D400", "1e38", "1E39", "3.4E38", "-3.5E38", "1e5", "1E", "1E+", "2D-3",
    "&HFFFFFFFFF", "&H7FFFFFFF", "&H80000000", "&HFFFF", "&H8000", "&H7FFF", "&O777", "&O77777777777", "&H", "&O",
    "２", "１２", "１２．５", "－５", "十", "螺纹", "中文字符", "M10", "M10×1", "1/2", "1,5", "12,5", "0x10", "--1",
    "++1", "1..2", "1.2.3", "\t", "\x01", "\x7f", "\r\n", "1\r\n2", "\n", "\x1b[0m", "inf", "-inf", "nan", "Infinity",
    "NaN", "2147483648", "-2147483649", "4294967296", "9999999999999999999999", "0.0000001", "0.1", "65535",
    "65536", "32767", "32768", "-32769", "\xe3\x80\x80", "\xc2\xa0", "é", "\xf0\x9f\x98\x80", "a", "A", "z", "Z", "\"",
    "\\", "#", "#1", "'", "%", "?", "*",
};

}  // namespace

std::string_view openerName(Opener opener) { return kOpenerNames[static_cast<std::size_t>(opener)]; }

std::string quoted(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void Coverage::merge(const Coverage& o) {
  events += o.events;
  episodes += o.episodes;
  windowsReached.insert(o.windowsReached.begin(), o.windowsReached.end());
  controlsSeen.insert(o.controlsSeen.begin(), o.controlsSeen.end());
  controlsReachable.insert(o.controlsReachable.begin(), o.controlsReachable.end());
  controlsTouched.insert(o.controlsTouched.begin(), o.controlsTouched.end());
  openersReached.insert(o.openersReached.begin(), o.openersReached.end());
}

// ---- Run ----

Run::Run(bool recordHashes) : checker_(session_.program()), recordHashes_(recordHashes) {}

std::optional<Finding> Run::step(const std::string& line) {
  const auto w = words(line);
  if (w.size() == 3 && w[0] == "type" && !w[2].empty() && w[2][0] == '\x01') typed_.push_back(w[2].substr(1));
  const int errorsBefore = session_.errors();
  std::ostringstream out;
  std::optional<Finding> finding;
  const auto index = static_cast<std::size_t>(lineNo_);
  ++lineNo_;
  try {
    session_.runLine(line, "monkey", lineNo_, out);
  } catch (const std::exception& e) {
    finding = Finding{std::string("exception: ") + e.what(), "the command failed with an exception: " + std::string(e.what()),
                      "", index, "", {}};
  } catch (...) {
    finding = Finding{"exception", "the command failed with an exception", "", index, "", {}};
  }
  if (!finding && session_.errors() > errorsBefore) {
    std::string message = out.str();
    // "monkey:N: what" without the place.
    if (const auto colon = message.find(": "); colon != std::string::npos) message = message.substr(colon + 2);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    finding = Finding{"runner error: " + message, "the runner could not carry out the command: " + message, "", index, "", {}};
    runnerError_ = true;
  }
  if (!finding) {
    std::vector<Finding> found;
    checker_.check(typed_, found);
    if (!found.empty()) {
      finding = found.front();
      finding->step = index;
    }
  }
  if (recordHashes_) {
    hashes_.push_back(stateHash(session_.program()));
    quiet_.push_back(!session_.scheduler().anyArmed());
  }
  return finding;
}

// ---- Generator ----

Generator::Generator(std::uint64_t seed) : rng_(mix(seed)) {}

std::string Generator::number() {
  switch (rng_.below(8)) {
    case 0:
      return std::to_string(rng_.between(0, 10));
    case 1:
      return std::to_string(rng_.between(0, 100));
    case 2:
      return std::to_string(rng_.between(0, 1000));
    case 3:
      return std::to_string(rng_.between(0, 10000));
    case 4:
      return std::to_string(-rng_.between(1, 500));
    case 5: {  // a decimal with up to four places
      std::string s = std::to_string(rng_.between(0, 600)) + ".";
      const int places = rng_.between(1, 4);
      for (int i = 0; i < places; ++i) s += static_cast<char>('0' + rng_.below(10));
      return s;
    }
    case 6: {  // many digits
      std::string s;
      const int n = rng_.between(1, 25);
      for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng_.below(10));
      if (rng_.chance(30)) s.insert(rng_.below(s.size() + 1), ".");
      return s;
    }
    default: {  // with an exponent
      std::string s = std::to_string(rng_.between(1, 99));
      s += rng_.chance(80) ? "E" : "D";
      if (rng_.chance(50)) s += "-";
      s += std::to_string(rng_.between(0, 400));
      return s;
    }
  }
}

// A number shown in the window, or one just beside it: where tables change rows.
std::string Generator::harvested(const Form& window) {
  std::vector<std::string> found;
  auto scan = [&](const std::string& text) {
    for (std::size_t i = 0; i < text.size() && found.size() < 400;) {
      if (text[i] >= '0' && text[i] <= '9') {
        std::size_t j = i;
        while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '.')) ++j;
        found.push_back(text.substr(i, j - i));
        i = j;
      } else {
        ++i;
      }
    }
  };
  for (const Control* c : window.controls()) {
    scan(c->text());
    for (const auto& e : c->list()) scan(e);
  }
  if (found.empty()) return number();
  const std::string base = found[rng_.below(found.size())];
  const double v = leadingNumber(base).value_or(0);
  static constexpr double kSteps[] = {0, 0, 1, -1, 0.001, -0.001, 0.0001, -0.0001, 0.5, -0.5};
  const double step = kSteps[rng_.below(std::size(kSteps))];
  if (step == 0) return base;
  return numberText(v + step);
}

std::string Generator::listEntry(const Form& window) {
  std::vector<const std::string*> entries;
  for (const Control* c : window.controls()) {
    for (const auto& e : c->list()) entries.push_back(&e);
  }
  if (entries.empty()) return number();
  std::string s = *entries[rng_.below(entries.size())];
  switch (rng_.below(8)) {
    case 0:
      return s + " ";
    case 1:
      return " " + s;
    case 2:
      return leftChars(s, codePointCount(s) > 0 ? codePointCount(s) - 1 : 0);
    case 3:
      for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      return s;
    case 4:
      return s + "0";
    default:
      return s;
  }
}

std::string Generator::junk() {
  std::string s;
  const int n = rng_.between(1, 12);
  for (int i = 0; i < n; ++i) {
    switch (rng_.below(6)) {
      case 0: appendUtf8(s, static_cast<std::uint32_t>(rng_.between(0x20, 0x7E))); break;
      case 1: appendUtf8(s, static_cast<std::uint32_t>(rng_.between(0x01, 0x1F))); break;
      case 2: appendUtf8(s, static_cast<std::uint32_t>(rng_.between(0x4E00, 0x9FFF))); break;
      case 3: appendUtf8(s, static_cast<std::uint32_t>(rng_.between(0xFF01, 0xFF5E))); break;
      case 4: appendUtf8(s, static_cast<std::uint32_t>(rng_.between(0x80, 0x7FF))); break;
      default: appendUtf8(s, static_cast<std::uint32_t>(rng_.between(0x1F600, 0x1F64F))); break;
    }
  }
  return s;
}

std::string Generator::text(const Form& window) {
  const auto roll = rng_.below(100);
  if (roll < 25) return std::string(kSpecials[rng_.below(std::size(kSpecials))]);
  if (roll < 55) return number();
  if (roll < 70) return harvested(window);
  if (roll < 84) return listEntry(window);
  if (roll < 92) return text(window) + text(window);
  if (roll < 99) return junk();
  // Ten thousand characters.
  switch (rng_.below(4)) {
    case 0: return std::string(10000, '9');
    case 1: return "1" + std::string(9999, '0');
    case 2: return "0." + std::string(9997, '0') + "1";
    default: {
      std::string s;
      for (int i = 0; i < 10000; ++i) s += "中";
      return s;
    }
  }
}

std::string Generator::next(Program& program, const ManualScheduler& scheduler, Coverage& coverage) {
  if (program.ended()) return {};
  // A window that settles on its ticks gets them before the user's next command.
  for (const WindowCheck& rule : windowChecks()) {
    const Form* f = rule.settlesOnTicks ? program.find(rule.window) : nullptr;
    if (f == nullptr) continue;
    for (const Control* c : f->controls()) {
      if (c->kind() == Kind::Timer && scheduler.isArmed(*c)) return "tick";
    }
  }
  const bool timersArmed = scheduler.anyArmed();
  std::vector<Form*> shown;
  for (Form* f : program.windows()) {
    if (f->visible()) shown.push_back(f);
  }
  if (shown.empty()) return {};
  const Form* main = findWindow(program, WindowId::Form1);
  for (Form* f : shown) {
    if (!coverage.windowsReached.insert(f->name()).second) continue;
    for (Control* c : f->controls()) {
      if (c->kind() != Kind::Timer && c->kind() != Kind::Menu) coverage.controlsSeen.insert(f->name() + "." + c->name());
    }
    if (f == main) {
      for (Control* c : clickableMenuEntries(*f)) coverage.controlsSeen.insert(f->name() + "." + c->name());
    }
  }

  for (int attempt = 0; attempt < 50; ++attempt) {
    Form& w = *shown[rng_.below(shown.size())];
    std::vector<Control*> reachable;
    for (Control* c : w.controls()) {
      if (c->kind() == Kind::Timer || c->kind() == Kind::Menu || !user::reachable(*c)) continue;
      reachable.push_back(c);
      coverage.controlsReachable.insert(w.name() + "." + c->name());
    }
    std::vector<Control*> menus;
    if (&w == main) {
      menus = clickableMenuEntries(w);
      for (Control* c : menus) coverage.controlsReachable.insert(w.name() + "." + c->name());
    }
    std::vector<Control*> typeable;
    std::vector<Control*> pickable;
    for (Control* c : reachable) {
      const bool editable = (c->kind() == Kind::TextBox || c->kind() == Kind::ComboBox) && !c->locked();
      if (editable) typeable.push_back(c);
      if (editable && c->kind() == Kind::ComboBox && c->listCount() > 0) pickable.push_back(c);
    }
    // type, pick, click, double click, menu, Enter, Esc, close, tick
    static constexpr int kWeights[] = {28, 14, 30, 6, 12, 3, 2, 2, 3};
    int total = 0;
    for (int wt : kWeights) total += wt;
    int roll = static_cast<int>(rng_.below(static_cast<std::size_t>(total)));
    int category = 0;
    while (roll >= kWeights[category]) roll -= kWeights[category++];

    std::string line;
    Control* touched = nullptr;
    const std::string prefix = w.name() + ".";
    switch (category) {
      case 0:
        if (typeable.empty()) continue;
        touched = typeable[rng_.below(typeable.size())];
        line = "type " + prefix + touched->name() + " " + quoted(text(w));
        break;
      case 1:
        if (pickable.empty()) continue;
        touched = pickable[rng_.below(pickable.size())];
        line = "pick " + prefix + touched->name() + " #" + std::to_string(rng_.below(static_cast<std::size_t>(touched->listCount())));
        break;
      case 2:
      case 3:
        if (reachable.empty()) continue;
        touched = reachable[rng_.below(reachable.size())];
        line = std::string(category == 2 ? "click " : "dblclick ") + prefix + touched->name();
        break;
      case 4:
        if (menus.empty()) continue;
        touched = menus[rng_.below(menus.size())];
        line = "menu " + touched->name();
        break;
      case 5:
        if (w.defaultButton() == nullptr) continue;
        line = "key " + w.name() + " Enter";
        break;
      case 6:
        if (w.cancelButton() == nullptr) continue;
        line = "key " + w.name() + " Esc";
        break;
      case 7:
        line = "close " + w.name();
        break;
      default:
        if (!timersArmed) continue;
        line = "tick";
        break;
    }
    if (endingCommands().contains(line) && !rng_.chance(3)) continue;
    if (touched != nullptr) coverage.controlsTouched.insert(prefix + touched->name());
    return line;
  }
  return "tick";
}

// ---- Episodes and replays ----

EpisodeResult runEpisode(std::uint64_t seed, const EpisodeOptions& options, Coverage& coverage,
                         const std::function<void(const std::string&)>& beforeStep) {
  EpisodeResult result;
  ++coverage.episodes;
  Generator generator(seed);
  Run run;
  for (int i = 0; i < options.length; ++i) {
    const std::string line = generator.next(run.program(), run.session().scheduler(), coverage);
    if (line.empty()) break;
    const std::string opener = openerOf(line, run.program());
    if (beforeStep) beforeStep(line);
    result.lines.push_back(line);
    ++coverage.events;
    if (auto f = run.step(line)) {
      result.finding = std::move(f);
      return result;
    }
    if (opener.empty()) continue;
    for (std::size_t k = 0; k < kOpenerCount; ++k) {
      if (kOpenerNames[k] != opener) continue;
      const Form* target = findWindow(run.program(), openerRow(static_cast<Opener>(k)).target);
      if (target != nullptr && target->visible()) coverage.openersReached.insert(opener);
    }
  }
  if (!options.replays) return result;
  std::vector<std::string> settled = result.lines;
  settled.push_back("tick");
  const Trace original = trace(settled);
  for (Variant variant : kVariants) {
    if (!result.finding) result.finding = compareVariant(result.lines, variant, &original);
  }
  return result;
}

std::string_view variantName(Variant variant) {
  switch (variant) {
    case Variant::Again:
      return "again";
    case Variant::WithTicks:
      return "with ticks";
  }
  return "";
}

Trace trace(const std::vector<std::string>& lines) {
  Trace t;
  Run run(true);
  for (const auto& line : lines) {
    t.finding = run.step(line);
    if (t.finding) {
      t.runnerError = run.runnerError();
      break;
    }
  }
  t.hashes = run.hashes();
  t.quiet = run.quiet();
  return t;
}

namespace {

// The variant's commands, each with the index of the command of the run whose state it
// must show (none where there is nothing to compare). Both runs end with every tick
// delivered: the run with an added tick, whose index is the number of commands.
std::vector<std::pair<std::string, std::optional<std::size_t>>> variantOf(const std::vector<std::string>& lines,
                                                                        Variant variant) {
  std::vector<std::pair<std::string, std::optional<std::size_t>>> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (variant == Variant::Again) {
      out.emplace_back(lines[i], i);
    } else if (!isTick(lines[i])) {
      out.emplace_back(lines[i], std::nullopt);
      out.emplace_back("tick", i);
    }
  }
  if (variant == Variant::Again || out.empty()) {
    out.emplace_back("tick", lines.size());
  } else {
    out.back().second = lines.size();
  }
  return out;
}

std::vector<std::string> commandsOf(const std::vector<std::pair<std::string, std::optional<std::size_t>>>& v,
                                    std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t j = 0; j < count && j < v.size(); ++j) out.push_back(v[j].first);
  return out;
}

// The state after the first `count` commands, as property lines.
std::vector<std::string> stateAfter(const std::vector<std::string>& lines, std::size_t count) {
  Run run;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) run.step(lines[i]);
  return stateLines(run.program());
}

}  // namespace

std::vector<std::string> variantCommands(const std::vector<std::string>& lines, Variant variant) {
  const auto v = variantOf(lines, variant);
  return commandsOf(v, v.size());
}

std::optional<Finding> compareVariant(const std::vector<std::string>& lines, Variant variant, const Trace* given) {
  std::vector<std::string> settled = lines;
  settled.push_back("tick");
  Trace own;
  if (given == nullptr) {
    own = trace(settled);
    given = &own;
  }
  const Trace& original = *given;
  if (original.finding) return original.finding;
  const auto v = variantOf(lines, variant);
  Run replay(true);
  for (std::size_t j = 0; j < v.size(); ++j) {
    auto f = replay.step(v[j].first);
    if (f) {
      // A command the variant cannot carry out (a list not filled yet) ends the comparison.
      if (replay.runnerError()) return std::nullopt;
      f->replay = variantName(variant);
      f->reproducer = commandsOf(v, j + 1);
      f->step = v[j].second.value_or(f->step);
      return f;
    }
    if (!v[j].second) continue;
    const std::size_t i = *v[j].second;
    const bool compare = variant == Variant::Again || i == lines.size() || (original.quiet[i] && replay.quiet().back());
    if (!compare || replay.hashes()[j] == original.hashes[i]) continue;
    // Tell the first property that differs.
    const auto a = stateAfter(settled, i + 1);
    const auto b = stateAfter(commandsOf(v, j + 1), j + 1);
    std::map<std::string, std::string> inReplay;
    for (const auto& s : b) {
      const auto eq = s.find('=');
      inReplay[s.substr(0, eq)] = s.substr(eq + 1);
    }
    std::string path = "state";
    std::string was;
    std::string is;
    for (const auto& s : a) {
      const auto eq = s.find('=');
      const auto key = s.substr(0, eq);
      const auto it = inReplay.find(key);
      const std::string other = it == inReplay.end() ? "(absent)" : it->second;
      if (other != s.substr(eq + 1)) {
        path = key;
        was = s.substr(eq + 1);
        is = other;
        break;
      }
    }
    Finding f2;
    f2.key = "replay " + std::string(variantName(variant)) + " differs";
    f2.message = "the same commands " + std::string(variantName(variant)) + " give another state after `" +
                 settled[i] + "`" + (i == lines.size() ? " at the end" : "") + ": " + path + " is " + quoted(is) +
                 " instead of " + quoted(was);
    if (variant == Variant::WithTicks) {
      f2.message += "\n(a window whose timers finish its handlers' work a tick later may say so in "
                    "tools/monkey/window_checks.cpp: the monkey then lets its ticks come first)";
    }
    f2.show = "expect " + path + " " + quoted(was);
    f2.step = std::min(i, lines.empty() ? 0 : lines.size() - 1);
    f2.replay = variantName(variant);
    f2.reproducer = commandsOf(v, j + 1);
    return f2;
  }
  return std::nullopt;
}

std::optional<Finding> checkLines(const std::vector<std::string>& lines, std::span<const Variant> variants) {
  {
    Run run;
    for (const auto& line : lines) {
      if (auto f = run.step(line)) return f;
    }
  }
  for (Variant variant : variants) {
    if (auto f = compareVariant(lines, variant)) return f;
  }
  return std::nullopt;
}

std::optional<Finding> recheck(const std::vector<std::string>& lines, const Finding& like) {
  for (Variant variant : kVariants) {
    if (like.replay == variantName(variant)) return compareVariant(lines, variant);
  }
  return checkLines(lines);
}

// ---- Minimising ----

namespace {

std::vector<std::string> shorterTexts(const std::string& text) {
  std::vector<std::string> out;
  const std::size_t n = codePointCount(text);
  if (n == 0) return out;
  out.emplace_back();
  if (n >= 2) {
    out.push_back(leftChars(text, n / 2));
    out.push_back(text.substr(leftChars(text, n / 2).size()));
  }
  if (n <= 24 && n >= 2) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::string head = leftChars(text, k);
      const std::string upTo = leftChars(text, k + 1);
      out.push_back(head + text.substr(upTo.size()));
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> minimise(std::vector<std::string> lines, const Predicate& reproduces) {
  // Delta debugging over the commands: drop ever smaller chunks while the fault stays.
  std::size_t n = 2;
  while (lines.size() >= 2) {
    const std::size_t chunk = (lines.size() + n - 1) / n;
    bool reduced = false;
    for (std::size_t start = 0; start < lines.size(); start += chunk) {
      std::vector<std::string> rest(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
      rest.insert(rest.end(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, lines.size())),
                  lines.end());
      if (reproduces(rest)) {
        lines = std::move(rest);
        n = std::max<std::size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (n >= lines.size()) break;
      n = std::min(n * 2, lines.size());
    }
  }
  // Then the typed texts: empty, halves, one character less.
  for (auto& line : lines) {
    for (int rounds = 0; rounds < 200; ++rounds) {
      const auto w = words(line);
      if (w.size() != 3 || w[0] != "type" || w[2].empty() || w[2][0] != '\x01') break;
      bool shorter = false;
      for (const auto& candidate : shorterTexts(w[2].substr(1))) {
        std::string old = line;
        line = "type " + w[1] + " " + quoted(candidate);
        if (reproduces(lines)) {
          shorter = true;
          break;
        }
        line = old;
      }
      if (!shorter) break;
    }
  }
  return lines;
}

std::string scenarioFile(std::uint64_t seed, const std::vector<std::string>& lines, const Finding& finding) {
  std::string out = "# Found by lingheng-monkey in the episode of seed " + std::to_string(seed) +
                    " (lingheng-monkey --episode " + std::to_string(seed) + ").\n";
  out += "# " + finding.key + "\n";
  std::istringstream message(finding.message);
  for (std::string l; std::getline(message, l);) out += "# " + l + "\n";
  if (!finding.replay.empty()) {
    out += "# These are the commands " + finding.replay + "; the expectation holds when they run as found.\n";
  }
  const std::vector<std::string>& commands = finding.reproducer.empty() ? lines : finding.reproducer;
  const std::size_t count = finding.reproducer.empty() ? std::min(lines.size(), finding.step + 1) : commands.size();
  for (std::size_t i = 0; i < count; ++i) out += commands[i] + "\n";
  if (!finding.show.empty()) out += finding.show + "\n";
  return out;
}

}  // namespace lh::monkey
