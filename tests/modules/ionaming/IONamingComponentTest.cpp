// The I/O naming object as the program uses it: created by class id from the
// registered module, given the protocol and then the file name, asked through
// its interface.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "modules/ionaming/IIONaming.h"
#include "modules/support/NameFileWriter.h"
#include "platform/Clock.h"
#include "platform/ComponentHost.h"
#include "platform/ComponentModule.h"
#include "platform/ComponentRegistry.h"
#include "platform/IniFile.h"
#include "platform/TempFolder.h"
#include "support/RecordingPrompt.h"

namespace {

using namefiletest::Signal;

using Lookup = HRESULT (IIONaming::*)(BSTR, BSTR*, int32_t*);
using Search = HRESULT (IIONaming::*)(BSTR, BSTR*, BSTR*, int32_t*);
using StepMember = HRESULT (IIONaming::*)(BSTR*, BSTR*, int32_t*);

// Each entry is address, name, comment. Address order (X, Y, D) and name order (Lamp, Setpoint,
// Start) differ, so a walk in the wrong order shows. Y5 has an empty comment, which a look-up must
// report as not found.
const std::vector<Signal> kSignals = {
    {"X12", "Start", "start button"}, {"Y5", "Lamp", ""}, {"D100", "Setpoint", "speed"}};

// Both addresses read differently in the two flavours: %IX3.5 is X35 in MEWTOCOL and X3 in Paldor,
// %MW5.100 is DT100 and A100.
const char* kDeclarations =
    "CONFIGURATION Plant\n"
    "  RESOURCE Cpu ON PLC\n"
    "    VAR_GLOBAL\n"
    "      Start AT %IX3.5 : BOOL; (* start button *)\n"
    "      Level AT %MW5.100 : INT;\n"
    "    END_VAR\n"
    "  END_RESOURCE\n"
    "END_CONFIGURATION\n";

// Gives each test a fresh object, a clock it moves by hand, a temporary folder and a recorder for
// message boxes. Tests talk to the object through the helpers below, which turn an answer into one
// string so that the found flag and the outputs are compared together.
class IONamingComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.Advance(5000);
    // The clock is in place before the object exists, so the object cannot start on another time
    // source.
    Clock::Install(&clock);
    // The class must be registered before it can be created by its id. A failed assertion here
    // skips the test body, though TearDown still runs.
    ASSERT_EQ(RegisterComponentModule(JV_JVION_MODULE), S_OK);
    naming = CreateComponent<IIONaming>(CLSID_IONaming);
    ASSERT_TRUE(naming);
  }
  void TearDown() override {
    // The object goes first, while the clock it reads is still installed; the clock is then
    // withdrawn because it is a member that dies with the fixture.
    naming.Reset();
    Clock::Install(nullptr);
  }

  // Hands the HRESULT back unchecked, because S_FALSE is an expected answer when a file cannot be
  // used.
  HRESULT Put(HRESULT (IIONaming::*put)(BSTR), const std::string& text) {
    BStr value(text);
    return (naming.Get()->*put)(value.Get());
  }
  std::string Get(HRESULT (IIONaming::*get)(BSTR*)) {
    BStr value;
    EXPECT_EQ((naming.Get()->*get)(value.Out()), S_OK);
    return value.Str();
  }
  // The protocol has to be set before the file name: setting the name opens the file, and the
  // protocol in force at that moment decides the address flavour and the wording of messages. The
  // result is that of the file name alone.
  HRESULT Open(const std::string& protocol, const std::string& path) {
    EXPECT_EQ(Put(&IIONaming::put_strProtocol, protocol), S_OK);
    return Put(&IIONaming::put_FileName, path);
  }
  // "<found> <output>"; the HRESULT is always S_OK.
  std::string Ask(Lookup lookup, const std::string& in) {
    BStr key(in), out;
    // The methods answer with 1, 0 or -1, so 99 in the resulting string means that the flag was
    // never written.
    int32_t found = 99;
    EXPECT_EQ((naming.Get()->*lookup)(key.Get(), out.Out(), &found), S_OK);
    // Even a look-up that finds nothing must return a string, not a null pointer.
    EXPECT_NE(out.Get(), nullptr);
    return std::to_string(found) + " " + out.Str();
  }
  // "<found> <I/O> <name>".
  std::string Ask(Search search, const std::string& in) {
    // When nothing is found both outputs are empty and the result is the flag followed by two
    // blanks, "0  ".
    BStr key(in), io, name;
    int32_t found = 99;
    EXPECT_EQ((naming.Get()->*search)(key.Get(), io.Out(), name.Out(), &found), S_OK);
    return std::to_string(found) + " " + io.Str() + " " + name.Str();
  }
  std::string Ask(StepMember step) {
    BStr io, name;
    int32_t found = 99;
    EXPECT_EQ((naming.Get()->*step)(io.Out(), name.Out(), &found), S_OK);
    return std::to_string(found) + " " + io.Str() + " " + name.Str();
  }
  // Collects answers until the flag is no longer 1, so an error ends the walk just as the end of
  // the list does. The cursor of that order is left past its last entry.
  std::vector<std::string> Walk(StepMember first, StepMember next) {
    std::vector<std::string> seen;
    for (std::string a = Ask(first); a[0] == '1'; a = Ask(next)) seen.push_back(a);
    return seen;
  }
  std::string WriteText(const std::string& text, const std::string& name = "plant.exp") {
    std::string path = tmp / name;
    // Binary mode keeps line ends as given. The temporary stream closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string WriteNameFile(const std::string& name = "plant.nam") {
    std::string path = tmp / name;
    namefiletest::WriteNameFile(path, kSignals);
    return path;
  }
  // Returns the texts of the messages recorded so far in this test and checks that each has the
  // common caption, icon and button. The list is not cleared, so a later call would include the
  // earlier messages.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const PromptRequest& r : prompt.asked) {
      EXPECT_EQ(r.caption, "I/O Naming");
      EXPECT_EQ(r.icon, PromptIcon::Warning);
      EXPECT_EQ(r.buttons, PromptButtons::Ok);
      texts.push_back(r.text);
    }
    return texts;
  }

  ManualClock clock;
  TempFolder tmp;
  // Takes its value from tmp, so it has to be declared after it: members are initialised in order
  // of declaration.
  ScopedEnv profile{"JV_PROFILE_DIR", tmp.Path().c_str()};
  testsupport::RecordingPrompt prompt;
  ComPtr<IIONaming> naming;
};

