// The setup records of their own: modem "MO", data buffer "DL", expansion
// slots "EX", and the network's connections "NC", accounts "NA" and services
// "NS", written and read back on the recording frame.

#include <memory>
#include <string>
#include <vector>

#include "terminal/setup/DCommPort.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/DSetupDataBuffert.h"
#include "terminal/setup/DSetupExpansionPorts.h"
#include "terminal/setup/DSetupPeripherals.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "tests/codec/SetupCodecFixture.h"

namespace {

using namespace setupcodectest;
using enum ModelId;

// Writes setup objects through the current model's codecs into a RecordingFrame, inspects the
// recorded kind, number and fields, and loads the same records into new objects to compare. SetUp
// makes an R700V4 model current, and a case calls Use before building its objects when it needs
// another one, because the defaults come from the current model. Codecs are fetched from the model
// in use, so they are fetched again after a switch. Lists travel as one record per item, numbered
// from zero, and further cases feed hand-made records or scripted refusals to reach the error
// paths.
class SetupListRecords : public SetupCodecTest {
 protected:
  // Reads every sent record back through the codec into the object.
  static void ReadAll(RecordCodec& codec, const std::vector<RecordingFrame::Record>& records, DBase& into) {
    // One frame serves all the records, loaded and read one at a time in the order they were sent.
    // The result of Read is dropped, so the caller has to compare the object afterwards to notice
    // a failure.
    RecordingFrame frame;
    for (const RecordingFrame::Record& r : records) {
      frame.LoadRecord(r);
      codec.Read(frame, into);
    }
  }
};

TEST_F(SetupListRecords, TheModemRecordGrowsByTheTimeOutOnV5) {
  // The second number is the count of fields in the record, one more on V5.
  for (const auto& [id, count] : std::vector<std::pair<ModelId, size_t>>{{R700V4, 23}, {R700V5, 24}}) {
    Use(id);
    DSetupModem modem;
    modem.ControlBlockReg().FromString("D10");
    modem.PhoneNo(3).Set("0123");
    modem.DialMode().SetValue(1);  // Pulse
    RecordingFrame frame;
    ASSERT_TRUE(Model().GetDSetupModemCodec()->Write(frame, modem));
    ASSERT_EQ(frame.GetRecords().size(), 1u);
    EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::MO);
    const std::vector<std::string> f = frame.GetRecords()[0].Fields();
    ASSERT_EQ(f.size(), count) << GetModelClassName(id);
    // The dial mode travels as its number, here 1 for Pulse. The phone number is sent as text, so
    // its leading zero survives the round trip.
    EXPECT_EQ(f[1], "1");
    EXPECT_EQ(f[9], "4");
    EXPECT_EQ(f[10], "0123");
    DSetupModem received;
    ReadAll(*Model().GetDSetupModemCodec(), frame.GetRecords(), received);
    EXPECT_EQ(received.PhoneNo(3).Get(), "0123");
    EXPECT_EQ(received.ControlBlockReg().GetText(), "D10");
    EXPECT_EQ(received.DialMode().GetValue(), 1);
  }
  // An unknown dial code reads as Pulse.
  DSetupModem modem;
  RecordingFrame frame;
  // The loop has left the V5 model current. Code 5 is no dial mode, yet the read yields the valid
  // choice 1 and does not store the number as received.
  frame.LoadRecord(RecordKind::MO, RecordingFrame::Body({"", "5"}));
  Model().GetDSetupModemCodec()->Read(frame, modem);
  EXPECT_EQ(modem.DialMode().GetValue(), 1);
}

TEST_F(SetupListRecords, TheDataBufferCarriesItsControlSignalAndSize) {
  Use(QOV90_100);
  DSetupDataBuffert buffer;
  buffer.IOControl().FromString("D5");
  buffer.Size().Set(100);
  RecordingFrame frame;
  ASSERT_TRUE(Model().GetDSetupDataBuffertCodec()->Write(frame, buffer));
  ASSERT_EQ(frame.GetRecords().size(), 1u);
  EXPECT_EQ(frame.GetRecords()[0].kind, RecordKind::DL);
  // The body is exactly two fields, the control signal first and the size second.
  EXPECT_EQ(frame.GetRecords()[0].body, RecordingFrame::Body({"D5", "100"}));
  DSetupDataBuffert received;
  ReadAll(*Model().GetDSetupDataBuffertCodec(), frame.GetRecords(), received);
  EXPECT_EQ(received.Size().Get(), 100u);
  EXPECT_EQ(received.IOControl().GetText(), "D5");
}

