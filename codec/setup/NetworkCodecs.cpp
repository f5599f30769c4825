// The TCP/IP codecs of the V4/V5 terminals: connections ("NC", one record
// per connection), accounts ("NA", one per account) and services ("NS", one
// per offered service, the mail client's addresses in records of their own).

#include <memory>
#include <string>

#include "codec/framework/FieldHelpers.h"
#include "codec/setup/SetupCodecSupport.h"
#include "comm/TransferFrame.h"
#include "model/core/IOProperty.h"
#include "platform/CodePage.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/SetupRules.h"
#include "terminal/setup/network/DSetupNetAccounts.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetService.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "terminal/setup/network/NetServicesRules.h"

namespace {

using namespace setupcodec;

// The fixed part that the three GetRecordSize methods of this file add to every record. The
// getters are called on a non-const model, so constness is cast away here to let const callers use
// them.
int TailBytes(const TerminalModel& model) {
  auto& m = const_cast<TerminalModel&>(model);
  return m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
}

// Sends a record of a list and begins the next one, numbered one higher. An
// empty record is sent as it is (a mail address that is not set).
bool SendAndContinue(TransferFrame& frame) {
  // Kind and number are taken before the send, so the next record continues from the one just
  // built whatever the send leaves in the frame.
  const int32_t kind = frame.GetSendKind();
  const int32_t number = frame.GetRecordNumber(TransferFrame::RecordSide::Send);
  // A failed send begins no new record, so the caller must stop writing at this point.
  if (!SendBuiltRecord(frame)) return false;
  frame.BeginRecord(kind);
  frame.SetRecordNumber(number + 1);
  return true;
}

// Writes every item of a list as a record of its own: `item` writes one
// item's fields; an item that does not fit is not sent and fails the write,
// naming it.
template <class List, class Item, class WriteItem, class NameOf>
bool WriteEachItem(TransferFrame& frame, List& list, int32_t kind, int32_t status, WriteItem item, NameOf name) {
  // The first record is begun before the list is looked at. With an empty list nothing is sent and
  // the result is true; after the last item a begun but unsent record stays in the frame.
  frame.BeginRecord(kind);
  frame.SetStatus(status);
  bool ok = true;
  list.ForEachItem([&](Item& each) {
    // The callback cannot end the iteration, so after the first failure the remaining items are
    // passed over here. Otherwise a later success would overwrite the failure in ok.
    if (!ok) return;
    ok = item(each) ? SendAndContinue(frame) : RefuseTooLarge(frame, name(each));
  });
  return ok;
}

// ---------------------------------------------------------------- connections

// The logon script as the terminal keeps it: the lines joined by CR, no CR
// in front of the first non-empty line.
std::string JoinScript(DSetupNetConn& c) {
  // Empty lines after the first filled one keep their CR. With ten rows "a", "", "b" and seven
  // empty ones, the result is "a", two CRs, "b" and seven CRs. Leading empty lines vanish, so a
  // script that starts in row 1 comes back from SplitScript in row 0. Ten empty rows give an empty
  // text.
  std::string text;
  for (int row = 0; row < DSetupNetConn::kLogonRows; ++row) {
    if (!text.empty()) text += '\r';
    text += c.LogonScript(row).Get();
  }
  return text;
}

// The received script cut at its CRs into the ten lines; whatever follows the
// ninth CR stays in the last line, so that nothing received is lost.
void SplitScript(DSetupNetConn& c, std::string_view text) {
  // Every row is set, so rows beyond the received text are cleared and no line of an older script
  // remains. "a", CR, "b" fills rows 0 and 1 and empties the others.
  for (int row = 0; row < DSetupNetConn::kLogonRows; ++row) {
    const bool last = row == DSetupNetConn::kLogonRows - 1;
    const size_t cr = last ? std::string_view::npos : text.find('\r');
    c.LogonScript(row).Set(std::string(text.substr(0, cr)));
    // Without a CR the whole rest has just been stored, so the text becomes empty. Adding 1 to
    // npos would wrap to 0 and store the same text again in the next row.
    text = cr == std::string_view::npos ? std::string_view{} : text.substr(cr + 1);
  }
}

// The kind decides how a field is converted in both directions. Number and Flag go out as shorts,
// the others as text; on receipt all of them are read as text first.
enum class ConnField { Text, Number, Flag, Script, Signal, RequestedLocal, RequestedRemote, Secret };
// The key finds the property on the connection object. A key that is not found there makes a Text
// or Signal field fail on writing, while a Number or Flag is sent as 0.
struct ConnColumn {
  const char* key;
  ConnField kind;
};
// The fields of an "NC" record in their order.
constexpr ConnColumn kConnColumns[] = {
    {"ConnectionName", ConnField::Text},      {"TerminalAddress", ConnField::Text},
    {"Subnetmask", ConnField::Text},          {"DNS1", ConnField::Text},
    {"DNS2", ConnField::Text},                {"Gateway", ConnField::Text},
    {"ConfigurationType", ConnField::Number}, {"ActAsServer", ConnField::Number},
    {"UserName", ConnField::Text},            {"Password", ConnField::Secret},
    {"UseLogonScript", ConnField::Flag},      {"LogonScript", ConnField::Script},
    {"ModemEnabled", ConnField::Flag},        {"ModemSetupString", ConnField::Text},
    {"ModemTelephoneNumber", ConnField::Text}, {"SerialProtocol", ConnField::Number},
    {"RequestRemoteAddress", ConnField::Flag}, {"RequestLocalAddress", ConnField::Flag},
    {"Security", ConnField::Number},          {"UseVJCompression", ConnField::Flag},
    {"RequestedLocalAddress", ConnField::RequestedLocal},
    {"RequestedRemoteAddress", ConnField::RequestedRemote},
    {"ModemDisconnectIdle", ConnField::Number}, {"ConnectAtBoot", ConnField::Flag},
    {"ConnectSignal", ConnField::Signal},     {"ConnectedSignal", ConnField::Signal},
    {"UseRemoteAsGW", ConnField::Flag},
};

// The same four keys carry Usage::Never in the V4 rules. Offers consults the rules for these keys
// alone, so a further version-dependent key has to be added here as well as to the rules.
constexpr const char* kConnV5Keys[] = {"ConnectAtBoot", "ConnectSignal", "ConnectedSignal", "UseRemoteAsGW"};

bool IsV5ConnKey(std::string_view key) {
  for (const char* k : kConnV5Keys)
    if (key == k) return true;
  return false;
}

constexpr PropertyRule kConnV4Rules[] = {
    {.key = "ConnectAtBoot", .usage = Usage::Never}, {.key = "ConnectSignal", .usage = Usage::Never},
    {.key = "ConnectedSignal", .usage = Usage::Never}, {.key = "UseRemoteAsGW", .usage = Usage::Never}};
constexpr PropertyRule kConnV5Rules[] = {
    {.key = "ConnectAtBoot"},
    {.key = "ConnectSignal", .check = ValueCheck::DigitalIO},
    {.key = "ConnectedSignal", .check = ValueCheck::AnalogIO},
    {.key = "UseRemoteAsGW"}};
// SetDefaults applies these values, and GetRecordSize compares a connection with an object filled
// from them. A changed default therefore changes the computed size of existing connections too.
constexpr PropertyDefault kConnDefaults[] = {
    Text("TerminalAddress", "192.168.1.1"),     Text("Subnetmask", "255.255.255.0"),
    Text("Gateway", "0.0.0.0"),                 Text("DNS1", "0.0.0.0"),
    Text("DNS2", "0.0.0.0"),                    Number("UseLogonScript", &Const<0>),
    Number("ConnectAtBoot", &Const<1>),         Number("ModemEnabled", &Const<0>),
    Number("SerialProtocol", &Const<0>),        Number("ActAsServer", &Const<0>),
    Number("RequestRemoteAddress", &Const<1>),  Text("RequestedRemoteAddress", "0.0.0.0"),
    Text("OldRequestedRemoteAddress", "192.168.98.2"), Number("RequestLocalAddress", &Const<1>),
    Text("RequestedLocalAddress", "0.0.0.0"),   Text("OldRequestedLocalAddress", "192.168.98.1"),
    Number("Security", &Const<1>),              Number("UseVJCompression", &Const<1>),
    Number("UseRemoteAsGW", &Const<0>)};
const CodecDescription kConnR700V4{.code = "NC", .missingFields = MissingFields::Keep, .rules = kConnV4Rules, .defaults = kConnDefaults};
// Names the V4 description as its base and states just its own rules, which list the same four
// keys without Usage::Never.
const CodecDescription kConnR700V5{.base = &kConnR700V4, .rules = kConnV5Rules};

// Write sends the whole list, one record per connection, while Read handles a single received
// record and fills a connection that already exists in the list. The V4 and V5 variants share this
// code and differ by the description they are built with.
class NetConnCodec : public DescribedCodec, public DSetupNetConnRules {
 public:
  using DescribedCodec::DescribedCodec;

