// The shared control groups on a small dialog of the object-dialog base:
// the security-level pair, the frame radios, the index-register combo and
// the font-size combo.

#include "ObjectDialogFixture.h"

#include "dialogs/objects/ObjectDialog.h"
#include "dialogs/objects/SharedObjectFields.h"
#include "model/blocks/SharedProperties.h"
#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"

namespace objectdialogtest {
namespace {

// An object with one property of each piece (checked by the codec of 26).
class PieceObject : public DataLevel<PieceObject, DBase> {
 public:
  static constexpr int kType = 26;
  static inline const PropertyDesc kLevel{.key = "SecurityLevel", .ownerType = kType};
  static inline const PropertyDesc kFrame = blockprops::Frame(kType);
  static inline const PropertyDesc kIndex{.key = "Index", .ownerType = kType};
  static inline const PropertyDesc kFont{.key = "Font", .ownerType = kType};
  int GetTypeId() const override { return kType; }
  // A member needs a row here to be reached by a walk over the object's properties, which is also
  // how PropertyOf finds one by key.
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {
        Prop<PieceObject, &PieceObject::m_Level>(),
        Prop<PieceObject, &PieceObject::m_Frame>(),
        Prop<PieceObject, &PieceObject::m_Index>(),
        Prop<PieceObject, &PieceObject::m_Font>(),
    };
    return WalkRows(rows, o, i, e);
  }
  UIntProperty m_Level{kLevel, 0};
  EnumProperty m_Frame{kFrame, 0};
  // The default -1 is also what OK stores when the terminal offers no index registers.
  IntProperty m_Index{kIndex, -1};
  FontProperty m_Font{kFont, "Standard", "8x16"};
};

enum : int { kNone = 196, kRaised = 553, kInset = 554, kIndexCombo = 700, kFontCombo = 701, kFontLabel = 702 };

// The description below passes control ids for the font and index combos but none for the security
// pair, so 608 and 609 have to be the ids the shared code uses.
constexpr ControlSpec kControls[] = {
    {573, ControlKind::Static, "&Security Level:", 7, 9, 50, 8},
    {608, ControlKind::ComboDropList, nullptr, 60, 7, 25, 100},
    {609, ControlKind::ComboDropList, nullptr, 88, 7, 80, 100},
    {404, ControlKind::GroupBox, "&Frame", 7, 24, 160, 24},
    {kNone, ControlKind::RadioButton, "&None", 13, 34, 45, 10, kStyleGroup},
    {kRaised, ControlKind::RadioButton, "&Raised", 60, 34, 45, 10},
    {kInset, ControlKind::RadioButton, "&Inset", 110, 34, 45, 10},
    {kIndexCombo, ControlKind::ComboDropList, nullptr, 7, 54, 30, 80},
    {kFontLabel, ControlKind::Static, "Fon&t size:", 45, 56, 40, 8},
    {kFontCombo, ControlKind::ComboDropDown, nullptr, 88, 54, 50, 80},
    {1, ControlKind::DefPushButton, "OK", 60, 72, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 115, 72, 50, 14},
};
const DialogTemplate kTemplate{9901, "Pieces", 175, 92, kControls};

// The order of choices matters: positions 0, 1 and 2 are None, Raised and Inset, and the two
// functions convert between position and stored frame value.
constexpr FieldRow kFields[] = {
    kSecurityLevelField,
    {.control = kNone, .key = "Frame", .kind = FieldKind::Radio, .labels = {404}, .choices = {kNone, kRaised, kInset},
     .indexToValue = &FrameIndexToValue, .valueToIndex = &FrameValueToIndex},
};
// The font and index pieces need their control ids set along with their flags.
const ObjectDialogDesc kDesc{.dialog = &kTemplate, .fields = kFields,
                             .pieces = kPieceSecurityPair | kPieceIndexCombo | kPieceFontSize,
                             .fontSize = kFontCombo, .fontLabel = kFontLabel, .indexCombo = kIndexCombo};

class PieceDialog : public ObjectDialog<PieceObject> {
 public:
  explicit PieceDialog(PieceObject& object) : ObjectDialog(kDesc, object, nullptr) {}
};

class FieldPieces : public ObjectDialogTest {
 protected:
  // Opens the dialog on the object, runs the script on it shown.
  void Open(PieceObject& object, const std::function<void(PieceDialog&)>& script) {
    // The dialog ends with this call while the caller's object lives on, so a test reads the
    // stored values after Open returns.
    PieceDialog dlg(object);
    uitest::ShowActive(dlg);
    ASSERT_TRUE(dlg.InitDialog());
    script(dlg);
  }
};

TEST_F(FieldPieces, TheTwoLevelListsShowOneLevel) {
  PieceObject object;
  object.m_Level.Set(2);
  Open(object, [&](PieceDialog& dlg) {
    EXPECT_EQ(Combo(dlg, 608)->currentText(), "2");
    // SetUp names the password entries from index 0 as Level1 onwards, so level 2 shows the name
    // at index 1.
    EXPECT_EQ(Combo(dlg, 609)->currentText(), "Level2");
    Choose(dlg, 608, Combo(dlg, 608)->findText("3"));
    EXPECT_EQ(Combo(dlg, 609)->currentText(), "Level3");
    // Row 0 of the name list is level 0, which makes the row number the level; row 5, chosen last,
    // is stored as 5.
    Choose(dlg, 609, 0);
    EXPECT_EQ(Combo(dlg, 608)->currentText(), "0");
    Choose(dlg, 609, 5);
    Click(dlg, 1);
  });
  EXPECT_EQ(object.m_Level.Get(), 5u);
}

TEST_F(FieldPieces, TheFrameValueChecksItsRadioOrNone) {
  struct Case {
    int32_t frame;
    int checked;  // 0 for none
  };
  // Frame 7 matches no radio button, so none may be checked. The 0 in its case equals none of the
  // three ids, which makes each comparison expect an unchecked button.
  for (const Case& c : {Case{0, kNone}, Case{1, kRaised}, Case{2, kInset}, Case{7, 0}}) {
    SCOPED_TRACE(c.frame);
    PieceObject object;
    object.m_Frame.SetValue(c.frame);
    Open(object, [&](PieceDialog& dlg) {
      for (int id : {kNone, kRaised, kInset}) EXPECT_EQ(Checked(dlg, id), id == c.checked) << id;
    });
  }
  // A new object has frame 0, so the 2 read at the end can only come from the click on Inset.
  PieceObject object;
  Open(object, [&](PieceDialog& dlg) {
    Click(dlg, kInset);
    Click(dlg, 1);
  });
  EXPECT_EQ(object.m_Frame.GetValue(), 2);
}

TEST_F(FieldPieces, WithoutIndexRegistersTheCheckIsAskedAboutMinusOne) {
  std::vector<std::string> checked;
  // The check records each text it is asked about and accepts it by returning 0. The list is
  // captured by reference and has to exist for as long as the dialog can run the check.
  terminal.Codec(PieceObject::kType).checks["Index"] = [&](const Property& p) {
    checked.push_back(p.ToString());
    return 0;
  };
  PieceObject object;
  // Starting from 3 shows that the dialog itself supplies the -1: the combo is empty, so there is
  // no entry that could stand for the old value.
  object.m_Index.Set(3);
  Open(object, [&](PieceDialog& dlg) {
    EXPECT_EQ(Combo(dlg, kIndexCombo)->count(), 0);
    Click(dlg, 1);
  });
  ASSERT_FALSE(checked.empty());
  // Only the first request is compared, because the check may be asked more than once.
  EXPECT_EQ(checked.front(), "-1");
  EXPECT_EQ(object.m_Index.Get(), -1);
}

TEST_F(FieldPieces, AnUnknownFontSizeKeepsItsText) {
  PieceObject object;
  // This size is not in the combo's list, so the current index is -1 and only the edit part can
  // hold the text. That is why the template makes this combo a ComboDropDown and not a
  // ComboDropList like the others.
  object.m_Font.SetSizeText("99x99");
  Open(object, [&](PieceDialog& dlg) {
    EXPECT_TRUE(Enabled(dlg, kFontCombo));
    EXPECT_EQ(Combo(dlg, kFontCombo)->currentIndex(), -1);
    EXPECT_EQ(Combo(dlg, kFontCombo)->currentText(), "99x99");
    Click(dlg, 1);
  });
  EXPECT_EQ(object.m_Font.GetSizeText(), "99x99");
}

}  // namespace
}  // namespace objectdialogtest
