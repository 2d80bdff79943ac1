#include "about/openers.h"

#include "about/form9.h"
#include "shell/feature_windows.h"

namespace lh::about {

// "关于软件" shows the title page, "期待关注" the support text; neither hides any window.
void openWindow(Program& program, Opener opener) {
  auto& about = program.get<Form9>();
  placeBesideMain(about, Placement::About);
  if (opener == Opener::期待关注) {
    about.Text1.setVisible(true);
    about.Text1.setText(supportText());
  } else {
    about.Text1.setVisible(false);
  }
  about.show();
}

}  // namespace lh::about