  // A line may have at most 31 characters and all lines together at most 200, not counting the CRs
  // that JoinScript adds. Ten lines of 20 give 200 and pass; seven lines of 31 give 217 and fail.
  // Whichever line is too long, the first one is reported as failing.
  int CheckLogonScript(DBase& object, Property** failing) const override {
    auto* c = dynamic_cast<DSetupNetConn*>(&object);
    if (!c) return 0;
    size_t sum = 0;
    bool tooLong = false;
    for (int row = 0; row < DSetupNetConn::kLogonRows; ++row) {
      const size_t n = c->LogonScript(row).Get().size();
      sum += n;
      tooLong = tooLong || n >= 32;
    }
    if (!tooLong && sum <= 200) return 0;
    if (failing) *failing = &c->LogonScript(0);
    return 1013;
  }
  // The script is checked first, so its code wins over whatever the general rules would report.
  int ValidateObject(DBase& object, Property** failing) const override {
    if (const int code = CheckLogonScript(object, failing)) return code;
    return DescribedCodec::ValidateObject(object, failing);
  }

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* list = dynamic_cast<DSetupNetConnections*>(&object);
    return !list || WriteEachItem<DSetupNetConnections, DSetupNetConn>(
                        frame, *list, RecordKind::NC, TransferStatus::TcpConnections,
                        [&](DSetupNetConn& c) { return WriteConnection(frame, c); },
                        [](DSetupNetConn& c) { return c.ConnectionName().Get(); });
  }

