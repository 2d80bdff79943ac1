// What the widgets show is what the model holds: text committed by an input method, as Chinese
// users type, is refused by locked and read-only controls and honours maximum lengths counted
// in characters, not UTF-16 units.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/user.h"
#include "main/form1.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

struct InputMethod : ::testing::Test {
  scenario::Session session;
  view::View view{session.program()};
  Form1& main = session.program().get<Form1>();

  // An input method commits `text` into the widget, as after choosing a candidate.
  static void commit(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
  }
  QString shown(const Control& c) {
    QWidget* w = view.widget(c);
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* combo = qobject_cast<view::Combo*>(w)) return combo->editText();
    if (auto* multi = qobject_cast<QTextEdit*>(w)) return multi->toPlainText();
    return {};
  }
  QWidget* editor(const Control& c) {
    QWidget* w = view.widget(c);
    if (auto* combo = qobject_cast<view::Combo*>(w)) return combo->editor();
    return w;
  }
};

TEST_F(InputMethod, LockedAndReadOnlyControlsTakeNoCommit) {
  ASSERT_TRUE(user::click(main.Check2));  // the geometric mode locks the deviation letter
  ASSERT_TRUE(main.Text2.locked());
  const std::string letter = main.Text2.text();
  const std::string remarks = main.Text8.text();
  struct Case {
    const Control& control;
    std::string before;
  };
  for (const Case& c : {Case{main.Text2, letter}, Case{main.Text8, remarks}, Case{main.Text4, main.Text4.text()}}) {
    commit(view.widget(c.control), QStringLiteral("公差"));
    commit(editor(c.control), QStringLiteral("公差"));
    EXPECT_EQ(c.control.text(), c.before) << c.control.name();
    EXPECT_TRUE(shown(c.control) == QString::fromStdString(c.before).replace("\r\n", "\n")) << c.control.name();
  }
  // Nothing of it surfaces after a mode switch either.
  ASSERT_TRUE(user::click(main.Check2));
  EXPECT_EQ(shown(main.Text8).contains(QStringLiteral("公差公差")), false);
  EXPECT_FALSE(shown(main.Text2).contains(QStringLiteral("公差")));
}

TEST_F(InputMethod, MaximumLengthCountsCharacters) {
  // Text1 takes six characters, also six outside the Basic Multilingual Plane (twelve UTF-16
  // units), such as the ideograph 𠂆, which the face that draws 宋体 has.
  QWidget* size = view.widget(main.Text1);
  const QString outside = QString::fromUtf8("\xF0\xA0\x82\x86");  // U+20086
  commit(size, outside.repeated(5));
  commit(size, outside);
  EXPECT_EQ(main.Text1.text(), outside.repeated(6).toStdString());
  EXPECT_EQ(shown(main.Text1), outside.repeated(6));
  commit(size, outside);  // a seventh does not go in
  EXPECT_EQ(shown(main.Text1), outside.repeated(6));

  // A commit longer than the room is cut at a character, never inside one.
  static_cast<QLineEdit*>(size)->clear();
  main.Text1.setText("");
  commit(size, QStringLiteral("12345") + outside + outside);
  EXPECT_EQ(main.Text1.text(), "12345\xF0\xA0\x82\x86");
  EXPECT_EQ(shown(main.Text1), QStringLiteral("12345") + outside);

  // In a full box a key typed in the middle is refused; over a selection it replaces it.
  auto* line = static_cast<QLineEdit*>(size);
  main.Text1.setText("123456");
  line->setCursorPosition(3);
  QTest::keyClick(line, Qt::Key_9);
  EXPECT_EQ(main.Text1.text(), "123456");
  EXPECT_EQ(line->text(), QStringLiteral("123456"));
  line->setSelection(2, 2);
  QTest::keyClick(line, Qt::Key_9);
  EXPECT_EQ(main.Text1.text(), "12956");
  EXPECT_EQ(line->text(), QStringLiteral("12956"));
}

}  // namespace
}  // namespace lh
