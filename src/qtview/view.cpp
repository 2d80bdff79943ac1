#include "qtview/view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "forms/user.h"
#include "forms/drawing.h"
#include "typeface/fonts.h"
#include "qtview/native_window.h"
#include "qtview/painted_icon.h"
#include "qtview/pictures.h"
#include "qtview/widgets.h"

namespace lh::view {

int px(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / 15.0)); }

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Multi-line boxes hold CR LF in the model; the widget shows plain line breaks.
QString displayLines(const std::string& s) {
  QString text = qs(s);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QColor toQColor(const Colour& c) {
  const QPalette pal = QApplication::palette();
  switch (c.system) {
    case SystemColour::WindowBackground:
      return pal.color(QPalette::Active, QPalette::Base);
    case SystemColour::ButtonFace:
      return pal.color(QPalette::Active, QPalette::Button);
    case SystemColour::WindowText:
      return pal.color(QPalette::Active, QPalette::WindowText);
    case SystemColour::GrayText:
      return pal.color(QPalette::Disabled, QPalette::WindowText);
    case SystemColour::None:
      break;
  }
  return QColor(static_cast<int>((c.rgb >> 16) & 0xFF), static_cast<int>((c.rgb >> 8) & 0xFF),
                static_cast<int>(c.rgb & 0xFF));
}

QFont toQFont(const Font& f) { return typeface::layoutFont(f.family, f.points, f.bold); }

QString menuText(const std::string& caption) {
  QString text = qs(caption);
  text.replace(QStringLiteral("&"), QStringLiteral("&&"));
  return text;
}

const QCursor& handCursorShape() {
  static const QCursor cursor(QPixmap::fromImage(handCursor()), 6, 1);
  return cursor;
}

}  // namespace

// The top-level widget of one window.
class FormWindow : public QWidget {
 public:
  FormWindow(View& view, Form& form, ScreenWatch* watch);

  Form* form;  // null once the model's window is gone
  View& view;
  QWidget* client = nullptr;
  QMenuBar* menuBar = nullptr;
  std::map<const Control*, QWidget*> widgets;
  std::map<const Control*, QAction*> actions;  // leaf menu entries and separators
  std::map<const Control*, QMenu*> menus;      // menu entries with entries of their own
  std::map<const Control*, std::vector<std::string>> lists;  // the entries a combo box shows
  bool built = false;
  bool building = false;  // the widgets are being made
  bool everySideQueued = false;  // the icon's every side is offered once the window is painted
  // Where the model puts it, and whether it shows it.
  NativeWindow native;
  // The context of every connection from the widgets and menus to the model. Declared last, it
  // goes first as the window is destroyed: the widgets that go after it, and emit signals as
  // they go (a box losing the focus), reach no slot that reads this half-destroyed window.
  QObject wiring;

  // Builds the widgets when the window is first needed: shown, grabbed or asked for a widget.
  void ensureBuilt();
  // Shows the window at its place, restored if minimised, in front and with the keyboard.
  void showByModel();
  void sync(Control& control, Prop prop);
  void syncAll(Control& control);
  // Selects the model's row in a combo box, its text as the model's rules leave it.
  void showListIndex(Combo& combo, const Control& control);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget* create(Control& control, QWidget* parent);
  void wire(Control& control, QWidget* widget);
  void buildMenus();
};

FormWindow::FormWindow(View& v, Form& f, ScreenWatch* watch)
    : QWidget(nullptr), form(&f), view(v), native(*this, [this] { destroy(); }, watch, f) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (f.style().minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (!f.style().taskbarEntry) flags |= Qt::Tool;
  setWindowFlags(flags);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(qs(f.caption()));
  setFont(toQFont(Font{}));
}

