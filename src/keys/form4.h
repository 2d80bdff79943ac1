// The keys window, for now its frame and return button only: it opens, hides and closes like every
// feature window while its lookups are still to come.
#pragma once

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

class Form4 : public Form {
 public:
  static constexpr const char* kName = "Form4";
  explicit Form4(Program& program);

  Control form4返回{*this, "form4返回", Kind::Button, nullptr,
               {.left = 7560, .top = 7172, .width = 1815, .height = 374, .text = "返 回 主 窗 口",
                .isCancel = true}};

  void form4返回_Click();
};

}  // namespace lh
