/*
 * Builds and runs three setup dialogs that share one layout: a column of signal rows, each tied to
 * an IOProperty of the setup. The layout comes from static tables of control ids, turned into
 * templates when the program starts. The base class makes one IOSignalFieldGroup per row, and Init
 * attaches these to the controls and properties by position. Other values pass through member
 * variables described by GetField, which the loading, checking and storing steps all walk.
 * Validate and Store work through the rows in fixed orders, and AfterStore tells the active
 * document's views which part changed.
 */
#include "dialogs/setup/SignalRegisterDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/ChildFrame.h"
#include "terminal/models/ModelTraits.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/IOProperty.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "terminal/setup/DSetupAlarm.h"
#include "terminal/setup/DSetupIndex.h"
#include "terminal/setup/DSetupSystemSignals.h"
#include "ui/ColorButton.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"
#include "ui/IOSignalFieldGroup.h"

// The rows' places: label, address, "I/O", datatype, comment.
namespace {
// With gaps of 2 between the columns, a row is 80+2+62+2+20+2+64+2+84 = 318 wide, and the datatype
// column starts 168 from its left edge.
constexpr int kLabelWidth = 80, kEditWidth = 62, kButtonWidth = 20, kTypeWidth = 64, kCommentWidth = 84;
constexpr int kRowHeight = 12;
// The width of a row from its label to the end of its comment.
constexpr int kRowWidth = kLabelWidth + 2 + kEditWidth + 2 + kButtonWidth + 2 + kTypeWidth + 2 + kCommentWidth;
// Without a datatype the comment moves left into its place.
constexpr int kTypeX = kLabelWidth + 2 + kEditWidth + 2 + kButtonWidth + 2;
}  // namespace

void AppendSignalRowControls(std::vector<ControlSpec>& controls, std::span<const SetupSignalRow> rows, int x, int y,
                             int dy) {
  // The variable at moves right by each column's width plus the gap of 2. The small offsets in y
  // centre the parts on a 12 high edit: the 8 high label sits 2 lower, and the 14 high button
  // starts 1 higher.
  for (const SetupSignalRow& r : rows) {
    int at = x;
    controls.push_back({r.labelId, ControlKind::Static, r.label, at, y + 2, kLabelWidth, 8});
    at += kLabelWidth + 2;
    controls.push_back({r.edit, ControlKind::Edit, nullptr, at, y, kEditWidth, kRowHeight});
    at += kEditWidth + 2;
    controls.push_back({r.button, ControlKind::PushButton, "I/O", at, y - 1, kButtonWidth, kRowHeight + 2});
    at += kButtonWidth + 2;
    // A type id of 0 marks a row without a datatype box.
    if (r.type != 0) controls.push_back({r.type, ControlKind::ComboDropList, nullptr, at, y, kTypeWidth, 120});
    // This place is counted from x and not from at, so the comments line up whether or not a row
    // has a datatype. For x = 7 the comment starts at 7+168+64+2 = 241.
    controls.push_back({r.comment, ControlKind::Edit, nullptr, x + kTypeX + kTypeWidth + 2, y, kCommentWidth,
                        kRowHeight, kStyleReadOnly});
    y += dy;
  }
}

namespace {

// The buttons count from 0 and the stored values from 1. No button checked is index -1 and becomes
// value 0, and value 0 goes back to -1; the third button, index 2, is value 3.
int RadioToValue(int index) { return index < 0 ? 0 : index + 1; }
int ValueToRadio(int value) { return value - 1; }

// A template of signal rows with the dialog's other controls after them.
struct RowTemplate {
  RowTemplate(int id, const char* caption, std::span<const SetupSignalRow> rows,
              std::initializer_list<ControlSpec> others, int width, int height)
      : controls(Build(rows, others)), tmpl(id, caption, width, height, controls) {}
  static std::vector<ControlSpec> Build(std::span<const SetupSignalRow> rows, std::initializer_list<ControlSpec> others) {
    std::vector<ControlSpec> c;
    // Row i starts at 8 + 17*i, so 17 is the row pitch that the height sums further down must use
    // as well.
    AppendSignalRowControls(c, rows, 7, 8, 17);
    c.insert(c.end(), others.begin(), others.end());
    return c;
  }
  // The controls have to be declared before tmpl: members are initialised in the order of
  // declaration, and tmpl is built from the finished list.
  std::vector<ControlSpec> controls;
  DialogTemplate tmpl;
};

// OK and Cancel are 50 wide with 10 between them, 110 in all, so half of that to the left of the
// middle centres the pair. At width 332 OK starts at 111 and Cancel at 171, leaving 111 on the
// right.
constexpr int kOkX(int width) { return width / 2 - 55; }

}  // namespace