// A window offers its small icons from its creation, so that the window manager never shows one
// of its own in their place, and every side once it has been painted for the first time: all
// of them (some 350 KB) on their way to the window manager as the window first appears would
// hold that up by milliseconds.
void FormWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // (A picture of a hidden window, grabbed, is no showing.)
  if (native.iconOffer() == NativeWindow::IconOffer::Every || !isVisible() || std::exchange(everySideQueued, true)) return;
  QTimer::singleShot(0, this, [this] {
    everySideQueued = false;
    native.offerIcon(NativeWindow::IconOffer::Every);
  });
}

void FormWindow::ensureBuilt() {
  if (built || form == nullptr) return;
  built = true;
  building = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (form->style().hasMenu) {
    menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    buildMenus();
  }
  client = new QWidget(this);
  client->setFixedSize(px(form->clientWidth()), px(form->clientHeight()));
  layout->addWidget(client);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (Control* c : form->controls()) {
    if (c->kind() == Kind::Timer || c->kind() == Kind::Menu) continue;
    QWidget* parent = client;
    if (c->container() != nullptr) {
      const auto it = widgets.find(c->container());
      if (it != widgets.end()) parent = it->second;
    }
    QWidget* w = create(*c, parent);
    w->setObjectName(qs(form->name() + "." + c->name()));
    widgets[c] = w;
    syncAll(*c);
    wire(*c, w);
  }

  // Tab order by tab index among the controls that take the focus.
  std::vector<std::pair<int, QWidget*>> order;
  for (Control* c : form->controls()) {
    const auto it = widgets.find(c);
    if (it == widgets.end() || c->tabIndex() < 0) continue;
    // A check box or option button takes the focus through its indicator.
    QWidget* taker = it->second->focusProxy() != nullptr ? it->second->focusProxy() : it->second;
    if (taker->focusPolicy() == Qt::NoFocus) continue;
    order.emplace_back(c->tabIndex(), taker);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1].second, order[i].second);

  building = false;
  // The size is settled now, so that the first showing does not resize the window: a resize
  // there would make the platform take the position as that of the client area.
  layout->activate();
  // The focus is where the window's code put it, else on the first control in tab order that
  // takes it, as the window is first shown.
  QWidget* first = nullptr;
  if (Control* focus = form->focus()) {
    if (const auto it = widgets.find(focus); it != widgets.end()) first = it->second;
  }
  for (std::size_t i = 0; first == nullptr && i < order.size(); ++i) {
    QWidget* w = order[i].second;
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(this)) first = w;
  }
  if (first != nullptr) first->setFocus(Qt::OtherFocusReason);
}

void FormWindow::showByModel() {
  ensureBuilt();
  const Form* main = view.program().findMainWindow();
  native.show(main != nullptr ? view.window(*main) : nullptr);
}

void FormWindow::buildMenus() {
  for (Control* c : form->controls()) {
    if (c->kind() != Kind::Menu) continue;
    const bool hasEntries = std::any_of(form->controls().begin(), form->controls().end(),
                                        [c](const Control* o) { return o->container() == c; });
    QMenu* parentMenu = nullptr;
    if (c->container() != nullptr) {
      const auto it = menus.find(c->container());
      if (it == menus.end()) continue;
      parentMenu = it->second;
    }
    if (hasEntries || c->container() == nullptr) {
      QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(menuText(c->caption()))
                                          : menuBar->addMenu(menuText(c->caption()));
      menus[c] = menu;
      menu->setEnabled(c->enabled());
      menu->menuAction()->setVisible(c->visible());
      continue;
    }
    QAction* action = nullptr;
    if (c->isSeparator()) {
      action = parentMenu->addSeparator();
    } else {
      action = parentMenu->addAction(menuText(c->caption()));
      action->setEnabled(c->enabled());
      Control* entry = c;
      QObject::connect(action, &QAction::triggered, &wiring, [this, entry] {
        if (form != nullptr) user::menu(*entry);
      });
    }
    action->setVisible(c->visible());
    actions[c] = action;
  }
}

