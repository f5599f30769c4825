/*
 * Holds the settings of a terminal's TCP/IP connections and keeps numbers 1 and 2 present in their
 * list. A connection takes its defaults from the current terminal's connection codec as it is
 * constructed, exposes its properties through one flat walker, and leaves the logon script check
 * to the codec's rules. The list creates missing connections through the type table, both when it
 * is built and after unsupported items have been removed. Without a codec no defaults are loaded
 * and no connections are added.
 */
#include "terminal/setup/network/DSetupNetConnections.h"

#include <memory>

#include "print/PrintContext.h"
#include "model/core/ErrorText.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/SmallUtilities.h"
#include "terminal/setup/SetupRules.h"

namespace {
constexpr CodecGetter kGetter = CodecGetter::DSetupNetConnCodec;
// Attached to three descriptors only: ConnectAtBoot, ConnectSignal and ConnectedSignal. The other
// settings have no rules getter in their descriptors.
constexpr RulesGetter kRules = &SetupCodecOf<kGetter>;
}  // namespace

using C = DSetupNetConn;

// Static and independent of any terminal, so a typed text can be tested before it is stored in a
// property.
bool IPAddressProperty::IsValidAddressText(std::string_view text) { return IsIPv4Text(text); }

// 0 is a choice in each of these tables: only -1 is no value.
const EnumChoiceTable C::kConfigurationTypes{{0, "Manual", 15184, nullptr},
                                             {3, "DHCP", 15185, nullptr},
                                             {1, "RARP", 15186, nullptr},
                                             {2, "BOOTP", 15187, nullptr}};
const EnumChoiceTable C::kNetInterfaces{{0, "Ethernet", 15194, nullptr}, {1, "Serial", 15195, nullptr}};
const EnumChoiceTable C::kSerialProtocols{{0, "PPP", 15188, nullptr}};
const EnumChoiceTable C::kSecurities{{0, "None", 15191, nullptr}, {1, "PAP", 15192, nullptr}, {2, "CHAP", 15193, nullptr}};

const PropertyDesc C::kConnectionName{.key = "ConnectionName"};
const PropertyDesc C::kConfigurationType{.key = "ConfigurationType", .choices = &kConfigurationTypes,
                                         .invalidValue = -1};
const PropertyDesc C::kNetInterface{.key = "NetInterface", .choices = &kNetInterfaces, .invalidValue = -1};
const PropertyDesc C::kTerminalAddress{.key = "TerminalAddress"};
const PropertyDesc C::kDNS1{.key = "DNS1"};
const PropertyDesc C::kDNS2{.key = "DNS2"};
const PropertyDesc C::kGateway{.key = "Gateway"};
const PropertyDesc C::kSubnetmask{.key = "Subnetmask"};
const PropertyDesc C::kConnectionNumber{.key = "ConnectionNumber"};
const PropertyDesc C::kSerialProtocol{.key = "SerialProtocol", .choices = &kSerialProtocols, .invalidValue = -1};
const PropertyDesc C::kSecurity{.key = "Security", .choices = &kSecurities, .invalidValue = -1};
const PropertyDesc C::kUseVJCompression{.key = "UseVJCompression"};
const PropertyDesc C::kUseLogonScript{.key = "UseLogonScript"};
const PropertyDesc C::kUserName{.key = "UserName"};
const PropertyDesc C::kPassword{.key = "Password", .keywordKind = kKindPassword};
const PropertyDesc C::kModemEnabled{.key = "ModemEnabled"};
const PropertyDesc C::kModemDisconnectIdle{.key = "ModemDisconnectIdle"};
const PropertyDesc C::kModemTelephoneNumber{.key = "ModemTelephoneNumber"};
const PropertyDesc C::kModemSetupString{.key = "ModemSetupString"};
const PropertyDesc C::kActAsServer{.key = "ActAsServer"};
const PropertyDesc C::kRequestRemoteAddress{.key = "RequestRemoteAddress"};
const PropertyDesc C::kRequestedRemoteAddress{.key = "RequestedRemoteAddress"};
const PropertyDesc C::kOldRequestedRemoteAddress{.key = "OldRequestedRemoteAddress"};
const PropertyDesc C::kRequestLocalAddress{.key = "RequestLocalAddress"};
const PropertyDesc C::kRequestedLocalAddress{.key = "RequestedLocalAddress"};
const PropertyDesc C::kOldRequestedLocalAddress{.key = "OldRequestedLocalAddress"};
const PropertyDesc C::kLogonScript{.key = "LogonScript"};
const PropertyDesc C::kConnectAtBoot{.key = "ConnectAtBoot", .rules = kRules};
// The two signals are the only properties a terminal may leave unused.
const PropertyDesc C::kConnectSignal{.key = "ConnectSignal", .rules = kRules};
const PropertyDesc C::kConnectedSignal{.key = "ConnectedSignal", .rules = kRules};
const PropertyDesc C::kUseRemoteAsGW{.key = "UseRemoteAsGW"};

