// Every handler a window declares is wired to its control: a handler named CONTROL_Event in a
// form's header must be what that control raises on that event. The headers are read from the
// source tree, so a handler declared and forgotten fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace lh {
namespace {

struct Declared {
  std::string window;
  std::string control;
  std::string event;
  std::string header;
};

// The handlers declared in the window classes of every header under src/.
std::vector<Declared> declaredHandlers() {
  std::vector<Declared> out;
  const std::regex classHead(R"(class\s+(Form\w+)\s*:\s*public\s+Form\s*\{)");
  const std::regex handler(R"(\bvoid\s+([^\s(]+)_(Click|DblClick|Change|Timer)\s*\(\s*\))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LH_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    for (std::sregex_iterator it(text.begin(), text.end(), classHead), end; it != end; ++it) {
      const auto bodyStart = static_cast<std::size_t>(it->position() + it->length());
      const auto bodyEnd = text.find("\n};", bodyStart);
      const std::string body = text.substr(bodyStart, bodyEnd - bodyStart);
      for (std::sregex_iterator h(body.begin(), body.end(), handler); h != end; ++h) {
        if ((*h)[1] == "Form") continue;  // the window's own load and click handlers
        out.push_back({(*it)[1], (*h)[1], (*h)[2], entry.path().filename().string()});
      }
    }
  }
  return out;
}

TEST(HandlerWiring, EveryDeclaredHandlerIsWiredToItsControl) {
  const auto handlers = declaredHandlers();
  ASSERT_GT(handlers.size(), 50u);  // the headers were found
  scenario::Session session;
  for (const auto& h : handlers) {
    SCOPED_TRACE(h.header + ": " + h.window + "::" + h.control + "_" + h.event);
    ASSERT_TRUE(session.program().isRegistered(h.window));
    Form& form = session.program().form(h.window);
    const Control* c = form.control(h.control);
    ASSERT_NE(c, nullptr) << "no control named " << h.control;
    const Control::Handler* wired = h.event == "Click"      ? &c->onClick
                                    : h.event == "DblClick" ? &c->onDblClick
                                    : h.event == "Change"   ? &c->onChange
                                                            : &c->onTimer;
    EXPECT_TRUE(static_cast<bool>(*wired)) << "declared but not wired";
  }
}

}  // namespace
}  // namespace lh
