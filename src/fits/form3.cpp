#include "fits/form3.h"

#include "shell/feature_windows.h"

namespace lh {

Form3::Form3(Program& program) : Form(program, kName) {
  setWindow("公差优先配合速查表", 11010, 7665, "window", {.minimizeButton = true, .taskbarEntry = true, .hasMenu = false});

  Picture1.onClick = [this] { Picture1_Click(); };
  Text1.onChange = [this] { Text1_Change(); };
  Option1.onClick = [this] { Option1_Click(); };
  Option2.onClick = [this] { Option2_Click(); };
  返回.onClick = [this] { 返回_Click(); };
  // Shapes take no clicks of their own: a click on an outline is a click on the chart.
  for (Control* shape : shapes) shape->onClick = [this] { Picture1_Click(); };

  // Each hotspot looks up the fit of its outline.
  for (std::size_t i = 0; i < hotspots.size(); ++i) hotspots[i]->onClick = [this, i] { lookUpFit(static_cast<int>(i)); };
}

void Form3::hideShapes() {
  for (Control* shape : shapes) shape->setVisible(false);
}

void Form3::clearDeviations() {
  Text2.setText("");
  Text3.setText("");
  Text4.setText("");
  Text5.setText("");
}

void Form3::resetFitView() {
  clearDeviations();
  Text6.setText(kFitHint);
  hideShapes();
}

void Form3::Picture1_Click() { resetFitView(); }

void Form3::Text1_Change() { resetFitView(); }

// Shaft basis: the shaft-basis chart; H7/n6 has no shaft-basis counterpart, so its hotspot
// goes. The size and the description stay.
void Form3::Option1_Click() {
  copyPicture(Picture1, Image2);
  clearDeviations();
  n6.setVisible(false);
  Label4.setVisible(false);
  for (Control* shape : shapes) {
    if (shape != &n6) shape->setVisible(false);
  }
}

void Form3::Option2_Click() {
  copyPicture(Picture1, Image1);
  clearDeviations();
  Label4.setVisible(true);
  hideShapes();
}

// The focus goes back into the main window's size box before this window closes.
void Form3::返回_Click() {
  controlOf(mainWindow(program()), "Text1").setFocus();
  unload();
}

}  // namespace lh
