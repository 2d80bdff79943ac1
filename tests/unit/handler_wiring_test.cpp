// Every handler a window declares is wired to its control: a handler named CONTROL_Event in a
// form's header must be what that control raises on that event. The headers are read from the
// source tree, so a handler declared and forgotten fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

bool isIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;  // UTF-8 bytes of Chinese control names
}

// The window classes of a header: "class FormN : public Form {" up to the closing "\n};".
std::vector<std::pair<std::string, std::string>> windowClasses(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t at = text.find("class Form"); at != std::string::npos; at = text.find("class Form", at + 1)) {
    std::size_t i = at + 6;
    std::size_t nameEnd = i;
    while (nameEnd < text.size() && isIdentifierByte(text[nameEnd])) ++nameEnd;
    const auto open = text.find('{', nameEnd);
    if (open == std::string::npos || text.substr(nameEnd, open - nameEnd).find("public Form") == std::string::npos) {
      continue;
    }
    const auto close = text.find("\n};", open);
    out.emplace_back(text.substr(i, nameEnd - i), text.substr(open, close - open));
  }
  return out;
}

// The handlers declared in the window classes of every header under src/: each
// "void CONTROL_Event()" with Event one of Click, DblClick, Change, Timer.
std::vector<Declared> declaredHandlers() {
  std::vector<Declared> out;
  const std::string events[] = {"Click", "DblClick", "Change", "Timer"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LH_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    for (const auto& [window, body] : windowClasses(buffer.str())) {
      for (std::size_t at = body.find("void "); at != std::string::npos; at = body.find("void ", at + 1)) {
        std::size_t end = at + 5;
        while (end < body.size() && isIdentifierByte(body[end])) ++end;
        const std::string name = body.substr(at + 5, end - at - 5);
        if (body.compare(end, 2, "()") != 0) continue;
        for (const auto& event : events) {
          const std::string suffix = "_" + event;
          if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
          }
          const std::string control = name.substr(0, name.size() - suffix.size());
          if (control != "Form") out.push_back({window, control, event, entry.path().filename().string()});
        }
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
