// The one list of the program's windows: each registered by name so that the first reference
// creates it, and each opener dispatched to the set-up in its target window's folder.
#include "windows.h"

#include "about/form9.h"
#include "about/openers.h"
#include "bearings/bearing_picture.h"
#include "bearings/form7.h"
#include "bearings/lifting_picture.h"
#include "bearings/openers.h"
#include "charts/chart_pictures.h"
#include "charts/form6.h"
#include "charts/openers.h"
#include "cones/form8.h"
#include "cones/openers.h"
#include "cones/taper_chart_picture.h"
#include "fits/fits_chart_picture.h"
#include "fits/form3.h"
#include "fits/openers.h"
#include "keys/centre_hole_picture.h"
#include "keys/form4.h"
#include "keys/key_picture.h"
#include "keys/openers.h"
#include "main/form1.h"
#include "metric_threads/density_picture.h"
#include "metric_threads/form2.h"
#include "metric_threads/openers.h"
#include "metric_threads/thread_picture.h"
#include "pins/formx.h"
#include "pins/openers.h"
#include "pins/pins_picture.h"
#include "thread_catalogue/counterbore_picture.h"
#include "thread_catalogue/form5.h"
#include "thread_catalogue/openers.h"
#include "thread_catalogue/thread_chart_picture.h"

namespace lh {

void registerWindows(Program& program) {
  program.registerWindow<Form1>();
  program.registerWindow<Form2>();
  program.registerWindow<Form3>();
  program.registerWindow<Form4>();
  program.registerWindow<Form5>();
  program.registerWindow<Form6>();
  program.registerWindow<Form7>();
  program.registerWindow<Form8>();
  program.registerWindow<Form9>();
  program.registerWindow<FormX>();
  program.setMainWindow(std::string(windowName(WindowId::Form1)));
}

std::span<const DrawnPicture> drawnPictures() {
  static constexpr DrawnPicture kPictures[] = {
      {"fits_hole_basis", WindowId::Form3, fits::kChartWidth, fits::kChartHeight, fits::holeBasisChart},
      {"fits_shaft_basis", WindowId::Form3, fits::kChartWidth, fits::kChartHeight, fits::shaftBasisChart},
      {"轴承参数", WindowId::Form7, bearings::kPictureWidth, bearings::kPictureHeight, bearings::bearingDrawing},
      {"吊装参数", WindowId::Form7, lifting::kPictureWidth, lifting::kPictureHeight, lifting::liftingDrawing},
      {"metric_thread_drawing", WindowId::Form2, metric_threads::kPictureWidth, metric_threads::kPictureHeight,
       metric_threads::threadDrawing},
      {"density_metals", WindowId::Form2, metric_threads::kPictureWidth, metric_threads::kPictureHeight,
       metric_threads::metalDensityChart},
      {"density_non_metals", WindowId::Form2, metric_threads::kPictureWidth, metric_threads::kPictureHeight,
       metric_threads::nonMetalDensityChart},
      {"I键", WindowId::Form4, keys::kKeyDrawingWidth, keys::kKeyDrawingHeight, keys::keyDrawing},
      {"I顶尖", WindowId::Form4, keys::kCentreHoleDrawingWidth, keys::kCentreHoleDrawingHeight, keys::centreHoles60},
      {"顶尖7590", WindowId::Form4, keys::kCentreHoleDrawingWidth, keys::kCentreHoleDrawingHeight,
       keys::centreHoles7590},
      {"taperApplicationChart", WindowId::Form8, cones::kTaperChartWidth, cones::kTaperChartHeight,
       cones::taperApplicationChart},
      {"螺纹2", WindowId::Form5, thread_catalogue::kPictureWidth, thread_catalogue::kPictureHeight,
       thread_catalogue::threadChart},
      {"螺钉沉孔", WindowId::Form5, thread_catalogue::kPictureWidth, thread_catalogue::kPictureHeight,
       thread_catalogue::counterboreDrawing},
      {pins::kPinsDrawing, WindowId::FormX, pins::kPinsDrawingWidth, pins::kPinsDrawingHeight, pins::pinsDrawing},
      // The charts window starts with a picture of the length chart of its own.
      {charts::kInitialLengthChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::lengthChart},
      {charts::kLengthChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::lengthChart},
      {charts::kAreaChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::areaChart},
      {charts::kVolumeChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::volumeChart},
      {charts::kMassChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::massChart},
      {charts::kMechanicsChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::mechanicsChart},
      {charts::kHeatChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::heatChart},
      {charts::kPrefixChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::prefixChart},
      {charts::kGreekChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::greekChart},
      {charts::kPolygonAreaChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::polygonAreaChart},
      {charts::kCircleAreaChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::circleAreaChart},
      {charts::kCurveAreaChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::curveAreaChart},
      {charts::kPrismVolumeChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight, charts::prismVolumeChart},
      {charts::kCylinderVolumeChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight,
       charts::cylinderVolumeChart},
      {charts::kCurvedVolumeChart, WindowId::Form6, charts::kChartWidth, charts::kChartHeight,
       charts::curvedVolumeChart},
  };
  return kPictures;
}

void open(Program& program, Opener opener) {
  switch (opener) {
    case Opener::Command5:
      return fits::openWindow(program, opener);
    case Opener::螺纹要素:
    case Opener::材料密度:
    case Opener::Form5_普通螺纹:
    case Opener::Form5_转到螺纹二:
      return metric_threads::openWindow(program, opener);
    case Opener::欧美螺纹:
    case Opener::螺钉沉孔:
    case Opener::Form2_返回螺纹一:
      return thread_catalogue::openWindow(program, opener);
    case Opener::键公差分支:
    case Opener::中心孔:
    case Opener::FormX_Command1:
      return keys::openWindow(program, opener);
    case Opener::销公差分支:
    case Opener::Form4_Command1:
      return pins::openWindow(program, opener);
    case Opener::轴承公差:
    case Opener::吊装要素:
      return bearings::openWindow(program, opener);
    case Opener::锥角参数:
      return cones::openWindow(program, opener);
    case Opener::计量单位:
      return charts::openWindow(program, opener);
    case Opener::关于软件:
    case Opener::期待关注:
      return about::openWindow(program, opener);
  }
}

Form& startMainWindow(Program& program, int screenWidth, int screenHeight) {
  auto& main = program.get<Form1>();
  main.setLeft((screenWidth - (main.clientWidth() + kFrameExtraWidth)) / 2);
  main.setTop((screenHeight - (main.clientHeight() + kFrameExtraHeight)) / 2);
  main.show();
  main.Text1.setFocus();
  return main;
}

}  // namespace lh
