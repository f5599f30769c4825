/*
 * Exercises the group of controls that edit one I/O signal: address, index, datatype, symbolic
 * name, gain and offset. A test puts text in the widgets, calls a handler, Exchange() or Check(),
 * and reads the result from the widgets, the signal or the error text. The group is handed widgets
 * and a signal but no terminal, driver or name source; SetUp() installs those in a context before
 * it attaches the group. A refused address comes back as false, with the reason in an error text
 * that is shared state.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "model/core/IONameSource.h"
#include "support/EmptyNameSource.h"
#include "model/core/IOProperty.h"
#include "support/MinimalTerminal.h"
#include "support/TestDriver.h"
#include "ui/IOSignalFieldGroup.h"
#include "support/QtTestApplication.h"

namespace {

class LoadableTerminal : public testsupport::MinimalTerminal {
 public:
  bool IsFourthGeneration() const override { return true; }
};

// One symbolic name: PUMP is D100.
class Names : public testsupport::EmptyNameSource<IONameSource> {
 public:
  std::string GetNameFileText() override { return {}; }
  bool HasOwner() override { return true; }
  bool IOToName(const std::string& a, std::string& n) override {
    if (a != "D100") return false;
    n = "PUMP";
    return true;
  }
  bool NameToIO(const std::string& n, std::string& a) override {
    if (n != "PUMP") return false;
    a = "D100";
    return true;
  }
};

class SignalGroup : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    // The test driver's settings, such as silent errors, live outside the fixture and would
    // otherwise carry over from the test before.
    test_driver::Reset();
    driver = MakeTestDriver();
    context.SetTerminal(&terminal);
    context.SetDriver(driver.get());
    context.SetTagLink(&names);
    address = new QLineEdit(&dialog);
    index = new QComboBox(&dialog);
    datatype = new QComboBox(&dialog);
    name = new QLabel(&dialog);
    gain = new QLineEdit(&dialog);
    offset = new QLineEdit(&dialog);
    third = new QLineEdit(&dialog);
    group.Attach(nullptr, address, nullptr, index, datatype, name, &signal);
    // Offset comes before gain in this call; both are line edits, so a swap would compile
    // unnoticed.
    group.SetExtraControls(offset, gain, third, nullptr, nullptr, nullptr, nullptr, false);
    group.SetDefaultStationPrefix(false);
  }
  std::string Text(QWidget* w) { return IOSignalFieldGroup::GetControlText(w); }

  // Members are destroyed in reverse order: the group goes before the signal and the widgets it
  // points to, the context before the terminal, driver and names, and the application guard last,
  // after the widgets.
  uitest::ApplicationGuard app;
  LoadableTerminal terminal;
  std::unique_ptr<DPLCDriver> driver;
  Names names;
  FixedContext context;
  QWidget dialog;
  QLineEdit* address;
  QComboBox* index;
  QComboBox* datatype;
  QLabel* name;
  QLineEdit *gain, *offset, *third;
  IOProperty signal;
  IOSignalFieldGroup group;
};

TEST_F(SignalGroup, ANameBecomesItsAddress) {
  // NameToIO() turns PUMP into D100, which goes to the signal and back into the address control,
  // while the label shows the name.
  address->setText("PUMP");
  group.OnAddressLeft();
  EXPECT_EQ(signal.GetAddress(), "D100");
  EXPECT_EQ(Text(address), "D100");
  EXPECT_EQ(Text(name), "PUMP");
}

TEST_F(SignalGroup, ABareAddressGetsItsDefaultDatatype) {
  address->setText("d200");
  group.OnAddressLeft();
  EXPECT_EQ(Text(address), "D200");
  EXPECT_EQ(Text(datatype), "Signed 16-bit");
  // Only the datatypes the driver builds for a word device are offered,
  // in the order of their codes.
  ASSERT_GT(datatype->count(), 1);
  // itemData() holds the datatype code, so neighbours are compared by code and not by text. The
  // count check above guarantees at least one pair.
  for (int i = 1; i < datatype->count(); ++i) EXPECT_LE(datatype->itemData(i - 1).toInt(), datatype->itemData(i).toInt());
  EXPECT_EQ(datatype->findText("Bit"), -1);
}

TEST_F(SignalGroup, AHexadecimalTypeForcesGainAndOffset) {
  address->setText("D10");
  group.FillDatatypeList();
  const int hex = datatype->findText("HEX 16-bit");
  ASSERT_GE(hex, 0);
  // Values other than 1 and 0, so that the forced ones can be told from text left alone.
  gain->setText("2.5");
  offset->setText("7");
  datatype->setCurrentIndex(hex);
  group.OnDatatypeChosen();
  EXPECT_EQ(gain->text(), "1");
  EXPECT_EQ(offset->text(), "0");
  EXPECT_FALSE(gain->isEnabled());
  EXPECT_FALSE(offset->isEnabled());
  EXPECT_FALSE(third->isEnabled());
  datatype->setCurrentIndex(datatype->findText("Signed 32-bit"));
  group.OnDatatypeChosen();
  EXPECT_TRUE(gain->isEnabled());
  EXPECT_TRUE(offset->isEnabled());
}

TEST_F(SignalGroup, StoreAndLoadGoThroughTheParts) {
  address->setText("D10");
  group.FillDatatypeList();
  datatype->setCurrentIndex(datatype->findText("Signed 32-bit"));
  // Exchange(true) writes the controls to the signal and Exchange(false) reads them back. The
  // datatype travels as a suffix of the address: D10 with Signed 32-bit is stored as D10L and
  // split again on loading.
  ASSERT_TRUE(group.Exchange(true));
  EXPECT_EQ(signal.GetAddress(), "D10L");
  address->clear();
  ASSERT_TRUE(group.Exchange(false));
  EXPECT_EQ(Text(address), "D10");
  EXPECT_EQ(Text(datatype), "Signed 32-bit");
  // No index registers on this terminal: the index list stays off.
  EXPECT_FALSE(index->isEnabled());
  EXPECT_EQ(index->count(), 0);
}

TEST_F(SignalGroup, ChecksNameTheStationOrTheDriversError) {
  address->setText("3>D100");
  ClearErrorText();
  EXPECT_FALSE(group.Check(false));
  EXPECT_EQ(ErrorTextCopy(), "Invalid VNTP station specified");
  address->setText("Q77");
  EXPECT_FALSE(group.Check(false));
  EXPECT_EQ(ErrorTextCopy(), "Invalid address");
  // A refusal the driver gives no text for names the address.
  test_driver::SetSilentErrors(true);
  EXPECT_FALSE(group.Check(false));
  EXPECT_EQ(ErrorTextCopy(), "Invalid I/O - Q77");
  test_driver::SetSilentErrors(false);
  address->setText("D100");
  EXPECT_TRUE(group.Check(false));
  address->setText("");
  EXPECT_TRUE(group.Check(false));
}

TEST_F(SignalGroup, WithoutASignalEverythingIsOff) {
  IOSignalFieldGroup none;
  QLineEdit edit;
  none.Attach(nullptr, &edit, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Without a signal both calls fail and the address edit is switched off, unlike an empty address
  // on an attached signal, which passes Check().
  EXPECT_FALSE(none.Exchange(false));
  EXPECT_FALSE(edit.isEnabled());
  EXPECT_FALSE(none.Check(false));
}

}  // namespace
