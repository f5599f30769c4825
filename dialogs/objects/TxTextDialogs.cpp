/*
 * Builds the dialogs for a text driven by an analog signal and for a message taken from a numbered
 * library table. A macro supplies the signal controls both share, and the tables below it give
 * ObjectDialog the fields, their limits and their labels. The message dialog also keeps a table
 * number list and a table name list together, filled from the current text library once the fields
 * are loaded. The launcher rows connect the two object types to their classes.
 */
#include <QComboBox>

#include "dialogs/objects/ObjectDialogLaunchers.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "dialogs/objects/TextObjectDialogs.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextLibrary.h"
#include "ui/DialogTemplate.h"

namespace {

// The signal row both dialogs share (no type to choose in sight).
#define JV_TEXT_SIGNAL_CONTROLS(commentWidth)                                           \
  {337, ControlKind::Static, "&Analog signal:", 7, 9, 50, 8},                           \
      {338, ControlKind::Edit, nullptr, 60, 7, 70, 12},                                 \
      {339, ControlKind::PushButton, "I/O", 132, 7, 20, 12},                            \
      {334, ControlKind::ComboDropList, nullptr, 155, 7, 25, 80},                       \
      {340, ControlKind::Edit, nullptr, 60, 22, commentWidth, 12, kStyleReadOnly}

// It stands apart from both forms, but only the plain text uses it: the message has a second
// control in the OEM font and so its own list.
constexpr int kLevelNameOem[] = {609};

// ---- Text (136) ----

constexpr ControlSpec kTextControls[] = {
    JV_TEXT_SIGNAL_CONTROLS(156),
    {151, ControlKind::Static, "&Positions:", 7, 42, 50, 8},
    {222, ControlKind::Edit, nullptr, 60, 40, 30, 12},
    {336, ControlKind::CheckBox, "&Manoeuverable", 100, 41, 70, 10},
    {573, ControlKind::Static, "Security Level:", 7, 58, 50, 8},
    {608, ControlKind::ComboDropList, nullptr, 60, 56, 25, 100},
    {609, ControlKind::ComboDropList, nullptr, 88, 56, 128, 100, kStyleOemFont},
    {1, ControlKind::DefPushButton, "OK", 110, 74, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 166, 74, 50, 14},
};
// The comment width of 156 ends the comment at 60 + 156 = 216, level with the security names at 88
// + 128.
const DialogTemplate kTextTemplate{CDiaTxText::kTemplateId, "Text", 223, 93, kTextControls};

constexpr SignalRow kTextSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .comment = 340}};

// Positions takes any five characters, without a key filter: the
// property's check reads them on OK.
constexpr FieldRow kTextFields[] = {
    {.control = 336, .key = "Man", .kind = FieldKind::Check},
    {.control = 222, .key = "Positions", .kind = FieldKind::NumberAsText, .labels = {151}, .limit = 5},
    kSecurityLevelField,
};
// The description keeps the address of the template, so both have to live as long as the program
// can open the dialog.
const ObjectDialogDesc kTextDesc{.dialog = &kTextTemplate, .fields = kTextFields, .signalRows = kTextSignal,
                                 .pieces = kPieceSecurityPair, .oemControls = kLevelNameOem};

// ---- Message (399) ----

enum : int { kTableNumber = 721, kTableName = 720 };

// The narrower comment, 154, ends at 214 like the library names (93 + 121) and the level names (88
// + 126). The type list 1059 lies over its right part, from 155 to 180, and starts hidden.
constexpr ControlSpec kMessageControls[] = {
    JV_TEXT_SIGNAL_CONTROLS(154),
    {719, ControlKind::Static, "&Library:", 7, 42, 50, 8},
    {kTableNumber, ControlKind::ComboDropDown, nullptr, 60, 40, 30, 100},
    {kTableName, ControlKind::ComboDropList, nullptr, 93, 40, 121, 100, kStyleOemFont},
    {151, ControlKind::Static, "&Positions:", 7, 58, 50, 8},
    {222, ControlKind::Edit, nullptr, 60, 56, 30, 12},
    {573, ControlKind::Static, "Security Level:", 7, 74, 50, 8},
    {608, ControlKind::ComboDropList, nullptr, 60, 72, 25, 100},
    {609, ControlKind::ComboDropList, nullptr, 88, 72, 126, 100, kStyleOemFont},
    {1083, ControlKind::Static, "&Manoeuverable range:", 7, 90, 76, 8},
    {223, ControlKind::Edit, nullptr, 85, 88, 30, 12},
    {1084, ControlKind::Static, "to:", 120, 90, 12, 8},
    {224, ControlKind::Edit, nullptr, 135, 88, 30, 12},
    {1, ControlKind::DefPushButton, "OK", 108, 106, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 164, 106, 50, 14},
    {1059, ControlKind::ComboDropDown, nullptr, 155, 22, 25, 80, kStyleHidden},
};
const DialogTemplate kMessageTemplate{CDiaTxMessage::kTemplateId, "Message", 221, 126, kMessageControls};
#undef JV_TEXT_SIGNAL_CONTROLS

