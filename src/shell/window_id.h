// The program's windows by a typed id. Code that needs another window (an opener, a hand-off,
// the main window's position) names it here instead of including that window's folder.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "forms/program.h"

namespace lh {

enum class WindowId { Form1, Form2, Form3, Form4, Form5, Form6, Form7, Form8, Form9, FormX };

inline constexpr std::array<std::string_view, 10> kWindowNames = {"Form1", "Form2", "Form3", "Form4", "Form5",
                                                                  "Form6", "Form7", "Form8", "Form9", "FormX"};

constexpr std::string_view windowName(WindowId id) { return kWindowNames[static_cast<std::size_t>(id)]; }

// The window's one instance, created (its load handler run) on first reference.
inline Form& window(Program& program, WindowId id) { return program.form(windowName(id)); }
// The instance if it exists, without creating it.
inline Form* findWindow(const Program& program, WindowId id) { return program.find(windowName(id)); }

inline Form& mainWindow(Program& program) { return window(program, WindowId::Form1); }

// A control of another window by its layout name; an unknown name is a programming error.
Control& controlOf(Form& form, std::string_view name);

}  // namespace lh