TEST_F(SetupListRecords, OneExpansionRecordPerSlot) {
  for (const auto& [id, slots] : std::vector<std::pair<ModelId, size_t>>{{R300V4, 1}, {R700V4, 2}}) {
    Use(id);
    DSetup setup;
    DSetupExpansionPorts& ports = *setup.GetExpansionPorts();
    // Cards count from one but records from zero: the card of PBDP(2) travels in the record that
    // starts with 1. The second card is set only where the terminal has a second slot.
    ports.Card1Type().SetValue(DSetupExpansionPorts::kMemory);
    ports.Memory().Size().SetValue(2);
    if (slots == 2) {
      ports.Card2Type().SetValue(DSetupExpansionPorts::kPBDP);
      ports.PBDP(2).IOAreaSize().Set(16);
    }
    RecordingFrame frame;
    ASSERT_TRUE(Model().GetDSetupExpansionPortsCodec()->Write(frame, ports));
    ASSERT_EQ(frame.GetRecords().size(), slots) << GetModelClassName(id);
    for (size_t i = 0; i < slots; ++i) {
      EXPECT_EQ(frame.GetRecords()[i].kind, RecordKind::EX);
      EXPECT_EQ(frame.GetRecords()[i].Fields()[0], std::to_string(i));
    }
    // The memory size is a choice in the object but a byte count in the record. Choice 2 is sent
    // as 8388608, which is 8 x 1024 x 1024, and reading has to find the choice again from that
    // number.
    EXPECT_NE(frame.GetRecords()[0].body.find("8388608"), std::string::npos);
    DSetup received;
    ReadAll(*Model().GetDSetupExpansionPortsCodec(), frame.GetRecords(), *received.GetExpansionPorts());
    EXPECT_EQ(received.GetExpansionPorts()->Card1Type().GetValue(), DSetupExpansionPorts::kMemory);
    EXPECT_EQ(received.GetExpansionPorts()->Memory().Size().GetValue(), 2);
    if (slots == 2) {
      EXPECT_EQ(received.GetExpansionPorts()->PBDP(2).IOAreaSize().Get(), 16u);
    }
  }
  // A slot the terminal does not have, or a negative one, is refused.
  Use(R300V4);
  DSetup setup;
  // A terminal with one slot accepts slot 0 only, so both an index past the end and one below zero
  // make Read return false.
  for (const char* slot : {"1", "-1"}) {
    RecordingFrame frame;
    frame.LoadRecord(RecordKind::EX, RecordingFrame::Body({slot, "4"}));
    EXPECT_FALSE(Model().GetDSetupExpansionPortsCodec()->Read(frame, *setup.GetExpansionPorts())) << slot;
  }
}

// The baud rate belongs to the network port, not to the card, so the codec goes through the setup
// to reach it. Both sides therefore need a whole DSetup and not just the expansion ports.
TEST_F(SetupListRecords, TheFiftyECardCarriesTheNetworkPortsLine) {
  Use(R700V1_10);
  DSetup setup;
  setup.GetExpansionPorts()->Card1Type().SetValue(DSetupExpansionPorts::k50E);
  setup.GetNetPort()->Baudrate().Set(115200);
  RecordingFrame frame;
  ASSERT_TRUE(Model().GetDSetupExpansionPortsCodec()->Write(frame, *setup.GetExpansionPorts()));
  // The rate is shortened to 115 in the record. Reading has to map that to 115200; multiplying by
  // a thousand would give 115000.
  EXPECT_NE(frame.GetRecords()[0].body.find("115\n"), std::string::npos);
  DSetup received;
  ReadAll(*Model().GetDSetupExpansionPortsCodec(), frame.GetRecords(), *received.GetExpansionPorts());
  EXPECT_EQ(received.GetNetPort()->Baudrate().Get(), 115200u);
}

