// lingheng-widget-monkey: a seeded random user of the real Qt widgets over every window and
// mode: clicks and double clicks where a control shows, keys, typing, input-method commits,
// drop-down lists opened and chosen from by mouse or keyboard, menus, edit menus, moves and
// closes. After every step each widget is compared with its model control (compare.h). Each
// episode starts at one of the shell's openers (or the main window) and is replayed by its seed.
//
//   lingheng-widget-monkey [--events N] [--seed N] [--length N] [--jobs N] [--verbose]
//   lingheng-widget-monkey --episode SEED [--length N]   one episode again, its steps printed
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Exits 1 when anything
// was found.
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "common/every_opener.h"
#include "common/text.h"
#include "forms/user.h"
#include "monkey/isolate.h"
#include "monkey/monkey.h"
#include "app/setup.h"
#include "qtview/platform.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"
#include "shell/window_id.h"
#include "widget_monkey/compare.h"

// Sanitizer reports end in abort(), where the death note below names the episode.
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

namespace {

using namespace lh;
using monkey::Rng;

struct Options {
  std::uint64_t events = 20000;
  std::uint64_t seed = 0;
  int length = 100;
  int jobs = 1;
  bool verbose = false;
  std::optional<std::uint64_t> episode;
};

// ---- Dying loudly ----

char deathNote[160] = "";

extern "C" void onDeath(int sig) {
  const ssize_t ignored = ::write(2, deathNote, std::strlen(deathNote));
  (void)ignored;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void noteEpisode(std::uint64_t seed) {
  std::snprintf(deathNote, sizeof deathNote,
                "\nwidget-monkey: died in the episode of seed %llu (lingheng-widget-monkey --episode %llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
}

// ---- Totals of a run ----

struct Finding {
  std::uint64_t seed = 0;
  std::string message;
  std::vector<std::string> steps;
};

struct Totals {
  std::uint64_t events = 0;
  std::uint64_t episodes = 0;
  std::set<std::string> windows;
  std::set<std::string> openers;
  std::map<std::string, int> findings;  // key -> times seen
  std::map<std::string, Finding> first;  // key -> its first finding

  void write(std::ostream& out) const {
    out << "events " << events << "\nepisodes " << episodes << "\n";
    for (const auto& s : windows) out << "W " << s << "\n";
    for (const auto& s : openers) out << "O " << s << "\n";
    for (const auto& [k, n] : findings) {
      const Finding& f = first.at(k);
      out << "F " << n << " " << f.seed << " " << k << "\n";
      out << "M " << monkey::quoted(f.message) << "\n";
      for (const auto& s : f.steps) out << "S " << monkey::quoted(s) << "\n";
    }
  }
  // Adds a worker's totals; of a fault that several workers found, the first one's report.
  void read(std::istream& in) {
    std::string tag;
    std::string last;
    bool known = false;  // the fault read last was found by an earlier worker
    while (in >> tag) {
      std::string rest;
      std::getline(in, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      std::vector<std::string> words;
      std::string error;
      if (tag == "events") events += std::stoull(rest);
      if (tag == "episodes") episodes += std::stoull(rest);
      if (tag == "W") windows.insert(rest);
      if (tag == "O") openers.insert(rest);
      if (tag == "F") {
        std::istringstream f(rest);
        int n = 0;
        std::uint64_t seed = 0;
        f >> n >> seed;
        std::getline(f, last);
        last.erase(0, 1);
        findings[last] += n;
        known = first.contains(last);
        if (!known) first[last].seed = seed;
      }
      // A quoted word comes back marked as such by a leading \x01.
      if (!known && (tag == "M" || tag == "S") && scenario::splitLine(rest, words, error) && words.size() == 1) {
        const std::string text = words[0].substr(words[0].starts_with('\x01') ? 1 : 0);
        Finding& f = first[last];
        if (tag == "M") f.message = text;
        if (tag == "S") f.steps.push_back(text);
      }
    }
  }
};

// ---- One episode ----

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Lets Qt deliver what the last events posted, and deletes the windows closed meanwhile.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class Episode {
 public:
  Episode(std::uint64_t seed, int length, bool verbose)
      : seed_(seed), length_(length), verbose_(verbose), rng_(seed), texts_(seed) {}

  void run(Totals& totals);

 private:
  Program& program() { return session_.program(); }
  std::vector<Form*> shownWindows();
  // One of them, at random; null when none is shown.
  Form* randomWindow();
  // A text box or drop-down list the user can reach in a random window, a locked one only by
  // the given chance; null when there is none.
  Control* randomBox(int lockedPercent);
  // Tells a finding, if the widgets differ from the model.
  bool compare(Totals& totals);
  // Tells a finding, if a step that raises no event changed the model.
  bool unchanged(Totals& totals);
  void found(Totals& totals, const std::string& key, const std::string& message);
  void log(std::string line);

  // The steps; each returns false when it found nothing to act on.
  bool click(bool twice);
  bool clickAnywhere();
  bool type();
  bool commit();
  bool key();
  bool dropDown();
  bool editMenu();
  bool menu();
  bool close();
  bool move();
  bool tick();

  // A point where the user sees the widget (not covered by another), as the widget that takes
  // the mouse there and the point in it.
  bool hitPoint(QWidget* target, QPointer<QWidget>& hit, QPoint& at);
  void mouseClick(QWidget* hit, QPoint at, bool twice);
  // The window in front, with the keyboard, as after a click on its title bar.
  void activate(QWidget* window);
  // The keyboard in the widget, by a click into it unless it has it.
  bool focusInto(QWidget* target);
  // The control a widget belongs to.
  Control* controlOf(Form& form, QWidget* widget);
  Form* formOf(QWidget* widget);
  std::string nameOf(const Control& c) { return c.form().name() + "." + c.name(); }
  void typeCharacters(const QString& text);
  void closePopups();
  // Records the opener the user's step aimed at, if its window is shown now.
  void noteOpener(Totals& totals);

  std::uint64_t seed_;
  int length_;
  bool verbose_;
  Rng rng_;
  monkey::Generator texts_;
  scenario::Session session_;
  std::unique_ptr<view::View> view_;
  std::vector<std::string> steps_;
  std::string aimedAt_;  // the opener's name the step aimed at ("螺纹要素", "Form5_普通螺纹")
  std::vector<widget_monkey::Difference> extra_;  // differences seen within the step
  // The step was one that the model's rules make no event of (moving the focus or the caret,
  // a drop-down list opened and dismissed): the model must hold what it held before.
  bool inert_ = false;
  std::vector<std::string> before_;  // the state before such a step
};

// The name of the opener a step on the control runs, if it is one (monkey::openerName): a
// main-window entry or button by its name, a hand-off as "Form5_普通螺纹".
std::string aim(const Control& c) {
  const std::string& form = c.form().name();
  return form == windowName(WindowId::Form1) ? c.name() : form + "_" + c.name();
}

// The model's state as the user can see it, less the window positions and the focus, which
// steps that raise no event may change.
std::vector<std::string> eventState(const Program& program) {
  std::vector<std::string> lines = monkey::stateLines(program);
  std::erase_if(lines, [](const std::string& line) {
    const auto eq = line.find('=');
    const std::string key = line.substr(0, eq);
    const bool window = std::count(key.begin(), key.end(), '.') == 1;
    return key.ends_with(".focus") || (window && (key.ends_with(".left") || key.ends_with(".top")));
  });
  return lines;
}

// A typed text for the log: a long one by its start and length.
std::string shortText(const std::string& text) {
  const std::size_t n = codePointCount(text);
  if (n <= 60) return monkey::quoted(text);
  return monkey::quoted(leftChars(text, 40)) + "... (" + std::to_string(n) + " characters)";
}

void Episode::log(std::string line) {
  if (verbose_) std::cout << "  " << steps_.size() << ": " << line << "\n" << std::flush;
  steps_.push_back(std::move(line));
}

Form* Episode::randomWindow() {
  const auto shown = shownWindows();
  return shown.empty() ? nullptr : shown[rng_.below(shown.size())];
}

std::vector<Form*> Episode::shownWindows() {
  std::vector<Form*> out;
  for (Form* f : program().windows()) {
    if (f->visible() && view_->window(*f) != nullptr) out.push_back(f);
  }
  return out;
}

Form* Episode::formOf(QWidget* widget) {
  for (Form* f : program().windows()) {
    if (view_->window(*f) == widget->window()) return f;
  }
  return nullptr;
}

Control* Episode::controlOf(Form& form, QWidget* widget) {
  std::map<QWidget*, Control*> shown;
  for (Control* c : form.controls()) {
    if (c->kind() == Kind::Timer || c->kind() == Kind::Menu) continue;
    if (QWidget* w = view_->widget(*c)) shown[w] = c;
  }
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (const auto it = shown.find(w); it != shown.end()) return it->second;
  }
  return nullptr;
}

void Episode::activate(QWidget* window) {
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  settle();
}

bool Episode::hitPoint(QWidget* target, QPointer<QWidget>& hit, QPoint& at) {
  if (!target->isVisible() || target->width() < 1 || target->height() < 1) return false;
  QWidget* window = target->window();
  for (int attempt = 0; attempt < 8; ++attempt) {
    const QPoint inside(rng_.between(0, target->width() - 1), rng_.between(0, target->height() - 1));
    const QPoint inWindow = target->mapTo(window, inside);
    QWidget* under = window->childAt(inWindow);
    if (under == nullptr || (under != target && !target->isAncestorOf(under))) continue;
    hit = under;
    at = under->mapFrom(window, inWindow);
    return true;
  }
  return false;
}

void Episode::mouseClick(QWidget* hit, QPoint at, bool twice) {
  activate(hit->window());
  QPointer<QWidget> target = hit;
  QTest::mousePress(target, Qt::LeftButton, {}, at);
  if (target) QTest::mouseRelease(target, Qt::LeftButton, {}, at);
  if (twice && target) QTest::mouseDClick(target, Qt::LeftButton, {}, at);
  if (twice && target) QTest::mouseRelease(target, Qt::LeftButton, {}, at);
}

bool Episode::focusInto(QWidget* target) {
  if (QApplication::focusWidget() == target && QApplication::activeWindow() == target->window()) return true;
  QPointer<QWidget> hit;
  QPoint at;
  if (!hitPoint(target, hit, at)) return false;
  Form* form = formOf(target);
  Control* c = form != nullptr ? controlOf(*form, hit) : nullptr;
  log("click into " + (c != nullptr ? nameOf(*c) : std::string("the window")) + " at " + std::to_string(at.x()) + "," +
      std::to_string(at.y()) + " of " + hit->metaObject()->className());
  mouseClick(hit, at, false);
  settle();
  return QApplication::focusWidget() != nullptr;
}

bool Episode::click(bool twice) {
  Form* any = randomWindow();
  if (any == nullptr) return false;
  Form& form = *any;
  std::vector<Control*> reachable;
  for (Control* c : form.controls()) {
    if (c->kind() != Kind::Timer && c->kind() != Kind::Menu && user::reachable(*c)) reachable.push_back(c);
  }
  if (reachable.empty()) return false;
  Control& c = *reachable[rng_.below(reachable.size())];
  QWidget* w = view_->widget(c);
  QPointer<QWidget> hit;
  QPoint at;
  if (w == nullptr || !hitPoint(w, hit, at)) return false;
  log(std::string(twice ? "double click " : "click ") + nameOf(c) + " at " + std::to_string(at.x()) + "," +
      std::to_string(at.y()) + " of " + hit->metaObject()->className());
  aimedAt_ = aim(c);
  mouseClick(hit, at, twice);
  return true;
}

bool Episode::clickAnywhere() {
  Form* any = randomWindow();
  if (any == nullptr) return false;
  Form& form = *any;
  QWidget* window = view_->window(form);
  const QPoint at(rng_.between(0, window->width() - 1), rng_.between(0, window->height() - 1));
  QWidget* under = window->childAt(at);
  if (under == nullptr) under = window;
  log("click " + form.name() + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " on " +
      under->metaObject()->className());
  if (Control* c = controlOf(form, under)) aimedAt_ = aim(*c);
  mouseClick(under, under->mapFrom(window, at), false);
  return true;
}

void Episode::typeCharacters(const QString& text) {
  for (const QChar ch : text) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || formOf(focus) == nullptr) return;
    if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
      QTest::keyClick(focus, static_cast<char>(ch.unicode()));
    } else {
      QInputMethodEvent event;
      event.setCommitString(QString(ch));
      QApplication::sendEvent(focus, &event);
    }
  }
}

