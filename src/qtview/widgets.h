// Widgets for the control kinds where Qt's own behave differently from the model's controls.
#pragma once

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lh::view {

// The width of a line of text in a font of the layouts, as the sum of its characters' advances,
// each asked of the font once: the faces set no kerning between characters, so this is the
// width a line is drawn at, found without shaping the line for the measure.
class TextWidths {
 public:
  explicit TextWidths(const QFont& font);
  double operator()(QStringView line) const;

 private:
  QFontMetricsF metrics_;
  QHash<char32_t, double>* advances_;
};

// How a text breaks into lines at its box's width.
enum class Wrap {
  None,  // one line
  // As a label's text: between words, before and after each wide character, and at line breaks.
  // Blanks take room like any character; the one blank at which a line breaks is dropped, the
  // rest start the next line.
  Label,
  // As the platform wraps a check box's or option button's caption: at the same places, but a
  // line broken at blanks ends before them and the next line starts with its first character
  // that is not a blank. Blanks that start the caption or follow a line break in it stay.
  Caption,
};

// Lays text out as the model's windows expect it: lines one em apart with the baseline where
// 宋体 has it, wrapped at the width, cut at the box's edges.
void drawControlText(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
                     Qt::Alignment align, Wrap wrap);
// Where drawControlText puts a text: runs of characters, each with the origin of its baseline
// and the number of its line.
struct TextRun {
  QString text;
  QPointF origin;
  int line = 0;
};
std::vector<TextRun> controlTextRuns(const QRect& box, const QString& text, const QFont& font, Qt::Alignment align,
                                     Wrap wrap);

// The lines into which drawControlText breaks a text at a width, a word being as wide as
// `advance` says.
QStringList breakLines(const QString& text, const std::function<double(const QString&)>& advance, double width,
                       Wrap wrap = Wrap::Label);

// Whether a character is a wide one (an ideograph, a full-width form): a full em in 宋体, two
// columns of a text laid out in columns.
bool isWide(QChar c);

// A label that reports clicks and double clicks. A word-wrapped one breaks its lines as a
// label's text, or as a caption of a check box or option button.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  void setCaptionWrap(bool caption) { captionWrap_ = caption; }
  Wrap wrap() const { return !wordWrap() ? Wrap::None : captionWrap_ ? Wrap::Caption : Wrap::Label; }
 signals:
  void clicked();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool afterDouble_ = false;  // the release that ends a double click is no second click
  bool captionWrap_ = false;
};

// Characters (code points) in a text, as the model counts them: a pair of UTF-16 surrogates is
// one character.
qsizetype charCount(QStringView text);

