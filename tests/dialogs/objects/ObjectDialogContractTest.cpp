// What every text-object dialog keeps, over all its classes: the owner's
// size follows an edit by exactly the object's change (not at all for a new
// object), Cancel leaves the object as it was, a field the terminal lacks is
// off and never blocks OK, and the copy's own check keeps the dialog open.

#include "ObjectDialogFixture.h"

#include "model/contents/ListItemRules.h"
#include "model/core/ErrorText.h"
#include "model/core/OemText.h"

namespace objectdialogtest {
namespace {

using contents::FindPropertyByKey;

struct ClassCase {
  int type;
  const char* caption;
  int control;       // an edit that changes the object's length
  const char* typed;
  const char* key;   // its property
  const char* signal;  // the signal the object needs ("" for none)
};

constexpr ClassCase kClasses[] = {
    {56, "Analog Numeric", 222, "12", "Positions", "D100"},
    {57, "Bar Graph", 222, "12", "Positions", "D100"},
};

class ObjectDialogContract : public ObjectDialogTest, public ::testing::WithParamInterface<ClassCase> {
 protected:
  DTxObject& MakeObject() {
    const ClassCase& c = GetParam();
    auto* object = static_cast<DTxObject*>(TypeTableFindFactory(c.type));
    Place(object);
    if (*c.signal)
      if (Property* io = FindPropertyByKey(*object, "IO")) io->FromString(c.signal);
    return *object;
  }
  std::string Value(DBase& object) { return FindPropertyByKey(object, GetParam().key)->ToString(); }
};

TEST_P(ObjectDialogContract, AnEditMovesTheOwnersSizeByTheChangeAndANewObjectNotAtAll) {
  const ClassCase& c = GetParam();
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    DTxObject& object = MakeObject();
    DBase& block = *object.GetOwner();
    const int32_t objectBefore = object.GetSize(), blockBefore = block.GetSize();
    const int result = EditWith(object, flag, [&](QDialog& dlg) {
      EXPECT_EQ(dlg.windowTitle(), c.caption);
      Type(dlg, c.control, c.typed);
      Click(dlg, 1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Asked(), std::vector<std::string>{});
    EXPECT_EQ(Value(object), c.typed);
    EXPECT_TRUE(object.IsModified());
    const int32_t change = object.GetSize() - objectBefore;
    EXPECT_NE(change, 0);
    EXPECT_EQ(block.GetSize() - blockBefore, flag == 0 ? change : 0);
  }
}

TEST_P(ObjectDialogContract, CancelAfterChangesAnsweredYesLeavesTheObjectAsItWas) {
  const ClassCase& c = GetParam();
  DTxObject& object = MakeObject();
  const std::string before = ExportText(object);
  const int32_t blockBefore = object.GetOwner()->GetSize();
  prompt.answer = PromptAnswer::Yes;
  const int result = EditWith(object, 0, [&](QDialog& dlg) {
    Type(dlg, c.control, c.typed);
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
  terminal.Codec(c.type).validate = [](DBase& o, Property** failing) {
    *failing = &static_cast<DTxObject&>(o).Row();
    return 14200;
  };
  EditWith(object, 0, [&](QDialog& dlg) {
    Type(dlg, c.control, c.typed);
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

INSTANTIATE_TEST_SUITE_P(TextObjects, ObjectDialogContract, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

}  // namespace
}  // namespace objectdialogtest
