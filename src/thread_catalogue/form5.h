// The thread catalogue window, for now its frame and return button only: it opens, hides and closes like every
// feature window while its lookups are still to come.
#pragma once

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form5 : public Form {
 public:
  static constexpr const char* kName = "Form5";
  explicit Form5(Program& program);

  Control 返回{*this, "返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7200, .width = 1815, .height = 375, .text = "返 回 主 窗 口",
                .isCancel = true}};

  void 返回_Click();
};

}  // namespace lh