  bool Read(TransferFrame& frame, DBase& object) const override {
    frame.SetStatus(TransferStatus::TcpConnections);
    auto* list = dynamic_cast<DSetupNetConnections*>(&object);
    // The record number counts from 0 and connections from 1, so record 0 belongs to connection 1.
    // The test for a positive number below keeps a negative one from turning into a huge unsigned
    // number.
    const int32_t number = frame.GetRecordNumber(TransferFrame::RecordSide::Receive) + 1;
    DSetupNetConn* c = list && number > 0 ? list->FindConnection(static_cast<uint32_t>(number)) : nullptr;
    if (!c) return true;  // no such connection: nothing changes
    for (const ConnColumn& col : kConnColumns) {
      std::string text;
      // A record may end early: the first field that cannot be read ends the loop, the later
      // properties keep their values and the read still succeeds.
      if (!frame.ReadText(text)) break;
      // The frame reports on the field read last, so the answer is fetched right after the read.
      const bool empty = frame.LastFieldEmpty();
      // Stands before the test for an empty field, so the number is set as soon as the record
      // reaches this eighth column, even if the field itself is empty. A shorter record leaves the
      // number as it was.
      if (col.key == std::string_view("ActAsServer")) c->ConnectionNumber().Set(static_cast<uint32_t>(number));
      // An empty field means unchanged, not cleared: the property keeps the value it had.
      if (empty) continue;
      Property* p = FindObjectProperty(*c, col.key);
      switch (col.kind) {
        case ConnField::Script: SplitScript(*c, text); break;
        case ConnField::Secret: c->Password().Set(text); break;
        case ConnField::Signal:
          if (p) p->SetAndGetText(ParseIOFromTerminal(text));
          break;
        case ConnField::Number:
        case ConnField::Flag:
          // A flag is reduced to 0 or 1, so a received 5 is stored as 1, while a plain number is
          // stored as it comes.
          if (p) SetPropertyNumber(*p, col.kind == ConnField::Flag ? crt::Atol(text) != 0 : crt::Atol(text));
          break;
        default:
          // Plain texts and both requested addresses arrive here. The addresses are stored whether
          // or not the matching request flag is set.
          if (p) p->SetAndGetText(text);
      }
    }
    return true;
  }

  // Acts on a single connection; the list object or anything else passed in is left alone.
  void SetDefaults(DBase& object) const override {
    if (dynamic_cast<DSetupNetConn*>(&object)) DescribedCodec::SetDefaults(object);
  }

  // Estimates the record from what differs from a default connection. One named "Office" with all
  // else at its defaults counts 6 + 4 = 10 bytes, a changed gateway brings it to 15, and the tail
  // comes on top. An object that is no connection has size 0.
  int GetRecordSize(const DBase& object) const override {
    auto* c = dynamic_cast<DSetupNetConn*>(const_cast<DBase*>(&object));
    if (!c) return 0;
    DSetupNetConn fresh;
    SetDefaults(fresh);
    const int ioBytes = GetOwner().GetIORefSize() + 1;
    int size = c->ConnectionName().Get().empty() ? 1 : static_cast<int>(c->ConnectionName().Get().size()) + 4;
    // A property missing on either side counts as equal and adds nothing.
    auto differs = [&](const char* key) {
      const Property* a = FindObjectProperty(*c, key);
      const Property* b = FindObjectProperty(fresh, key);
      return a && b && !a->Equals(*b);
    };
    for (const char* key : {"TerminalAddress", "Subnetmask", "DNS1", "DNS2", "Gateway", "RequestedLocalAddress",
                            "RequestedRemoteAddress"})
      if (differs(key)) size += 5;
    for (const char* key : {"ConfigurationType", "ActAsServer", "UseLogonScript", "ModemEnabled", "SerialProtocol",
                            "RequestRemoteAddress", "RequestLocalAddress", "Security", "UseVJCompression"})
      if (differs(key)) size += 2;
    for (const char* key : {"ConnectAtBoot", "UseRemoteAsGW"})
      if (Offers(key) && differs(key)) size += 2;
    // The lookup can be dereferenced without a test because differs is true just when the property
    // was found on this connection.
    for (const char* key : {"UserName", "ModemSetupString", "ModemTelephoneNumber"})
      if (differs(key)) size += static_cast<int>(FindObjectProperty(*c, key)->GetText().size()) + 3;
    if (!c->Password().Equals(fresh.Password())) size += static_cast<int>(c->Password().Get().size()) + 3;
    // Signals that this terminal version does not offer cost nothing, whatever the object holds.
    for (IOProperty* signal : {&c->ConnectSignal(), &c->ConnectedSignal()})
      if (Offers(signal->GetKey()) && differs(signal->GetKey())) size += ioBytes;
    if (differs("ModemDisconnectIdle")) size += 3;
    // The joined text is measured, so the CRs count as well. A script with the single line "ATZ"
    // in the first of ten rows has 3 + 9 = 12 characters and adds 15 bytes.
    const std::string script = JoinScript(*c);
    if (!script.empty()) size += static_cast<int>(script.size()) + 3;
    return size + TailBytes(GetOwner());
  }

 private:
  // Keys outside the version-dependent list are always offered. For the listed ones a missing rule
  // counts like Usage::Never. FindRule gets a C string, hence the copy of the view, which need not
  // end in a zero.
  bool Offers(std::string_view key) const {
    if (!IsV5ConnKey(key)) return true;
    const PropertyRule* rule = FindRule(std::string(key).c_str());
    return rule && rule->usage != Usage::Never;
  }