Control* Episode::randomBox(int lockedPercent) {
  Form* form = randomWindow();
  if (form == nullptr) return nullptr;
  std::vector<Control*> boxes;
  for (Control* c : form->controls()) {
    const bool box = c->kind() == Kind::TextBox || c->kind() == Kind::ComboBox;
    if (box && user::reachable(*c) && (!c->locked() || rng_.chance(lockedPercent))) boxes.push_back(c);
  }
  return boxes.empty() ? nullptr : boxes[rng_.below(boxes.size())];
}

bool Episode::type() {
  Control* box = randomBox(10);
  if (box == nullptr) return false;
  Control& c = *box;
  Form& form = c.form();
  QWidget* w = view_->widget(c);
  if (auto* combo = qobject_cast<view::Combo*>(w)) w = combo->editor();
  if (w == nullptr || !focusInto(w)) return false;
  switch (rng_.below(5)) {
    case 0:
    case 1:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      break;
    case 2:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
      break;
    default:
      break;
  }
  const std::string text = texts_.text(form);
  log("type " + shortText(text) + " into " + nameOf(c));
  // A long text comes in as one commit, as pasted by an input method.
  if (codePointCount(text) > 40) {
    QInputMethodEvent event;
    event.setCommitString(qs(text));
    QApplication::sendEvent(QApplication::focusWidget(), &event);
  } else {
    typeCharacters(qs(text));
  }
  return true;
}

