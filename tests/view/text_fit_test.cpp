// Every label's text is whole on the screen in every window, as each opener shows it.
#include <gtest/gtest.h>

#include "qtview/view.h"
#include "scenario/scenario.h"
#include "shell/openers.h"
#include "text_fit.h"

namespace lh {
namespace {

TEST(TextFit, EveryWindowAfterEveryOpener) {
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    scenario::Session session;
    view::View view(session.program());
    Program& program = session.program();
    session.scheduler().tickUntilIdle();
    program.runHandler([&] { open(program, static_cast<Opener>(i)); });
    session.scheduler().tickUntilIdle();
    for (Form* form : program.windows()) {
      if (!form->visible()) continue;
      for (const std::string& finding : view::clippedTexts(view.window(*form))) {
        ADD_FAILURE() << "opener #" << i << ", " << form->name() << ": " << finding;
      }
    }
  }
}

}  // namespace
}  // namespace lh
