#include "fits/openers.h"

#include "fits/form3.h"
#include "shell/feature_windows.h"

namespace lh::fits {

// "优先配合": opens the preferred-fits window with the main window's size, on the basis the
// window already has.
void openWindow(Program& program, Opener opener) {
  Form3& fits = program.get<Form3>();
  copyPicture(fits.Picture1, fits.Option2.isOn() ? fits.Image1 : fits.Image2);
  fits.hideShapes();
  fits.clearDeviations();
  // Copied as typed, unparsed; a different text runs the window's reset at once.
  fits.Text1.setText(controlOf(mainWindow(program), "Text1").text());
  placeBesideMain(fits, Placement::FitsChart);
  fits.show();
  hideFeatureWindows(program, opener);
  fits.Text1.setFocus();
}

}  // namespace lh::fits