  // Writes all columns for either version, including those Offers would deny, because a field is
  // recognised by its position alone. The first field that fails ends the record, and
  // WriteEachItem then refuses it instead of sending a part.
  bool WriteConnection(TransferFrame& frame, DSetupNetConn& c) const {
    for (const ConnColumn& col : kConnColumns) {
      Property* p = FindObjectProperty(c, col.key);
      bool ok = false;
      switch (col.kind) {
        case ConnField::Text: ok = p && frame.WriteText(p->GetText()); break;
        case ConnField::Secret: ok = frame.WriteText(c.Password().Get()); break;
        case ConnField::Number:
        case ConnField::Flag: {
          // A missing property is sent as 0 here, so the fields after it stay in their places.
          const int64_t v = p ? PropertyNumber(*p) : 0;
          ok = frame.WriteShort(static_cast<int32_t>(col.kind == ConnField::Flag ? v != 0 : v));
          break;
        }
        case ConnField::Script: ok = frame.WriteText(JoinScript(c)); break;
        case ConnField::Signal: {
          auto* io = dynamic_cast<IOProperty*>(p);
          ok = io && frame.WriteText(FormatIOForTerminal(GetOwner(), *io));
          break;
        }
        case ConnField::RequestedLocal:
          // Without the request flag an empty text is sent in place of the stored address. The
          // field itself must still be written, or the following columns would move up by one.
          ok = frame.WriteText(c.RequestLocalAddress().Get() ? c.RequestedLocalAddress().Get() : "");
          break;
        case ConnField::RequestedRemote:
          ok = frame.WriteText(c.RequestRemoteAddress().Get() ? c.RequestedRemoteAddress().Get() : "");
          break;
      }
      if (!ok) return false;
    }
    return true;
  }
};

// ---------------------------------------------------------------- accounts

// The rights a terminal knows: bit i for right i.
template <int KnownRights>
class NetAccountCodec : public DescribedCodec, public DSetupNetAccountRules {
 public:
  using DescribedCodec::DescribedCodec;

  // Every access to a right goes through this test: defaults, RightsNumber and Read. Rights the
  // terminal lacks are neither sent nor changed on receipt.
  bool SupportsAccountRight(int index) const override { return index >= 0 && index < KnownRights; }

  // The length is tested first, so an overlong text with forbidden characters gives 1013 and not
  // 1040. Exactly 20 characters pass, and the permitted codes run from 32 to 127.
  static int CheckName(const std::string& text, bool mayBeEmpty) {
    if (text.size() > 20) return 1013;
    if (text.empty()) return mayBeEmpty ? 0 : 1036;
    for (unsigned char ch : text)
      if (ch < 32 || ch >= 128) return 1040;
    return 0;
  }
  // The name must be filled, the password may be empty. A secret property is judged by its stored
  // value from Get, other keys pass unchecked.
  int CheckPropertyValue(const Property& property) const override {
    const std::string_view key = property.GetKey();
    if (key == "Username") return CheckName(property.GetText(), false);
    if (key == "Password") {
      auto* secret = dynamic_cast<const SecretTextProperty*>(&property);
      return CheckName(secret ? secret->Get() : property.GetText(), true);
    }
    return 0;
  }
  // The name is checked before the password, so if both are wrong the name is the one reported.
  int ValidateObject(DBase& object, Property** failing) const override {
    auto* a = dynamic_cast<DSetupNetAccount*>(&object);
    if (!a) return 0;
    for (Property* p : {static_cast<Property*>(&a->Username()), static_cast<Property*>(&a->Password())}) {
      if (const int code = CheckPropertyValue(*p)) {
        if (failing) *failing = p;
        return code;
      }
    }
    return 0;
  }

  // The first two rights are switched on and the other known ones off, which makes RightsNumber
  // return 3 for a new account on both versions.
  void SetDefaults(DBase& object) const override {
    auto* a = dynamic_cast<DSetupNetAccount*>(&object);
    if (!a) return;
    for (int i = 0; i < DSetupNetAccount::kRights; ++i)
      if (SupportsAccountRight(i)) a->Right(i).Set(i < 2);
  }