JV_IMPLEMENT_DATA_CLASS(DSetupNetConn)

DSetupNetConn::DSetupNetConn() {
  // The ten rows must exist before Reset runs, because LogonScript(row) indexes the vector without
  // a bounds check and the codec may fill the rows through it.
  logonScript_.reserve(kLogonRows);
  // Keys count from zero, LogonScript_0 to LogonScript_9, while the printed labels count from 1.
  // Changing the key numbering would change the names the rows are stored under.
  for (int row = 0; row < kLogonRows; ++row)
    logonScript_.emplace_back(kLogonScript, StringEntryProperty::FormatKey("LogonScript_%d", row));
  // Inside the constructor this virtual call reaches this class's Reset, even when a derived
  // object is being built.
  Reset();
}

// Neither the cast nor the row is checked: the object must be a DSetupNetConn and the row 0 to 9,
// which the row count in the walker table provides for.
Property* C::LogonRow(DBase* object, int row) { return &static_cast<C*>(object)->logonScript_[static_cast<size_t>(row)]; }

bool C::ConnectionWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // The order of the rows fixes the walker indexes. Counting one index per property, 0 to 8 are
  // the first addressing block, 9 to 16 its repetition without NetInterface, 17 to 37 the single
  // settings from SerialProtocol to UseRemoteAsGW, and 38 to 47 the ten logon rows. Inserting or
  // removing a row shifts everything after it.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_ConnectionName>(),
      Prop<C, &C::m_ConfigurationType>(),
      Prop<C, &C::m_NetInterface>(),
      Prop<C, &C::m_TerminalAddress>(),
      Prop<C, &C::m_DNS1>(),
      Prop<C, &C::m_DNS2>(),
      Prop<C, &C::m_Gateway>(),
      Prop<C, &C::m_Subnetmask>(),
      Prop<C, &C::m_ConnectionNumber>(),
      // The addressing once more (without the interface), as project files
      // hold it.
      Prop<C, &C::m_ConnectionName>(),
      Prop<C, &C::m_ConfigurationType>(),
      Prop<C, &C::m_TerminalAddress>(),
      Prop<C, &C::m_DNS1>(),
      Prop<C, &C::m_DNS2>(),
      Prop<C, &C::m_Gateway>(),
      Prop<C, &C::m_Subnetmask>(),
      Prop<C, &C::m_ConnectionNumber>(),
      Prop<C, &C::m_SerialProtocol>(),
      Prop<C, &C::m_Security>(),
      Prop<C, &C::m_UseVJCompression>(),
      Prop<C, &C::m_UseLogonScript>(),
      Prop<C, &C::m_UserName>(),
      Prop<C, &C::m_Password>(),
      Prop<C, &C::m_ModemEnabled>(),
      Prop<C, &C::m_ModemDisconnectIdle>(),
      Prop<C, &C::m_ModemTelephoneNumber>(),
      Prop<C, &C::m_ModemSetupString>(),
      Prop<C, &C::m_ActAsServer>(),
      Prop<C, &C::m_RequestRemoteAddress>(),
      Prop<C, &C::m_RequestedRemoteAddress>(),
      Prop<C, &C::m_OldRequestedRemoteAddress>(),
      Prop<C, &C::m_RequestLocalAddress>(),
      Prop<C, &C::m_RequestedLocalAddress>(),
      Prop<C, &C::m_OldRequestedLocalAddress>(),
      Prop<C, &C::m_ConnectAtBoot>(),
      Prop<C, &C::m_ConnectSignal>(),
      Prop<C, &C::m_ConnectedSignal>(),
      Prop<C, &C::m_UseRemoteAsGW>(),
      // Each row carries its own key.
      WalkerRow{&C::LogonRow, kLogonRows, false},
  };
  return WalkRows(rows, object, index, entry);
}

void C::Reset() {
  // Without a codec the present values stay as they are, so a Reset does not necessarily clear a
  // connection.
  if (RecordCodec* codec = CurrentSetupCodec(kGetter)) codec->SetDefaults(*this);
}

bool C::IsSupported() const { return CurrentSetupCodec(kGetter) != nullptr; }

bool C::Validate(Property** failing) {
  auto* rules = CurrentSetupRules<DSetupNetConnRules>(kGetter);
  // A terminal without these rules has nothing to check the script against, so the connection
  // passes. Addresses, user name and password are not looked at in either case.
  if (!rules) return true;
  return ReportError(ErrorText(rules->CheckLogonScript(*this, failing)));
}

