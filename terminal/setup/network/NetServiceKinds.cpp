/*
 * Implements the service kinds that have settings of their own: which properties each one exposes,
 * what it checks and what it prints. A KindWalker passes its row table to WalkKindRows, and the
 * tables fix the property order. ValidateSettings returns an error code and passes the property at
 * fault to WithFailing, while PrintBody prints the common service part first and then the kind's
 * own lines. The VNTP and SMTP clients also expose their numbered entries through accessor
 * functions, and share PrintEntries for printing them.
 */
#include "terminal/setup/network/NetServiceKinds.h"

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "platform/StringTable.h"

namespace netprops {
// The first number of a row is the property's value, so these must agree with kUDP and kTCP in
// DSetupNetServiceTranspMode.
const EnumChoiceTable kProtocolChoices{{1, "UDP", 17662, nullptr}, {2, "TCP", 17663, nullptr}};
const EnumChoiceTable kConnectionChoices{{1, "TCP/IP Connection 1", 13041, nullptr},
                                         {2, "TCP/IP Connection 2", 13042, nullptr}};

// Used by both the VNTP server and the VNTP client, as is kClockSync; a changed key changes both
// kinds.
const PropertyDesc kDataRegIO{.key = "DataRegIO"};
const PropertyDesc kCtrlRegIO{.key = "CtrlRegIO"};
const PropertyDesc kClockSync{.key = "ClockSync"};
const PropertyDesc kClockServer{.key = "ClockServer"};
const PropertyDesc kNetServiceMaxClients{.key = "NetServiceMaxClients"};
// One descriptor for all sixteen server entries; what tells them apart is the key each gets from
// the pattern "VNTPServer_%d".
const PropertyDesc kVNTPServer{.key = "VNTPServer"};
const PropertyDesc kRequestAuthentication{.key = "RequestAuthentication"};
const PropertyDesc kProtocol{.key = "Protocol", .choices = &kProtocolChoices};
const PropertyDesc kDataPort{.key = "DataPort"};
const PropertyDesc kPreLoginText{.key = "PreLoginText"};
const PropertyDesc kPostLoginText{.key = "PostLoginText"};
const PropertyDesc kRequestLogin{.key = "RequestLogin"};
const PropertyDesc kConnectionTimeOut{.key = "ConnectionTimeOut"};
const PropertyDesc kMailServer{.key = "MailServer"};
const PropertyDesc kMyDomainName{.key = "MyDomainName"};
const PropertyDesc kMyEmailAddress{.key = "MyEmailAddress"};
const PropertyDesc kConnection{.key = "Connection", .choices = &kConnectionChoices};
// Shared by the sixteen address entries in the same way, with their own keys built in the SMTP
// client's constructor.
const PropertyDesc kEmailAddress{.key = "Address"};
const PropertyDesc kUserName{.key = "UserName"};
}  // namespace netprops

namespace {

// The heading line before the first non-empty entry, then one labelled line
// per non-empty entry ("Server %d" / "Address_%d" with its number).
bool PrintEntries(PrintContext& ctx, const NetServiceEntries& entries, uint32_t headingId, uint32_t labelId) {
  // Delays the heading until a non-empty entry turns up, so a service without entries prints
  // nothing and still succeeds. With entries 2 and 5 in use the output is the heading and two
  // lines, numbered 2 and 5.
  bool headed = false;
  const std::string label = LoadOemString(labelId);
  for (int i = 0; i < NetServiceEntries::kCount; ++i) {
    const StringEntryProperty& entry = entries.At(i);
    if (entry.IsEmpty()) continue;
    if (!headed) {
      if (!ctx.PrintLine(LoadOemString(headingId))) return false;
      headed = true;
    }
    if (!ctx.PrintLabelValue(StringEntryProperty::FormatKey(label, i + 1), entry.Get())) return false;
  }
  return true;
}

// An inactive flag prints nothing and counts as success, so that the && chains of the callers go
// on to their next line.
bool PrintFlag(PrintContext& ctx, const char* label, const BoolProperty& flag) {
  return !flag.IsActive() || ctx.PrintLabelValue(label, DBase::FormatYesNo(flag.Get()));
}

}  // namespace

// ------------------------------------------------------------ VNTP server

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceVNTPServer)

bool DSetupNetServiceVNTPServer::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceVNTPServer;
  // These rows follow the two common properties at indexes 0 and 1, so DataRegIO is at 2 and
  // NetServiceMaxClients at 4. Moving a row changes the archive and text file order.
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_DataRegIO>(),
      Prop<S, &S::m_ClockSync>(),
      Prop<S, &S::m_NetServiceMaxClients>(),
  };
  return WalkKindRows(rows, object, index, entry);
}

