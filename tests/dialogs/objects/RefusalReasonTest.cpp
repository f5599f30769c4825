// No object dialog refuses OK without saying why. The message of a refused
// field reaches the user whichever control held the keyboard focus: OK
// pressed while the focus is still in a signal field whose group lists data
// types moves the focus to the refused field, and leaving the signal field
// checks its address again; that check must not take the place of the
// field's own text. And an object of a class the terminal does not have
// (reached other than through the editors' tools, which the terminal's
// missing rules disable) is refused with that reason.

#include "GraphicDialogFixture.h"

#include "model/blocks/DTextBlock.h"
#include "model/core/BlockObject.h"
#include "model/core/ObjectTypeTable.h"

#include <string>
#include <vector>
#include "model/blocks/BlockServices.h"
#include "model/core/CurrentContext.h"
#include "drivers/host/DPLCDriver.h"
#include "support/TestDriver.h"

namespace graphicdialogtest {
namespace {

constexpr int kR700V5 = 36;

struct RefusalCase {
  int type;        // the object's type id
  int field;       // the edit that is refused
  const char* typed;
  int signal;      // the signal edit of a group with a data-type list
  const char* message;
};

constexpr const char* kTooLarge = "Value is too large";
constexpr const char* kScaleDivision = "Scale division can not be greater than max minus min";
constexpr const char* kNoLibrary = "Reference to undefined message library";

// Every dialog whose signal group has a data-type list, with a field it
// refuses (analog fill has no other field; the graphic multiple choice
// refuses nothing its edits take).
constexpr RefusalCase kCases[] = {
    {56, 222, "99999", 338, kTooLarge},           // Analog Numeric (text)
    {57, 222, "99999", 338, kTooLarge},           // Bar Graph
    {62, 343, "", 338, "All strings are blank"},  // Multiple Choice (text, analog)
    {96, 721, "7", 338, kNoLibrary},              // Message (text)
    {26, 222, "99999", 338, kTooLarge},           // Analog Numeric
    {47, 222, "99999", 338, kTooLarge},           // Analog Numeric Table
    {95, 721, "7", 338, kNoLibrary},              // Message
    {24, 228, "99999", 338, kScaleDivision},      // Analog Bar Graph
    {27, 228, "99999", 338, kScaleDivision},      // Analog Slide
    {28, 228, "99999", 338, kScaleDivision},      // Analog Speedometer
    {29, 228, "99999", 338, kScaleDivision},      // Analog VU
    {46, 417, "NOSUCH", 338, "Symbol not found"}, // Multisymbol, its main signal
    {46, 417, "NOSUCH", 342, "Symbol not found"}, // and its moving one
    {54, 235, "99999", 362, kTooLarge},           // Trend, its Y minimum signal
    {54, 235, "99999", 368, kTooLarge},           // and its Y maximum one
};

// A graphic object in the graphic block, a text object in a text block.
struct PlacedObject {
  DGrObject* graphic = nullptr;
  DTxObject* text = nullptr;
  int Edit(int flag) const { return graphic ? graphic->Edit(flag) : text ? text->Edit(flag) : 0; }
};

class RefusalReason : public GraphicDialogTest {
 protected:
  PlacedObject PlaceObject(int type) {
    DBase* object = TypeTableFindFactory(type);
    if (auto* gr = dynamic_cast<DGrObject*>(object)) return {&Place(gr), nullptr};
    auto* tx = dynamic_cast<DTxObject*>(object);
    auto* blocks = ProjectAccess::Find(project)->GetBlockContainer();
    auto* text = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(2, false));
    if (!tx || !text) {
      delete object;
      return {};
    }
    text->AddTail(tx);
    tx->RecomputeSize();
    return {nullptr, tx};
  }
};

TEST_F(RefusalReason, TheFieldsOwnTextIsShownWhenTheFocusLeavesATypedSignalField) {
  ASSERT_TRUE(Use(kR700V5));
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.type) + " signal " + std::to_string(c.signal));
    PlacedObject object = PlaceObject(c.type);
    prompt.asked.clear();
    EditWith(object, 0, [&](QDialog& dlg) {
      Type(dlg, c.field, c.typed);
      Type(dlg, c.signal, "D5");
      ASSERT_EQ(FocusId(dlg), c.signal);
      Click(dlg, 1);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(FocusId(dlg), c.field);
      prompt.answer = PromptAnswer::Yes;
    });
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked[0].text, c.message);
  }
}

// An address the driver cannot read, typed after another driver call failed
// for a reason of its own (the driver's last error is that call's): OK names
// the address as invalid, not the other call's error.
TEST_F(RefusalReason, AnAddressTheDriverCannotReadIsNamedInvalid) {
  ASSERT_TRUE(Use(kR700V5));
  struct QuietParsing {
    QuietParsing() { test_driver::SetQuietParsing(true); }
    ~QuietParsing() { test_driver::SetQuietParsing(false); }
  } quiet;
  for (const char* typed : {"XYZ12", "4999999"}) {
    SCOPED_TRACE(typed);
    PlacedObject object = PlaceObject(26);
    // A call that fails for its own reason: an image part past the end.
    uint8_t byte = 0;
    ASSERT_EQ(GetCurrentDriver()->GetDriverBinary(&byte, 1 << 20, 1), 0);
    ASSERT_EQ(GetCurrentDriver()->GetLastErrorText(), "Index value out of range");
    prompt.asked.clear();
    EditWith(object, 0, [&](QDialog& dlg) {
      Type(dlg, 338, typed);
      Click(dlg, 1);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(FocusId(dlg), 338);
      prompt.answer = PromptAnswer::Yes;
    });
    ASSERT_FALSE(prompt.asked.empty());
    EXPECT_EQ(prompt.asked[0].text, std::string("Invalid I/O - ") + typed);
  }
}

// The classes the QOV 90 models have no record codec for (the later one
// has the alarm banner and the diagram).
struct MissingClasses {
  int terminal;
  std::vector<int> types;
};

TEST_F(RefusalReason, AClassTheTerminalLacksIsRefusedWithThatReason) {
  const MissingClasses cases[] = {
      {kQov90_100, {23, 25, 34, 43, 47, 48, 52, 53, 55, 95, 96}},
      {kQov90_110, {25, 43, 47, 48, 52, 53, 55, 95, 96}},
  };
  for (const MissingClasses& c : cases) {
    ASSERT_TRUE(Use(c.terminal));
    for (int type : c.types) {
      SCOPED_TRACE(std::to_string(c.terminal) + " type " + std::to_string(type));
      ASSERT_EQ(CurrentCodecForType(type), nullptr);
      PlacedObject object = PlaceObject(type);
      prompt.asked.clear();
      const int result = EditWith(object, 0, [&](QDialog& dlg) {
        Click(dlg, 1);
        EXPECT_TRUE(dlg.isVisible());
      });
      EXPECT_EQ(result, 0);
      ASSERT_FALSE(prompt.asked.empty());
      EXPECT_EQ(prompt.asked[0].text, "Object not supported by this terminal");
    }
  }
}

}  // namespace
}  // namespace graphicdialogtest