// The base.

CDiaSignalRows::CDiaSignalRows(const DialogTemplate* tmpl, std::span<const SetupSignalRow> rows, QWidget* parent)
    : CDiaGeneral(tmpl, parent), rows_(rows) {
  // The groups exist from construction on, one for each row and with the same index, but have no
  // controls until AttachRows.
  for (size_t i = 0; i < rows_.size(); ++i) groups_.push_back(std::make_unique<IOSignalFieldGroup>());
}

CDiaSignalRows::~CDiaSignalRows() = default;

// Pairs row i with props[i], so the caller lists the properties in the order of the row table. If
// one list is shorter, the surplus of the other stays unattached.
void CDiaSignalRows::AttachRows(const std::vector<IOProperty*>& props) {
  const bool datatypes = modeltraits::HasIODatatypes(GetCurrentTerminal());
  for (size_t i = 0; i < rows_.size() && i < props.size(); ++i) {
    const SetupSignalRow& r = rows_[i];
    auto* type = r.type ? FindControlAs<QComboBox>(*this, r.type) : nullptr;
    groups_[i]->AttachAndLoad(Control(r.labelId), FindControlAs<QLineEdit>(*this, r.edit), Control(r.button), nullptr,
                              datatypes ? type : nullptr, Control(r.comment), props[i]);
    // On a terminal without I/O datatypes the group was given no datatype box, so the box is
    // emptied and greyed here instead of being left looking usable.
    if (type && !datatypes) {
      type->clear();
      type->setEnabled(false);
    }
  }
}

// Stops at the first active row that fails, so the order decides which of several bad rows the
// user meets first. Rows with an inactive signal are not checked.
bool CDiaSignalRows::CheckRows(std::span<const int> order) {
  for (int row : order) {
    IOSignalFieldGroup& g = Group(row);
    if (g.IsSignalActive() && !g.Check(true)) return false;
  }
  return true;
}

// Unlike CheckRows this does not skip inactive rows, but a row that is absent from order is not
// stored.
void CDiaSignalRows::StoreRows(std::span<const int> order) {
  for (int row : order) Group(row).Exchange(true);
}

void CDiaSignalRows::LoadActiveFields() {
  FieldDesc field;
  // GetField is asked for 0, 1, 2 and so on until it returns false, so an index must not be left
  // out in between. The descriptor is replaced on each round because GetField adds to it, and
  // dependent controls of the previous field would otherwise stay in it.
  for (int i = 0; GetField(i, field); ++i, field = FieldDesc())
    if (field.GetProperty() && field.GetProperty()->IsActive()) field.LoadFromProperty();
}

void CDiaSignalRows::StoreActiveFields() {
  FieldDesc field;
  for (int i = 0; GetField(i, field); ++i, field = FieldDesc())
    if (field.GetProperty() && field.GetProperty()->IsActive()) field.StoreToProperty();
}

void CDiaSignalRows::SendSetupHint(const DBase& part) { UpdateActiveDocumentViews(this, 19, &part); }

// System Signals.