TEST_F(SetupListRecords, ConnectionsAndTheirLogonScripts) {
  DSetup setup;
  DSetupNetConnections& list = *setup.GetNetConnections();
  DSetupNetConn& first = *list.FindConnection(1);
  first.ConnectionName().Set("uplink");
  first.LogonScript(0).Set("a");
  first.LogonScript(2).Set("b");
  // With the request switched off, the address set on the next line is not sent, and its field
  // stays empty.
  first.RequestLocalAddress().Set(false);
  first.RequestedLocalAddress().Set("10.0.0.9");
  list.FindConnection(2)->LogonScript(1).Set("x");
  RecordCodec& codec = *Model().GetDSetupNetConnCodec();
  RecordingFrame frame;
  ASSERT_TRUE(codec.Write(frame, list));
  ASSERT_EQ(frame.GetRecords().size(), 2u);
  // Connections are looked up from 1 but their records are numbered from 0.
  EXPECT_EQ(frame.GetRecords()[0].number, 0);
  EXPECT_EQ(frame.GetRecords()[1].number, 1);
  const std::vector<std::string> f = frame.GetRecords()[0].Fields();
  ASSERT_EQ(f.size(), 27u);
  // The ten script lines become one field with a carriage return before each line once text has
  // begun. Row 0 holds a, row 1 is empty and row 2 holds b, so two returns stand between them, and
  // the seven empty rows 3 to 9 add seven more.
  EXPECT_EQ(f[11], "a\r\rb\r\r\r\r\r\r\r");
  EXPECT_EQ(f[20], "");
  // A leading empty line adds nothing; empty lines after text add their CR.
  EXPECT_EQ(frame.GetRecords()[1].Fields()[11], "x" + std::string(8, '\r'));

  DSetup other;
  DSetupNetConnections& into = *other.GetNetConnections();
  // Set before the read to show that an empty address field leaves the stored address alone
  // instead of clearing it.
  into.FindConnection(1)->RequestedLocalAddress().Set("10.1.1.1");
  ReadAll(codec, frame.GetRecords(), into);
  DSetupNetConn& back = *into.FindConnection(1);
  EXPECT_EQ(back.ConnectionName().Get(), "uplink");
  for (int row = 0; row < DSetupNetConn::kLogonRows; ++row)
    EXPECT_EQ(back.LogonScript(row).Get(), first.LogonScript(row).Get()) << row;
  EXPECT_EQ(back.RequestedLocalAddress().Get(), "10.1.1.1");
  // The text was written in row 1 and comes back in row 0. Leading empty rows are not sent, so a
  // script that starts with them moves up.
  EXPECT_EQ(into.FindConnection(2)->LogonScript(0).Get(), "x");

  // A record for a connection that is not there changes nothing; a script of
  // more than ten lines keeps the rest in the last line.
  RecordingFrame late;
  // Record number 4 would be connection 5, which this list does not have. Read still returns true,
  // so its result does not tell whether anything was stored.
  late.LoadRecord(RecordKind::NC, RecordingFrame::Body({"ghost"}), 4);
  EXPECT_TRUE(codec.Read(late, into));
  EXPECT_EQ(back.ConnectionName().Get(), "uplink");
  RecordingFrame longScript;
  std::vector<std::string> fields(27, "");
  // Eleven lines for ten rows: rows 0 to 8 take one line each, and row 9 takes the remaining two
  // with the return still between them.
  fields[11] = "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11";
  std::string body;
  for (const std::string& field : fields) body += field + "\n";
  longScript.LoadRecord(RecordKind::NC, body, 0);
  codec.Read(longScript, into);
  EXPECT_EQ(back.LogonScript(9).Get(), "10\r11");
}

TEST_F(SetupListRecords, ScriptLengthsAndConnectionDefaults) {
  DSetupNetConn conn;
  auto* rules = dynamic_cast<DSetupNetConnRules*>(Model().GetDSetupNetConnCodec());
  ASSERT_NE(rules, nullptr);
  // The limit applies to the whole script, not to one row. Ten rows of 20 make 200 characters and
  // pass; raising row 3 to 32 makes 212 and fails.
  for (int row = 0; row < DSetupNetConn::kLogonRows; ++row) conn.LogonScript(row).Set(std::string(20, 'a'));
  EXPECT_EQ(rules->CheckLogonScript(conn, nullptr), 0);
  conn.LogonScript(3).Set(std::string(32, 'a'));
  Property* failing = nullptr;
  EXPECT_EQ(rules->CheckLogonScript(conn, &failing), 1013);
  // The failure is reported on the first row, although row 3 is the one that grew.
  EXPECT_EQ(failing, &conn.LogonScript(0));
  EXPECT_EQ(conn.TerminalAddress().Get(), "192.168.1.1");
  EXPECT_EQ(conn.Security().GetValue(), 1);
  // The V4 terminals do not offer the connect signals but write them.
  EXPECT_FALSE(Model().GetDSetupNetConnCodec()->IsPropertyActive(conn.ConnectSignal()));
  // The same connection object is used again. Whether the property is active depends on the model
  // whose codec is asked, not on the object.
  Use(R700V5);
  EXPECT_TRUE(Model().GetDSetupNetConnCodec()->IsPropertyActive(conn.ConnectSignal()));
}

