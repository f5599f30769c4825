// The setup and data-log sections of the older text project file, read with
// the file's line reader into a project's setup.

#include <gtest/gtest.h>

#include <sstream>

#include "SetupFixtures.h"
#include "model/blocks/LegacyProjectReader.h"
#include "platform/CodePage.h"
#include "terminal/setup/OldSetupImport.h"

namespace setuptest {
namespace {

class OldSetupImportTest : public SetupTest {
 protected:
  // Reads the text's setup section (the reader on its first line) into the
  // setup; answers the import's result and leaves the reader's last section.
  int Import(const std::string& text) {
    stream.str(text);
    stream.clear();
    reader = std::make_unique<LegacyProjectReader>(stream);
    reader->ReadLine();
    return setup.ImportOldSetupSection(*reader);
  }
  std::istringstream stream;
  std::unique_ptr<LegacyProjectReader> reader;
  DSetup setup;
};

TEST_F(OldSetupImportTest, EachKeySetsItsOwnTarget) {
  setup.GetPTNPort()->StopBits().Set(2);
  setup.GetClock()->IODump().FromString("D90");
  EXPECT_EQ(Import("\n  \n[Setup]\nParity=1\nSymbol=0\nNetPort=1\nDisplayIO=D10\nIndex1IO=D1\nINDEX2IO=D2\n"
                   "Index3IO=D3\nClockType=5\nOnlineFKeys=0\nNewLineChar=2\nLength=120\nBaudRate=19200\n"
                   "NetStation=2\nCurItem=7\nNoSuchKey=4\n[Block]\n"),
            1);
  // Parity alone: the stop bits stay.
  EXPECT_EQ(setup.GetPTNPort()->Parity().GetValue(), 3);
  EXPECT_EQ(setup.GetPTNPort()->StopBits().Get(), 2u);
  EXPECT_EQ(setup.GetPTNPort()->Baudrate().Get(), 19200u);
  EXPECT_EQ(setup.GetAlarm()->Symbol().GetValue(), 1);
  EXPECT_EQ(setup.GetAlarm()->ListLength().Get(), 120u);
  EXPECT_EQ(setup.GetNetPort()->Port().GetValue(), portcode::kRS232);
  EXPECT_EQ(setup.GetNetPort()->Station().GetValue(), 3);
  EXPECT_EQ(setup.GetSystemSignals()->IODisplay().GetAddress(), "D10");
  EXPECT_EQ(setup.GetIndex()->Entry(0).GetAddress(), "D1");
  EXPECT_EQ(setup.GetIndex()->Entry(1).GetAddress(), "D2");
  EXPECT_EQ(setup.GetIndex()->Entry(2).GetAddress(), "D3");
  EXPECT_EQ(setup.GetIndex()->Entry(3).GetAddress(), "");
  EXPECT_TRUE(setup.GetClock()->UseTermClock().Get());
  // The dump register is cleared when the section starts.
  EXPECT_EQ(setup.GetClock()->IODump().GetAddress(), "");
  EXPECT_FALSE(setup.GetOnline()->OnlineFKeys().Get());
  EXPECT_EQ(setup.GetPrinter()->NewLine().GetValue(), 3);
  // The reader stands on the next section.
  EXPECT_EQ(reader->GetSection(), "Block");

  Import("[Setup]\nNetPort=5\nPrtPort=1\n");
  EXPECT_EQ(setup.GetNetPort()->Port().GetValue(), portcode::kRS422);
  EXPECT_EQ(setup.GetPTNPort()->Port().GetValue(), portcode::kRS232);
}

TEST_F(OldSetupImportTest, LanguagesAndCharacterSetsMapOntoTheNewTables) {
  const int32_t languages[] = {1, 2, 3, 4, 5, 1, 1};        // old values 0 to 6
  const int32_t characterSets[] = {1, 2, 3, 4, 5, 6, 8, 7, 1};  // old values 0 to 8
  for (int old = 0; old <= 6; ++old) {
    Import("[Setup]\nLanguage=" + std::to_string(old) + "\n");
    EXPECT_EQ(setup.GetCountry()->Language().GetValue(), languages[old]) << old;
  }
  for (int old = 0; old <= 8; ++old) {
    Import("[Setup]\nCharacterSet=" + std::to_string(old) + "\n");
    EXPECT_EQ(setup.GetCountry()->CharacterSet().GetValue(), characterSets[old]) << old;
  }
}

TEST_F(OldSetupImportTest, TheCommandTextComesFromTheOEMCodePage) {
  // "ü" is 0x81 in the OEM page and 0xFC in the ANSI page.
  Import("[Setup]\nQOVSpecial=M\x81nchen\n");
  EXPECT_EQ(setup.GetSystemSignals()->Commands().Get(), "M\xFCnchen");
}

TEST_F(OldSetupImportTest, TheControllersWorkingValuesReachItAtTheEnd) {
  DPLCPort& plc = *setup.GetPLCPort();
  plc.Baudrate().Set(4800);
  plc.StopBits().Set(2);
  EXPECT_EQ(Import("[Setup]\nHJ71BaudRate=38400\nHJ71Parity=2\nHJ71StationNo=4\nHJ71Port=2\nUseHJ71=1\n"), 0);
  EXPECT_EQ(plc.Baudrate().Get(), 38400u);
  EXPECT_EQ(plc.Parity().GetValue(), 2);
  EXPECT_EQ(plc.Station().Get(), 4u);
  EXPECT_EQ(plc.Port().GetValue(), portcode::kRS422);
  EXPECT_EQ(plc.StopBits().Get(), 2u);
  EXPECT_TRUE(plc.UseHJ71().Get());
}

TEST_F(OldSetupImportTest, AnotherSectionIsNotRead) {
  setup.GetClock()->IODump().FromString("D90");
  EXPECT_EQ(Import("[Datalog]\nParity=1\n"), 0);
  EXPECT_EQ(setup.GetClock()->IODump().GetAddress(), "D90");
  EXPECT_EQ(setup.GetPTNPort()->Parity().GetValue(), 1);
  EXPECT_EQ(reader->GetSection(), "Datalog");

  // The data-log section fills its three properties and ignores the rest.
  DSetupDataBuffert& buffer = *setup.GetDataBuffert();
  buffer.Size().Set(7);
  EXPECT_EQ(buffer.ImportOldDatalogSection(*reader), 0);
  EXPECT_EQ(buffer.IOControl().GetAddress(), "");
  stream.str("[Datalog]\nlogCtrlIO=D100\nLogSize=512\nlogRdMapIO=D200\nParity=3\n[Setup]\n");
  stream.clear();
  reader = std::make_unique<LegacyProjectReader>(stream);
  reader->ReadLine();
  EXPECT_EQ(buffer.ImportOldDatalogSection(*reader), 1);
  EXPECT_EQ(buffer.IOControl().GetAddress(), "D100");
  EXPECT_EQ(buffer.Size().Get(), 512u);
  EXPECT_EQ(buffer.IORead().GetAddress(), "D200");
  EXPECT_EQ(setup.GetPTNPort()->Parity().GetValue(), 1);
  EXPECT_EQ(setup.ImportOldSetupSection(*reader), 0);
}

}  // namespace
}  // namespace setuptest