const SetupSignalRow CDiaSystemSignals::kRows[kRowCount] = {
    {"&Current display reg:", 150, 159, 162, 141, 1059}, {"&New display reg:", 151, 131, 132, 142, 1349},
    {"&Printer busy signal:", 152, 160, 134, 143, 0},    {"Bu&zzer reg:", 153, 161, 136, 144, 1350},
    {"&VF luminance reg:", 154, 137, 138, 145, 0},       {"&Backlight signal:", 164, 147, 165, 166, 0},
    {"&Reverse signal:", 156, 140, 148, 149, 0},         {"Cursor. c&trl. block:", 167, 168, 169, 170, 1352},
    {"R&ecipe ctrl. block:", 171, 172, 173, 676, 1354},  {"C&urrent recipe reg:", 174, 175, 176, 677, 1353},
    {"&Library index reg:", 177, 178, 179, 678, 1355},
};

namespace {
using SS = CDiaSystemSignals;
constexpr int kSignalsWidth = kRowWidth + 14;
// For eleven rows this is 8 + 187 + 48 = 243. The commands line then takes 195 to 207, and the
// buttons 222 to 236, which leaves a margin of 7 below.
constexpr int kSignalsHeight = 8 + 17 * SS::kRowCount + 48;
// The row table it reads is defined above it in this same file, which guarantees that the table is
// ready when this object is built. The commands edit starts in the address column and runs to the
// right end of the comments, from 89 to 325.
const RowTemplate kSystemSignalsTemplate(
      SS::kTemplateId, "System Signals", SS::kRows,
      {
          {SS::kCommandsLabel, ControlKind::Static, "C&ommands:", 7, 10 + 17 * SS::kRowCount, kLabelWidth, 8},
          {SS::kCommands, ControlKind::Edit, nullptr, 7 + kLabelWidth + 2, 8 + 17 * SS::kRowCount,
           kRowWidth - kLabelWidth - 2, kRowHeight},
          {1, ControlKind::DefPushButton, "OK", kOkX(kSignalsWidth), kSignalsHeight - 21, 50, 14},
          {2, ControlKind::PushButton, "Cancel", kOkX(kSignalsWidth) + 60, kSignalsHeight - 21, 50, 14},
      },
      kSignalsWidth, kSignalsHeight);
}  // namespace

CDiaSystemSignals::CDiaSystemSignals(DSetupSystemSignals& part, QWidget* parent)
    : CDiaSignalRows(&kSystemSignalsTemplate.tmpl, kRows, parent), part_(part) {}

// The commands text is the one value here that is not a signal row, so index 0 is the only field.
// The limit comes from the property itself, which keeps the typed text within the length the
// property allows.
bool CDiaSystemSignals::GetField(int index, FieldDesc& field) {
  if (index != 0) return false;
  field.SetTextData(&commands_);
  field.SetStringProperty(&part_.Commands());
  field.SetTextLimit(static_cast<int>(part_.Commands().GetMaxLength()));
  field.SetWindow(Control(kCommands));
  field.AddDependentControl(Control(kCommandsLabel));
  field.SetDialog(this);
  return true;
}

void CDiaSystemSignals::Init() {
  PrepareAllFields();
  DSetupSystemSignals& s = part_;
  // Must follow kRows entry by entry. A property out of place would be shown and stored under
  // another signal's label.
  AttachRows({&s.IODisplay(), &s.IONewDisplay(), &s.IOPrinter(), &s.IOBeep(), &s.IOVFLum(), &s.IOBacklight(),
              &s.IOReverse(), &s.IOCursorCtrl(), &s.IORecipeCtrl(), &s.IOCurrentRecipe(), &s.IOLibraryIndex()});
}

// The commands text is checked before the rows, and focus goes to it when it fails, so the user
// lands on the value to correct.
bool CDiaSystemSignals::Validate() {
  FieldDesc commands;
  if (GetField(0, commands) && !commands.Validate()) {
    FocusAndSelect(Control(kCommands));
    return false;
  }
  return CheckRows(kCheckOrder);
}

