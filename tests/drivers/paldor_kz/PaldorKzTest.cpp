// paldor_kzcpu_drv and paldor_kzadp_drv: octal inputs and outputs, the "-n"
// group, the range tables of the specific models, the preset datatypes of
// the CPU library, the adapter's station prefix, the settings, and the
// device entry dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "common/DriverCases.h"
#include "common/SheetCases.h"

namespace {

// The tests that loop over this table demand the same result from both libraries; behaviour that
// differs between them is tested by opening one library by name.
constexpr const char* kLibraries[] = {"paldor_kzcpu_drv", "paldor_kzadp_drv"};
constexpr const char* kSpecificModels[] = {"PaldorKZ0",   "Paldor_KZ0n", "KZ0s", "PaldorKZ2",
                                           "Paldor_KZ2C", "KZ2n",        "KZu"};

// Each test opens a library first, because Select and ErrorOf work on the driver that the fixture
// holds at that moment. A test may open a second library later, and the checks after that apply to
// the new one.
class PaldorKz : public drvtest::DriverTest {
 protected:
  // The model is selected under the protocol that the driver reports as current, so the query has
  // to come first. A failed ASSERT leaves only this helper, not the calling test.
  void Select(const char* model) {
    std::string protocol, current;
    ASSERT_EQ(driver->GetSelectedPLCModel(protocol, current), 1);
    ASSERT_EQ(driver->SelectPLCModel(protocol, model), 1) << model;
  }
  // The last error and its text after a failed ValidateIO.
  std::pair<int16_t, std::string> ErrorOf(const char* text) {
    // A braced list is evaluated from left to right, so the validation runs before its error text
    // is fetched. With the order reversed, the text would belong to an earlier call.
    return {ValidationError(text), drvtest::LastErrorText(driver->GetEntryPoints())};
  }
};

TEST_F(PaldorKz, SyntaxOfBothLibraries) {
  for (const char* library : kLibraries) {
    SCOPED_TRACE(library);
    Open(library);
    // Each pair is an input and the text it is normalised to; nullptr means that the address is
    // refused. A device letter may be in lower case and leading blanks are kept as "  D5L" shows,
    // but a bare "D" is refused although "DZ" reads as D0.
    ExpectReads({
        {"", ""},
        {"X17", "X17"},
        {"x17", "X17"},
        {"X18", nullptr},  // octal
        {"Y20", "Y20"},    // the generic model checks no range
        {"X177777", "X177777"},
        {"M0-4", "M0-4"},
        {"X0-8", nullptr},  // an '8' in an octal address
        {"M0-256", nullptr},  // not M0 without a group
        {"D5", "D5"},
        {"  D5L", "D5L"},
        {"D5I2RF", "D5I2RF"},
        {"DZ", "D0"},
        {"D", nullptr},
        {"D65536", nullptr},
        {"Z5", nullptr},
        {"T5", "T5"},
        {"C255", "C255"},
        {"S999", "S999"},
    });
    EXPECT_EQ(ErrorOf("Z5"), std::make_pair(int16_t{-6}, std::string("Invalid I/O")));
    // T5 and C5 set both flags, but the group T5-1 keeps only the second, like D5. An address that
    // does not read sets neither.
    ExpectKinds({{"M0-4", 0, 1}, {"M0", 1, 0}, {"X7", 1, 0}, {"T5", 1, 1}, {"C5", 1, 1}, {"D5", 0, 1},
                 {"T5-1", 0, 1}, {"X0-8", 0, 0}});
    // Both edges of the counter range are covered: C200 and C255 answer 64, their neighbours C199
    // and C256 answer -1, and so does the unreadable Z5.
    ExpectDefaultDatatypes({{"C200", 64}, {"C255", 64}, {"C199", -1}, {"C256", -1}, {"D0", -1}, {"Z5", -1}});
    // The device decides before the number: D5 comes before M1 although 5 is greater than 1. Case
    // does not count, so d5 equals D5.
    ExpectOrders({{"D5", "M1", -1}, {"X17", "X16", 1}, {"d5", "D5", 0}, {"Z5", "D5", drvtest::kUnreadable}});
    // The sum is made on the number and written back in octal: X17 is 15, plus 1 is 16, which is
    // X20. For a group the start moves and the part after the dash stays.
    ExpectAdds({{"X17", 1, "X20"}, {"M0-4", 1, "M1-4"}});
    // Only the numbers are subtracted, so D10 and M3 differ by 7 although the devices differ. X20
    // less X17 is 16 - 15 = 1.
    ExpectDifferences({{"X20", "X17", 1}, {"D10", "M3", 7}, {"D10", "Z1", 0, false}});
    // The L suffix leaves the single M5 at datatype 1, while the group M0-4 becomes 16. The last
    // column is the index, 2 for X7I2.
    ExpectSplits({{"M5L", "M5", 1, 0}, {"M0-4L", "M0-4", 16, 0}, {"X7I2", "X7", 1, 2}, {"D5LB", "D5", 2048, 0}});
    // The base lookup is stricter than the reader: "x1" has base 0 here, although "x17" reads as
    // X17 above. A station prefix also gives 0.
    for (const auto& [text, base] : {std::pair{"X1", 8}, {"Y1", 8}, {"D5", 10}, {"T5", 10}, {"x1", 0}, {"5:D10", 0},
                                      {"", 0}}) {
      char copy[16];
      std::snprintf(copy, sizeof copy, "%s", text);
      EXPECT_EQ(driver->GetEntryPoints().AddressBase(driver->GetDriverHandle(), copy), base) << text;
    }
    EXPECT_EQ(driver->MaxLenAddress(), 10);
  }
}

TEST_F(PaldorKz, RangesOfTheSpecificModels) {
  Open("paldor_kzcpu_drv");
  for (const char* model : kSpecificModels) {
    SCOPED_TRACE(model);
    Select(model);
    // This block at 8000 to 8255 is accepted by each model in the table, even where the ordinary M
    // and D ranges end far lower, as on PaldorKZ0 below.
    ExpectReads({{"M8000", "M8000"}, {"M8255", "M8255"}, {"M8256", nullptr}, {"D8255", "D8255"}, {"D8256", nullptr}});
  }
  Select("PaldorKZ0");
  // Input and output limits are octal, so X17 is number 15 and X20 is 16. The counter range has a
  // gap: C16 is refused while C236 and C254 are accepted.
  ExpectReads({{"Y15", "Y15"}, {"Y20", nullptr}, {"X17", "X17"}, {"X20", nullptr}, {"C236", "C236"},
               {"C16", nullptr}, {"C254", "C254"}, {"T55", "T55"}, {"T56", nullptr}, {"D31", "D31"}, {"D32", nullptr},
               {"S63", "S63"}, {"M511", "M511"}, {"M512", nullptr}, {"M0-4", "M0-4"}});
  // A number out of range has the same code -6 as an unknown device, so only the text tells the
  // two apart; Z5 gives "Invalid I/O".
  EXPECT_EQ(ErrorOf("Y20"), std::make_pair(int16_t{-6}, std::string("Invalid address")));
  Select("Paldor_KZ0n");
  // D does not start at 0 on this model for every number: D999 is refused, while 1000 to 2499 has
  // both of its ends accepted.
  ExpectReads({{"D1000", "D1000"}, {"D999", nullptr}, {"D2499", "D2499"}, {"D2500", nullptr}, {"C235", "C235"}});
  Select("PaldorKZ2");
  ExpectReads({{"D2999", "D2999"}, {"D3000", nullptr}, {"S999", "S999"}, {"S1000", nullptr}});
  for (const char* model : {"Paldor_KZ2C", "KZu"}) {
    Select(model);
    // X337 is 3*64 + 3*8 + 7 = 223, the last input accepted, and X340 is 224. D3000 is refused but
    // D6000 is accepted, so a single upper limit could not describe the D range.
    ExpectReads({{"X337", "X337"}, {"X340", nullptr}, {"D3000", nullptr}, {"D6000", "D6000"}, {"M1535", "M1535"}});
  }
  Select("KZ2n");
  ExpectReads({{"X377", "X377"}, {"D5000", "D5000"}, {"M3071", "M3071"}, {"M3072", nullptr}});
  ExpectAdds({{"D8255", 1, "D8256"}});  // not checked again
}

TEST_F(PaldorKz, PresetDatatypesOfTheCpuLibrary) {
  Open("paldor_kzcpu_drv");
  // The datatypes add up from bits: T5PRE is 4 + 1 = 5, T5L is 16 + 1 = 17 and C5LP is 32 + 1 =
  // 33. The group C5-1 lacks the 1 and gives a plain 4.
  ExpectSplits({{"T5PRE", "T5", 5, 0}, {"C5LP", "C5", 33, 0}, {"D5PRE", "D5", 2, 0}, {"T5L", "T5", 17, 0},
                {"C5-1PRE", "C5-1", 4, 0}});
  // This is the reverse of splitting: address, datatype and index go in and the text comes out.
  // The index is written before the suffix, as in C5I2PRE. D5 takes 32 and 4 but gets no suffix
  // for them, and nullptr marks a datatype that is refused.
  ExpectBuilds({
      {"T5", 32, 0, "T5LP"},
      {"C5", 4, 2, "C5I2PRE"},
      {"D5", 32, 0, "D5"},
      {"D5", 4, 0, "D5"},
      {"T5", 1, 0, "T5"},
      {"T5", 16, 0, "T5L"},
      {"D5", 3, 0, nullptr},
      {"D5", 0, 0, nullptr},
      {"D5", 512, 0, nullptr},
      {"D5", 0x8000, 0, nullptr},
  });
  ExpectSplitBuildRoundTrips({"D5L", "M0-4L", "X7"});

  Open("paldor_kzadp_drv");
  // The same suffixes are read by the adapter library, but they leave T5 and C5 at datatype 3
  // instead of the preset values 5 and 33.
  ExpectSplits({{"T5PRE", "T5", 3, 0}, {"C5LP", "C5", 3, 0}});
  // The refusals are the other way round from the CPU library: T5 with 32 or 4 is refused here,
  // while D5 with 3 is built.
  ExpectBuilds({{"T5", 32, 0, nullptr}, {"T5", 4, 0, nullptr}, {"D5", 3, 0, "D5"}});
}

TEST_F(PaldorKz, StationPrefixOfTheAdapter) {
  Open("paldor_kzadp_drv");
  // Station numbers are padded to two digits. Leading zeros are accepted only up to a certain
  // length: the last two zero-filled inputs have the same value, and the longer one is refused.
  // Blanks may precede the station but not follow the colon.
  ExpectReads({
      {"5:D10", "05:D10"},
      {"  5:D10", "05:D10"},
      {"0:D10", "00:D10"},
      {"254:D1", "254:D1"},
      {"131:D1", "131:D1"},  // not the index register I3
      {"255:D1", nullptr},  // the value of no station
      {"256:D1", nullptr},  // not station 0
      {"-1:D1", nullptr},
      {"I3:D10", "I3:D10"},
      {"i8:D10", "I8:D10"},
      {"I9:D10", nullptr},
      {"I:D10", nullptr},
      {"I3:D10I2L", "I3:D10I2L"},
      {"0000000000000000005:D1", "05:D1"},
      {"00000000000000000005:D1", nullptr},
      {"5: D10", nullptr},
  });
  ExpectOrders({{"I3:D5", "5:D5", 1}, {"5:D5", "D5", -1}, {"5:D5", "6:D1", -1}, {"I3:D5", "D5", -1},
                {"I3:D5", "131:D5", 1}, {"I3:D5", "I3:D5", 0}});
  ExpectSplits({{"I3:D10L", "I3:D10", 16, 0}});
  Open("paldor_kzcpu_drv");
  ExpectReads({{"5:D10", nullptr}, {"I3:D10", nullptr}});
}

TEST_F(PaldorKz, SettingsOfBothLibraries) {
  // One row per library; a function number that is not in the list must be answered with 0.
  struct Case {
    const char* library;
    std::vector<int16_t> functions;
    drvtest::SerialDefaults serial;
  };
  for (const Case& c : {Case{"paldor_kzcpu_drv", {1, 2, 3, 4}, {2, 9600, 7, 1, 'E'}},
                        Case{"paldor_kzadp_drv", {1, 3}, {2, 19200, 8, 1, 'N'}}}) {
    SCOPED_TRACE(c.library);
    Open(c.library);
    EXPECT_EQ(Transaction(), "Station=0\n");
    ExpectConfigurationStrings({{"DefaultStation", "0"}});
    // Each pair is a settings text to load and the text read back. An empty text gives station 0,
    // not the 12 loaded just before it.
    ExpectTransactions({{"Station=12\n", "Station=12\n"}, {"", "Station=0\n"}});
    for (int16_t f = 0; f <= 5; ++f) {
      const bool supported = std::find(c.functions.begin(), c.functions.end(), f) != c.functions.end();
      EXPECT_EQ(driver->IsFunctionSupported(f), supported ? 1 : 0) << f;
    }
    ExpectSerialDefaults(c.serial);
    for (const char* model : {"KZ2n", "Paldor_KZ2C"}) {
      Select(model);
      // A fresh copy for each model keeps the changed baud rate from leaking into the next pass.
      // KZ2n comes first, so Paldor_KZ2C also proves that the CPU library returns from 19200 to
      // 9600.
      drvtest::SerialDefaults expected = c.serial;
      if (std::string(c.library) == "paldor_kzcpu_drv" && std::string(model) == "KZ2n") expected.baud = 19200;
      ExpectSerialDefaults(expected);
    }
    EXPECT_EQ(driver->BWC_TerminalSupportsPreset(0), 1);
    EXPECT_EQ(driver->BWC_TerminalSupportsPreset(-1), 1);
    int16_t station = 0, ignored = 0;
    EXPECT_EQ(driver->BWC_GetPLCPortParameters(station, ignored), 0);
    // The refused call must leave -4 as the last error, so this has to be read before another
    // driver call.
    EXPECT_EQ(LastError(), -4);
  }
}

// The CPU library has no settings page, so the station text must leave the sheet unchanged.
TEST(PaldorKzSheet, PagesOfBothLibraries) {
  drvtest::RunSheetCase({"paldor_kzcpu_drv", "Station=3\n", "Driver configuration", {"About"}, 1011, {}, {}, {}, {},
                         "", {}, "Station=3\n"});
  // Field 191 starts with the loaded station 3. The entry 16 is refused with the message and 15 is
  // taken. This limit belongs to the page; the address prefix reads stations up to 254.
  drvtest::RunSheetCase({"paldor_kzadp_drv", "Station=3\n", "Driver configuration", {"Settings", "About"}, 1011,
                         {{191, "3"}}, {}, {}, {{191, "16"}}, "Please enter an integer between 0 and 15.",
                         {{191, "15"}}, "Station=15\n"});
}

// The outcome is copied into this value because the driver and the buffer are local to RunEntry
// and are gone when the checks run.
struct Entry {
  int16_t result;
  std::string text;  // "<none>" when the call answers 0
  int16_t error;     // the last error after the call
};

// Runs the entry dialog on address; act gets the dialog once it shows and
// must close it.
Entry RunEntry(const char* library, const char* address,
                                         const std::function<void(QWidget*)>& act, uint16_t len = 64) {
  drvtest::EnsureApplication();
  DPLCDriver driver(drvtest::LibraryPath(library));
  EXPECT_TRUE(driver.IsValid());
  bool shown = false;
  // The timer has to be set before IOEntry, which does not return until the dialog closes. It
  // fires in the dialog's own event loop, and only there can act reach the widgets.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = drvtest::ModalWidget();
    shown = dialog != nullptr;
    if (dialog) act(dialog);
  });
  // The entry point gets a writable copy of the address, not the caller's literal.
  std::string given = address;
  std::vector<char> buf(len, '\0');
  const int16_t r = driver.GetEntryPoints().IOEntry(driver.GetDriverHandle(), given.data(), buf.data(), len, 0);
  EXPECT_TRUE(shown) << "the dialog was not shown";
  // The buffer is read only when the call succeeds. The list is evaluated in order, and the last
  // error is fetched while the driver still exists.
  return {r, r ? std::string(buf.data()) : std::string("<none>"), driver.GetEntryPoints().GetLastError(0)};
}

