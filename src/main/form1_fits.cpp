#include "fits/form3.h"
#include "shell/feature_windows.h"
#include "main/form1.h"

namespace lh {

// "优先配合": opens the preferred-fits window with the main window's size, on the basis the
// window already has.
void Form1::Command5_Click() {
  Form3& fits = program().get<Form3>();
  copyPicture(fits.Picture1, fits.Option2.isOn() ? fits.Image1 : fits.Image2);
  fits.hideShapes();
  fits.clearDeviations();
  // Copied as typed, unparsed; a different text runs the window's reset at once.
  fits.Text1.setText(Text1.text());
  placeBesideMain(fits, Placement::FitsChart);
  fits.show();
  hideFeatureWindows(program(), "Command5_Click");
  fits.Text1.setFocus();
}

}  // namespace lh