// The commands text is written only if its property is active; the rows follow in an order of
// their own, separate from the one used for checking.
void CDiaSystemSignals::Store() {
  StoreActiveFields();
  StoreRows(kStoreOrder);
}

void CDiaSystemSignals::AfterStore() { SendSetupHint(part_); }

// Index Registers.

const SetupSignalRow CDiaIndexRegisters::kRows[kRowCount] = {
    {"Index reg &1:", 131, 129, 130, 139, 354},  {"Index reg &2:", 132, 136, 140, 138, 360},
    {"Index reg &3:", 133, 135, 141, 137, 366},  {"Index reg &4:", 161, 162, 163, 164, 1062},
    {"Index reg &5:", 134, 142, 143, 150, 1064}, {"Index reg &6:", 144, 145, 146, 151, 1065},
    {"Index reg &7:", 147, 148, 149, 152, 1061}, {"Index reg &8:", 165, 166, 167, 168, 1350},
};

namespace {
using IR = CDiaIndexRegisters;
constexpr int kIndexWidth = kRowWidth + 14;
// For eight rows this is 8 + 136 + 30 = 174. The last row ends at 139 and the buttons take 153 to
// 167.
constexpr int kIndexHeight = 8 + 17 * IR::kRowCount + 30;
const RowTemplate kIndexRegistersTemplate(IR::kTemplateId, "Index Registers", IR::kRows,
                             {
                                 {1, ControlKind::DefPushButton, "OK", kOkX(kIndexWidth), kIndexHeight - 21, 50, 14},
                                 {2, ControlKind::PushButton, "Cancel", kOkX(kIndexWidth) + 60, kIndexHeight - 21, 50, 14},
                             },
                             kIndexWidth, kIndexHeight);
}  // namespace

CDiaIndexRegisters::CDiaIndexRegisters(DSetupIndex& index, QWidget* parent)
    : CDiaSignalRows(&kIndexRegistersTemplate.tmpl, kRows, parent), index_(index) {}

// Entry i goes to row i, so the label that says 1 belongs to entry 0. There are no other fields to
// prepare.
void CDiaIndexRegisters::Init() {
  std::vector<IOProperty*> entries;
  for (int i = 0; i < kRowCount; ++i) entries.push_back(&index_.Entry(i));
  AttachRows(entries);
}

void CDiaIndexRegisters::AfterStore() { SendSetupHint(index_); }

// Alarm Settings.

const SetupSignalRow CDiaAlarmSettings::kRows[kRowCount] = {
    {"&Active signal:", 178, 179, 180, 181, 0},
    {"&Unack signal:", 174, 175, 176, 177, 0},
    {"&List erase signal:", 185, 186, 187, 188, 0},
};