// Controls are found by their number as the Qt object name. A missing edit gives a text that no
// check expects, so the test fails instead of using a null pointer.
std::string Text(QWidget* dialog, int id) {
  auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
  return edit ? edit->text().toStdString() : "<no edit>";
}

bool Checked(QWidget* dialog, int id) {
  auto* radio = dialog->findChild<QRadioButton*>(QString::number(id));
  return radio && radio->isChecked();
}

void Click(QWidget* dialog, int id) {
  auto* radio = dialog->findChild<QRadioButton*>(QString::number(id));
  ASSERT_NE(radio, nullptr) << id;
  radio->click();
}

// sendEvent delivers the key at once, so the number and the reference can be checked as soon as
// this returns. The key goes to the number edit, not to the dialog.
void Arrow(QWidget* dialog, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(dialog->findChild<QLineEdit*>("1013"), &press);
}

// In Qt, setText does not emit textEdited, which is reserved for user input. The signal is
// therefore emitted by hand, or a handler connected to it would not run.
void Type(QWidget* dialog, int id, const char* text) {
  auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(text);
  emit edit->textEdited(text);
}

TEST(PaldorKzEntry, DeviceNumberAndReference) {
  for (const char* library : kLibraries) {
    SCOPED_TRACE(library);
    // The dialog starts on the address's device and number.
    Entry e = RunEntry(library, "T5", [](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle().toStdString(), "KZ-device");
      EXPECT_TRUE(Checked(dialog, 1021));
      EXPECT_EQ(Text(dialog, 1013), "5");
      EXPECT_EQ(Text(dialog, 1016), "T5");
      // Typing the number changes nothing else; choosing a device makes the
      // reference.
      Type(dialog, 1013, "200");
      // Between the typing and the click, the number and the reference disagree on purpose: the
      // reference stays T5 until a device button rebuilds it as C200.
      EXPECT_EQ(Text(dialog, 1016), "T5");
      Click(dialog, 1019);
      EXPECT_EQ(Text(dialog, 1016), "C200");
      drvtest::Press(dialog, "1");
    });
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.text, "C200");

    // The up-down control steps the number and makes the reference.
    e = RunEntry(library, "D5", [](QWidget* dialog) {
      EXPECT_TRUE(Checked(dialog, 1017));
      Arrow(dialog, Qt::Key_Up);
      EXPECT_EQ(Text(dialog, 1013), "6");
      EXPECT_EQ(Text(dialog, 1016), "D6");
      Click(dialog, 1020);
      EXPECT_EQ(Text(dialog, 1016), "R6");
      Type(dialog, 1013, "0");
      Arrow(dialog, Qt::Key_Down);
      EXPECT_EQ(Text(dialog, 1013), "0") << "the number does not go below 0";
      EXPECT_EQ(Text(dialog, 1016), "R0");
      drvtest::Press(dialog, "1");
    });
    EXPECT_EQ(e.text, "R0") << "a file register, which the syntax does not read";

    // What the user types into the reference is what OK gives back.
    e = RunEntry(library, "X0-8", [](QWidget* dialog) {
      EXPECT_TRUE(Checked(dialog, 1017)) << "an address that does not read starts on D";
      EXPECT_EQ(Text(dialog, 1013), "0");
      EXPECT_EQ(Text(dialog, 1016), "X0-8");
      Type(dialog, 1016, "D77");
      drvtest::Press(dialog, "1");
    });
    EXPECT_EQ(e.text, "D77");

    // Cancel gives back the address as it was.
    e = RunEntry(library, "t5", [](QWidget* dialog) {
      Click(dialog, 1019);
      drvtest::Press(dialog, "2");
    });
    // Cancelling is still a success with result 1. The text stays "t5" in lower case, so it is
    // neither normalised nor touched by the device clicked before.
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.text, "t5");
  }
  // A buffer that cannot hold the result: -3.
  const Entry e = RunEntry("paldor_kzcpu_drv", "D5", [](QWidget* dialog) { drvtest::Press(dialog, "1"); }, 2);
  // D5 needs three bytes with its terminating zero, and the buffer has two.
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.error, -3);
}

}  // namespace