QWidget* FormWindow::create(Control& c, QWidget* parent) {
  switch (c.kind()) {
    case Kind::TextBox:
      if (c.multiLine()) {
        auto* box = new MultiBox(parent);
        // A box laid out without a scroll bar never shows one.
        box->setVerticalScrollBarPolicy(c.scrollBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->document()->setDocumentMargin(2);
        return box;
      } else {
        auto* box = new LineBox(parent);
        box->setMaxChars(c.maxLength());
        return box;
      }
    case Kind::ComboBox:
      return new Combo(parent);
    case Kind::Label: {
      auto* label = new ClickLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(c.wordWrap());
      label->setFocusPolicy(Qt::NoFocus);
      return label;
    }
    case Kind::Button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      return button;
    }
    case Kind::CheckBox:
      return new ChoiceBox(parent, false);
    case Kind::OptionButton:
      return new ChoiceBox(parent, true);
    case Kind::Frame: {
      auto* box = new FrameBox(parent);
      box->setFocusPolicy(Qt::NoFocus);
      return box;
    }
    case Kind::Shape:
      return new ShapeBox(parent);
    case Kind::PictureBox:
    case Kind::Image: {
      auto* picture = new PictureView(parent);
      picture->frame = c.border();
      // A picture box takes the keyboard focus like a box; an image never does.
      picture->setFocusPolicy(c.kind() == Kind::PictureBox ? Qt::StrongFocus : Qt::NoFocus);
      return picture;
    }
    case Kind::Timer:
    case Kind::Menu:
      break;
  }
  return new QWidget(parent);
}

// User input goes to the model; whatever the model then holds is mirrored back.
void FormWindow::wire(Control& c, QWidget* w) {
  Control* control = &c;
  auto alive = [this] { return form != nullptr; };
  switch (c.kind()) {
    case Kind::TextBox:
      if (auto* box = qobject_cast<LineBox*>(w)) {
        QObject::connect(box, &QLineEdit::textEdited, &wiring, [this, control, box, alive](const QString& text) {
          if (!alive()) return;
          user::type(*control, text.toStdString());
          if (form != nullptr && box->text().toStdString() != control->text()) sync(*control, Prop::Text);
        });
        QObject::connect(box, &LineBox::clicked, &wiring, [control, alive] {
          if (alive()) user::click(*control);
        });
      } else if (auto* multi = qobject_cast<MultiBox*>(w)) {
        QObject::connect(multi, &MultiBox::clicked, &wiring, [control, alive] {
          if (alive()) user::click(*control);
        });
        QObject::connect(multi, &QTextEdit::textChanged, &wiring, [this, control, multi, alive] {
          if (!alive() || multi->signalsBlocked() || multi->isReadOnly()) return;
          QString text = multi->toPlainText();
          text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
          user::type(*control, text.toStdString());
          // An edit the model refused or changed is undone on the screen.
          if (form != nullptr && multi->toPlainText() != displayLines(control->text())) sync(*control, Prop::Text);
        });
      }
      break;
    case Kind::ComboBox: {
      auto* combo = static_cast<Combo*>(w);
      QObject::connect(combo->editor(), &QLineEdit::textEdited, &wiring, [this, control, combo, alive](const QString& text) {
        if (!alive()) return;
        user::type(*control, text.toStdString());
        if (form == nullptr) return;
        // An edit the model refused (a locked box) or changed is undone on the screen.
        if (combo->editText().toStdString() != control->text()) sync(*control, Prop::Text);
        sync(*control, Prop::ListIndex);
      });
      QObject::connect(combo, qOverload<int>(&QComboBox::activated), &wiring, [this, control, alive](int index) {
        if (!alive()) return;
        if (!user::pick(*control, index) && form != nullptr) syncAll(*control);
      });
      break;
    }
    case Kind::Button:
      QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, &wiring, [control, alive] {
        if (alive()) user::click(*control);
      });
      break;
    case Kind::CheckBox:
    case Kind::OptionButton: {
      auto* choice = static_cast<ChoiceBox*>(w);
      QObject::connect(choice, &ChoiceBox::clicked, &wiring, [this, control, alive] {
        if (!alive()) return;
        user::click(*control);
        if (form != nullptr) sync(*control, Prop::Value);
      });
      QObject::connect(choice, &ChoiceBox::doubleClicked, &wiring, [control, alive] {
        if (alive()) user::secondClick(*control);
      });
      break;
    }
    case Kind::Label: {
      auto* label = static_cast<ClickLabel*>(w);
      QObject::connect(label, &ClickLabel::clicked, &wiring, [control, alive] {
        if (alive()) user::click(*control);
      });
      QObject::connect(label, &ClickLabel::doubleClicked, &wiring, [control, alive] {
        if (alive()) user::secondClick(*control);
      });
      break;
    }
    case Kind::PictureBox:
    case Kind::Image:
      QObject::connect(static_cast<PictureView*>(w), &PictureView::clicked, &wiring, [control, alive] {
        if (alive()) user::click(*control);
      });
      break;
    default:
      break;
  }
}