// A single-line text box that reports clicks. Its maximum length counts characters as the
// model does: what the user types, pastes, commits through an input method or drops is cut to
// the room left, at a character, as a step that Undo takes back; the box's own text stays as it
// was, and an edit that does not fit and would leave a pair of its own split (an input method
// can put the caret or an end of the selection inside one) is refused. Edits that fit, and those
// that only take text out, are made as Qt's own box makes them, and split such a pair as it
// does. Undo and Redo give back the box's own texts whole, also one the program showed longer
// than the limit. A text never ends in half a pair where it reaches Qt's length of a text
// (32 767 UTF-16 units). A composition takes the characters the selection touches whole. A
// read-only box takes no input-method text. What the user types, pastes, commits or drops goes
// in at the end where Qt left the caret past it.
class LineBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit LineBox(QWidget* parent);
  // 0: no limit.
  void setMaxChars(int count) { maxChars_ = count; }
  int maxChars() const { return maxChars_; }
  // Shows a text the model holds, which may be longer than the maximum length.
  void showText(const QString& text);
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class CharLimit;
  // A text the limit leaves of an edit, and the caret after what the user put in.
  struct Fitted {
    QString text;
    int caret = 0;
  };
  // An edit as Qt makes it, foreseen from the box's text when it starts: what it puts in, the
  // text it leaves, where in that what came in stands, and which units of the text before stand
  // around it, in order.
  struct Foreseen {
    QString before;
    QString incoming;
    QString text;
    qsizetype start = 0;
    qsizetype end = 0;
    std::vector<qsizetype> own;
  };
  // What the limit makes of a foreseen edit.
  struct Judged {
    enum Kind { Whole, Cut, Refused } kind = Whole;
    QString fit;  // what goes in of what came in
    Fitted fitted;
  };
  // An edit of the user's under way: the first change of the text Qt makes within it is judged.
  struct Edit {
    Foreseen foreseen;
    bool judged = false;
    bool limited = false;  // the limit cut or refused it
    std::optional<Fitted> pending;  // what fits of a cut edit, which goes in after it
  };
  void caretIntoText();
  void selectWholeChars();
  // The edit that puts in `incoming` in place of the selection, or at the caret, and in place of
  // `length` units from `from` past that place, as an input method's commit can.
  Foreseen foresee(const QString& incoming, int from = 0, int length = 0) const;
  Judged judge(const Foreseen& edit) const;
  // Runs Qt's own handling of an edit of the user's (as `edit` foresees it where it puts text in):
  // where the limit takes only part of it, that part goes in after as an edit of its own, or with
  // the step before where `joins`. False where the limit cut or refused it.
  bool userEdit(const Foreseen& edit, const std::function<void()>& qtsEdit, bool joins = false);
  void putIn(const Fitted& fitted, bool joins);
  void pasteWithinLimit(QClipboard::Mode mode, const std::function<void()>& qtsPaste);
  int maxChars_ = 0;
  Edit* edit_ = nullptr;
  bool refusing_ = false;  // every edit is refused
  // The step Undo takes back last is a composition's taking away of the selection: the commit
  // that ends the composition goes in with it.
  bool composedOver_ = false;
};

// A multi-line text box that reports clicks; a read-only one takes no input-method text. Its
// lines are one em apart, as in the boxes the layouts were drawn for.
class MultiBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit MultiBox(QWidget* parent);
  // Shows a plain text (lines joined by LF) with the box's line spacing.
  void showText(const QString& text);
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// An editable drop-down list that can be locked: the user then cannot change its text or
// its selection, and its list does not open. It reports activated only for an entry chosen
// from its drop-down list, and selects an entry for no other user input.
// Its text is in an edit box of ours laid over the list's text field, which takes the keys and
// input-method text the list has the focus for and the edit-menu requests made anywhere on the
// list, as in Qt's own editable lists. Those give each box a completer we do not use, and look typed texts up in the list
// behind the model's back.
class Combo : public QComboBox {
  Q_OBJECT
 public:
  explicit Combo(QWidget* parent);
  // The edit box, and the text it shows: typed, written by the program, or a chosen entry.
  LineBox* editor() const { return editor_; }
  QString editText() const;
  void setLocked(bool locked);
  bool locked() const { return locked_; }
  void showPopup() override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  bool event(QEvent* event) override;
  void initStyleOption(QStyleOptionComboBox* option) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitListToEntries();
  void placeEditor();
  LineBox* editor_;
  bool locked_ = false;
};

// A check box or option button whose caption wraps onto several lines as the platform wraps one.
class ChoiceBox : public QWidget {
  Q_OBJECT
 public:
  ChoiceBox(QWidget* parent, bool option);
  QAbstractButton* indicator() const { return indicator_; }
  ClickLabel* label() const { return label_; }
  void setChecked(int value);
  // The caption and its font; the caption's place beside the indicator follows both.
  void setCaption(const QString& text);
  void setCaptionFont(const QFont& font);
 signals:
  void clicked();
  void doubleClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeParts();
  int captionLeft(int side) const;
  QAbstractButton* indicator_;
  ClickLabel* label_;
  bool afterDouble_ = false;
};

// A frame: an etched rectangle with its caption on the top line.
class FrameBox : public QWidget {
 public:
  using QWidget::QWidget;
  QString caption;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A rectangle outline.
class ShapeBox : public QWidget {
 public:
  ShapeBox(QWidget* parent);
  QColor colour = Qt::red;
  int lineWidth = 1;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A picture box or image: draws a named picture from its top-left corner, clipped, unscaled;
// a disabled picture box still shows its picture.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  std::string asset;
  bool frame = false;
 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lh::view