namespace {
using AS = CDiaAlarmSettings;
constexpr int kAlarmRowsWidth = kLabelWidth + 2 + kEditWidth + 2 + kButtonWidth + 2 + kTypeWidth + 2 + kCommentWidth;
constexpr int kAlarmWidth = kAlarmRowsWidth + 14;
// The first free line under the three rows, 8 + 51 = 59. The controls below are placed relative to
// it, so another signal row moves them down together.
constexpr int kAlarmTop = 8 + 17 * AS::kRowCount;
constexpr int kAlarmHeight = kAlarmTop + 92;
// The Reset box stands in the comment column, at x = 241, below the list erase row it belongs to.
// The first radio button of each set carries kStyleGroup, which marks where a new set begins.
const RowTemplate kAlarmSettingsTemplate(
      AS::kTemplateId, "Alarm Settings", AS::kRows,
      {
          {AS::kReset, ControlKind::CheckBox, "&Reset", 7 + kTypeX + kTypeWidth + 2, kAlarmTop - 2, 60, 10},
          {AS::kListLengthLabel, ControlKind::Static, "&List size (nbr of alarms):", 7, kAlarmTop + 12, 110, 8},
          {AS::kListLength, ControlKind::Edit, nullptr, 120, kAlarmTop + 10, 40, kRowHeight, kStyleDigits},
          {AS::kSymbolGroup, ControlKind::GroupBox, "Alarm Symbol", 7, kAlarmTop + 28, 150, 40},
          {AS::kSymbolNo, ControlKind::RadioButton, "&No", 13, kAlarmTop + 40, 60, 10, kStyleGroup},
          {AS::kSymbolUnack, ControlKind::RadioButton, "Unac&knowledged", 78, kAlarmTop + 40, 75, 10},
          {AS::kSymbolActive, ControlKind::RadioButton, "&Active", 13, kAlarmTop + 53, 60, 10},
          {AS::kSymbolAll, ControlKind::RadioButton, "A&ll", 78, kAlarmTop + 53, 60, 10},
          {AS::kBacklightGroup, ControlKind::GroupBox, "Backlight", 165, kAlarmTop + 28, 150, 40},
          {AS::kBacklightOn, ControlKind::RadioButton, "&On", 171, kAlarmTop + 40, 40, 10, kStyleGroup},
          {AS::kBacklightOff, ControlKind::RadioButton, "O&ff", 216, kAlarmTop + 40, 40, 10},
          {AS::kBacklightTimer, ControlKind::RadioButton, "&Timer", 261, kAlarmTop + 40, 50, 10},
          {-1, ControlKind::Static, "Alarm &cursor", 7, kAlarmTop + 77, 60, 8},
          {AS::kCursorColor, ControlKind::ColorButton, "...", 70, kAlarmTop + 74, 14, 14},
          {AS::kImport, ControlKind::PushButton, "Import", 165, kAlarmTop + 74, 50, 14},
          {1, ControlKind::DefPushButton, "OK", kAlarmWidth - 114, kAlarmTop + 74, 50, 14},
          {2, ControlKind::PushButton, "Cancel", kAlarmWidth - 57, kAlarmTop + 74, 50, 14},
      },
      kAlarmWidth, kAlarmHeight);
}  // namespace

CDiaAlarmSettings::CDiaAlarmSettings(DSetupAlarm& alarm, QWidget* parent)
    : CDiaSignalRows(&kAlarmSettingsTemplate.tmpl, kRows, parent), alarm_(alarm) {
  // Relies on the controls being there once the base constructor has returned. With this as
  // context object, Qt drops the connection when the dialog goes.
  if (auto* b = qobject_cast<QAbstractButton*>(Control(kImport)))
    connect(b, &QAbstractButton::clicked, this, [this] { OpenImport(); });
}

// The numbers are used elsewhere in the class: Validate names 0 to 2, and PreInitDialog and Store
// ask for 3. Renumbering a case means changing those too.
bool CDiaAlarmSettings::GetField(int index, FieldDesc& field) {
  // Joins a set of radio buttons into one field. Its first button is the field's window, set by
  // the case itself; the frame and the remaining buttons follow as dependent controls.
  auto radios = [&](int group, std::initializer_list<int> ids) {
    field.AddDependentControl(Control(group));
    for (int id : ids) field.AddDependentControl(Control(id));
    field.SetIndexToValue(&RadioToValue);
    field.SetValueToIndex(&ValueToRadio);
  };
  switch (index) {
    case 0:
      field.SetIntData(&symbol_);
      field.SetChoiceProperty(&alarm_.Symbol());
      field.SetWindow(Control(kSymbolNo));
      radios(kSymbolGroup, {kSymbolUnack, kSymbolActive, kSymbolAll});
      break;
    case 1:
      field.SetIntData(&backlight_);
      field.SetChoiceProperty(&alarm_.Backlight());
      field.SetWindow(Control(kBacklightOn));
      radios(kBacklightGroup, {kBacklightOff, kBacklightTimer});
      break;
    case 2:
      field.SetUnsignedData(&listLength_);
      field.SetUnsignedProperty(&alarm_.ListLength());
      field.SetTextLimit(kListLengthLimit);
      field.SetWindow(Control(kListLength));
      field.AddDependentControl(Control(kListLengthLabel));
      break;
    case 3:
      field.SetIntData(&reset_);
      field.SetBoolProperty(&alarm_.ListClearReset());
      field.SetWindow(Control(kReset));
      break;
    default:
      return false;
  }
  field.SetDialog(this);
  return true;
}

