// LEDs and the LED list: numbers, persistence, the old text form, the "LD"
// record, receive, terminal changes and the printout.

#include <sstream>
#include "model/blocks/LegacyProjectReader.h"
#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/LEDContainer.h"

namespace contentstest {
namespace {

// Checks LEDs and their list against a fake terminal with eight LEDs and a scripted codec for type
// 9. The list keeps only LEDs that have a signal, sorted by number, but a sent record covers the
// terminal's full count, and receiving drops the empty ones again. The number check, the record
// size and the clean-up after a terminal change all depend on the current terminal's LED count, so
// tests change that count or the terminal itself to steer them.
class LEDTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    terminal.SetLEDCount(8);
    FakeCodec& codec = terminal.CodecFor(9);
    // The LED codec's number check.
    codec.checks["No"] = [this](const Property& p) {
      uint32_t n = static_cast<const UIntProperty&>(p).Get();
      if (n == 0) return 1003;
      return n > terminal.GetLEDSet()->GetCount() ? 1004 : 0;
    };
    // Two fields go out per LED, number and signal address, and the read hook takes them in the
    // same order.
    codec.write = [](TransferFrame& f, DBase& o) {
      auto& led = static_cast<DLED&>(o);
      return f.WriteWord(led.No().Get()) && f.WriteText(led.IO().GetAddress());
    };
    codec.read = [](TransferFrame& f, DBase& o) {
      auto& led = static_cast<DLED&>(o);
      uint32_t no = 0;
      std::string io;
      if (!f.ReadDword(no)) return false;
      f.ReadText(io);
      led.No().Set(no);
      led.IO().FromString(io);
      return true;
    };
    leds = project.Own(new DLEDContainer);
    project.leds = leds;
  }
  static DLED MakeLED(uint32_t no, const std::string& io) {
    DLED led(no);
    led.IO().FromString(io);
    return led;
  }
  // Keeps the list's own order, so the tests see wrong sorting as well as wrong contents.
  std::vector<uint32_t> Numbers() const {
    std::vector<uint32_t> out;
    leds->ForEachChild([&](const DBase& b) { out.push_back(static_cast<const DLED&>(b).No().Get()); });
    return out;
  }
  DLEDContainer* leds = nullptr;
};

TEST_F(LEDTest, NumberChecksFollowTheTerminalsLEDCount) {
  struct Case {
    uint32_t no;
    bool valid;
    int code;
  } cases[] = {{0, false, 1003}, {1, true, 0}, {8, true, 0}, {9, false, 1004}};
  for (const Case& c : cases) {
    DLED led(c.no);
    EXPECT_EQ(led.No().Validate(), c.valid) << c.no;
    // The error code is looked at only after a failed check; a passed one says nothing about it
    // here.
    if (!c.valid) { EXPECT_EQ(LastErrorCode(), c.code) << c.no; }
  }
  EXPECT_EQ(MakeLED(12, "M1").GetDisplayName(), "LED L12");
}

TEST_F(LEDTest, StoresOnlyLEDsWithASignalInNumberOrder) {
  leds->SetLED(5, MakeLED(5, "M5"));
  leds->SetLED(2, MakeLED(2, "M2"));
  leds->SetLED(7, MakeLED(7, "M7"));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 5, 7}));
  // An LED without a signal deletes the stored entry, and under a number without an entry, like 3
  // below, it creates nothing.
  EXPECT_TRUE(leds->SetLED(5, DLED(5)));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 7}));
  EXPECT_TRUE(leds->SetLED(3, DLED(3)));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2, 7}));
  DLED out;
  leds->CopyLEDTo(7, out);
  EXPECT_EQ(out.IO().GetAddress(), "M7");
  // The copy target still holds M7, and a missing number must overwrite it with an empty LED 4.
  leds->CopyLEDTo(4, out);
  EXPECT_EQ(out.No().Get(), 4u);
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(LEDTest, RoundTripsAndReadsTheOldForm) {
  leds->SetLED(3, MakeLED(3, "M30"));
  leds->SetLED(6, MakeLED(6, "D2"));
  std::unique_ptr<DBase> back = ArchiveRoundTrip(*leds);
  ASSERT_TRUE(back);
  EXPECT_EQ(Export(*back), Export(*leds));
  EXPECT_TRUE(back->Compare(*leds));
  DLEDContainer imported;
  Import(imported, Export(*leds));
  EXPECT_EQ(Export(imported), Export(*leds));

  // The old form writes the number with its letter, so "L5" has to be read as 5.
  std::istringstream in("[LED]\nNo=L5\nIO=M100\nColor=3\n");
  LegacyProjectReader r(in);
  r.ReadLine();
  DLED led;
  led.ReadLegacy(r);
  EXPECT_EQ(led.No().Get(), 5u);
  EXPECT_EQ(led.IO().GetAddress(), "M100");
}