bool Episode::commit() {
  QWidget* focus = QApplication::focusWidget();
  Form* form = focus != nullptr ? formOf(focus) : nullptr;
  if (form == nullptr) return false;
  static const char* kWords[] = {"公差", "螺纹", "中", "𠮷", "M１０", "（", "，", "五"};
  const std::string text = rng_.chance(50) ? kWords[rng_.below(std::size(kWords))] : texts_.text(*form);
  const Control* into = controlOf(*form, focus);
  log("input method commits " + shortText(text) + " to " + (into != nullptr ? nameOf(*into) : form->name()));
  activate(focus->window());
  if (rng_.chance(50)) {
    // The candidate being composed is shown first, then committed.
    QInputMethodEvent composing(qs(text), {});
    QApplication::sendEvent(focus, &composing);
  }
  QInputMethodEvent event;
  event.setCommitString(qs(text));
  if (focus != nullptr) QApplication::sendEvent(focus, &event);
  return true;
}

bool Episode::key() {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
  };
  // Keys that only move the focus, the caret or the selection, or that a box ignores.
  static const std::set<std::string_view> kInert = {"Tab",  "Shift+Tab", "Home", "End",    "Left",     "Right", "Up",
                                                    "Down", "PageUp",    "F4",   "Ctrl+A", "PageDown", "Alt+Down"};
  static const Key kKeys[] = {
      {Qt::Key_Tab, {}, "Tab"},          {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
      {Qt::Key_Return, {}, "Enter"},     {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
      {Qt::Key_Escape, {}, "Esc"},       {Qt::Key_Backspace, {}, "Backspace"},
      {Qt::Key_Delete, {}, "Delete"},    {Qt::Key_Home, {}, "Home"},
      {Qt::Key_End, {}, "End"},          {Qt::Key_Left, {}, "Left"},
      {Qt::Key_Right, {}, "Right"},      {Qt::Key_Up, {}, "Up"},
      {Qt::Key_Down, {}, "Down"},        {Qt::Key_PageUp, {}, "PageUp"},
      {Qt::Key_PageDown, {}, "PageDown"}, {Qt::Key_Space, {}, "Space"},
      {Qt::Key_F4, {}, "F4"},            {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
      {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"}, {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
      {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"}, {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
  };
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || formOf(target) == nullptr) {
    const auto shown = shownWindows();
    if (shown.empty()) return false;
    target = view_->window(*shown[rng_.below(shown.size())]);
  }
  Form* form = formOf(target);
  if (form == nullptr) return false;
  const Key& k = kKeys[rng_.below(std::size(kKeys))];
  const Control* in = controlOf(*form, target);
  log(std::string("key ") + k.name + " in " + (in != nullptr ? nameOf(*in) : form->name()));
  if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter) {
    if (const Control* b = form->defaultButton()) aimedAt_ = aim(*b);
  }
  if (k.key == Qt::Key_Escape) {
    if (const Control* b = form->cancelButton()) aimedAt_ = aim(*b);
  }
  inert_ = kInert.contains(k.name);
  if (inert_) before_ = eventState(program());
  activate(target->window());
  QTest::keyClick(target, k.key, k.modifiers);
  return true;
}

bool Episode::dropDown() {
  Form* any = randomWindow();
  if (any == nullptr) return false;
  Form& form = *any;
  std::vector<Control*> combos;
  for (Control* c : form.controls()) {
    if (c->kind() == Kind::ComboBox && user::reachable(*c) && (!c->locked() || rng_.chance(10))) combos.push_back(c);
  }
  if (combos.empty()) return false;
  Control& c = *combos[rng_.below(combos.size())];
  auto* combo = qobject_cast<view::Combo*>(view_->widget(c));
  if (combo == nullptr) return false;
  before_ = eventState(program());
  // Opened by a click on its arrow or from the keyboard.
  const int how = static_cast<int>(rng_.below(3));
  if (how == 0) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    const QPoint at = arrow.isValid() ? arrow.center() : QPoint(combo->width() - 4, combo->height() / 2);
    QWidget* window = combo->window();
    QWidget* under = window->childAt(combo->mapTo(window, at));
    if (under != combo) return false;
    log("drop down " + nameOf(c) + " by its arrow");
    activate(window);
    QTest::mousePress(combo, Qt::LeftButton, {}, at);
    if (!combo->view()->isVisible()) QTest::mouseRelease(combo, Qt::LeftButton, {}, at);
  } else {
    if (!focusInto(combo->editor())) return false;
    log("drop down " + nameOf(c) + (how == 1 ? " by Alt+Down" : " by F4"));
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    QTest::keyClick(focus, how == 1 ? Qt::Key_Down : Qt::Key_F4, how == 1 ? Qt::AltModifier : Qt::NoModifier);
  }
  settle();
  QAbstractItemView* list = combo->view();
  if (!list->isVisible() || program().find(form.name()) != &form) return true;
  // The list opens on the box's row, which must be the model's. (What it highlights may differ:
  // the entry under the mouse pointer.)
  const int row = combo->currentIndex();
  if (row != c.listIndex()) {
    extra_.push_back({nameOf(c) + " drop-down row", nameOf(c) + ": the drop-down list opens on row " + std::to_string(row) +
                                                       ", the model's selected position is " + std::to_string(c.listIndex())});
  }
  const int count = list->model()->rowCount();
  switch (rng_.below(5)) {
    case 0:
    case 1: {
      if (count == 0) break;
      const QModelIndex index = list->model()->index(static_cast<int>(rng_.below(static_cast<std::size_t>(count))), 0);
      list->scrollTo(index);
      const QPoint at = list->visualRect(index).center();
      log("choose #" + std::to_string(index.row()) + " by mouse");
      QTest::mouseMove(list->viewport(), at);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      break;
    }
    case 2:
    case 3: {
      const int moves = static_cast<int>(rng_.below(6));
      const bool up = rng_.chance(30);
      log("choose by " + std::to_string(moves) + (up ? " Up" : " Down") + " and Enter");
      for (int i = 0; i < moves && list->isVisible(); ++i) QTest::keyClick(list, up ? Qt::Key_Up : Qt::Key_Down);
      if (list->isVisible()) QTest::keyClick(list, Qt::Key_Return);
      break;
    }
    default:
      log("dismiss by Esc");
      inert_ = true;
      QTest::keyClick(list, Qt::Key_Escape);
      break;
  }
  return true;
}

// The edit menu of a text box or of a drop-down list's text, opened by the right button or the
// Menu key; an entry chosen by mouse, or the menu dismissed. Copy, Select All and a dismissal
// change nothing in the model.
bool Episode::editMenu() {
  Control* box = randomBox(100);
  if (box == nullptr) return false;
  Control& c = *box;
  Form& form = c.form();
  QWidget* w = view_->widget(c);
  auto* combo = qobject_cast<view::Combo*>(w);
  QWidget* text = combo != nullptr ? combo->editor() : w;
  if (auto* multi = qobject_cast<view::MultiBox*>(w)) text = multi->viewport();
  if (text == nullptr || !focusInto(text)) return false;
  if (rng_.chance(40)) {
    const std::string clip = texts_.text(form);
    log("the clipboard holds " + shortText(clip));
    QGuiApplication::clipboard()->setText(qs(clip));
  }
  const bool byKey = rng_.chance(30);
  // The right button on a drop-down list lands on its text, or anywhere on the list: its text,
  // frame or button; the widget under the pointer gets the request.
  const bool onList = !byKey && combo != nullptr && rng_.chance(50);
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = byKey ? focus : onList ? combo : text;
  if (target == nullptr || formOf(target) == nullptr) return false;
  QPoint at = byKey ? target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()
                    : QPoint(rng_.between(0, target->width() - 1), rng_.between(0, target->height() - 1));
  if (QWidget* under = onList ? combo->childAt(at) : nullptr) {
    at = under->mapFrom(combo, at);
    target = under;
  }
  const char* how = byKey                 ? " by the Menu key"
                    : !onList              ? " by the right button"
                    : target == combo      ? " by the right button on the list's frame or button"
                                           : " by the right button on the list's text";
  log("edit menu of " + nameOf(c) + how);
  activate(target->window());
  QContextMenuEvent request(byKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &request);
  settle();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return true;
  std::vector<QAction*> entries;
  for (QAction* a : menu->actions()) {
    if (a->isVisible() && a->isEnabled() && !a->isSeparator() && a->menu() == nullptr) entries.push_back(a);
  }
  // The entries that change nothing the model holds: Copy and Select All.
  const auto changesNothing = [&](const QAction* a) {
    const QString name = a->text().section(QLatin1Char('\t'), 0, 0);
    return name == QCoreApplication::translate("QLineEdit", "&Copy") ||
           name == QCoreApplication::translate("QLineEdit", "Select All") ||
           name == QCoreApplication::translate("QWidgetTextControl", "&Copy") ||
           name == QCoreApplication::translate("QWidgetTextControl", "Select All");
  };
  if (entries.empty() || rng_.chance(15)) {
    log("dismiss the edit menu by Esc");
    inert_ = true;
    before_ = eventState(program());
    QTest::keyClick(menu, Qt::Key_Escape);
    return true;
  }
  QAction* entry = entries[rng_.below(entries.size())];
  log("choose " + entry->text().section(QLatin1Char('\t'), 0, 0).toStdString());
  inert_ = changesNothing(entry);
  if (inert_) before_ = eventState(program());
  QTest::mouseMove(menu, menu->actionGeometry(entry).center());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
  return true;
}

bool Episode::menu() {
  const auto shown = shownWindows();
  std::vector<Form*> withMenus;
  for (Form* f : shown) {
    if (view_->window(*f)->findChild<QMenuBar*>() != nullptr) withMenus.push_back(f);
  }
  if (withMenus.empty()) return false;
  Form& form = *withMenus[rng_.below(withMenus.size())];
  auto* bar = view_->window(form)->findChild<QMenuBar*>();
  std::vector<QAction*> titles;
  for (QAction* a : bar->actions()) {
    if (a->isVisible()) titles.push_back(a);
  }
  if (titles.empty()) return false;
  activate(bar->window());
  QAction* title = titles[rng_.below(titles.size())];
  std::string path = title->text().toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
  settle();
  QMenu* menu = title->menu();
  while (menu != nullptr && menu->isVisible()) {
    std::vector<QAction*> entries;
    for (QAction* a : menu->actions()) {
      if (a->isVisible() && !a->isSeparator()) entries.push_back(a);
    }
    if (entries.empty()) break;
    QAction* entry = entries[rng_.below(entries.size())];
    path += " > " + entry->text().toStdString();
    QMenu* sub = entry->menu();
    if (sub == nullptr) {
      // The model's name of the entry, for the openers' count.
      for (Control* c : form.controls()) {
        if (c->kind() == Kind::Menu && qs(c->caption()).replace(QStringLiteral("&"), QStringLiteral("&&")) == entry->text()) {
          aimedAt_ = aim(*c);
        }
      }
    }
    QTest::mouseMove(menu, menu->actionGeometry(entry).center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    settle();
    if (sub != nullptr && !sub->isVisible()) {
      QTest::keyClick(menu, Qt::Key_Right);
      settle();
    }
    menu = sub;
  }
  log("menu " + path);
  return true;
}

bool Episode::close() {
  Form* any = randomWindow();
  if (any == nullptr) return false;
  Form& form = *any;
  // Closing the main window ends the program: seldom, so that an episode goes deep.
  if (form.name() == windowName(WindowId::Form1) && !rng_.chance(3)) return false;
  log("close " + form.name());
  view_->window(form)->close();
  return true;
}

bool Episode::move() {
  Form* any = randomWindow();
  if (any == nullptr) return false;
  Form& form = *any;
  QWidget* window = view_->window(form);
  const QPoint by(rng_.between(-40, 40), rng_.between(-40, 40));
  log("move " + form.name() + " by " + std::to_string(by.x()) + "," + std::to_string(by.y()));
  window->move(window->pos() + by);
  return true;
}

bool Episode::tick() {
  if (!session_.scheduler().anyArmed()) return false;
  log("tick");
  session_.scheduler().tickUntilIdle();
  return true;
}

void Episode::closePopups() {
  for (int i = 0; i < 6; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return;
    QTest::keyClick(popup, Qt::Key_Escape);
    settle();
    if (QApplication::activePopupWidget() == popup) popup->close();
  }
}

void Episode::found(Totals& totals, const std::string& key, const std::string& message) {
  if (totals.findings[key]++ > 0) return;
  Finding f;
  f.seed = seed_;
  f.message = message;
  f.steps = steps_;
  totals.first[key] = f;
}

bool Episode::unchanged(Totals& totals) {
  const std::vector<std::string>& before = before_;
  const std::vector<std::string> after = eventState(program());
  if (after == before) return false;
  std::size_t i = 0;
  while (i < before.size() && i < after.size() && before[i] == after[i]) ++i;
  const std::string was = i < before.size() ? before[i] : "(nothing)";
  const std::string is = i < after.size() ? after[i] : "(nothing)";
  const std::string key = is.substr(0, is.find('='));
  found(totals, key + " changed by " + steps_.back().substr(0, steps_.back().find(' ')),
        "a step that raises no event changed the model: " + was + " became " + is + " (step: " + steps_.back() + ")");
  return true;
}

bool Episode::compare(Totals& totals) {
  auto diffs = widget_monkey::differences(*view_, program());
  if (view::placesInScreenPixels()) {
    // On X11 the window manager moves a window in its own time, and the model learns where the
    // window stands from the X server's word of it; a window hidden and shown again is shown once
    // the window manager has handled its withdrawal: while the windows' places, and such
    // showings, are all that differs, they are compared again after each event that arrives (the
    // X server's word among them), until they agree or 1.5 s have passed. Any other difference
    // is told at once.
    const auto onlyPlaces = [](const std::vector<widget_monkey::Difference>& list) {
      return std::all_of(list.begin(), list.end(), [](const widget_monkey::Difference& d) { return d.windowPlace; });
    };
    const QDeadlineTimer deadline(1500);
    QTimer wake;  // ends the wait for events at the deadline
    wake.setSingleShot(true);
    while (!diffs.empty() && onlyPlaces(diffs) && !deadline.hasExpired()) {
      wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      diffs = widget_monkey::differences(*view_, program());
    }
  }
  diffs.insert(diffs.begin(), extra_.begin(), extra_.end());
  extra_.clear();
  if (diffs.empty()) return false;
  std::string message;
  for (std::size_t i = 0; i < diffs.size() && i < 6; ++i) message += (i == 0 ? "" : "\n") + diffs[i].message;
  found(totals, diffs.front().key, message);
  return true;
}

void Episode::noteOpener(Totals& totals) {
  if (aimedAt_.empty()) return;
  for (std::size_t k = 0; k < kOpenerCount; ++k) {
    const auto id = static_cast<Opener>(k);
    if (monkey::openerName(id) != aimedAt_) continue;
    const Form* target = program().find(windowName(openerRow(id).target));
    if (target != nullptr && target->visible()) totals.openers.insert(aimedAt_);
  }
  aimedAt_.clear();
}

void Episode::run(Totals& totals) {
  noteEpisode(seed_);
  ++totals.episodes;
  if (verbose_) std::cout << "episode " << seed_ << "\n";
  // Nothing of an earlier episode in the same process reaches this one: the clipboard is empty
  // and the mouse pointer away from every window, as when the episode runs alone.
  QGuiApplication::clipboard()->clear();
  QCursor::setPos(0, 0);
  view_ = std::make_unique<view::View>(program());
  // Each episode starts in one of the windows the openers show, or at the main window.
  const std::size_t start = rng_.below(kOpenerCount + 1);
  if (start < kOpenerCount) {
    tools::run(program(), static_cast<Opener>(start));
    log("start at opener " + std::string(monkey::openerName(static_cast<Opener>(start))));
  } else {
    log("start at the main window");
  }
  settle();
  bool stop = compare(totals);
  // click, double click, click anywhere, type, commit, key, drop-down, menu, close, move, tick,
  // edit menu
  static constexpr int kWeights[] = {19, 6, 5, 18, 5, 16, 12, 8, 2, 2, 2, 5};
  for (int i = 0; i < length_ && !stop && !program().ended(); ++i) {
    bool acted = false;
    inert_ = false;
    for (int attempt = 0; attempt < 20 && !acted; ++attempt) {
      int roll = static_cast<int>(rng_.below(100));
      int kind = 0;
      while (roll >= kWeights[kind]) roll -= kWeights[kind++];
      switch (kind) {
        case 0: acted = click(false); break;
        case 1: acted = click(true); break;
        case 2: acted = clickAnywhere(); break;
        case 3: acted = type(); break;
        case 4: acted = commit(); break;
        case 5: acted = key(); break;
        case 6: acted = dropDown(); break;
        case 7: acted = menu(); break;
        case 8: acted = close(); break;
        case 9: acted = move(); break;
        case 10: acted = tick(); break;
        default: acted = editMenu(); break;
      }
    }
    if (!acted) break;
    ++totals.events;
    settle();
    closePopups();
    if (program().ended()) break;
    for (Form* f : shownWindows()) totals.windows.insert(f->name());
    noteOpener(totals);
    stop = compare(totals);
    if (!stop && inert_) stop = unchanged(totals);
  }
  view_.reset();
  settle();
}

// ---- Runs ----

std::uint64_t episodeSeed(std::uint64_t runSeed, std::uint64_t index) {
  return monkey::mix(runSeed ^ monkey::mix(index + 1)) % 1000000000000000ull;
}

void work(const Options& o, int worker, Totals& totals) {
  const std::uint64_t budget = o.events / static_cast<std::uint64_t>(o.jobs) +
                               (static_cast<std::uint64_t>(worker) < o.events % static_cast<std::uint64_t>(o.jobs) ? 1 : 0);
  const std::uint64_t start = totals.events;
  int idle = 0;  // episodes in a row in which the user found nothing to do
  for (std::uint64_t i = static_cast<std::uint64_t>(worker); totals.events - start < budget && idle < 100;
       i += static_cast<std::uint64_t>(o.jobs)) {
    const std::uint64_t left = budget - (totals.events - start);
    const std::uint64_t before = totals.events;
    Episode(episodeSeed(o.seed, i), static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(o.length), left)),
            o.verbose && o.jobs == 1 && o.events <= 2000)
        .run(totals);
    idle = totals.events == before ? idle + 1 : 0;
    // A long run tells how far each worker has come.
    constexpr std::uint64_t kReportEvery = 50000;
    if (budget >= 2 * kReportEvery && (totals.events - start) / kReportEvery != (before - start) / kReportEvery) {
      std::cout << "widget-monkey: worker " << worker << ": " << totals.events - start << " of " << budget << " events\n"
                << std::flush;
    }
  }
}