void FormWindow::syncAll(Control& c) {
  for (Prop p : {Prop::Geometry, Prop::Font, Prop::ForeColour, Prop::BackColour, Prop::List, Prop::Text, Prop::ListIndex,
                 Prop::Value, Prop::Locked, Prop::Enabled, Prop::ToolTip, Prop::Default, Prop::Picture, Prop::Visible}) {
    sync(c, p);
  }
  if (QWidget* w = widgets[&c]) {
    if (c.cursor() == Cursor::Hand) w->setCursor(handCursorShape());
    QWidget* taker = w->focusProxy() != nullptr ? w->focusProxy() : w;
    if (!c.tabStop() && taker->focusPolicy() != Qt::NoFocus) taker->setFocusPolicy(Qt::ClickFocus);
    if (c.kind() == Kind::Label) {
      auto* label = static_cast<QLabel*>(w);
      const Qt::Alignment h = c.align() == Align::Center ? Qt::AlignHCenter
                              : c.align() == Align::Right ? Qt::AlignRight
                                                          : Qt::AlignLeft;
      label->setAlignment(h | Qt::AlignTop);
    }
  }
}

void FormWindow::sync(Control& c, Prop prop) {
  if (c.kind() == Kind::Menu) {
    if (const auto it = menus.find(&c); it != menus.end()) {
      if (prop == Prop::Text) it->second->setTitle(menuText(c.caption()));
      if (prop == Prop::Enabled) it->second->setEnabled(c.enabled());
      if (prop == Prop::Visible) it->second->menuAction()->setVisible(c.visible());
    } else if (const auto at = actions.find(&c); at != actions.end()) {
      if (prop == Prop::Text && !c.isSeparator()) at->second->setText(menuText(c.caption()));
      if (prop == Prop::Enabled) at->second->setEnabled(c.enabled());
      if (prop == Prop::Visible) at->second->setVisible(c.visible());
    }
    return;
  }
  const auto it = widgets.find(&c);
  if (it == widgets.end()) return;
  QWidget* w = it->second;
  const QSignalBlocker block(w);

  switch (prop) {
    case Prop::Visible:
      w->setVisible(c.visible());
      return;
    case Prop::Enabled:
      w->setEnabled(c.enabled() || c.kind() == Kind::PictureBox);
      if (c.kind() == Kind::PictureBox) w->setAttribute(Qt::WA_TransparentForMouseEvents, !c.enabled());
      return;
    case Prop::Geometry: {
      // Controls inside a picture box stand on its picture, inside the box's frame.
      const int origin = c.container() != nullptr && c.container()->kind() == Kind::PictureBox
                             ? pictureOrigin(*c.container())
                             : 0;
      w->setGeometry(px(c.left()) + origin, px(c.top()) + origin, px(c.width()), px(c.height()));
      return;
    }
    case Prop::Font: {
      // A control whose font is the one it inherits keeps it while the window is built (setting
      // a font costs a resolution); a later change is set, and the controls inside follow.
      const QFont font = toQFont(c.font());
      if (building && w->font() == font) return;
      w->setFont(font);
      if (auto* choice = qobject_cast<ChoiceBox*>(w)) choice->setCaptionFont(font);
      // The line spacing follows the font.
      if (auto* multi = qobject_cast<MultiBox*>(w); multi != nullptr && !building) multi->showText(multi->toPlainText());
      if (!building) {
        for (Control* inner : form->controls()) {
          if (inner->container() == &c) sync(*inner, Prop::Font);
        }
      }
      return;
    }
    case Prop::ToolTip:
      w->setToolTip(qs(c.toolTip()));
      return;
    case Prop::ForeColour:
    case Prop::BackColour: {
      QPalette pal = w->palette();
      const QColor fore = toQColor(c.foreColour());
      const QColor back = toQColor(c.backColour());
      // Colours for the active and inactive window; a disabled control keeps the grey text.
      auto set = [&pal](QPalette::ColorRole role, const QColor& colour) {
        pal.setColor(QPalette::Active, role, colour);
        pal.setColor(QPalette::Inactive, role, colour);
      };
      switch (c.kind()) {
        case Kind::TextBox:
        case Kind::ComboBox:
          set(QPalette::Text, fore);
          set(QPalette::Base, back);
          pal.setColor(QPalette::Disabled, QPalette::Base, back);
          break;
        case Kind::Button:
          set(QPalette::ButtonText, fore);
          set(QPalette::Button, back);
          break;
        case Kind::Shape:
          static_cast<ShapeBox*>(w)->colour = fore;
          static_cast<ShapeBox*>(w)->lineWidth = std::max(1, c.borderWidth());
          break;
        default:
          set(QPalette::WindowText, fore);
          set(QPalette::Window, back);
          pal.setColor(QPalette::Disabled, QPalette::Window, back);
          break;
      }
      w->setPalette(pal);
      if (auto* choice = qobject_cast<ChoiceBox*>(w)) choice->label()->setPalette(pal);
      if (c.kind() == Kind::Label) w->setAutoFillBackground(!c.transparent());
      if (c.kind() == Kind::CheckBox || c.kind() == Kind::OptionButton) w->setAutoFillBackground(true);
      w->update();
      return;
    }
    case Prop::Text:
      switch (c.kind()) {
        case Kind::TextBox:
          if (auto* box = qobject_cast<LineBox*>(w)) {
            if (box->text().toStdString() != c.text()) box->showText(qs(c.text()));
          } else if (auto* multi = qobject_cast<MultiBox*>(w)) {
            const QString text = displayLines(c.text());
            if (multi->toPlainText() != text) multi->showText(text);
          }
          return;
        case Kind::ComboBox: {
          auto* combo = static_cast<Combo*>(w);
          if (combo->editText().toStdString() != c.text()) {
            combo->editor()->setText(qs(c.text()));
            // A text written by the program shows from its start, as in a plain edit box.
            combo->editor()->setCursorPosition(0);
          }
          return;
        }
        case Kind::Label:
          static_cast<QLabel*>(w)->setText(qs(c.caption()));
          return;
        case Kind::Button:
          static_cast<QPushButton*>(w)->setText(qs(c.caption()));
          return;
        case Kind::CheckBox:
        case Kind::OptionButton:
          static_cast<ChoiceBox*>(w)->setCaption(qs(c.caption()));
          return;
        case Kind::Frame:
          static_cast<FrameBox*>(w)->caption = qs(c.caption());
          w->update();
          return;
        default:
          return;
      }
    case Prop::List:
      if (c.kind() == Kind::ComboBox) {
        auto* combo = static_cast<Combo*>(w);
        const int cursor = combo->editor()->cursorPosition();
        // Only what changed goes to the widget: openers write long lists an entry at a time.
        std::vector<std::string>& shown = lists[&c];
        const std::vector<std::string>& list = c.list();
        const std::size_t common = std::min(shown.size(), list.size());
        const bool samePrefix = std::equal(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(common), shown.begin());
        if (list.size() == shown.size()) {
          for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] != shown[i]) combo->setItemText(static_cast<int>(i), qs(list[i]));
          }
        } else if (samePrefix && list.size() > shown.size()) {
          QStringList added;
          for (std::size_t i = common; i < list.size(); ++i) added << qs(list[i]);
          combo->insertItems(static_cast<int>(common), added);
        } else if (samePrefix) {
          while (static_cast<std::size_t>(combo->count()) > list.size()) combo->removeItem(combo->count() - 1);
        } else {
          QStringList entries;
          entries.reserve(static_cast<qsizetype>(list.size()));
          for (const auto& entry : list) entries << qs(entry);
          combo->clear();
          combo->addItems(entries);
        }
        shown = list;
        if (combo->currentIndex() != c.listIndex()) combo->setCurrentIndex(c.listIndex());
        if (combo->editText().toStdString() != c.text()) {
          combo->editor()->setText(qs(c.text()));
          combo->editor()->setCursorPosition(cursor);
        }
      }
      return;
    case Prop::ListIndex:
      if (c.kind() == Kind::ComboBox) {
        auto* combo = static_cast<Combo*>(w);
        if (combo->currentIndex() != c.listIndex()) showListIndex(*combo, c);
      }
      return;
    case Prop::Value:
      if (auto* choice = qobject_cast<ChoiceBox*>(w)) choice->setChecked(c.value());
      return;
    case Prop::Locked:
      if (auto* box = qobject_cast<QLineEdit*>(w)) box->setReadOnly(c.locked());
      if (auto* multi = qobject_cast<MultiBox*>(w)) multi->setReadOnly(c.locked());
      if (auto* combo = qobject_cast<Combo*>(w)) combo->setLocked(c.locked());
      return;
    case Prop::Default:
      if (auto* button = qobject_cast<QPushButton*>(w)) button->setDefault(c.isDefault());
      return;
    case Prop::Picture:
      if (auto* picture = qobject_cast<PictureView*>(w)) {
        picture->asset = c.pictureAsset();
        picture->update();
      }
      return;
    case Prop::TimerArmed:
      return;
  }
}

