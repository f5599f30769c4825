// The analog instrument dialogs on real terminal models: the size rules of
// direction changes and new objects, the radios each terminal allows, and
// scaling written by the offset gain calculator.

#include "GraphicDialogFixture.h"

#include <QTimer>

#include "dialogs/objects/OffsetGainDialog.h"
#include "model/blocks/graphic/AnalogInstruments.h"

namespace graphicdialogtest {
namespace {

using AnalogInstrumentDialogs = GraphicDialogTest;

// Width and height change places only when the new direction lies on the other axis. For the bar,
// 1 to radio 355 crosses over and 1 to 414 does not; 3 to 413 crosses and 4 to 354 does not. The
// slide numbers its directions differently: 354 shares its axis with value 2, so only the row
// starting from 1 exchanges.
TEST_F(AnalogInstrumentDialogs, ADirectionOnItsSideExchangesWidthAndHeight) {
  ASSERT_TRUE(Use(kR700V4));
  const struct {
    int type;
    int from;   // Direction value
    int radio;  // the radio chosen
    bool exchanged;
  } rows[] = {{DGrAnaBar::kTypeId, 1, 355, true},  {DGrAnaBar::kTypeId, 1, 414, false},
              {DGrAnaBar::kTypeId, 3, 413, true},  {DGrAnaBar::kTypeId, 4, 354, false},
              {DGrAnaSlide::kTypeId, 1, 354, true}, {DGrAnaSlide::kTypeId, 2, 354, false}};
  for (const auto& r : rows) {
    // One operand is cast to the base because the conditional operator finds no common type for
    // pointers to two sibling classes.
    DGrObject* object = r.type == DGrAnaBar::kTypeId ? static_cast<DGrObject*>(new DGrAnaBar) : new DGrAnaSlide;
    Place(object, 10, 10, 60, 30);
    // The row holds just a DGrObject, so the direction is looked up by its key; the cast gives
    // null if the property is of another kind.
    auto* direction = dynamic_cast<EnumProperty*>(FindObjectProperty(*object, "Direction"));
    ASSERT_NE(direction, nullptr);
    direction->SetValue(r.from);
    EXPECT_EQ(EditWith(*object, 0, [&](QDialog& dlg) {
                ASSERT_TRUE(Enabled(dlg, r.radio)) << r.radio;
                Click(dlg, r.radio);
                Click(dlg, 1);
              }),
              1)
        << r.type << " " << r.radio;
    // Placed 60 wide and 30 high, an exchanged object must end up 30 by 60.
    EXPECT_EQ(object->GetWidth(), r.exchanged ? 30 : 60) << r.type << " " << r.radio;
    EXPECT_EQ(object->GetHeight(), r.exchanged ? 60 : 30) << r.type << " " << r.radio;
  }
}

// Here the edit is opened with 1, as for a new object, and the size comes from the radio chosen,
// not from an exchange of the old sides.
TEST_F(AnalogInstrumentDialogs, ANewBarGraphTakesTheDefaultSizeOfTheDirectionChosen) {
  ASSERT_TRUE(Use(kR700V4));
  const struct {
    int radio;
    int width, height;
  } rows[] = {{354, 120, 35}, {413, 45, 100}, {355, 120, 35}};
  for (const auto& r : rows) {
    // Each row gets a fresh bar. Its 7 by 9 matches no expected size even when exchanged, so a
    // size that was merely kept or swapped fails.
    auto& bar = Place(new DGrAnaBar, 10, 10, 7, 9);
    EXPECT_EQ(EditWith(bar, 1, [&](QDialog& dlg) {
                Click(dlg, r.radio);
                Click(dlg, 1);
              }),
              1);
    EXPECT_EQ(bar.GetWidth(), r.width) << r.radio;
    EXPECT_EQ(bar.GetHeight(), r.height) << r.radio;
  }
}

// The expected state of the bar's radios is asked of the property itself, which ties 355 to value
// 4 and 354 to value 3 without a table per terminal.
TEST_F(AnalogInstrumentDialogs, TheRadiosFollowWhatTheTerminalTakes) {
  for (int terminal : {kQov90_100, kR700V4, kR900V5}) {
    ASSERT_TRUE(Use(terminal));
    auto& bar = Place(new DGrAnaBar);
    EditWith(bar, 0, [&](QDialog& dlg) {
      EXPECT_EQ(Enabled(dlg, 355), bar.m_Direction.IsValidValue(4)) << terminal;
      EXPECT_EQ(Enabled(dlg, 354), bar.m_Direction.IsValidValue(3)) << terminal;
    });
    // No terminal's VU codec takes the logarithmic form; the object's own
    // value still shows.
    auto& vu = Place(new DGrAnaVU);
    // The value is set directly on the object, since radio 398 is disabled and could not choose
    // it. The radio must be checked and disabled at once.
    vu.m_ValueForm.SetValue(2);
    EditWith(vu, 0, [&](QDialog& dlg) {
      EXPECT_TRUE(Enabled(dlg, 397)) << terminal;
      EXPECT_FALSE(Enabled(dlg, 398)) << terminal;
      EXPECT_TRUE(Checked(dlg, 398)) << terminal;
    });
  }
}

TEST_F(AnalogInstrumentDialogs, TheCalculatorsOffsetAndGainAreStoredAsTyped) {
  ASSERT_TRUE(Use(kR700V4));
  auto& meter = Place(new DGrAnaSMeter);
  meter.m_MinValue.Set(0);
  meter.m_MaxValue.Set(100);
  meter.m_Offset.Set(0);
  meter.m_Gain.Set(1);
  EXPECT_EQ(EditWith(meter, 0, [&](QDialog& dlg) {
              // The click on 341 does not return while the calculator runs its own event loop, so
              // the work inside it has to be queued before that click. The timer then fires within
              // that loop.
              QTimer::singleShot(0, [&] {
                auto* calculator = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(calculator, nullptr);
                // If the active modal window were still the meter's dialog, the calculator would
                // not have opened.
                ASSERT_NE(calculator, &dlg);
                // With the object's range of 0 to 100 and an upper controller value of 1000, the
                // expected gain is 100 / 1000 = 0.1 and the offset stays 0.
                Type(*calculator, CDiaOffsetGainCalculation::kControllerUpper, "1000");
                // As leaving the field with the focus in it does.
                static_cast<CDiaOffsetGainCalculation*>(calculator)->Recalculate();
                // Closing the calculator lets the click on 341 return, so field 227 can be read
                // afterwards.
                Click(*calculator, 1);
              });
              Click(dlg, 341);
              EXPECT_EQ(Text(dlg, 227), "0.1");
              Click(dlg, 1);
            }),
            1);
  EXPECT_DOUBLE_EQ(meter.m_Gain.Get(), 0.1);
  EXPECT_DOUBLE_EQ(meter.m_Offset.Get(), 0.0);
  // A gain the terminal refuses keeps the dialog open on 227.
  const std::vector<uint8_t> before = Bytes(meter);
  // "x" is no number, so OK must neither close the dialog nor change a byte of the meter.
  EXPECT_EQ(EditWith(meter, 0, [&](QDialog& dlg) {
              Type(dlg, 227, "x");
              Click(dlg, 1);
              EXPECT_TRUE(dlg.isVisible());
              EXPECT_EQ(FocusId(dlg), 227);
            }),
            0);
  EXPECT_EQ(FirstDifference(Bytes(meter), before), "same");
}

}  // namespace
}  // namespace graphicdialogtest