// Qt's warnings about fonts and what the offscreen platform cannot do say nothing about the
// program: only its errors are shown.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

int startApplication(int argc, char** argv, const std::function<int()>& body) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietMessages);
  QApplication app(argc, argv);
  app::setUpApplication();
  return body();
}

void printReport(const Options& o, const Totals& t, double seconds) {
  std::cout << "\nwidget-monkey: " << t.events << " events in " << t.episodes << " episodes, seed " << o.seed << ", "
            << static_cast<long long>(seconds) << " s\n";
  std::cout << "  windows reached: " << t.windows.size() << " (";
  for (const auto& w : t.windows) std::cout << (w == *t.windows.begin() ? "" : " ") << w;
  std::cout << ")\n  openers reached by the user: " << t.openers.size() << " of " << kOpenerCount;
  std::string missing;
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const std::string name(monkey::openerName(static_cast<Opener>(i)));
    if (!t.openers.contains(name)) missing += " " + name;
  }
  std::cout << (missing.empty() ? "" : " (not:" + missing + ")") << "\n";
  std::cout << "  differences between widgets and model: " << t.findings.size() << "\n";
  for (const auto& [key, n] : t.findings) {
    const Finding& f = t.first.at(key);
    std::cout << "\nwidget-monkey: FINDING [" << key << "] seen " << n << " time(s)\n" << f.message << "\n"
              << "  seed " << f.seed << " (lingheng-widget-monkey --episode " << f.seed << " --length " << o.length
              << "), its steps:\n";
    for (std::size_t i = 0; i < f.steps.size(); ++i) std::cout << "    " << i << ": " << f.steps[i] << "\n";
  }
}