// The data buffer's terminals store every field as read: a buffer the
// terminal holds without a control signal comes back without one.
TEST_F(SetupListRecords, TheDataBufferStoresEveryFieldAsRead) {
  struct Case {
    std::string body;
    const char* control;
    uint32_t size;
    uint32_t doneBytes;
  };
  // The last column fits twice the size plus 5, so 7 gives 19 and 100 gives 205, while a size of 0
  // gives 0. An empty size field stores 0, but a missing one leaves the 100 that was there before.
  const Case cases[] = {
      {RecordingFrame::Body({"D9", "7"}), "D9", 7, 19},
      {RecordingFrame::Body({"", "7"}), "", 7, 19},
      {RecordingFrame::Body({"D9", ""}), "D9", 0, 0},
      {RecordingFrame::Body({"D9"}), "D9", 100, 205},  // cut short: the size stays
  };
  for (ModelId id : {QOV90_100, QOV12}) {
    Use(id);
    for (const Case& c : cases) {
      DSetupDataBuffert buffer;
      // Both properties start with values that differ from the records, so a field that the read
      // skips can be told from one that it stores.
      buffer.IOControl().FromString("D5");
      buffer.Size().Set(100);
      RecordingFrame frame;
      frame.LoadRecord(RecordKind::DL, c.body);
      EXPECT_TRUE(Model().GetDSetupDataBuffertCodec()->Read(frame, buffer));
      EXPECT_EQ(frame.GetStatus(), TransferStatus::DataBuf);
      EXPECT_EQ(buffer.IOControl().GetText(), c.control) << GetModelClassName(id) << " " << c.body;
      EXPECT_EQ(buffer.Size().Get(), c.size) << GetModelClassName(id) << " " << c.body;
      EXPECT_EQ(frame.GetDoneBytes(), c.doneBytes) << GetModelClassName(id) << " " << c.body;
    }
  }
  DSetupDataBuffert buffer;
  RecordingFrame refused;
  // Without retries the single refusal is final, and Write has to return false and leave the frame
  // in the error state.
  refused.SetMaxRetries(0);
  refused.ScriptAnswers({RecordingFrame::Answer::Nak});
  EXPECT_FALSE(Model().GetDSetupDataBuffertCodec()->Write(refused, buffer));
  EXPECT_EQ(refused.GetStatus(), TransferStatus::Error);
}