// The check that CheckWith applies is the rules method bound to the member in the header, here
// CheckServerDataRegIO. Its code is returned as it is, even when it is not an error.
int DSetupNetServiceVNTPServer::ValidateSettings(const DSetupNetServicesCodecRules& rules, Property** failing) {
  return WithFailing(m_DataRegIO.CheckWith(rules), &m_DataRegIO, failing);
}

bool DSetupNetServiceVNTPServer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  return DSetupNetService::PrintBody(ctx, extent, options) && PrintIOProperty(ctx, "Data register", m_DataRegIO, "");
}

// ------------------------------------------------------------ VNTP client

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceVNTPClient)

Property* DSetupNetServiceVNTPClient::ServerAt(DBase* object, int index) {
  // The cast is unchecked: object must be a VNTP client. The index counts within the server row, 0
  // to 15, not over the whole walk.
  return &static_cast<DSetupNetServiceVNTPClient*>(object)->m_Servers.At(index);
}

bool DSetupNetServiceVNTPClient::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceVNTPClient;
  // The server entries are sixteen scalar entries, each with its own key.
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_CtrlRegIO>(),
      Prop<S, &S::m_DataRegIO>(),
      Prop<S, &S::m_ClockSync>(),
      Prop<S, &S::m_ClockServer>(),
      WalkerRow{&S::ServerAt, kServerCount, false},
  };
  // The four single rows take indexes 2 to 5 and the servers 6 to 21, so server number 1 is found
  // at index 6. A property added before the servers would shift them all.
  return WalkKindRows(rows, object, index, entry);
}

// Stops at the first error, so the order of the checks decides which property is reported. Codes
// that are not errors are dropped, and a run without errors ends in kErrNone.
int DSetupNetServiceVNTPClient::ValidateSettings(const DSetupNetServicesCodecRules& rules, Property** failing) {
  int code = m_DataRegIO.CheckWith(rules);
  if (netservice::IsError(code)) return WithFailing(code, &m_DataRegIO, failing);
  code = m_CtrlRegIO.CheckWith(rules);
  if (netservice::IsError(code)) return WithFailing(code, &m_CtrlRegIO, failing);
  // The clock server number matters only while clock synchronization is on; with it off, an
  // unsuitable number does not fail the settings.
  if (m_ClockSync.Get()) {
    code = m_ClockServer.CheckWith(rules);
    if (netservice::IsError(code)) return WithFailing(code, &m_ClockServer, failing);
  }
  // Empty entries are handed to the rules as well, so it is CheckServerEntry that decides whether
  // an empty one passes.
  for (int i = 0; i < kServerCount; ++i) {
    code = rules.CheckServerEntry(m_Servers.At(i));
    if (netservice::IsError(code)) return WithFailing(code, &m_Servers.At(i), failing);
  }
  // Looked for only after each entry has passed by itself. The later entry of the pair is
  // reported: equal texts in numbers 2 and 7 give index 6, which is number 7.
  int duplicate = m_Servers.FindDuplicate();
  if (duplicate < 0) return kErrNone;
  // The text has to be set before returning, because kErrTextAlreadySet carries no message of its
  // own.
  SetErrorText("Duplicate VNTP server");
  return WithFailing(kErrTextAlreadySet, &m_Servers.At(duplicate), failing);
}

bool DSetupNetServiceVNTPClient::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // The && chain ends the printing at the first line that fails. The control block comes before
  // the data register here, while ValidateSettings checks them the other way round.
  return DSetupNetService::PrintBody(ctx, extent, options) && PrintIOProperty(ctx, "Control block", m_CtrlRegIO, "") &&
         PrintIOProperty(ctx, "Data register", m_DataRegIO, "") && PrintEntries(ctx, m_Servers, 17652, 17653);
}

// ------------------------------------------------------------ terminal controller

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceTermCtrl)

bool DSetupNetServiceTermCtrl::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceTermCtrl;
  // The only property of its own, at index 2 after the common two.
  static constexpr WalkerRow rows[] = {Prop<S, &S::m_RequestAuthentication>()};
  return WalkKindRows(rows, object, index, entry);
}

bool DSetupNetServiceTermCtrl::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  return DSetupNetService::PrintBody(ctx, extent, options) &&
         PrintFlag(ctx, "Request authentication:", m_RequestAuthentication);
}

// ------------------------------------------------------------ transparent mode

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceTranspMode)

bool DSetupNetServiceTranspMode::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceTranspMode;
  static constexpr WalkerRow rows[] = {Prop<S, &S::m_Protocol>()};
  return WalkKindRows(rows, object, index, entry);
}