bool C::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // Prints a flag as yes or no text and hands back the print result, so that the calls can be
  // chained and stop at the first failure.
  auto yesNo = [&](uint32_t labelId, const BoolProperty& flag) {
    return ctx.PrintLabelValueById(labelId, FormatYesNo(flag.Get()));
  };
  // Picks the label of the role: 0 gives 17621, 1 gives 17622, and any other value, such as 2,
  // gives 32896.
  uint32_t actAsId = m_ActAsServer.Get() == kClient ? 17621 : m_ActAsServer.Get() == kServer ? 17622 : 32896;
  // The password is never printed.
  bool ok = ctx.PrintSectionValue(GetDisplayName(), "", 0) && ctx.PrintAttributeById(17600, m_ConnectionName) &&
            ctx.PrintAttributeById(17601, m_ConfigurationType) && ctx.PrintAttributeById(17602, m_TerminalAddress) &&
            ctx.PrintAttributeById(17603, m_DNS1) && ctx.PrintAttributeById(17604, m_DNS2) &&
            ctx.PrintAttributeById(17605, m_Gateway) && ctx.PrintAttributeById(17606, m_Subnetmask) &&
            ctx.PrintAttributeById(17607, m_SerialProtocol) && ctx.PrintAttributeById(17608, m_UserName) &&
            yesNo(17625, m_ConnectAtBoot) && yesNo(17610, m_UseLogonScript) &&
            PrintIOPropertyById(ctx, 14438, m_ConnectSignal, "") &&
            PrintIOPropertyById(ctx, 14439, m_ConnectedSignal, "") && yesNo(17626, m_UseRemoteAsGW);
  // The script rows are listed only when the script is in use, although their texts stay stored
  // when it is not.
  if (ok && m_UseLogonScript.Get()) {
    const std::string label = LoadOemString(17611);
    // Row 0 is labelled with 1 and row 9 with 10. Testing ok in the loop condition ends the
    // listing at the first row that fails to print.
    for (int row = 0; row < kLogonRows && ok; ++row)
      ok = ctx.PrintLabelValue(StringEntryProperty::FormatKey(label, row + 1), logonScript_[row].Get());
  }
  // Starting with ok keeps the remaining settings from being printed after an earlier failure.
  return ok && ctx.PrintAttributeById(17612, m_Security) && yesNo(17613, m_UseVJCompression) &&
         yesNo(17614, m_ModemEnabled) && ctx.PrintAttributeById(17615, m_ModemDisconnectIdle) &&
         ctx.PrintAttributeById(17616, m_ModemTelephoneNumber) && ctx.PrintAttributeById(17617, m_ModemSetupString) &&
         ctx.PrintLabelValueById(17620, LoadOemString(actAsId)) && yesNo(17623, m_RequestRemoteAddress) &&
         ctx.PrintAttributeById(17624, m_RequestedRemoteAddress) &&
         ctx.PrintLabelValue("PPP - Request/provide local address", FormatYesNo(m_RequestLocalAddress.Get())) &&
         ctx.PrintAttribute("Local address", m_RequestedLocalAddress);
}

// ---------------------------------------------------------------- the container

JV_IMPLEMENT_DATA_CLASS(DSetupNetConnections)

DSetupNetConnections::DSetupNetConnections() { EnsureConnections(); }

DSetupNetConn* DSetupNetConnections::FindConnection(uint32_t number) const {
  DSetupNetConn* found = nullptr;
  ForEachItem([&](DSetupNetConn& c) {
    // The walk goes on after a match, so !found makes the first connection win if two carry the
    // same number.
    if (!found && c.ConnectionNumber().Get() == number) found = &c;
  });
  return found;
}

void DSetupNetConnections::EnsureConnections() {
  // Without a codec the list is left as it is, which may be empty, so FindConnection can answer
  // null even for 1 and 2.
  if (!Codec()) return;
  for (uint32_t number = 1; number <= 2; ++number) {
    // Existing connections are kept with their settings. A list holding only connection 2 gets 1
    // appended behind it and ends in the order 2, 1, so look connections up by number, not by
    // position.
    if (FindConnection(number)) continue;
    // The unique_ptr owns the new object until it joins the list, so an object of an unexpected
    // class is deleted when the loop moves on.
    std::unique_ptr<DBase> made(TypeTableFindFactory(DSetupNetConn::kTypeId));
    auto* connection = dynamic_cast<DSetupNetConn*>(made.get());
    if (!connection) continue;
    // Set after construction, since the codec's defaults are applied in the constructor and could
    // otherwise replace the number.
    connection->ConnectionNumber().Set(number);
    AddTail(made.release());
  }
}

bool DSetupNetConnections::RemoveUnsupported(bool remove) {
  bool result = DContainer::RemoveUnsupported(remove);
  // Refilling comes after the removal, so connections just taken out are replaced if the terminal
  // has a codec. A call with remove false adds nothing, and the result is the base class's answer
  // alone, whether or not connections were added.
  if (remove) EnsureConnections();
  return result;
}