TEST_F(SetupListRecords, AccountsAndTheirRights) {
  // The rights travel as one number with a bit for each right. V4 terminals know two of them, so
  // all rights on gives 1 + 2 = 3, while V5 terminals know four, which gives 15. Setting every
  // right on V4 does no harm, as the extra ones are not sent.
  for (const auto& [id, rights] : std::vector<std::pair<ModelId, std::string>>{{R700V4, "3"}, {R700V5, "15"}}) {
    Use(id);
    DSetupNetAccounts list;
    for (const char* name : {"ann", "bob", "cid"}) {
      auto* account = new DSetupNetAccount;
      account->Username().Set(name);
      account->Password().Set(std::string(name) + "!");
      for (int i = 0; i < DSetupNetAccount::kRights; ++i) account->SetRight(i, true);
      list.AddTail(account);
    }
    RecordCodec& codec = *Model().GetDSetupNetAccountCodec();
    RecordingFrame frame;
    ASSERT_TRUE(codec.Write(frame, list));
    ASSERT_EQ(frame.GetRecords().size(), 3u);
    EXPECT_EQ(frame.GetRecords()[2].number, 2);
    EXPECT_EQ(frame.GetRecords()[0].body, RecordingFrame::Body({"ann", "ann!", rights}));
    DSetupNetAccounts received;
    ReadAll(codec, frame.GetRecords(), received);
    ASSERT_NE(received.FindByUsername("cid"), nullptr);
    EXPECT_EQ(received.FindByUsername("cid")->Password().Get(), "cid!");
  }
  // Rights 12 on a V4 terminal: the two rights it knows go off.
  Use(R700V4);
  DSetupNetAccounts list;
  RecordingFrame frame;
  // 12 is 8 + 4, so the bits of rights 0 and 1 are clear. A new account starts with those two on,
  // which means the record itself has switched them off. The bit of right 2 is set, but this
  // terminal does not know it and the right stays off.
  frame.LoadRecord(RecordKind::NA, RecordingFrame::Body({"dan", "", "12"}));
  Model().GetDSetupNetAccountCodec()->Read(frame, list);
  DSetupNetAccount* dan = list.FindByUsername("dan");
  ASSERT_NE(dan, nullptr);
  EXPECT_FALSE(dan->Right(0).Get());
  EXPECT_FALSE(dan->Right(1).Get());
  EXPECT_FALSE(dan->Right(2).Get());
  // Names and passwords.
  RecordCodec& codec = *Model().GetDSetupNetAccountCodec();
  DSetupNetAccount account;
  // Twenty-one characters are too long for a user name. An empty password is accepted, one with a
  // byte outside ASCII is not, and the missing user name is reported before the bad password that
  // is still in place.
  account.Username().Set(std::string(21, 'u'));
  EXPECT_EQ(Validate(codec, account), 1013);
  account.Username().Set("ok");
  EXPECT_EQ(Validate(codec, account), 0);
  account.Password().Set("caf\xE9");
  EXPECT_EQ(Validate(codec, account), 1040);
  account.Username().Set("");
  EXPECT_EQ(Validate(codec, account), 1036);
}

// Accounts read back in their order; a missing or empty field keeps the new
// account's default; a refused record stops the list.
TEST_F(SetupListRecords, AccountsReadBackInOrderAndARefusedOneStops) {
  Use(R700V5);
  DSetupNetAccounts list;
  // The names are out of alphabetical order on purpose of the comparison below: a list that sorted
  // its items would come back differently.
  for (const char* name : {"cid", "ann", "bob"}) {
    auto* account = new DSetupNetAccount;
    account->Username().Set(name);
    account->SetRight(0, false);
    account->SetRight(3, true);
    list.AddTail(account);
  }
  RecordCodec& codec = *Model().GetDSetupNetAccountCodec();
  RecordingFrame frame;
  ASSERT_TRUE(codec.Write(frame, list));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::NetworkAccounts);
  ASSERT_EQ(frame.GetRecords().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(frame.GetRecords()[size_t(i)].kind, RecordKind::NA);
    EXPECT_EQ(frame.GetRecords()[size_t(i)].number, i);
  }
  // Right 1 is still on by default, right 0 was switched off and right 3 on, which gives 2 + 8 =
  // 10. The password was never set and is sent as an empty field.
  EXPECT_EQ(frame.GetRecords()[1].body, RecordingFrame::Body({"ann", "", "10"}));
  DSetupNetAccounts received;
  ReadAll(codec, frame.GetRecords(), received);
  std::vector<std::string> names;
  received.ForEachItem([&](DSetupNetAccount& a) { names.push_back(a.Username().Get()); });
  EXPECT_EQ(names, (std::vector<std::string>{"cid", "ann", "bob"}));

  for (const std::string& body : {RecordingFrame::Body({"eve", "pw", ""}), RecordingFrame::Body({"eve"})}) {
    DSetupNetAccounts one;
    RecordingFrame in;
    in.LoadRecord(RecordKind::NA, body);
    codec.Read(in, one);
    DSetupNetAccount* eve = one.FindByUsername("eve");
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(in.GetStatus(), TransferStatus::NetworkAccounts);
    // The first two rights are on in a new account, and neither an empty rights field nor a
    // missing one changes them.
    for (int i = 0; i < DSetupNetAccount::kRights; ++i) EXPECT_EQ(eve->Right(i).Get(), i < 2) << i;
  }

  RecordingFrame refused;
  refused.SetMaxRetries(0);
  // The first record is accepted and the second refused. Two records are therefore on the frame,
  // and the third account is not sent.
  refused.ScriptAnswers({RecordingFrame::Answer::Ack, RecordingFrame::Answer::Nak});
  EXPECT_FALSE(codec.Write(refused, list));
  EXPECT_EQ(refused.GetStatus(), TransferStatus::Error);
  EXPECT_EQ(refused.GetRecords().size(), 2u);
}