// Fills the member variables from the model. Inactive properties are passed over, so their
// variables keep the values they had, apart from the reset flag.
void CDiaAlarmSettings::PreInitDialog() {
  LoadActiveFields();
  // The reset flag is shown whatever the terminal; its box follows the
  // list erase signal.
  FieldDesc reset;
  if (GetField(3, reset)) reset.LoadFromProperty();
  if (alarm_.AlarmCursorColor().IsActive()) cursorColor_.second = alarm_.AlarmCursorColor().Get();
}

void CDiaAlarmSettings::Init() {
  PrepareAllFields();
  AttachRows({&alarm_.IOActive(), &alarm_.IOUnAck(), &alarm_.IOListClear()});
  // These states are set after PrepareAllFields, so they have the last word over it. The test is
  // made once, when the dialog opens.
  if (QWidget* reset = Control(kReset)) reset->setEnabled(alarm_.IOListClear().IsActive());
  if (QWidget* color = Control(kCursorColor)) color->setEnabled(alarm_.AlarmCursorColor().IsActive());
  // The button shows only if the profile entry is exactly "Yes" and there is a current tag link; a
  // missing entry counts as "No".
  const bool import = Profile::App().GetProfileString("General", "AlarmImport", "No") == "Yes" && GetCurrentTagLink();
  if (QWidget* b = Control(kImport)) b->setVisible(import);
  // Replaces the template's label text, since the list size may be counted in kilobytes instead of
  // alarms.
  if (auto* label = qobject_cast<QLabel*>(Control(kListLengthLabel)))
    label->setText(FromAnsi(LoadString(DSetupAlarm::IsListSizeInKilobytes() ? 15126 : 15125)));
}

// The cursor colour has no field in GetField, so it is exchanged here by hand, and only after the
// base exchange has succeeded.
bool CDiaAlarmSettings::DoDataExchange(bool save) {
  if (!CDiaGeneral::DoDataExchange(save)) return false;
  return ExchangeControls(*this, {{kCursorColor, kDataPair, &cursorColor_}}, save);
}

bool CDiaAlarmSettings::Validate() {
  struct Check {
    int field;
    int focus;
  };
  // Pairs each field number with the control that gets the focus on failure; for the radio sets
  // that is the frame's id. The reset flag, field 3, is not among them.
  for (const Check& c : {Check{0, kSymbolGroup}, Check{1, kBacklightGroup}, Check{2, kListLength}}) {
    FieldDesc field;
    if (GetField(c.field, field) && !field.Validate()) {
      FocusAndSelect(Control(c.focus));
      return false;
    }
  }
  return CheckRows(kOrder);
}

void CDiaAlarmSettings::Store() {
  StoreActiveFields();
  StoreRows(kOrder);
  FieldDesc reset;
  // StoreActiveFields has already written the flag if its property is active. This covers the
  // inactive case, so the flag is stored once either way, matching the unconditional load in
  // PreInitDialog.
  if (GetField(3, reset) && !alarm_.ListClearReset().IsActive()) reset.StoreToProperty();
  // The cast keeps the low 16 bits, the width in which the colour is handed to the property.
  if (alarm_.AlarmCursorColor().IsActive()) alarm_.AlarmCursorColor().Set(static_cast<uint16_t>(cursorColor_.second));
}

void CDiaAlarmSettings::AfterStore() { SendSetupHint(alarm_); }

// Goes through the registry by id, so this code needs no knowledge of the import dialog's class.
// The result is not used, and the values shown here are not reloaded afterwards.
void CDiaAlarmSettings::OpenImport() {
  DialogRequest request;
  request.parent = this;
  RunDialog(kAlarmImportDialog, request);
}