  // Rights 0 and 2 set give 1 + 4 = 5 with four known rights; with two known rights bit 2 is left
  // out and the result is 1.
  int RightsNumber(DSetupNetAccount& a) const {
    int rights = 0;
    for (int i = 0; i < DSetupNetAccount::kRights; ++i)
      if (SupportsAccountRight(i) && a.Right(i).Get()) rights |= 1 << i;
    return rights;
  }

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* list = dynamic_cast<DSetupNetAccounts*>(&object);
    return !list || WriteEachItem<DSetupNetAccounts, DSetupNetAccount>(
                        frame, *list, RecordKind::NA, TransferStatus::NetworkAccounts,
                        [&](DSetupNetAccount& a) {
                          // The order name, password, rights is the one Read expects. The chain
                          // stops at the first field that does not fit, and the account is then
                          // not sent.
                          return frame.WriteText(a.Username().Get()) && frame.WriteText(a.Password().Get()) &&
                                 frame.WriteWord(static_cast<uint32_t>(RightsNumber(a)));
                        },
                        [](DSetupNetAccount& a) { return a.Username().Get(); });
  }

  // Unlike the connections, each received record creates a new account and appends it, without
  // looking for one of the same name. Reading into a list that is already filled therefore adds to
  // it.
  bool Read(TransferFrame& frame, DBase& object) const override {
    frame.SetStatus(TransferStatus::NetworkAccounts);
    auto* list = dynamic_cast<DSetupNetAccounts*>(&object);
    if (!list) return true;
    auto account = std::make_unique<DSetupNetAccount>();
    // Set before the fields are read, so a record that ends early or has empty fields still yields
    // an account with the default rights.
    SetDefaults(*account);
    std::string text;
    if (frame.ReadText(text)) {
      if (!frame.LastFieldEmpty()) account->Username().Set(text);
      if (frame.ReadText(text)) {
        if (!frame.LastFieldEmpty()) account->Password().Set(text);
        uint32_t rights = 0;
        // A received 5 switches right 0 on and right 1 off; bit 2 takes effect just where four
        // rights are known. A missing or empty number leaves the defaults in place.
        if (frame.ReadDword(rights) && !frame.LastFieldEmpty())
          for (int i = 0; i < DSetupNetAccount::kRights; ++i)
            if (SupportsAccountRight(i)) account->Right(i).Set(((rights >> i) & 1) != 0);
      }
    }
    // The list receives the bare pointer, so from here on this method no longer owns the account.
    return list->AddTail(account.release());
  }

  // The name "guest" counts 5 + 4 = 9, the password "abc" 3 + 3 = 6, and the rights a fixed 3,
  // which makes 18 before the tail. An empty password adds nothing.
  int GetRecordSize(const DBase& object) const override {
    auto* a = dynamic_cast<DSetupNetAccount*>(const_cast<DBase*>(&object));
    if (!a) return 0;
    const std::string& name = a->Username().Get();
    int size = name.empty() ? 1 : static_cast<int>(name.size()) + 4;
    if (!a->Password().Get().empty()) size += static_cast<int>(a->Password().Get().size()) + 3;
    return size + 3 + TailBytes(GetOwner());
  }
};

const CodecDescription kAccountsR700V4{.code = "NA", .missingFields = MissingFields::Keep};
// Adds nothing to the V4 description; the versions differ in the number of known rights given to
// the codec template in kFamilies.
const CodecDescription kAccountsR700V5{.base = &kAccountsR700V4};

// ---------------------------------------------------------------- services

enum class ServiceField { Number, Flag, Signal, Text, Servers, Protocol, Connection };
struct ServiceColumn {
  const char* key;
  ServiceField kind;
};
// One row drives writing, reading and resetting of a service. A record holds the code, the enabled
// state and the port, followed by the columns in their order; enabled and port in the row are the
// defaults.
struct ServiceKind {
  int typeId;
  const char* code;
  std::span<const ServiceColumn> columns;
  bool enabled;
  int port;
  // Further defaults of the kind.
  std::span<const PropertyDefault> defaults;
};

constexpr ServiceColumn kVNTPServerColumns[] = {
    {"DataRegIO", ServiceField::Signal}, {"ClockSync", ServiceField::Flag}, {"NetServiceMaxClients", ServiceField::Number}};
// The first column stands for a group: it takes kServerCount text fields in the record, and the
// signal fields start after the last of them.
constexpr ServiceColumn kVNTPClientColumns[] = {{"VNTPServer", ServiceField::Servers}, {"DataRegIO", ServiceField::Signal},
                                                {"CtrlRegIO", ServiceField::Signal},   {"ClockSync", ServiceField::Flag},
                                                {"ClockServer", ServiceField::Number}};
constexpr ServiceColumn kTermCtrlColumns[] = {{"RequestAuthentication", ServiceField::Flag}};
constexpr ServiceColumn kTranspColumns[] = {{"Protocol", ServiceField::Protocol}};
constexpr ServiceColumn kFTPColumns[] = {{"DataPort", ServiceField::Number},      {"PreLoginText", ServiceField::Text},
                                         {"PostLoginText", ServiceField::Text},  {"RequestLogin", ServiceField::Flag},
                                         {"ConnectionTimeOut", ServiceField::Number}};
// Connection has to remain the last column, because writing it also opens the address list that
// the following records continue.
constexpr ServiceColumn kSMTPColumns[] = {{"MailServer", ServiceField::Text},
                                          {"MyDomainName", ServiceField::Text},
                                          {"MyEmailAddress", ServiceField::Text},
                                          {"Connection", ServiceField::Connection}};
constexpr ServiceColumn kWWWColumns[] = {{"UserName", ServiceField::Text}};

constexpr PropertyDefault kVNTPServerDefaults[] = {Number("ClockSync", &Const<1>),
                                                   Number("NetServiceMaxClients", &Const<8>)};
constexpr PropertyDefault kVNTPClientDefaults[] = {Number("ClockSync", &Const<1>), Number("ClockServer", &Const<1>)};
constexpr PropertyDefault kTermCtrlDefaults[] = {Number("RequestAuthentication", &Const<0>)};
// Stored as 2, this default goes out as 1; the Protocol column is translated in both directions.
constexpr PropertyDefault kTranspDefaults[] = {Number("Protocol", &Const<2>)};
constexpr PropertyDefault kFTPDefaults[] = {Number("DataPort", &Const<20>), Number("RequestLogin", &Const<0>),
                                            Number("ConnectionTimeOut", &Const<10>)};
constexpr PropertyDefault kSMTPDefaults[] = {Number("Connection", &Const<1>)};