// Depends on the port selection and not on the codec rules, hence the unnamed parameter. A missing
// host is treated like one that has not attached transparent mode to TCP/IP.
int DSetupNetServiceTranspMode::ValidateSettings(const DSetupNetServicesCodecRules&, Property** failing) {
  const NetServicesHost* host = FindHost();
  if (host && host->IsTransparentModeOnTCPIP()) return kErrNone;
  SetErrorText(kNotAttachedText);
  // The enabled flag is named as failing, not the protocol, since the conflict lies in the service
  // being on without a connection.
  return WithFailing(kErrTextAlreadySet, &m_NetServiceEnabled, failing);
}

bool DSetupNetServiceTranspMode::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // Both results are taken before they are combined; joining the calls directly with && would drop
  // the protocol line whenever the service part fails.
  bool service = DSetupNetService::PrintBody(ctx, extent, options);
  bool protocol = ctx.PrintAttributeById(17660, m_Protocol);
  return service && protocol;
}

// ------------------------------------------------------------ FTP server

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceFTPServer)

bool DSetupNetServiceFTPServer::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceFTPServer;
  // Indexes 2 to 6, read row by row from left to right. PrintBody uses another order, with the
  // login request ahead of the two texts, so the printout is no guide to the archive order.
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_DataPort>(),     Prop<S, &S::m_PreLoginText>(),      Prop<S, &S::m_PostLoginText>(),
      Prop<S, &S::m_RequestLogin>(), Prop<S, &S::m_ConnectionTimeOut>(),
  };
  return WalkKindRows(rows, object, index, entry);
}

bool DSetupNetServiceFTPServer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  // PrintFlag gives true for an inactive login request, so the texts and the timeout are still
  // printed in that case.
  return DSetupNetService::PrintBody(ctx, extent, options) && ctx.PrintAttribute("Data Port number", m_DataPort) &&
         PrintFlag(ctx, "Request Login:", m_RequestLogin) && ctx.PrintAttribute("Pre Login Text:", m_PreLoginText) &&
         ctx.PrintAttribute("Post Login Text:", m_PostLoginText) &&
         ctx.PrintAttribute("Connection Timeout (min)", m_ConnectionTimeOut);
}

// ------------------------------------------------------------ SMTP client

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceSMTPClient)

// The address keys come from the string table ("Address_%d").
DSetupNetServiceSMTPClient::DSetupNetServiceSMTPClient() : m_Addresses(netprops::kEmailAddress, LoadString(17655)) {}

// Requires an SMTP client, as the cast is unchecked, and an index of 0 to 15 within the address
// row.
Property* DSetupNetServiceSMTPClient::AddressAt(DBase* object, int index) {
  return &static_cast<DSetupNetServiceSMTPClient*>(object)->m_Addresses.At(index);
}

bool DSetupNetServiceSMTPClient::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceSMTPClient;
  // Single properties take indexes 2 to 5 and the addresses 6 to 21, the same layout as in the
  // VNTP client.
  static constexpr WalkerRow rows[] = {
      Prop<S, &S::m_MailServer>(),
      Prop<S, &S::m_MyDomainName>(),
      Prop<S, &S::m_MyEmailAddress>(),
      Prop<S, &S::m_Connection>(),
      WalkerRow{&S::AddressAt, kAddressCount, false},
  };
  return WalkKindRows(rows, object, index, entry);
}

// The address lines are labelled with string 17655, the same pattern from which the constructor
// builds the entry keys, so an edit of that string changes the keys as well as the printout.
bool DSetupNetServiceSMTPClient::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  return DSetupNetService::PrintBody(ctx, extent, options) && ctx.PrintAttributeById(17656, m_MailServer) &&
         ctx.PrintAttributeById(17657, m_MyDomainName) && ctx.PrintAttributeById(17658, m_MyEmailAddress) &&
         ctx.PrintAttributeById(17659, m_Connection) && PrintEntries(ctx, m_Addresses, 17654, 17655);
}

// ------------------------------------------------------------ WWW server

JV_IMPLEMENT_DATA_CLASS(DSetupNetServiceWWWServer)

bool DSetupNetServiceWWWServer::KindWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using S = DSetupNetServiceWWWServer;
  // The user name follows the common properties at index 2.
  static constexpr WalkerRow rows[] = {Prop<S, &S::m_UserName>()};
  return WalkKindRows(rows, object, index, entry);
}

// The user name is printed only if the common service part succeeded.
bool DSetupNetServiceWWWServer::PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) {
  return DSetupNetService::PrintBody(ctx, extent, options) && ctx.PrintAttribute("User Name:", m_UserName);
}