int runAll(int argc, char** argv, const Options& o) {
  const auto began = std::chrono::steady_clock::now();
  std::cout << "widget-monkey: " << o.events << " events, seed " << o.seed << ", episodes of " << o.length << " steps, "
            << o.jobs << " job(s)\n"
            << std::flush;
  Totals totals;
  bool died = false;
  if (o.jobs == 1) {
    startApplication(argc, argv, [&] {
      work(o, 0, totals);
      return 0;
    });
  } else {
    // Each worker is a process of its own with its own application, forked before Qt starts.
    const auto outputs = monkey::inWorkers(o.jobs, [&](int k) {
      Totals mine;
      startApplication(argc, argv, [&] {
        work(o, k, mine);
        return 0;
      });
      std::ostringstream text;
      mine.write(text);
      return text.str();
    });
    for (const monkey::WorkerOutput& out : outputs) {
      if (!out.exited) died = true;
      std::istringstream in(out.text);
      totals.read(in);
    }
  }
  printReport(o, totals, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  if (died) std::cout << "widget-monkey: a worker died (see its report above)\n";
  return totals.findings.empty() && !died ? 0 : 1;
}

bool parse(int argc, char** argv, Options& o, bool& seedGiven) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--events") {
      o.events = std::stoull(value());
    } else if (a == "--seed") {
      o.seed = std::stoull(value());
      seedGiven = true;
    } else if (a == "--length") {
      o.length = std::stoi(value());
    } else if (a == "--jobs") {
      o.jobs = std::max(1, std::stoi(value()));
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--episode") {
      o.episode = std::stoull(value());
    } else {
      return false;
    }
  }
  return o.length > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool seedGiven = false;
  try {
    if (!parse(argc, argv, o, seedGiven)) {
      std::cerr << "usage: lingheng-widget-monkey [--events N] [--seed N] [--length N] [--jobs N] [--verbose]\n"
                   "       lingheng-widget-monkey --episode SEED [--length N]\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "lingheng-widget-monkey: " << e.what() << "\n";
    return 2;
  }
  if (!seedGiven) {
    o.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull;
  }
  std::signal(SIGABRT, onDeath);
  std::signal(SIGSEGV, onDeath);
  std::signal(SIGBUS, onDeath);
  std::signal(SIGFPE, onDeath);
  if (o.episode) {
    return startApplication(argc, argv, [&] {
      Totals totals;
      std::cout << "widget-monkey: the episode of seed " << *o.episode << "\n";
      Episode(*o.episode, o.length, true).run(totals);
      Options shown = o;
      shown.seed = *o.episode;
      printReport(shown, totals, 0);
      return totals.findings.empty() ? 0 : 1;
    });
  }
  return runAll(argc, argv, o);
}
