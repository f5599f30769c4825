// The network connections, the accounts and the alarm-import projects, and
// the passwords of connections and accounts kept as secrets.

#include <gtest/gtest.h>

#include "SetupFixtures.h"
#include "platform/ProtectedSecret.h"
#include "support/PrintToText.h"
#include "terminal/setup/network/DAlarmImportProjects.h"

namespace setuptest {
namespace {

// The account checks of the terminals: 1013 above 20 characters, 1036 for an
// empty name, 1040 for a character outside 32-127.
int CheckAccountText(const Property& p, bool mayBeEmpty) {
  // The cast relies on the check being registered only for the keys Username and Password, which
  // are text properties.
  const std::string text = static_cast<const StringProperty&>(p).Get();
  // The length is tested first, so a text of 21 characters gives 1013 even if it also holds a
  // character that is not allowed.
  if (text.size() > 20) return 1013;
  if (text.empty() && !mayBeEmpty) return 1036;
  for (unsigned char c : text)
    if (c < 32 || c > 127) return 1040;
  return 0;
}

// Every line of a text that holds the part.
int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  // The search moves on by one character after each hit, so it counts occurrences. Callers put a
  // newline in front of a key to count only lines that start with it.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class NetListsTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // The two keys differ in one rule only: an empty user name is an error, an empty password is
    // not.
    terminal.codec.checks["Username"] = [](const Property& p) { return CheckAccountText(p, false); };
    terminal.codec.checks["Password"] = [](const Property& p) { return CheckAccountText(p, true); };
  }
};