// The terminal bytes of an account: the user name's and the password's room,
// the rights, and the model's object header.
TEST_F(SetupListRecords, TheBytesOfAnAccount) {
  struct Case {
    const char* name;
    const char* password;
    int terms;
  };
  // An empty text costs one byte. Otherwise a user name costs its length plus 4 and a password its
  // length plus 3, so ann takes 7, secret takes 9 and pw takes 5. The rights add 3 in each case.
  const Case cases[] = {{"", "", 1 + 3}, {"ann", "", 7 + 3}, {"ann", "secret", 7 + 9 + 3}, {"", "pw", 1 + 5 + 3}};
  for (ModelId id : {R700V4, R700V5}) {
    Use(id);
    const int tail = Model().GetObjectHeaderSize() + Model().GetObjectTypeSize() + 1;
    for (const Case& c : cases) {
      DSetupNetAccount account;
      account.Username().Set(c.name);
      account.Password().Set(c.password);
      account.SetRight(0, false);  // the rights always count 3
      EXPECT_EQ(Model().GetDSetupNetAccountCodec()->GetRecordSize(account), c.terms + tail)
          << GetModelClassName(id) << " " << c.name << "/" << c.password;
    }
  }
}

TEST_F(SetupListRecords, ServicesByModelAndTheMailAddresses) {
  Use(R700V5);
  DSetup setup;
  DSetupNetServices& services = *setup.GetNetServices();
  // Reset fills the list with its services, so the lookup that follows finds the mail client.
  services.Reset();
  auto* smtp = services.FindService<DSetupNetServiceSMTPClient>();
  ASSERT_NE(smtp, nullptr);
  smtp->AddAddress("a@b.c");
  smtp->AddAddress("d@e.f");
  smtp->MailServer().Set("mail");
  RecordCodec& codec = *Model().GetDSetupNetServicesCodec();
  RecordingFrame frame;
  ASSERT_TRUE(codec.Write(frame, services));
  // Zero also means that no SC record was found, so the assertion below covers both cases: the
  // record must exist and must not be the first.
  size_t smtpAt = 0;
  for (size_t i = 0; i < frame.GetRecords().size(); ++i)
    if (!frame.GetRecords()[i].Fields().empty() && frame.GetRecords()[i].Fields()[0] == "SC") smtpAt = i;
  ASSERT_GT(smtpAt, 0u);
  // The mail client takes 17 records: its own, fifteen for the addresses, and one that holds only
  // the list end character. An address record has no service code in front, so it can be
  // understood only by its place after the SC record.
  ASSERT_GE(frame.GetRecords().size(), smtpAt + 17);
  EXPECT_EQ(frame.GetRecords()[smtpAt + 1].Fields()[0], "a@b.c");
  EXPECT_EQ(frame.GetRecords()[smtpAt + 16].body, std::string(1, char(TransferFrame::kListEnd)));

  DSetup other;
  other.GetNetServices()->Reset();
  ReadAll(codec, frame.GetRecords(), *other.GetNetServices());
  auto* back = other.GetNetServices()->FindService<DSetupNetServiceSMTPClient>();
  StringEntryProperty* entry = nullptr;
  // Addresses are counted from 1, so this is the second one added.
  ASSERT_TRUE(back->GetAddress(2, entry));
  EXPECT_EQ(entry->Get(), "d@e.f");
  EXPECT_EQ(back->MailServer().Get(), "mail");

  // No FTP record on a V4 terminal, even with the service in the list.
  Use(R700V4);
  DSetupNetServices v4;
  v4.AddTail(new DSetupNetServiceFTPServer);
  // The service is switched on, so the empty result comes from the model's lack of FTP and not
  // from a disabled service. Writing nothing still counts as success.
  static_cast<DSetupNetService*>(v4.FindServiceByType(netservice::kFTPServer))->SetEnabled(true);
  RecordingFrame v4frame;
  ASSERT_TRUE(Model().GetDSetupNetServicesCodec()->Write(v4frame, v4));
  EXPECT_TRUE(v4frame.GetRecords().empty());
  // A terminal-control record with an empty enabled field turns it on.
  v4.AddTail(new DSetupNetServiceTermCtrl);
  auto* tc = v4.FindService<DSetupNetServiceTermCtrl>();
  // Switched off first, because otherwise the effect of the empty field could not be seen.
  tc->SetEnabled(false);
  RecordingFrame in;
  in.LoadRecord(RecordKind::NS, RecordingFrame::Body({"TC", "", "6001"}));
  Model().GetDSetupNetServicesCodec()->Read(in, v4);
  EXPECT_TRUE(tc->IsEnabled());
  auto* rules = dynamic_cast<DSetupNetServicesCodecRules*>(Model().GetDSetupNetServicesCodec());
  // Port 0 is below the permitted range and 10000 above it, and each side has its own code.
  tc->NetServicePort().Set(0);
  EXPECT_EQ(rules->CheckServicePort(tc->NetServicePort()), 1003);
  tc->NetServicePort().Set(10000);
  EXPECT_EQ(rules->CheckServicePort(tc->NetServicePort()), 1004);
  EXPECT_FALSE(rules->SupportsServiceType(netservice::kFTPServer));
}