// The ids have gaps: 117 and 119 have no row, so KindOfType returns null for them and Write passes
// such services over.
constexpr ServiceKind kServiceKinds[] = {
    {110, "AT", {}, true, 6000, {}},
    {112, "VS", kVNTPServerColumns, false, 6002, kVNTPServerDefaults},
    {113, "VC", kVNTPClientColumns, false, 6002, kVNTPClientDefaults},
    {114, "TC", kTermCtrlColumns, true, 6001, kTermCtrlDefaults},
    {115, "TW", kTranspColumns, false, 6004, kTranspDefaults},
    {116, "FT", kFTPColumns, false, 21, kFTPDefaults},
    {118, "SC", kSMTPColumns, false, 25, kSMTPDefaults},
    {120, "WE", kWWWColumns, false, 80, {}},
};

const ServiceKind* KindOfType(int typeId) {
  for (const ServiceKind& k : kServiceKinds)
    if (k.typeId == typeId) return &k;
  return nullptr;
}
// The match is exact. Read relies on the null result to tell an address record from the start of a
// service.
const ServiceKind* KindOfCode(std::string_view code) {
  for (const ServiceKind& k : kServiceKinds)
    if (code == k.code) return &k;
  return nullptr;
}

constexpr int kV4Services[] = {110, 112, 113, 114};
constexpr int kV5Services[] = {110, 112, 113, 114, 115, 116, 118, 120};

// Adds to the codec description what the rules of the services ask for. The codec keeps a pointer
// to its row, so a row must live as long as the codecs built from it.
struct ServicesRow {
  CodecDescription description;
  std::span<const int> offered;
  bool serverClockSyncOffered;
};
const ServicesRow kServicesR700V4{.description = {.code = "NS", .missingFields = MissingFields::Keep}, .offered = kV4Services, .serverClockSyncOffered = true};
const ServicesRow kServicesR700V5{
    .description = {.base = &kServicesR700V4.description}, .offered = kV5Services, .serverClockSyncOffered = false};

// Bounds both the records WriteAddresses sends and the positions Read accepts, so the two
// directions stay in step.
constexpr int kAddresses = 16;

// Write sends a service record per offered service, and for the mail client the address records
// right behind it. Read sees one record per call and remembers in a state slot of the frame which
// address is due next.
class NetServicesCodec : public DescribedCodec, public DSetupNetServicesCodecRules {
 public:
  NetServicesCodec(TerminalModel& owner, const ServicesRow& row) : DescribedCodec(owner, row.description), row_(&row) {}

  bool SupportsServiceType(int typeId) const override {
    for (int t : row_->offered)
      if (t == typeId) return true;
    return false;
  }
  // The answer depends on the version alone, not on the property. The ClockSync column is written
  // and read either way.
  bool SupportsClockSync(const Property&) const override { return row_->serverClockSyncOffered; }

  // Sets the enabled state, the port and the numbers listed for the kind. An FT service ends up
  // disabled with port 21, data port 20 and a timeout of 10. Texts and signals are not touched,
  // and an unknown type is left as it is.
  void ResetService(DBase& object) const override {
    auto* service = dynamic_cast<DSetupNetService*>(&object);
    const ServiceKind* kind = service ? KindOfType(service->GetTypeId()) : nullptr;
    if (!kind) return;
    service->SetEnabled(kind->enabled);
    service->NetServicePort().Set(static_cast<uint32_t>(kind->port));
    for (const PropertyDefault& d : kind->defaults)
      if (Property* p = FindObjectProperty(*service, d.key)) SetPropertyNumber(*p, d.fromModel(GetOwner()));
  }
  void SetDefaults(DBase& object) const override { ResetService(object); }

