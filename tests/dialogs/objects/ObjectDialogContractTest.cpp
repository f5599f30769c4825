// What every text-object dialog keeps, over all its classes: the owner's
// size follows an edit by exactly the object's change (not at all for a new
// object), Cancel leaves the object as it was, a field the terminal lacks is
// off and never blocks OK, and the copy's own check keeps the dialog open.

#include "ObjectDialogFixture.h"

#include "dialogs/setup/IOBrowserDialog.h"
#include "dialogs/setup/SetupDialogs.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"
#include "ui/DialogRegistry.h"
#include "ui/IOSignalFieldGroup.h"

namespace objectdialogtest {
namespace {


// Each row drives the same tests on one text-object class: which control to change, how, and the
// text its property must then hold. A test makes and places the object, sets the codec rules it
// needs, and hands EditWith a script that acts on the dialog while it runs modally. The checks on
// the object and its block follow when EditWith returns, because only then has OK or Cancel taken
// its effect.
struct ClassCase {
  int type;
  const char* caption;
  int control;         // an edit typed into, or a check box clicked (typed null)
  const char* typed;
  const char* key;     // its property
  const char* stored;  // the property's text after OK
  const char* signal;  // the signal the object needs ("" for none)
};

// Each type needs a SizedCodec as well, which the fixture's SetUp creates from its own list of the
// same types.
constexpr ClassCase kClasses[] = {
    {56, "Analog Numeric", 222, "12", "Positions", "12", "D100"},
    {57, "Bar Graph", 222, "12", "Positions", "12", "D100"},
    {58, "Date and Time", 345, nullptr, "Weekday", "TRUE", ""},
    {59, "Digital Text", 343, "LONGER", "TextOff", "LONGER", "D100"},
    {61, "Jump to Another Block", 342, "123", "BlockNo", "123", ""},
    {62, "Multiple Choice", 343, "ABC", "Text", "ABC", "D100"},
    {65, "Text", 222, "12", "Positions", "12", "D100"},
    {96, "Message", 222, "12", "Positions", "12", "D100"},
};

// The case's change, as the user makes it.
void Change(QDialog& dlg, const ClassCase& c) {
  // A null text marks a check box row. One click on 345 must give TRUE, so a new object has to
  // start with Weekday off.
  if (!c.typed) {
    auto* box = FindControlAs<QAbstractButton>(dlg, c.control);
    box->setFocus();
    box->click();
    return;
  }
  QWidget* control = FindControl(dlg, c.control);
  // Keys for an editable combo box go to its inner line edit. A combo without one gives null here,
  // which the assertion below reports with the control's id.
  if (auto* combo = qobject_cast<QComboBox*>(control)) control = combo->lineEdit();
  auto* edit = qobject_cast<QLineEdit*>(control);
  // A failed assertion leaves only this function; the calling script still goes on to its button
  // click.
  ASSERT_NE(edit, nullptr) << c.control;
  edit->setFocus();
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, c.typed);
}

class ObjectDialogContract : public ObjectDialogTest, public ::testing::WithParamInterface<ClassCase> {
 protected:
  // The cast is unchecked, so every type in the table must be a DTxObject. Each call makes a new
  // object in a block of its own.
  DTxObject& MakeObject() {
    const ClassCase& c = GetParam();
    auto* object = static_cast<DTxObject*>(TypeTableFindFactory(c.type));
    Place(object);
    if (*c.signal)
      if (Property* io = PropertyOf(*object, "IO")) io->FromString(c.signal);
    return *object;
  }
  std::string Value(DBase& object) { return PropertyOf(object, GetParam().key)->ToString(); }
};

TEST_P(ObjectDialogContract, AnEditMovesTheOwnersSizeByTheChangeAndANewObjectNotAtAll) {
  const ClassCase& c = GetParam();
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    DTxObject& object = MakeObject();
    DBase& block = *object.GetOwner();
    // SizedCodec gives 10 plus the lengths of all property texts, so a Positions text going from
    // one digit to two makes the record one larger.
    const int32_t objectBefore = object.GetSize(), blockBefore = block.GetSize();
    const int result = EditWith(object, flag, [&](QDialog& dlg) {
      EXPECT_EQ(dlg.windowTitle(), c.caption);
      Change(dlg, c);
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{});
    EXPECT_EQ(Value(object), c.stored);
    EXPECT_TRUE(object.IsModified());
    const int32_t change = object.GetSize() - objectBefore;
    // With a change of zero the next check would prove nothing. A row must therefore alter the
    // total text length: "12" in place of "10" would fail here.
    EXPECT_NE(change, 0);
    EXPECT_EQ(block.GetSize() - blockBefore, flag == 0 ? change : 0);
  }
}

TEST_P(ObjectDialogContract, CancelAfterChangesAnsweredYesLeavesTheObjectAsItWas) {
  const ClassCase& c = GetParam();
  DTxObject& object = MakeObject();
  const std::string before = ExportText(object);
  const int32_t blockBefore = object.GetOwner()->GetSize();
  // The answer is set beforehand because Cancel asks about the changes within the click itself.
  prompt.answer = PromptAnswer::Yes;
  const int result = EditWith(object, 0, [&](QDialog& dlg) {
    Change(dlg, c);
    Click(dlg, 2);
    EXPECT_FALSE(dlg.isVisible());
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Asked(), std::vector<std::string>{"Changes have been made. These will be discarded. Proceed?"});
  EXPECT_EQ(ExportText(object), before);
  EXPECT_EQ(object.GetOwner()->GetSize(), blockBefore);
  EXPECT_FALSE(object.IsModified());
}

TEST_P(ObjectDialogContract, AFieldTheTerminalLacksIsOffAndNeverBlocksOk) {
  const ClassCase& c = GetParam();
  DTxObject& object = MakeObject();
  // The property is made inactive and also given a check that refuses any value. OK can succeed
  // only if that refusal does not count for an inactive field.
  terminal.Codec(c.type).inactive[c.key] = true;
  terminal.Codec(c.type).checks[c.key] = [](const Property&) { return 14200; };
  const int result = EditWith(object, 0, [&](QDialog& dlg) {
    EXPECT_FALSE(Enabled(dlg, c.control));
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_P(ObjectDialogContract, TheCopysOwnCheckOnAPropertyWithoutAFieldKeepsTheDialogAndTheFocus) {
  const ClassCase& c = GetParam();
  DTxObject& object = MakeObject();
  const std::string before = ExportText(object);
  // The failing property is Row, which has no control in the dialog, so there is nowhere to move
  // the focus.
  terminal.Codec(c.type).validate = [](DBase& o, Property** failing) {
    *failing = &static_cast<DTxObject&>(o).Row();
    return 14200;
  };
  EditWith(object, 0, [&](QDialog& dlg) {
    Change(dlg, c);
    QWidget* focus = dlg.focusWidget();
    Click(dlg, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), focus);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, ErrorMessageOf(14200));
    prompt.answer = PromptAnswer::Yes;
  });
  EXPECT_EQ(ExportText(object), before);
}

TEST_P(ObjectDialogContract, TheIOButtonOpensTheBrowserWhoseChoiceOkStores) {
  const ClassCase& c = GetParam();
  // Rows without a signal, types 58 and 61, return here and count as passed, not as skipped.
  if (!*c.signal) return;  // no signal, no button
  RegisterSetupDialogs();
  IOSignalFieldGroup* browsed = nullptr;
  // The lambda takes the browser's place. It reads all the group's controls and writes them back
  // with only the address replaced, so that index, type and name stay as they were.
  ScopedDialog browser(CDiaIOBrowser::kTemplateId, [&](DialogRequest& r) {
    browsed = static_cast<IOSignalFieldGroup*>(r.object);
    std::string text, name;
    uint32_t index = 0;
    int32_t type = 0;
    browsed->ReadControls(text, index, type, name);
    browsed->WriteControls("D200", index, type, name);
    return static_cast<int>(QDialog::Accepted);
  });
  DTxObject& object = MakeObject();
  const int result = EditWith(object, 0, [&](QDialog& dlg) {
    // The analog form's button, or the first of the digital form's three.
    const int browse = FindControl(dlg, 339) ? 339 : 353;
    EXPECT_TRUE(Enabled(dlg, browse));
    Click(dlg, browse);
    ASSERT_NE(browsed, nullptr);
    // The address edit's id is one below its button's: 338 for 339 in the analog form, 352 for 353
    // in the digital one.
    EXPECT_EQ(browsed->AddressEdit(), FindControl(dlg, browse - 1));
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  // A search limited to position 0 is a prefix test, so the stored text may carry more after the
  // address.
  EXPECT_EQ(PropertyOf(object, "IO")->ToString().rfind("D200", 0), 0u) << PropertyOf(object, "IO")->ToString();
}

// The type id ends the test's name, as in Type56, and so must be unique in the table.
INSTANTIATE_TEST_SUITE_P(TextObjects, ObjectDialogContract, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

}  // namespace
}  // namespace objectdialogtest