TEST_F(LEDTest, SendsEveryLEDOfTheTerminalInOneRecord) {
  leds->SetLED(2, MakeLED(2, "M2"));
  leds->SetLED(8, MakeLED(8, "M8"));
  RecordingFrame f;
  EXPECT_TRUE(leds->SendRecord(f));
  ASSERT_EQ(f.GetRecords().size(), 1u);
  EXPECT_EQ(f.GetRecords()[0].kind, RecordKind::LD);
  std::vector<std::string> fields = f.GetRecords()[0].Fields();
  // Eight LEDs with two fields each make 16. The signal of LED n is at 2 * (n - 1) + 1, which is 3
  // for LED 2 and 15 for LED 8.
  ASSERT_EQ(fields.size(), 16u);
  EXPECT_EQ(fields[0], "1");
  EXPECT_EQ(fields[1], "");
  EXPECT_EQ(fields[3], "M2");
  EXPECT_EQ(fields[15], "M8");

  // No LEDs on the terminal: nothing goes out.
  FakeTerminal bare;
  // Asking for the codec creates it, so the reason nothing is sent is the missing LEDs and not a
  // missing codec.
  bare.CodecFor(9);
  context.SetTerminal(&bare);
  RecordingFrame none;
  EXPECT_TRUE(leds->SendRecord(none));
  EXPECT_TRUE(none.GetRecords().empty());
  // The eight-LED terminal must be current again, as the record below is sent and read through its
  // codec.
  context.SetTerminal(&terminal);

  // What was sent comes back as the same list.
  RecordingFrame again;
  leds->SendRecord(again);
  ASSERT_TRUE(again.LoadRecord(again.GetRecords()[0]));
  DLEDContainer received;
  EXPECT_TRUE(received.ReceiveRecord(again));
  // The record carried eight LEDs, but the six without a signal are not stored.
  ASSERT_EQ(received.GetChildCount(), 2);
  EXPECT_EQ(received.FindLED(2)->IO().GetAddress(), "M2");
  EXPECT_EQ(received.FindLED(8)->IO().GetAddress(), "M8");
}

TEST_F(LEDTest, TerminalChangeRemovesNumbersTheTerminalLacks) {
  leds->SetLED(2, MakeLED(2, "M2"));
  leds->SetLED(8, MakeLED(8, "M8"));
  // LED 8 is now beyond the count, so its number check fails. The first call below only reports
  // this; the second deletes it and still returns true.
  terminal.SetLEDCount(4);
  EXPECT_TRUE(leds->RemoveUnsupported(false));
  EXPECT_EQ(leds->GetChildCount(), 2);
  EXPECT_TRUE(leds->RemoveUnsupported(true));
  EXPECT_EQ(Numbers(), (std::vector<uint32_t>{2}));
}

TEST_F(LEDTest, PrintoutListsTheDefinedLEDs) {
  leds->SetLED(3, MakeLED(3, "M30"));
  PrintOptions options;
  options.printLeds = 1;
  std::string text = PrintToText(*leds, options, "leds");
  EXPECT_NE(text.find("LED'S"), std::string::npos) << text;
  EXPECT_NE(text.find("SIGNAL"), std::string::npos);
  EXPECT_NE(text.find("L3"), std::string::npos);
  EXPECT_NE(text.find("M30"), std::string::npos);
  options.printLeds = 0;
  EXPECT_EQ(PrintToText(*leds, options, "leds_off").find("L3"), std::string::npos);
}

}  // namespace
}  // namespace contentstest