  // Zero gives 1003 and a value above the maximum 1004: for a port, 9999 passes and 10000 gives
  // 1004.
  static int CheckRange(int64_t v, int64_t max) { return v == 0 ? 1003 : v > max ? 1004 : 0; }
  int CheckServicePort(const Property& port) const override { return CheckRange(PropertyNumber(port), 9999); }
  int CheckServerDataRegIO(const IOProperty& a) const override { return CodecCheckAnalogIO(*this, a); }
  int CheckClientDataRegIO(const IOProperty& a) const override { return CodecCheckAnalogIO(*this, a); }
  int CheckClientCtrlRegIO(const IOProperty& a) const override { return CodecCheckAnalogIO(*this, a); }
  int CheckClockServer(const Property& n) const override { return CheckRange(PropertyNumber(n), 16); }
  // The 1-20 range some dialogs ask for.
  int CheckSmallRange(const Property& n) const { return CheckRange(PropertyNumber(n), 20); }

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* list = dynamic_cast<DSetupNetServices*>(&object);
    if (!list) return true;
    frame.BeginRecord(RecordKind::NS);
    frame.SetStatus(TransferStatus::NetworkServices);
    bool ok = true;
    list->ForEachItem([&](DSetupNetService& service) {
      const ServiceKind* kind = KindOfType(service.GetTypeId());
      // A skipped service uses up no record number, since the number advances just when a record
      // is sent.
      if (!ok || !kind || !SupportsServiceType(kind->typeId)) return;
      if (!WriteService(frame, service, *kind)) {
        ok = RefuseTooLarge(frame, kind->code);
        return;
      }
      ok = SendAndContinue(frame);
      // The addresses must follow their service at once: they carry no code, and Read assigns them
      // by their place after the "SC" record.
      if (ok && kind->typeId == netservice::kSMTPClient)
        ok = WriteAddresses(frame, static_cast<DSetupNetServiceSMTPClient&>(service));
    });
    return ok;
  }

  bool Read(TransferFrame& frame, DBase& object) const override {
    frame.SetStatus(TransferStatus::NetworkServices);
    auto* list = dynamic_cast<DSetupNetServices*>(&object);
    if (!list) return true;
    std::string code;
    // The result is not tested because an unreadable or empty first field leads to the same branch
    // as an unknown code, where it stands for an address that is not set.
    frame.ReadText(code);
    const ServiceKind* kind = KindOfCode(code);
    using Slot = TransferFrame::CodecSlot;
    if (!kind) {
      // The next address of the mail client whose record came before.
      const int32_t next = frame.GetCodecState(Slot::AddressListFollows);
      // The slot holds 0 while no address is expected, 1 to 16 for the next one due, and 17 once
      // all have come. Records outside the list are accepted and ignored.
      if (next < 1 || next > kAddresses) return true;
      // Advanced before the address is looked at, so an empty record uses up its place too. If the
      // third record is empty, address 3 keeps its value and the following record goes to address
      // 4.
      frame.SetCodecState(Slot::AddressListFollows, next + 1);
      StringEntryProperty* entry = nullptr;
      auto* smtp = list->FindService<DSetupNetServiceSMTPClient>();
      if (smtp && !code.empty() && smtp->GetAddress(next, entry)) entry->Set(CodePage::OemToAnsi(code));
      return true;
    }
    // A record with a known code ends an address list that was still open, even if the service
    // itself is not found below.
    frame.SetCodecState(Slot::AddressListFollows, 0);
    DSetupNetService* service = list->FindServiceByType(kind->typeId);
    if (!service) return true;
    ReadService(frame, *service, *kind);
    // Set after the service was found and read. If the list has no mail client, the slot stays 0
    // and the address records that follow are ignored.
    if (kind->typeId == netservice::kSMTPClient) frame.SetCodecState(Slot::AddressListFollows, 1);
    return true;
  }

  int GetRecordSize(const DBase& object) const override {
    auto* service = dynamic_cast<DSetupNetService*>(const_cast<DBase*>(&object));
    if (!service) return 0;
    // The comparison object is of the same type as the service and freshly reset; it is owned here
    // and destroyed on return.
    std::unique_ptr<DBase> made(service->CreateSameType());
    auto* fresh = dynamic_cast<DSetupNetService*>(made.get());
    if (!fresh) return 0;
    ResetService(*fresh);
    const int ioBytes = GetOwner().GetIORefSize() + 1;
    auto differs = [&](const char* key) {
      const Property* a = FindObjectProperty(*service, key);
      const Property* b = FindObjectProperty(*fresh, key);
      return a && b && !a->Equals(*b);
    };
    // A disabled "AT" service on port 6010 counts 3 for the changed state and 3 for the changed
    // port, 6 bytes before the tail.
    int size = service->IsEnabled() != fresh->IsEnabled() ? 3 : 1;
    if (service->GetPort() != fresh->GetPort()) size += 3;
    switch (service->GetTypeId()) {
      case netservice::kVNTPServer:
        if (differs("DataRegIO")) size += ioBytes;
        break;
      case netservice::kVNTPClient: {
        // Both casts rest on the type id, and the second object was created from the first with
        // the same type.
        auto& a = static_cast<DSetupNetServiceVNTPClient&>(*service);
        auto& b = static_cast<DSetupNetServiceVNTPClient&>(*fresh);
        for (int i = 0; i < DSetupNetServiceVNTPClient::kServerCount; ++i)
          if (a.ServerEntry(i).Get() != b.ServerEntry(i).Get())
            size += static_cast<int>(a.ServerEntry(i).Get().size()) + 3;
        if (differs("DataRegIO")) size += ioBytes;
        if (differs("CtrlRegIO")) size += ioBytes;
        break;
      }
      case netservice::kTerminalController:
        if (differs("RequestAuthentication")) size += 2;
        break;
      case netservice::kTransparentMode:
        if (differs("Protocol")) size += 2;
        break;
      default: break;
    }
    return size + TailBytes(GetOwner());
  }

 private:
  bool WriteService(TransferFrame& frame, DSetupNetService& service, const ServiceKind& kind) const {
    if (!frame.WriteText(kind.code) || !frame.WriteLong(service.IsEnabled() ? 1 : 0) ||
        !frame.WriteLong(static_cast<int32_t>(service.GetPort())))
      return false;
    for (const ServiceColumn& col : kind.columns) {
      Property* p = FindObjectProperty(service, col.key);
      // Starts as true because the server loop below tests it before its first pass.
      bool ok = true;
      switch (col.kind) {
        case ServiceField::Number:
        case ServiceField::Flag: ok = p && frame.WriteLong(static_cast<int32_t>(PropertyNumber(*p))); break;
        case ServiceField::Signal: {
          auto* io = dynamic_cast<IOProperty*>(p);
          ok = io && frame.WriteText(FormatIOForTerminal(GetOwner(), *io));
          break;
        }
        case ServiceField::Text: ok = p && frame.WriteText(p->GetText()); break;
        case ServiceField::Servers: {
          auto& client = static_cast<DSetupNetServiceVNTPClient&>(service);
          for (int i = 0; i < DSetupNetServiceVNTPClient::kServerCount && ok; ++i)
            ok = frame.WriteText(client.ServerEntry(i).Get());
          break;
        }
        // A stored 1 is sent as 0 and every other value as 1, so the 1 and 2 that ReadService
        // stores map to 0 and 1.
        case ServiceField::Protocol: ok = p && frame.WriteLong(PropertyNumber(*p) != 1 ? 1 : 0); break;
        case ServiceField::Connection:
          // The stored number counts from 1 and the sent one from 0, so connection 1 goes out as
          // the text "0". The list opened here is closed by WriteAddresses with the last address.
          ok = p && frame.WriteText(std::to_string(PropertyNumber(*p) - 1)) && frame.WriteListStart();
          break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // Sends a record for all sixteen places, set or not, because the reader counts records to find
  // the place. The last one also carries the list end, so it is not empty even without an address.
  bool WriteAddresses(TransferFrame& frame, DSetupNetServiceSMTPClient& smtp) const {
    for (int j = 1; j <= kAddresses; ++j) {
      StringEntryProperty* entry = nullptr;
      // An entry the service does not have is treated like one that is not set.
      const std::string address = smtp.GetAddress(j, entry) ? entry->Get() : std::string();
      const bool ok = (address.empty() || frame.WriteText(CodePage::AnsiToOem(address))) &&
                      (j < kAddresses || frame.WriteListEnd());
      if (!ok) return RefuseTooLarge(frame, "SC");
      if (!SendAndContinue(frame)) return false;
    }
    return true;
  }

  // Takes the fields after the code, which Read has already consumed. Any field that cannot be
  // read ends the method and leaves the remaining properties as they were.
  void ReadService(TransferFrame& frame, DSetupNetService& service, const ServiceKind& kind) const {
    int32_t v = 0;
    if (!frame.ReadLong(v)) return;
    // For these two kinds an empty state field switches the service on; for the others it leaves
    // the state unchanged.
    const bool enabledOnEmpty =
        kind.typeId == netservice::kApplicationTransferServer || kind.typeId == netservice::kTerminalController;
    if (!frame.LastFieldEmpty())
      service.SetEnabled(v != 0);
    else if (enabledOnEmpty)
      service.SetEnabled(true);
    if (!frame.ReadLong(v)) return;
    if (!frame.LastFieldEmpty()) service.NetServicePort().Set(static_cast<uint32_t>(v));
    for (const ServiceColumn& col : kind.columns) {
      Property* p = FindObjectProperty(service, col.key);
      std::string text;
      switch (col.kind) {
        case ServiceField::Servers: {
          auto& client = static_cast<DSetupNetServiceVNTPClient&>(service);
          for (int i = 0; i < DSetupNetServiceVNTPClient::kServerCount; ++i) {
            // Empty entries are still read one by one, so that the fields behind the group are
            // found at the right position.
            if (!frame.ReadText(text)) return;
            if (!frame.LastFieldEmpty()) client.ServerEntry(i).Set(text);
          }
          continue;
        }
        case ServiceField::Signal:
        case ServiceField::Text:
          // The field is read before the property is tested: an unknown property must still
          // consume its field, or the later columns would take the wrong values.
          if (!frame.ReadText(text)) return;
          if (p && !frame.LastFieldEmpty())
            p->SetAndGetText(col.kind == ServiceField::Signal ? ParseIOFromTerminal(text) : text);
          continue;
        default: break;
      }
      // Number, Flag, Protocol and Connection arrive here; the other kinds have already moved on
      // to the next column.
      if (!frame.ReadLong(v)) return;
      if (!p || frame.LastFieldEmpty()) continue;
      // Reverses the translation of WriteService: 0 is stored as 1 and anything else as 2.
      if (col.kind == ServiceField::Protocol) v = v != 0 ? 2 : 1;
      if (col.kind == ServiceField::Connection) v += 1;
      SetPropertyNumber(*p, v);
    }
  }

  const ServicesRow* row_;
};

// The description is a template argument by reference, so each pairing of description and codec
// becomes a plain function without arguments of its own that fits the table below.
template <const CodecDescription& D, class Codec>
std::unique_ptr<RecordCodec> Make(TerminalModel& owner) {
  return std::make_unique<Codec>(owner, D);
}
template <const ServicesRow& R>
std::unique_ptr<RecordCodec> MakeServices(TerminalModel& owner) {
  return std::make_unique<NetServicesCodec>(owner, R);
}

// Ties each family name to the function that builds its codec. For accounts, the number of known
// rights, 2 for V4 and 4 for V5, is chosen here.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DSetupNetConnCodecR700V4", &Make<kConnR700V4, NetConnCodec>},
    {"DSetupNetConnCodecR700V5", &Make<kConnR700V5, NetConnCodec>},
    {"DSetupNetAccountCodecR700V4", &Make<kAccountsR700V4, NetAccountCodec<2>>},
    {"DSetupNetAccountCodecR700V5", &Make<kAccountsR700V5, NetAccountCodec<4>>},
    {"DSetupNetServicesCodecR700V4", &MakeServices<kServicesR700V4>},
    {"DSetupNetServicesCodecR700V5", &MakeServices<kServicesR700V5>},
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it for the whole
// run of the program.
std::span<const BuiltCodecFamily> setupcodec::NetworkFamilies() { return kFamilies; }