TEST_F(NetListsTest, AModelWithConnectionsHasConnectionsOneAndTwo) {
  // The codec has to go before the list is built, because a list built with it starts out with its
  // two connections.
  terminal.Drop(CodecGetter::DSetupNetConnCodec);
  DSetupNetConnections connections;
  EXPECT_FALSE(connections.IsSupported());
  EXPECT_TRUE(connections.IsEmpty());

  // The change to a model with connections (an R700 V4.00 here).
  FakeSetupTerminal old;
  terminal.Use(CodecGetter::DSetupNetConnCodec);
  SetConversionTerminal(&old);
  // Despite its name, the call also fills the list: the terminal now has connections and the list
  // is empty, so connections 1 and 2 are created with the default values checked below.
  connections.RemoveUnsupported(true);
  SetConversionTerminal(nullptr);
  ASSERT_EQ(connections.GetChildCount(), 2);
  DSetupNetConn* first = connections.FindConnection(1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(connections.FindConnection(2), nullptr);
  EXPECT_EQ(connections.FindConnection(3), nullptr);
  EXPECT_EQ(first->TerminalAddress().Get(), "192.168.1.1");
  EXPECT_EQ(first->Subnetmask().Get(), "255.255.255.0");
  EXPECT_EQ(first->Gateway().Get(), "0.0.0.0");
  EXPECT_EQ(first->DNS1().Get(), "0.0.0.0");
  EXPECT_EQ(first->Security().ToString(), "PAP");
  EXPECT_TRUE(first->ConnectAtBoot().Get());
  EXPECT_EQ(first->OldRequestedLocalAddress().Get(), "192.168.98.1");

  // Back to a model without connections: they go.
  terminal.Drop(CodecGetter::DSetupNetConnCodec);
  // The other direction needs no conversion terminal; the missing codec is enough to empty the
  // list.
  connections.RemoveUnsupported(true);
  EXPECT_TRUE(connections.IsEmpty());
  // The type a list takes does not follow the model: 122 is accepted even now that the terminal
  // has no connections.
  EXPECT_FALSE(connections.AcceptsChildType(121));
  EXPECT_TRUE(connections.AcceptsChildType(122));
}

TEST_F(NetListsTest, AConnectionWritesItsAddressingTwiceAndReadsItBack) {
  DSetupNetConnections connections;
  // The fixture's terminal supports connections, so the new list already holds number 2 and the
  // pointer can be used at once.
  DSetupNetConn& c = *connections.FindConnection(2);
  c.ConnectionName().Set("uplink");
  c.ConfigurationType().SetValue(3);
  c.NetInterface().SetValue(1);
  c.DNS2().Set("10.0.0.53");
  c.LogonScript(9).Set("ATDT 555");
  c.ConnectSignal().FromString("M7");
  const std::string own = ExportText(c);
  // The newline before each key ties the match to the start of a line, so each of these keys has
  // to appear as two lines of its own. The interface, checked after the loop, is written once.
  for (const char* key : {"ConnectionName=uplink", "ConfigurationType=DHCP", "TerminalAddress=", "DNS1=",
                          "DNS2=10.0.0.53", "Gateway=", "Subnetmask=", "ConnectionNumber=2"})
    EXPECT_EQ(CountLines(own, std::string("\n") + key), 2) << key;
  EXPECT_EQ(CountLines(own, "NetInterface=Serial"), 1);
  EXPECT_NE(own.find("LogonScript_9=ATDT 555"), std::string::npos);
  EXPECT_NE(own.find("ConnectSignal=M7"), std::string::npos);

  const std::string text = ExportText(connections);
  DSetupNetConnections back;
  // A new list already holds two connections. They are removed so that the two counted after the
  // import can only come from the text.
  back.DeleteAll();
  ImportInto(back, text);
  ASSERT_EQ(back.GetChildCount(), 2);
  EXPECT_TRUE(back.FindConnection(2)->Compare(c));
  EXPECT_EQ(back.FindConnection(2)->LogonScript(9).Get(), "ATDT 555");
  std::unique_ptr<DSetupNetConnections> archived = ArchiveCopy(connections);
  EXPECT_TRUE(archived->FindConnection(2)->Compare(c));
  EXPECT_TRUE(archived->Compare(connections));

  // Where the terminal does not use the two signals, they are not written.
  terminal.codec.unused = {"ConnectSignal", "ConnectedSignal"};
  // The codec names the signals it does not use, and the export asks it on each call, so the same
  // object now leaves the line out.
  EXPECT_EQ(ExportText(connections).find("ConnectSignal"), std::string::npos);
}

TEST_F(NetListsTest, AConnectionIsValidatedByItsLogonScriptOnly) {
  DSetupNetConnections connections;
  // The address text is wrong on purpose. After the script row is repaired the connection passes
  // although this address is still stored, which shows that validation does not look at it.
  ImportInto(*connections.FindConnection(1),
             "[NetConn]\nLogonScript_0=" + std::string(32, 'x') + "\nTerminalAddress=not an address\n");
  DSetupNetConn& c = *connections.FindConnection(1);
  Property* failing = nullptr;
  EXPECT_FALSE(c.ValidateSelf(&failing));
  EXPECT_EQ(LastErrorCode(), 1013);
  // The caller gets a pointer to the row itself and not to a copy, so it can lead the user to the
  // failing entry.
  EXPECT_EQ(failing, &c.LogonScript(0));
  // One character less than before: a row may hold 31 characters, and 32 is refused with 1013.
  c.LogonScript(0).Set(std::string(31, 'x'));
  EXPECT_TRUE(c.ValidateSelf());
  // Besides the limit for a row there is one for the whole script. Row 0 has 31 characters and six
  // rows of 28 add 168, which makes 199. Two more in row 7 give 201 and fail; one gives 200 and
  // passes.
  for (int row = 1; row < 7; ++row) c.LogonScript(row).Set(std::string(28, 'y'));
  c.LogonScript(7).Set("zz");
  EXPECT_FALSE(c.ValidateSelf()) << "201 characters";
  c.LogonScript(7).Set("z");
  EXPECT_TRUE(c.ValidateSelf()) << "200 characters";
  // The project test reaches it through the container.
  c.LogonScript(6).Set(std::string(40, 'y'));
  // Forty characters break the row limit, and the script as a whole is now at 212, above its limit
  // too. The container has to pass on the failure of its child.
  EXPECT_FALSE(connections.ValidateSelf());
}

TEST_F(NetListsTest, TheConnectionListing) {
  DSetupNetConnections connections;
  DSetupNetConn& c = *connections.FindConnection(1);
  // The value 7 is listed as Both, and the 1 set further down as Server.
  c.ActAsServer().Set(7);
  c.UseLogonScript().Set(true);
  c.LogonScript(1).Set("login");
  c.Password().FromString("ppp-s3cret");
  PrintOptions options;
  options.printSetup = 1;
  std::string text = testprint::PrintObjectToText(connections, options, "net_connections");
  EXPECT_NE(text.find("Network connections"), std::string::npos) << text;
  EXPECT_NE(text.find("Both"), std::string::npos);
  // The listing counts rows from 1 while the property counts from 0, so LogonScript(1) appears as
  // row 2.
  EXPECT_NE(text.find("Script row 2"), std::string::npos);
  // Row 1 is empty and must not be listed. The space after the number keeps the search from
  // matching row 10.
  EXPECT_EQ(text.find("Script row 1 "), std::string::npos);
  EXPECT_EQ(text.find("ppp-s3cret"), std::string::npos);
  // Not even the label is printed, so the listing does not reveal that there is a password.
  EXPECT_EQ(text.find("Password"), std::string::npos);
  c.ActAsServer().Set(1);
  EXPECT_NE(testprint::PrintObjectToText(connections, options, "net_connections_server").find("Server"),
            std::string::npos);
}

TEST_F(NetListsTest, AccountNamesAndPasswordsAreCheckedByTheCodec) {
  struct Case {
    std::string name;
    std::string password;
    int code;
    const char* failing;
  };
  // The cases sit on the edges of the rules: 20 characters pass and 21 fail, and the two bad
  // characters are 128 and 31, one step outside the allowed range. The first two cases also show
  // that an empty password is accepted.
  const Case cases[] = {
      {std::string(20, 'a'), "", 0, nullptr},
      {std::string(21, 'a'), "", 1013, "Username"},
      {"", "pw", 1036, "Username"},
      {"op\x80", "pw", 1040, "Username"},
      {"operator", std::string(21, 'p'), 1013, "Password"},
      {"operator", "p\x1f", 1040, "Password"},
  };
  for (const Case& c : cases) {
    DSetupNetAccount account;
    account.Username().Set(c.name);
    account.Password().FromString(c.password);
    Property* failing = nullptr;
    // The name is the text shown on a failure, but the expected result covers both fields: a code
    // of 0 means that the user name and the password must pass together.
    EXPECT_EQ(account.ValidateSelf(&failing), c.code == 0) << c.name;
    if (c.code) {
      EXPECT_EQ(LastErrorCode(), c.code) << c.name;
      ASSERT_NE(failing, nullptr);
      // The key tells which of the two fields was refused; the code alone does not, since 1013 and
      // 1040 can come from either.
      EXPECT_STREQ(failing->GetKey(), c.failing);
    }
  }
  terminal.Drop(CodecGetter::DSetupNetAccountCodec);
  DSetupNetAccount account;
  // Without a codec there is nothing to check against, and the account is refused instead of being
  // let through.
  EXPECT_FALSE(account.ValidateSelf());
}

TEST_F(NetListsTest, TheRightsAnAccountHasFollowTheModel) {
  // A version 4.00 model knows the first two rights.
  terminal.codec.knownRights = 2;
  DSetupNetAccount account;
  bool value = false;
  // The result says whether the model knows the right, and the setting itself comes back through
  // the pointer. A caller has to look at the result first.
  EXPECT_TRUE(account.GetRight(DSetupNetAccount::kSerialConnect, &value));
  EXPECT_TRUE(value);
  EXPECT_FALSE(account.GetRight(DSetupNetAccount::kFTPRead, &value));
  // The model does not know this right, so it is missing from the export and the listing below.
  // The setting is kept all the same and comes to light once the codec knows four rights.
  account.SetRight(DSetupNetAccount::kFTPWrite, true);
  std::vector<std::string> lines = ExportedLines(account);
  EXPECT_EQ(lines, (std::vector<std::string>{"Username=", "Password=", "SerialConnect=TRUE",
                                             "TerminalController=TRUE"}));
  PrintOptions options;
  std::string text = testprint::PrintObjectToText(account, options, "account_v4");
  EXPECT_NE(text.find("Serial connect"), std::string::npos) << text;
  EXPECT_EQ(text.find("FTP Write"), std::string::npos);

  // A version 5.00 model: all four, the values kept.
  terminal.codec.knownRights = 4;
  EXPECT_TRUE(account.GetRight(DSetupNetAccount::kFTPWrite, &value));
  EXPECT_TRUE(value);
  EXPECT_TRUE(account.GetRight(DSetupNetAccount::kFTPRead, &value));
  EXPECT_FALSE(value);
  text = testprint::PrintObjectToText(account, options, "account_v5");
  EXPECT_NE(text.find("FTP Write"), std::string::npos) << text;
  // Both words have to appear: writing by FTP was switched on above, while reading still has its
  // default, off.
  EXPECT_NE(text.find("Enabled"), std::string::npos);
  EXPECT_NE(text.find("Disabled"), std::string::npos);
}

TEST_F(NetListsTest, AccountsAreFoundByTheirExactName) {
  DSetupNetAccounts accounts;
  auto* a = new DSetupNetAccount;
  a->Username().Set("Operator");
  auto* b = new DSetupNetAccount;
  b->Username().Set("Operator");
  // The list takes over the accounts created here, so the test does not delete them.
  ASSERT_TRUE(accounts.AddTail(a));
  ASSERT_TRUE(accounts.AddTail(b));
  // Two accounts may have the same name; the list does not refuse the second, and the search
  // returns the one added first.
  EXPECT_EQ(accounts.FindByUsername("Operator"), a);
  // Upper and lower case count as different.
  EXPECT_EQ(accounts.FindByUsername("operator"), nullptr);
  EXPECT_TRUE(accounts.AcceptsChildType(124));
  EXPECT_FALSE(accounts.AcceptsChildType(122));
  // A text file's other sections are not taken as accounts.
  DSetupNetAccounts imported;
  ImportInto(imported, "[NetAccounts]\n\n    [[NetConn]]\n    ConnectionNumber=1\n\n    [[NetAccount]]\n    Username=x\n");
  // The connection section comes first in the text, so this also shows that skipping it does not
  // stop the reading of the account that follows.
  ASSERT_EQ(imported.GetChildCount(), 1);
  EXPECT_EQ(imported.FindByUsername("x")->GetTypeId(), 124);
}

TEST_F(NetListsTest, PasswordsOfConnectionsAndAccountsAreSecrets) {
  DSetup setup;
  DSetupNetConn& conn = *setup.GetNetConnections()->FindConnection(1);
  conn.Password().FromString("conn-s3cret");
  auto* account = new DSetupNetAccount;
  account->Username().Set("op");
  account->Password().FromString("acct-s3cret");
  setup.GetNetAccounts()->AddTail(account);
  // The terminal gets the password as it is.
  EXPECT_EQ(conn.Password().Get(), "conn-s3cret");
  EXPECT_EQ(account->Password().Get(), "acct-s3cret");

  Archive out;
  out.WriteObject(&setup);
  // The archive is searched as raw bytes, so a password stored in the clear would be found
  // wherever it stands.
  const std::string bytes(out.GetData().begin(), out.GetData().end());
  const std::string text = ExportText(setup);
  PrintOptions options;
  options.printSetup = 1;
  const std::string printout = testprint::PrintObjectToText(setup, options, "setup_secrets");
  // Archive, text file and printout are three separate ways out of the setup, and neither password
  // may appear in any of them.
  for (const char* secret : {"conn-s3cret", "acct-s3cret"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_EQ(printout.find(secret), std::string::npos) << secret;
  }
  std::unique_ptr<DSetup> archived = ArchiveCopy(setup);
  // Hiding the password must not lose it: the archive here and the text file below both give back
  // the original value.
  EXPECT_EQ(archived->GetNetConnections()->FindConnection(1)->Password().Get(), "conn-s3cret");
  DSetup imported;
  ImportInto(imported, text);
  auto* back = dynamic_cast<DSetupNetAccount*>(
      imported.GetNetAccounts()->FindChildByIndex(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Password().Get(), "acct-s3cret");

  // The verify line shows the mask.
  DSetupNetConn other;
  // After the copy only the password is changed, so it is the one difference the comparison can
  // report and the first entry of the log is about it.
  other.CopyFrom(conn);
  other.Password().FromString("other");
  StartVerifyLog();
  // Reporting is switched on for this one comparison only, so that others leave no entries in the
  // log.
  SetVerifyReporting(true);
  EXPECT_FALSE(other.Compare(conn));
  SetVerifyReporting(false);
  ASSERT_GT(GetVerifyLog()->GetCount(), 0);
  std::string object, message;
  DBase* o = nullptr;
  GetVerifyLog()->GetAt(0, object, message, o);
  // Both sides show the same eight stars although the passwords have 5 and 11 characters, so the
  // message gives away neither the text nor its length.
  EXPECT_EQ(message, "Password:[********] != [********]");

  // Older files hold it in the clear; a stored form that cannot be read is
  // reported and kept.
  DSetupNetAccount plain;
  ImportInto(plain, "[NetAccount]\nUsername=op\nPassword=clear\n");
  EXPECT_EQ(plain.Password().Get(), "clear");
  const std::string foreign = "JVP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  // Earlier questions are cleared so that the count below belongs to this import alone.
  prompt.asked.clear();
  DSetupNetAccount locked;
  ImportInto(locked, "[NetAccount]\nUsername=op\nPassword=" + foreign + "\n");
  EXPECT_EQ(prompt.asked.size(), 1u);
  EXPECT_TRUE(locked.Password().IsLocked());
  // The stored form is written out again unchanged. Saving a setup whose password could not be
  // read therefore does not destroy it.
  EXPECT_NE(ExportText(locked).find("Password=" + foreign), std::string::npos);
}

TEST_F(NetListsTest, AlarmImportProjects) {
  DAlarmImportProject entry;
  // The export gives the starting values in their written order; a station number of -1 is the
  // default, which Reset restores at the end of this test.
  EXPECT_EQ(ExportedLines(entry),
            (std::vector<std::string>{"ProjectName=", "AutoImport=FALSE", "StationNo=-1", "VNTPServer=0"}));
  entry.ProjectName().Set("Line 2");
  EXPECT_EQ(entry.GetDisplayName(), "Alarm import projectLine 2");
  entry.StationNo().Set(4);
  entry.VNTPServer().Set(3);
  entry.AutoImport().Set(true);

  DAlarmImportProjectContainer container;
  // Type 124 is the network account, which has a list of its own; the alarm import project is 125.
  EXPECT_FALSE(container.AcceptsChildType(124));
  ASSERT_TRUE(container.AcceptsChildType(125));
  auto* copy = new DAlarmImportProject;
  // The container gets a copy, so the local entry keeps its values and can serve for the
  // comparison at the end.
  copy->CopyFrom(entry);
  container.AddTail(copy);
  std::unique_ptr<DAlarmImportProjectContainer> archived = ArchiveCopy(container);
  ASSERT_EQ(archived->GetChildCount(), 1);
  EXPECT_TRUE(archived->Compare(container));
  DAlarmImportProjectContainer imported;
  ImportInto(imported, ExportText(container));
  ASSERT_EQ(imported.GetChildCount(), 1);
  auto& back = static_cast<DAlarmImportProject&>(*imported.FindChildByIndex(0));
  EXPECT_EQ(back.ProjectName().Get(), "Line 2");
  EXPECT_EQ(back.StationNo().Get(), 4);
  EXPECT_TRUE(back.AutoImport().Get());

  back.Reset();
  EXPECT_EQ(back.StationNo().Get(), -1);
  EXPECT_EQ(back.ProjectName().Get(), "");
  EXPECT_FALSE(back.Compare(entry));
}

}  // namespace
}  // namespace setuptest

TEST(IPAddressText, FourNumbersBelow256WithSingleDots) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Each number has one to three digits and a value up to 255. So 010 passes, 256 fails by its
  // value, and 0004 fails by its length although its value is small. Spaces are not trimmed, and a
  // number too large for 32 bits must be refused, not wrapped round.
  const Case cases[] = {{"192.168.1.1", true}, {"0.0.0.0", true},       {"255.255.255.255", true},
                        {"010.1.1.1", true},   {"1.2.3.256", false},    {"1.2.3.4.5", false},
                        {"1..2.3", false},     {"1.2.3.1000", false},   {"", false},
                        {"1.2.3", false},      {"1.2.3.4.", false},     {".1.2.3", false},
                        {" 1.2.3.4", false},   {"1.2.3.4 ", false},     {"a.b.c.d", false},
                        {"1.2.3.0004", false}, {"99999999999.1.1.1", false}};
  for (const Case& c : cases) EXPECT_EQ(IPAddressProperty::IsValidAddressText(c.text), c.valid) << c.text;
  DSetupNetConn conn;
  // Set stores the text whether or not it is an address; validity is a separate question that the
  // caller has to ask.
  conn.Gateway().Set("10.0.0.256");
  EXPECT_FALSE(conn.Gateway().IsValidAddress());
  conn.Gateway().Set("10.0.0.255");
  EXPECT_TRUE(conn.Gateway().IsValidAddress());
}