TEST_F(IONamingComponentTest, RegistrationWritesTheClassAndUnregistrationRemovesIt) {
  IniFile file(ComponentRegistry::Path());
  const std::string clsid = "{944E14F2-CEBE-47E9-8A5B-D656EE361954}";
  const std::string section = "CLSID\\" + clsid;
  char module[PATH_MAX];
  // The registered path is the resolved one, so the module's path is resolved the same way before
  // comparing.
  ASSERT_NE(realpath(JV_JVION_MODULE, module), nullptr);
  EXPECT_EQ(file.GetString(section, "InprocServer32"), module);
  EXPECT_EQ(file.GetString(section, "ThreadingModel"), "Apartment");
  EXPECT_EQ(file.GetString(section, "Description"), "IONaming Class");
  EXPECT_EQ(file.GetString(section, "ProgID"), "JVION.IONaming.1");
  EXPECT_EQ(file.GetString(section, "VersionIndependentProgID"), "JVION.IONaming");
  EXPECT_EQ(file.GetString(section, "TypeLib"), "{992AB512-7667-466D-B329-4677541D4C61}");
  // Find tells a key with an empty value from a missing key; here the key must be present and
  // empty.
  EXPECT_EQ(file.Find(section, "Programmable"), std::optional<std::string>(""));
  EXPECT_EQ(file.GetString("JVION.IONaming.1", "CLSID"), clsid);
  EXPECT_EQ(file.GetString("JVION.IONaming", "CLSID"), clsid);
  EXPECT_EQ(file.GetString("JVION.IONaming", "CurVer"), "JVION.IONaming.1");

  // A registration replaces the class's section as a whole.
  ASSERT_TRUE(file.WriteString(section, "Stale", "1"));
  ASSERT_EQ(RegisterComponentModule(JV_JVION_MODULE), S_OK);
  file.Reload();
  EXPECT_FALSE(file.Find(section, "Stale"));

  // Another class has taken the version-independent ProgID over: it stays.
  ASSERT_TRUE(file.WriteString("JVION.IONaming", "CLSID", "{00000000-0000-0000-0000-000000000001}"));
  ASSERT_EQ(UnregisterComponentModule(JV_JVION_MODULE), S_OK);
  file.Reload();
  EXPECT_FALSE(file.HasSection(section));
  EXPECT_FALSE(file.HasSection("JVION.IONaming.1"));
  EXPECT_TRUE(file.HasSection("JVION.IONaming"));
  ComPtr<IIONaming> another;
  EXPECT_EQ(CoCreateInstance(CLSID_IONaming, nullptr, IIONaming::kIid, another.Out()), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(another);
  // The object made before goes on working.
  EXPECT_EQ(Open("", WriteNameFile()), S_OK);
}

TEST_F(IONamingComponentTest, TheObjectIsReferenceCountedAndKeepsTheModuleLoaded) {
  ComPtr<IUnknown> unknown = naming.As<IUnknown>();
  ASSERT_TRUE(unknown);
  // Asking the IUnknown for the interface again must lead back to the same object, not to a second
  // one.
  EXPECT_EQ(unknown.As<IIONaming>().Get(), naming.Get());
  EXPECT_FALSE(naming.As<IClassFactory>());

  ComPtr<IIONaming> aggregated;
  // A non-null outer object asks for aggregation, which the class refuses.
  EXPECT_EQ(CoCreateInstance(CLSID_IONaming, unknown.Get(), IIONaming::kIid, aggregated.Out()),
            CLASS_E_NOAGGREGATION);
  ComPtr<IClassFactory> wrong;
  EXPECT_EQ(CoCreateInstance(CLSID_IONaming, nullptr, IClassFactory::kIid, wrong.Out()), E_NOINTERFACE);

  // With RTLD_NOLOAD the call succeeds only if the module is already loaded. It also adds a
  // reference, which keeps the function pointer below usable after the last object is gone and is
  // given back by dlclose.
  void* module = dlopen(JV_JVION_MODULE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  auto canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(module, "DllCanUnloadNow"));
  ASSERT_NE(canUnloadNow, nullptr);
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  CoFreeUnusedLibraries();  // the object keeps its module
  EXPECT_EQ(Open("", WriteNameFile()), S_OK);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Start"), "1 X12");
  // Both pointers hold the same object, so both must let go before the module can report that it
  // may be unloaded.
  unknown.Reset();
  naming.Reset();
  EXPECT_EQ(canUnloadNow(), S_OK);  // the failed creations left nothing behind
  dlclose(module);
}

TEST_F(IONamingComponentTest, WithoutAFileEveryLookUpAnswersNothing) {
  EXPECT_EQ(Get(&IIONaming::get_FileName), "");
  EXPECT_EQ(Get(&IIONaming::get_strProtocol), "");
  // The 7 is a marker: without a source the call succeeds but leaves the caller's variable alone.
  // The 42 for the data type below works the same way.
  int32_t valid = 7;
  EXPECT_EQ(naming->get_Valid(&valid), S_OK);
  EXPECT_EQ(valid, 7);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Start"), "0 ");
  EXPECT_EQ(Ask(&IIONaming::IOToComment, "X12"), "0 ");
  EXPECT_EQ(Ask(&IIONaming::IOFindGE, ""), "0  ");
  EXPECT_EQ(Ask(&IIONaming::NameFindLast), "0  ");
  BStr name("Start");
  int32_t type = 42;
  EXPECT_EQ(naming->NameGetDataType(name.Get(), &type), S_OK);
  EXPECT_EQ(type, 42);
  EXPECT_EQ(Put(&IIONaming::put_strPLCModel, "FP0-C16"), S_OK);
  EXPECT_EQ(Get(&IIONaming::get_strPLCModel), "FP0-C16");
  EXPECT_EQ(Get(&IIONaming::get_strProtocol), "");
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(IONamingComponentTest, AVintaNameFileAnswersThroughTheObject) {
  const std::string path = WriteNameFile();
  ASSERT_EQ(Open("Paldor H", path), S_OK);
  EXPECT_EQ(Get(&IIONaming::get_FileName), path);
  int32_t valid = 7;
  EXPECT_EQ(naming->get_Valid(&valid), S_OK);
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "setpoint"), "1 D100");
  // Names come as the file stores them: blank-padded to 15 characters, in
  // upper case from the name index.
  auto padded = [](std::string name) { return name.append(15 - name.size(), ' '); };
  EXPECT_EQ(Ask(&IIONaming::IOToName, "Y5"), "1 " + padded("Lamp"));
  EXPECT_EQ(Ask(&IIONaming::IOToComment, "X12"), "1 start button");
  EXPECT_EQ(Ask(&IIONaming::IOToComment, "Y5"), "0 ");
  EXPECT_EQ(Walk(&IIONaming::IOFindFirst, &IIONaming::IOFindNext),
            (std::vector<std::string>{"1 X12 " + padded("Start"), "1 Y5 " + padded("Lamp"),
                                      "1 D100 " + padded("Setpoint")}));
  EXPECT_EQ(Walk(&IIONaming::NameFindLast, &IIONaming::NameFindPrev),
            (std::vector<std::string>{"1 X12 " + padded("START"), "1 D100 " + padded("SETPOINT"),
                                      "1 Y5 " + padded("LAMP")}));
  // X13 is not in the file, so the search lands on the next address in I/O order, Y5. Likewise "M"
  // falls between LAMP and SETPOINT.
  EXPECT_EQ(Ask(&IIONaming::IOFindGE, "X13"), "1 Y5 " + padded("Lamp"));
  EXPECT_EQ(Ask(&IIONaming::NameFindGE, "M"), "1 D100 " + padded("SETPOINT"));
  // Each order has its own cursor: the name search did not disturb the position that the I/O
  // search left on Y5.
  EXPECT_EQ(Ask(&IIONaming::NameFindCurr), "1 D100 " + padded("SETPOINT"));
  EXPECT_EQ(Ask(&IIONaming::IOFindCurr), "1 Y5 " + padded("Lamp"));
  EXPECT_TRUE(prompt.asked.empty());

  // The module keeps the time of the program that loaded it: the file is
  // checked again once 100 ms of the program's clock have passed.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // No time has passed on the manual clock since the last check, so the deleted file still
  // answers. After the step of 100 ms the answer is -1, an error, as distinct from 0 for a name
  // that is not there.
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Lamp"), "1 Y5");
  clock.Advance(100);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Lamp"), "-1 ");
}