// Unlike the plain text, this signal has a type list, so it names 1059 and sets typeOnGeneration4.
constexpr SignalRow kMessageSignal[] = {{.label = 337, .edit = 338, .browse = 339, .index = 334, .type = 1059,
                                         .comment = 340, .typeOnGeneration4 = true}};

// The library number stays row 0, because AfterInit reads it with TextOf(0). The limits count
// characters: three digits reach 999 for the library and the positions, five reach 99999 for the
// two ends of the range. The label of each row is the static text beside its edit.
constexpr FieldRow kMessageFields[] = {
    {.control = kTableNumber, .key = "No", .kind = FieldKind::NumberAsText, .labels = {719},
     .filter = &AcceptDigitOrBlank, .limit = 3},
    {.control = 222, .key = "Positions", .kind = FieldKind::Unsigned, .labels = {151}, .filter = &AcceptDigitOrBlank,
     .limit = 3},
    kSecurityLevelField,
    {.control = 223, .key = "StartIndex", .kind = FieldKind::Unsigned, .labels = {1083},
     .filter = &AcceptDigitOrBlank, .limit = 5},
    {.control = 224, .key = "EndIndex", .kind = FieldKind::Unsigned, .labels = {1084}, .filter = &AcceptDigitOrBlank,
     .limit = 5},
};
constexpr int kMessageOem[] = {kTableName, 609};
const ObjectDialogDesc kMessageDesc{.dialog = &kMessageTemplate, .fields = kMessageFields,
                                    .signalRows = kMessageSignal, .pieces = kPieceSecurityPair,
                                    .oemControls = kMessageOem};

}  // namespace

CDiaTxText::CDiaTxText(DTxText& object, QWidget* parent) : ObjectDialog(kTextDesc, object, parent) {}

// The control tables hold just empty lists; the constructor joins them, and AfterInit supplies the
// tables of the library.
CDiaTxMessage::CDiaTxMessage(DTxLibText& object, QWidget* parent) : ObjectDialog(kMessageDesc, object, parent) {
  auto* numbers = FindControlAs<QComboBox>(*this, kTableNumber);
  auto* names = FindControlAs<QComboBox>(*this, kTableName);
  // Both lists have to be there for a pair; otherwise AfterInit passes over the filling.
  if (numbers && names) pair_ = new NumberNamePair(*numbers, *names);
}

void CDiaTxMessage::AfterInit() {
  std::vector<NumberedName> tables;
  // The walk ends at the first null child: with three tables, the indexes 0 to 2 give rows and 3
  // stops it. Without a library no row is added.
  if (DTextLibrary* library = GetCurrentTextLibrary())
    for (int i = 0; DTextLibraryTable* table = library->GetChildAt(i); ++i)
      tables.push_back({table->GetNumber(), table->m_Descr.Get()});
  // The number text goes along with the rows. They are moved, so tables is not to be used
  // afterwards.
  if (pair_) pair_->Fill(std::move(tables), TextOf(0));
}

// The array is static because what is returned may refer to it after the function has ended.
JV_OBJECT_LAUNCHER_ROWS(TxTextDialogs) {
  static constexpr ObjectLauncherRow rows[] = {
      {DTxText::kTypeId, &LaunchObjectDialog<CDiaTxText>},
      {DTxLibText::kTypeId, &LaunchObjectDialog<CDiaTxMessage>},
  };
  return rows;
}