TEST_F(SetupListRecords, ADuplicateVNTPServerIsReportedAtItsSecondPlace) {
  DSetupNetServices services;
  services.Reset();
  auto* client = services.FindService<DSetupNetServiceVNTPClient>();
  ASSERT_NE(client, nullptr);
  client->SetEnabled(true);
  // Entries 2 and 6 hold the same server. The later of the two is reported, so the user is led to
  // the repetition and the first entry can stay.
  client->ServerEntry(2).Set("10.0.0.1");
  client->ServerEntry(6).Set("10.0.0.1");
  Property* failing = nullptr;
  EXPECT_EQ(client->ValidateService(*dynamic_cast<DSetupNetServicesCodecRules*>(Model().GetDSetupNetServicesCodec()),
                                    &failing),
            1071);
  EXPECT_EQ(failing, &client->ServerEntry(6));
}

TEST_F(SetupListRecords, AListRecordThatDoesNotFitIsNotSent) {
  DSetupNetAccounts list;
  auto* account = new DSetupNetAccount;
  // Write does not apply the length check for user names; it fails because 300 characters cannot
  // fit a frame of 100. Nothing is recorded, so no part of the item goes out.
  account->Username().Set(std::string(300, 'u'));
  list.AddTail(account);
  RecordingFrame frame;
  frame.SetMaxFrame(100);
  EXPECT_FALSE(Model().GetDSetupNetAccountCodec()->Write(frame, list));
  EXPECT_TRUE(frame.GetRecords().empty());
  EXPECT_EQ(frame.GetStatus(), TransferStatus::Error);
  EXPECT_NE(frame.GetErrorMessage().find("cannot be sent"), std::string::npos);
}


TEST_F(SetupListRecords, TheV4FamilyOffersTheClockServerAndTheV5FamilyDoesNot) {
  struct Case {
    ModelId model;
    bool offered;
  };
  const Case cases[] = {{R300V4, true},  {R600V4, true},  {R710V4, true},  {R900V4_10, true}, {R900VT, true},
                        {R910V4, true},  {R700V4, true},  {R300V5, false}, {R600V5, false},   {R710V5, false},
                        {R900V5, false}, {R900VTV5, false}, {R910V5, false}};
  for (const Case& c : cases) {
    // This model is not made current, so the answer has to come from the codec's own model. The
    // pointer is kept in a local variable because the rules are used until the end of the loop
    // body.
    auto model = CreateModelOfClass(c.model);
    auto* rules = dynamic_cast<DSetupNetServicesCodecRules*>(model->GetDSetupNetServicesCodec());
    ASSERT_NE(rules, nullptr) << GetModelClassName(c.model);
    DSetupNetServiceVNTPServer server;
    // Both values are tried because the answer must depend on the model alone and not on how the
    // property is set.
    for (bool value : {false, true}) {
      server.ClockSync().Set(value);
      EXPECT_EQ(rules->SupportsClockSync(server.ClockSync()), c.offered) << GetModelClassName(c.model) << value;
    }
  }
}

}  // namespace