TEST_F(IONamingComponentTest, DeclarationTextIsReadInTheProtocolsFlavour) {
  const std::string path = WriteText(kDeclarations);
  ASSERT_EQ(Open("MEWTOCOL-COM", path), S_OK);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Start"), "1 X35");
  // The blanks inside the comment marks belong to the comment, hence two blanks after the flag and
  // one at the end.
  EXPECT_EQ(Ask(&IIONaming::IOToComment, "X35"), "1  start button ");
  EXPECT_EQ(Walk(&IIONaming::IOFindFirst, &IIONaming::IOFindNext),
            (std::vector<std::string>{"1 X35 Start", "1 DT100 Level"}));

  // The path is unchanged, but setting it again reads the text anew in the flavour of the new
  // protocol.
  ASSERT_EQ(Open("Paldor H", path), S_OK);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Start"), "1 X3");
  EXPECT_EQ(Ask(&IIONaming::IOToName, "A100"), "1 Level");
  EXPECT_EQ(Walk(&IIONaming::NameFindFirst, &IIONaming::NameFindNext),
            (std::vector<std::string>{"1 A100 Level", "1 X3 Start"}));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(IONamingComponentTest, LongNamesAreAnsweredAndFoundWhole) {
  const std::string longName(150, 'N');
  ASSERT_EQ(Open("", WriteText("CONFIGURATION C RESOURCE R ON P VAR_GLOBAL " + longName +
                               " AT %IX1 : BOOL; Short AT %IX2 : BOOL; END_VAR")),
            S_OK);
  EXPECT_EQ(Ask(&IIONaming::NameFindFirst), "1 X1 " + longName);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, longName), "1 X1");
  // The first 100 characters of the long name must not match, which would happen if names were cut
  // to a fixed length.
  EXPECT_EQ(Ask(&IIONaming::NameToIO, longName.substr(0, 100)), "0 ");
}

