/*
 * Builds a list of set-ups (none, a click on each of the main window's two check boxes, then each
 * opener found) and, for each, starts a fresh session with its view and passes every control of
 * every visible window to the visitor.
 */
#include "every_window.h"

#include <vector>

#include "common/every_opener.h"
#include "forms/user.h"
#include "scenario/scenario.h"

namespace lh::tests {

void forEachShownControl(const std::function<void(view::View&, Form&, Control&)>& visit) {
  std::vector<std::function<void(Program&)>> setUps = {
      [](Program&) {},
      [](Program& p) { user::click(*p.form("Form1").control("Check1")); },
      [](Program& p) { user::click(*p.form("Form1").control("Check2")); },
  };
  for (const tools::Opener& o : tools::findOpeners()) setUps.emplace_back([id = o.id](Program& p) { tools::run(p, id); });
  for (const auto& setUp : setUps) {
    // A new session for each set-up, so what one set-up changes never carries into the next.
    scenario::Session session;
    view::View view(session.program());
    setUp(session.program());
    for (Form* form : session.program().windows()) {
      if (!form->visible()) continue;
      for (Control* c : form->controls()) visit(view, *form, *c);
    }
  }
}

}  // namespace lh::tests
