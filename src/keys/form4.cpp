// The keys window's frame and its key mode: type and connection, the user-chosen key switch,
// the two queries, the length choice with its torque, and the hand-off to the pins window.
#include "keys/form4.h"

#include "common/lookup.h"
#include "keys/centre_hole_data.h"
#include "keys/key_lookup.h"
#include "shell/feature_windows.h"

namespace lh {

namespace {

// The keyway width tolerance zones of hub and shaft by connection kind.
struct FitZones {
  std::string_view connection;
  std::string_view hub;
  std::string_view shaft;
};
constexpr FitZones kFitZones[] = {
    {"正常连接", "(Js9)", "(N9)"},
    {"松 连 接", "(H9)", "(D10)"},
    {"紧密连接", "(P9)", "(P9)"},
};
constexpr std::string_view kTaperZone = "(D10)";

}  // namespace

Form4::Form4(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");

  for (auto type : keys::kKeyTypes) 类型.addListEntry(type);
  for (auto connection : keys::kConnections) 配合.addListEntry(connection);
  for (auto size : keys::centreHoleTypes().front().sizes) Combo1.addListEntry(size);

  类型.onClick = [this] { 类型_Click(); };
  配合.onClick = [this] { 配合_Click(); };
  Label1.onClick = [this] { Label1_Click(); };
  Combo2.onClick = [this] { Combo2_Click(); };
  规格.onClick = [this] { 规格_Click(); };
  Text1.onChange = [this] { Text1_Change(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  form4返回.onClick = [this] { form4返回_Click(); };
  Option1.onClick = [this] { Option1_Click(); };
  Option2.onClick = [this] { Option2_Click(); };
  Option3.onClick = [this] { Option3_Click(); };
  Option4.onClick = [this] { Option4_Click(); };
  Option5.onClick = [this] { Option5_Click(); };
  Option6.onClick = [this] { Option6_Click(); };
  Combo1.onClick = [this] { Combo1_Click(); };
}

// The first key type; its handler selects the first connection kind.
void Form4::Form_Load() { 类型.setListIndex(0); }

void Form4::clearLengthList() { replaceList(规格, {}, keys::kLengthListCapacity); }

void Form4::类型_Click() {
  if (类型.text() == keys::kKeyTypes[0]) {
    Label1.setEnabled(true);
  } else {
    // Leaves the user-chosen key mode first when it was on (Label1_Click runs here).
    Label1.setValue(0);
    Label1.setEnabled(false);
  }
  for (Control* label : {&jb, &jh, &jh1, &jd, &jd1, &jt, &jt1, &Jtp, &jr1, &jr2}) label->setCaption("");
  clearLengthList();
  const int position = 类型.listIndex();
  if (position == 3 || position == 2) {
    配合.setEnabled(false);
    L毂公差.setCaption(kTaperZone);
    L轴公差.setCaption(kTaperZone);
  } else {
    配合.setEnabled(true);
    L毂公差.setCaption(kFitZones[0].hub);
    L轴公差.setCaption(kFitZones[0].shaft);
    配合.setListIndex(0);
  }
}

void Form4::配合_Click() {
  for (const auto& zones : kFitZones) {
    if (配合.text() == zones.connection) {
      L毂公差.setCaption(zones.hub);
      L轴公差.setCaption(zones.shaft);
      return;
    }
  }
}

void Form4::Label1_Click() {
  for (Control* label : {&Label2, &jb, &jh, &jr1, &jr2, &jt, &jt1, &Jtp}) label->setCaption("");
  if (Label1.value() == 1) {
    Combo2.setEnabled(true);
    Command3.setDefault(false);
    Command3.setVisible(false);
    Command2.setVisible(true);
    Command2.setDefault(true);
    const auto entries = keys::keySizeList();
    for (std::size_t i = 0; i < entries.size(); ++i) Combo2.setListEntry(static_cast<int>(i), entries[i]);
    Combo2.setText(keys::kSizePlaceholder);
  } else {
    Combo2.setText(keys::kSizePlaceholder);
    Combo2.setEnabled(false);
    Command2.setDefault(false);
    Command2.setVisible(false);
    Command3.setVisible(true);
    Command3.setDefault(true);
  }
  clearLengthList();
}

void Form4::Combo2_Click() {
  for (Control* label : {&jb, &jh, &jr1, &jr2, &jt, &jt1, &Jtp, &Label2}) label->setCaption("");
  clearLengthList();
  if (const auto* size = keys::findKeySize(Combo2.text())) {
    replaceList(规格, size->lengths, keys::kLengthListCapacity);
  } else {
    clearLengthList();
  }
}

// Choosing a length shows the torque of the key the last query left in the value labels.
void Form4::规格_Click() {
  if (jb.caption().empty()) {
    Jtp.setCaption(keys::cutTorque(Jtp.caption()));
    return;
  }
  Jtp.setCaption(keys::torqueCaption({jb.caption(), jh.caption(), jt.caption(), Text1.text(), 规格.text(), 类型.text()}));
}

void Form4::Text1_Change() {
  for (Control* label : {&Label2, &jb, &jh, &jh1, &jd, &jd1, &jt, &jt1, &Jtp, &jr1, &jr2}) label->setCaption("");
  // In the user-chosen key mode the list belongs to the chosen size, not to the diameter.
  if (Command3.visible()) clearLengthList();
}

// The query by shaft diameter.
void Form4::Command3_Click() {
  Label2.setCaption("");
  const auto answer = keys::queryByDiameter(Text1.text(), 类型.listIndex());
  if (const auto* row = answer.row) {
    jb.setCaption(row->data.b);
    jh.setCaption(row->data.h);
    if (!row->data.h1.empty()) {
      jh1.setCaption(row->data.h1);
      jd.setCaption(row->data.D);
      jd1.setCaption(row->data.d1);
    }
    jr1.setCaption(row->data.rMin);
    jr2.setCaption(row->data.rMax);
    jt.setCaption(answer.jt);
    jt1.setCaption(answer.jt1);
    replaceList(规格, row->data.lengths, keys::kLengthListCapacity);
  } else {
    clearLengthList();
  }
  if (!answer.message.empty()) Label2.setCaption(answer.message);
}

// The query of a user-chosen key size.
void Form4::Command2_Click() {
  const auto answer = keys::queryChosenKey({Combo2.text(), Text1.text(), 规格.text(), 类型.text()});
  jb.setCaption(answer.jb);
  jh.setCaption(answer.jh);
  Label2.setCaption("");
  jr1.setCaption(answer.jr1);
  jr2.setCaption(answer.jr2);
  jt.setCaption(answer.jt);
  jt1.setCaption(answer.jt1);
  if (answer.row != nullptr) replaceList(规格, answer.row->data.lengths, keys::kLengthListCapacity);
  if (answer.torque) Jtp.setCaption(*answer.torque);
  if (!answer.message.empty()) Label2.setCaption(answer.message);
}

// "转到 销类查询": the pins window opens beside the main window, then this window closes.
void Form4::Command1_Click() {
  open(program(), Opener::Form4_Command1);
  unload();
}

void Form4::form4返回_Click() { unload(); }

}  // namespace lh