TEST_F(IONamingComponentTest, AMissingFileIsReportedAndTheFileBeforeKeepsAnswering) {
  ASSERT_EQ(Open("Paldor H", WriteNameFile()), S_OK);
  const std::string missing = tmp / "gone.nam";
  EXPECT_EQ(Put(&IIONaming::put_FileName, missing), S_FALSE);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The file " + missing + " does not exist"}));
  // The name property shows the file last asked for, even though the answers still come from the
  // one before.
  EXPECT_EQ(Get(&IIONaming::get_FileName), missing);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Start"), "1 X12");
}

TEST_F(IONamingComponentTest, AFileNoSourceCanReadGetsOneMessageInTheProtocolsWording) {
  const std::string path = WriteText("just some text\n", "notes.txt");
  ASSERT_EQ(Open("Paldor H", WriteNameFile()), S_OK);
  // Unlike a missing file, one that exists but cannot be read as names costs the object its
  // earlier source.
  EXPECT_EQ(Put(&IIONaming::put_FileName, path), S_FALSE);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Start"), "0 ");  // the object has no source now
  EXPECT_EQ(Open("MEWTOCOL-COM master", path), S_FALSE);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "The file " + path + " is not a valid namefile for PALDOR Vinta or Ostrel",
                            "The file " + path + " is not a valid namefile for NAiS Control"}));
  int32_t valid = 7;
  EXPECT_EQ(naming->get_Valid(&valid), S_OK);
  // Without a source the variable again keeps its marker.
  EXPECT_EQ(valid, 7);
}

TEST_F(IONamingComponentTest, ANameFileHeldByTheToolGetsTheLockedFileMessage) {
  const std::string path = WriteNameFile();
  {
    // The lock lasts until the end of this block, so both attempts inside meet a held file and the
    // one after it finds the file free.
    namefiletest::ToolLock tool(path);
    ASSERT_TRUE(tool.Held());
    EXPECT_EQ(Open("Paldor H", path), S_FALSE);
    EXPECT_EQ(Open("MEWTOCOL-COM", path), S_FALSE);
  }
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Cannot open PALDOR Vinta name file " + path + ".\nIs the project open in PALDOR Vinta?",
                            "Cannot open NAiS Control name file " + path + "."}));
  // Setting the same path again makes a new attempt; the earlier failure is not remembered.
  EXPECT_EQ(Open("Paldor H", path), S_OK);
  EXPECT_EQ(Ask(&IIONaming::NameToIO, "Lamp"), "1 Y5");
}

}  // namespace