void FormWindow::showListIndex(Combo& combo, const Control& c) {
  QLineEdit* edit = combo.editor();
  const QString shown = edit->text();
  const int cursor = edit->cursorPosition();
  combo.setCurrentIndex(c.listIndex());
  // Without a selected position the box keeps the text it shows: the model's, or what the user
  // just typed, which the model takes right after clearing the position. An entry shows the
  // model's text.
  const QString text = c.listIndex() < 0 ? shown : qs(c.text());
  if (edit->text() != text) edit->setText(text);
  edit->setCursorPosition(text == shown ? cursor : 0);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (form != nullptr) user::close(*form);
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  native.moveEvent();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  native.resizeEvent(event, built && !building && minimumSize() == maximumSize());
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Only the bare client area counts as the window's background, not a frame or a control.
  QWidget* hit = childAt(event->position().toPoint());
  if (form != nullptr && event->button() == Qt::LeftButton && (hit == nullptr || hit == client)) {
    user::clickBackground(*form);
  }
}

void QtScheduler::arm(Control& timer) {
  disarm(timer);
  auto* t = new QTimer(this);
  t->setInterval(timer.interval());
  Control* control = &timer;
  connect(t, &QTimer::timeout, this, [this, control] {
    if (program_ != nullptr) program_->deliverTick(*control);
  });
  timers_[&timer] = t;
  t->start();
}

