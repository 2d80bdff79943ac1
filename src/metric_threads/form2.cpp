#include "metric_threads/form2.h"

#include "common/list_refill.h"
#include "common/lookup.h"
#include "common/numbers.h"
#include "common/text.h"
#include "metric_threads/thread_data.h"
#include "metric_threads/thread_query.h"
#include "shell/feature_windows.h"
#include "shell/openers.h"

namespace lh {
namespace {

using namespace metric_threads;

// The class box holds at most the 13 external-thread classes.
constexpr int kClassListCapacity = 13;

// The diameter that stands for "no size found".
constexpr float kNoSize = 900.0f;

// The diameter and pitch of the last query. The proof-load continuation reads them after the
// query has returned; they belong to the run of the program, not to the window, so closing the
// window keeps them.
struct QueryState {
  float nomDiameter = kNoSize;
  float nomPitch = 0.0f;
};

QueryState& queryState() {
  static QueryState state;
  return state;
}

}  // namespace

Form2::Form2(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  C2.addListEntry("螺距");
  for (auto entry : kExternalClasses) C3.addListEntry(entry);

  C1.onChange = [this] { C1_Change(); };
  C1.onClick = [this] { C1_Click(); };
  C2.onChange = [this] { C2_Change(); };
  C2.onClick = [this] { C2_Click(); };
  C3.onChange = [this] { C3_Change(); };
  C3.onClick = [this] { C3_Click(); };
  Option1.onClick = [this] { Option1_Click(); };
  Option2.onClick = [this] { Option2_Click(); };
  Op1.onClick = [this] { Op1_Click(); };
  Op2.onClick = [this] { Op2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  返回.onClick = [this] { 返回_Click(); };
  返回螺纹一.onClick = [this] { 返回螺纹一_Click(); };
}

std::array<Control*, 41> Form2::threadGroup() {
  return {&C1,     &C2,      &C3,      &L1,      &L2,      &L3,     &Label1,  &Label2,  &Label3,     &Label4, &Label5,
          &Label6, &Label7,  &Label8,  &Label9,  &Label10, &Label11, &T1,     &T2,      &T3,         &yujin,  &Text1,
          &Text2,  &Text3,   &Text4,   &Option1, &Option2, &返回螺纹一, &bsA,   &bsA1,    &bsA2,       &bsB,    &bsC,
          &bsD,    &bsE,     &bsE1,    &bsM,     &bsL,     &bsL1,   &bsR,     &Command3};
}

void Form2::writeResult(Control& box, std::string_view text) {
  box.setText(leftChars(text, static_cast<std::size_t>(box.maxLength())));
}

// A new size empties every result, the torque included; a new pitch leaves the torque. The
// proof loads of an earlier query must not come back beside the new input, so a pending load
// tick goes as well.
void Form2::clearResults(bool torqueToo) {
  Text1.setText("");
  Text2.setText("");
  Text3.setText("");
  Text4.setText("");
  T1.setText("");
  T2.setText("");
  T3.setText("");
  if (torqueToo) yujin.setText("");
  Timer1.setEnabled(false);
}

void Form2::C1_Change() { clearResults(true); }

// A size chosen: its wrench clearances, its pitch list with the placeholder "螺距", and empty
// results. A text that is no size keeps the clearances and leaves one empty pitch entry.
void Form2::C1_Click() {
  const ThreadSizeRow* row = lookupByDisplayKey(kThreadSizes, C1.text(), [](const ThreadSizeRow& r) { return r.key; });
  if (row != nullptr) {
    for (std::size_t i = 0; i < clearanceLabels.size(); ++i) clearanceLabels[i]->setCaption(row->clearances[i]);
    replaceListKeepingFirst(C2, row->pitchList(), kPitchListCapacity, "螺距");
  } else {
    replaceListKeepingFirst(C2, {}, kPitchListCapacity, "螺距");
  }
  clearResults(true);
}

// A new pitch leaves the torque; typed, it empties the effective length too.
void Form2::C2_Change() { clearResults(false); }

void Form2::C2_Click() {
  Text1.setText("");
  Text2.setText("");
  Text4.setText("");
  T1.setText("");
  T2.setText("");
  T3.setText("");
  Timer1.setEnabled(false);
}

// A new class changes only the deviations.
void Form2::C3_Change() {
  T2.setText("");
  T3.setText("");
}

void Form2::C3_Click() {
  T2.setText("");
  T3.setText("");
}

void Form2::Option1_Click() {
  replaceList(C3, kExternalClasses, kClassListCapacity);
  C3.setText("等级");
}

void Form2::Option2_Click() {
  replaceList(C3, kInternalClasses, kClassListCapacity);
  C3.setText("等级");
}

void Form2::Op1_Click() {
  copyPicture(Pi1, Im2);
  Op2.setValue(0);
}

void Form2::Op2_Click() {
  copyPicture(Pi1, Im1);
  Op1.setValue(0);
}

// The query: size and pitch, class, dimensions, deviations, torque, then the proof loads at the
// next tick. Its writes into the size, pitch and class boxes run their handlers on the way.
void Form2::Command3_Click() {
  QueryState& state = queryState();

  // Size and pitch. The pitch is read before choosing the size resets the pitch box.
  const float typedPitch = readPitch(C2.text());
  float pitch = typedPitch;
  bool coarsePitchSet = false;
  int pitchIndex = 1;
  const int position = findMetricSize(C1.text());
  const MetricSize* size = position >= 0 ? &kMetricSizes[static_cast<std::size_t>(position)] : nullptr;
  if (size != nullptr) {
    C1.setListIndex(position);
    state.nomDiameter = size->diameter;
    if (!isOtherPitch(*size, typedPitch)) {
      C2.setText(size->firstPitchText);
      state.nomPitch = size->firstPitch;
      pitchIndex = pitchRow(size->firstPitch);
      pitch = size->firstPitch;
      coarsePitchSet = size->firstPitchText.view().ends_with("粗牙");
    }
  } else {
    C1.setText("螺纹");
    state.nomDiameter = kNoSize;
  }
  if (!coarsePitchSet) C2.setText(numberText(pitch));
  if (const int row = pitchRowOfText(C2.text()); row != 0) {
    state.nomPitch = kPitches[static_cast<std::size_t>(row - 1)];
    pitchIndex = row;
  } else {
    C2.setListIndex(0);
    state.nomPitch = readPitch(C2.text());
    const int found = pitchRow(state.nomPitch);
    pitchIndex = found != 0 ? found : 1;
  }
  if (size != nullptr && !size->effectiveLength.empty()) writeResult(Text3, size->effectiveLength);

  // Tolerance class: a text that is no class becomes 6g or 6H by the thread side.
  const ToleranceClass* found = findToleranceClass(C3.text());
  const ToleranceClass cls = found != nullptr ? *found : fallbackClass(!Option1.isOn());
  if (found == nullptr) C3.setText(cls.text);

  const float d = state.nomDiameter;
  const float p = state.nomPitch;
  if (d != kNoSize) {
    writeResult(T1, pitchDiameterText(d, p));
    writeResult(Text1, minorDiameterText(d, p));
    writeResult(Text2, tapDrillText(d, p));
  }

  const Deviations deviations = pitchDiameterDeviations(d, p, pitchIndex, cls);
  writeResult(T2, deviations.upper);
  writeResult(T3, deviations.lower);

  // A torque of 1000000 N·m or more keeps all its digits; eight of them fit the box only in
  // the smaller font.
  const std::string torque = torqueText(Text1.text(), d);
  yujin.setFont(torque.size() > kResultBoxLength ? Font{"宋体", 9} : Font{});
  yujin.setText(torque);

  Timer1.setEnabled(true);
}

// The proof loads of the last query's thread, one class a line.
void Form2::Timer1_Timer() {
  const QueryState& state = queryState();
  Text4.setText(proofLoadText(state.nomDiameter, state.nomPitch));
  Timer1.setEnabled(false);
}

void Form2::返回_Click() { unload(); }

// "转到[螺纹分类]": the thread catalogue opens beside the main window, this window closes.
void Form2::返回螺纹一_Click() {
  open(program(), Opener::Form2_返回螺纹一);
  unload();
}

}  // namespace lh