void QtScheduler::disarm(Control& timer) {
  const auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

View::View(Program& program) : program_(program) {
  program_.addObserver(this);
  qApp->installEventFilter(this);
  onScreen_ = watchWindowsOnScreen(
      [this](WId id, WindowNews news, std::uint64_t value) {
        for (auto& [form, w] : windows_) {
          // An answer of the window manager's, or a change of window manager, concerns every window.
          if (id == 0 || w->internalWinId() == id) w->native.heard(news, value);
        }
      },
      // The model's windows: their conversations with the window manager.
      [this](WId id) {
        return std::any_of(windows_.begin(), windows_.end(),
                           [id](const auto& w) { return w.second->internalWinId() == id; });
      });
  for (Form* form : program_.windows()) {
    formCreated(*form);
    if (form->visible()) formVisibility(*form);
    if (Control* focus = form->focus()) focusMoved(*form, *focus);
  }
}

View::~View() {
  onScreen_.reset();
  qApp->removeEventFilter(this);
  program_.removeObserver(this);
  for (auto& [form, window] : windows_) {
    window->form = nullptr;
    window->native.forgetForm();
    delete window;
  }
}

QWidget* View::window(const Form& form) const {
  const auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second;
}

QWidget* View::window(std::string_view name) const {
  const Form* form = program_.find(name);
  return form != nullptr ? window(*form) : nullptr;
}

QWidget* View::widget(const Control& control) const {
  const auto it = windows_.find(&control.form());
  if (it == windows_.end()) return nullptr;
  it->second->ensureBuilt();
  const auto w = it->second->widgets.find(&control);
  return w == it->second->widgets.end() ? nullptr : w->second;
}

bool View::onItsWay(const Form& form) const {
  const auto it = windows_.find(&form);
  return it != windows_.end() && it->second->native.onItsWay();
}

bool View::built(const Form& form) const {
  const auto it = windows_.find(&form);
  return it != windows_.end() && it->second->built;
}

QImage View::grab(const Form& form) const {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return {};
  it->second->ensureBuilt();
  return it->second->grab().toImage();
}

void View::centreOnScreen(std::string_view formName) { centred_ = std::string(formName); }

void View::formCreated(Form& form) {
  auto* w = new FormWindow(*this, form, onScreen_.get());
  windows_[&form] = w;
  if (form.name() == centred_) w->native.centreAtFirstShowing();
}

void View::formDestroying(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  FormWindow* w = it->second;
  windows_.erase(it);
  w->form = nullptr;
  w->native.forgetForm();
  w->hide();
  w->deleteLater();
}

void View::formVisibility(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  if (form.visible()) {
    it->second->showByModel();
  } else {
    it->second->native.hide();
  }
}

void View::formMoved(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  it->second->native.moved();
}

void View::formCaption(Form& form) {
  if (QWidget* w = window(form)) w->setWindowTitle(qs(form.caption()));
}

void View::controlChanged(Control& control, Prop prop) {
  const auto it = windows_.find(&control.form());
  if (it != windows_.end() && it->second->built) it->second->sync(control, prop);
}

void View::focusMoved(Form& form, Control& control) {
  const auto it = windows_.find(&form);
  if (it == windows_.end() || !it->second->built) return;
  const auto w = it->second->widgets.find(&control);
  if (w != it->second->widgets.end()) {
    w->second->setFocus(Qt::OtherFocusReason);
    if (form.visible()) it->second->activateWindow();
  }
}

void View::programEnded() { QCoreApplication::quit(); }

// Enter presses the window's default button and Esc its cancel button, from any control.
bool View::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  const bool escape = key->key() == Qt::Key_Escape;
  if (!enter && !escape) return false;
  QWidget* top = static_cast<QWidget*>(watched)->window();
  for (auto& [form, w] : windows_) {
    if (w != top || w->form == nullptr) continue;
    user::key(*w->form, enter ? user::Key::Enter : user::Key::Escape);
    return true;
  }
  return false;
}

}  // namespace lh::view
