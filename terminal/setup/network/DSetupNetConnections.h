#pragma once
// The terminal's two TCP/IP connections, each an Ethernet interface or a
// serial (PPP) link with its addressing, name servers, gateway, PPP login,
// logon script, modem settings, PPP address negotiation and the two PLC
// signals that request and report it; and the container that keeps
// connections 1 and 2 while the terminal model has a network-connection
// codec.
//
// A connection has one walker level only (NetSetupItem). Eight of its properties
// are in the walker twice, so the archive and the text file carry them
// twice, which the layout of existing project files depends on.

#include <vector>

#include "model/core/EnumProperty.h"
#include "model/core/IOProperty.h"
#include "model/core/SecretTextProperty.h"
#include "terminal/setup/StringEntryProperty.h"
#include "terminal/setup/network/NetSetupItem.h"
#include "terminal/setup/network/NetSetupList.h"

// An IPv4 address text. Its own check accepts exactly four decimal numbers
// of one to three digits, each below 256, separated by single dots; an
// empty text is not an address. The check is asked for by whoever takes an
// address from the user; stored texts are kept as they are.
class IPAddressProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<IPAddressProperty>(*this); }
  bool IsValidAddress() const { return IsValidAddressText(value_); }
  static bool IsValidAddressText(std::string_view text);
};

class DSetupNetConn : public NetSetupItem {
  JV_DECLARE_DATA_CLASS(DSetupNetConn)

 public:
  static constexpr int kTypeId = 122;
  static constexpr int kLogonRows = 10;
  // ActAsServer: 0 client, 1 server, more both.
  static constexpr uint32_t kClient = 0;
  static constexpr uint32_t kServer = 1;

  DSetupNetConn();

  static bool ConnectionWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The codec's defaults; nothing without a codec.
  void Reset() override;
  bool IsSupported() const override;
  // The codec's check of the logon script, nothing more.
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DSetupNetConn; }
  PropertyWalker GetPropertyWalker(int level) const override {
    return level == 0 ? &DSetupNetConn::ConnectionWalker : nullptr;
  }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  StringProperty& ConnectionName() { return m_ConnectionName; }
  EnumProperty& ConfigurationType() { return m_ConfigurationType; }
  EnumProperty& NetInterface() { return m_NetInterface; }
  IPAddressProperty& TerminalAddress() { return m_TerminalAddress; }
  IPAddressProperty& DNS1() { return m_DNS1; }
  IPAddressProperty& DNS2() { return m_DNS2; }
  IPAddressProperty& Gateway() { return m_Gateway; }
  IPAddressProperty& Subnetmask() { return m_Subnetmask; }
  UIntProperty& ConnectionNumber() { return m_ConnectionNumber; }
  EnumProperty& SerialProtocol() { return m_SerialProtocol; }
  EnumProperty& Security() { return m_Security; }
  BoolProperty& UseVJCompression() { return m_UseVJCompression; }
  BoolProperty& UseLogonScript() { return m_UseLogonScript; }
  StringProperty& UserName() { return m_UserName; }
  SecretTextProperty& Password() { return m_Password; }
  BoolProperty& ModemEnabled() { return m_ModemEnabled; }
  UIntProperty& ModemDisconnectIdle() { return m_ModemDisconnectIdle; }
  StringProperty& ModemTelephoneNumber() { return m_ModemTelephoneNumber; }
  StringProperty& ModemSetupString() { return m_ModemSetupString; }
  UIntProperty& ActAsServer() { return m_ActAsServer; }
  BoolProperty& RequestRemoteAddress() { return m_RequestRemoteAddress; }
  IPAddressProperty& RequestedRemoteAddress() { return m_RequestedRemoteAddress; }
  IPAddressProperty& OldRequestedRemoteAddress() { return m_OldRequestedRemoteAddress; }
  BoolProperty& RequestLocalAddress() { return m_RequestLocalAddress; }
  IPAddressProperty& RequestedLocalAddress() { return m_RequestedLocalAddress; }
  IPAddressProperty& OldRequestedLocalAddress() { return m_OldRequestedLocalAddress; }
  // Row 0 to 9 of the logon script.
  StringEntryProperty& LogonScript(int row) { return logonScript_[static_cast<size_t>(row)]; }
  BoolProperty& ConnectAtBoot() { return m_ConnectAtBoot; }
  IOProperty& ConnectSignal() { return m_ConnectSignal; }
  IOProperty& ConnectedSignal() { return m_ConnectedSignal; }
  BoolProperty& UseRemoteAsGW() { return m_UseRemoteAsGW; }

  static const EnumChoiceTable kConfigurationTypes, kNetInterfaces, kSerialProtocols, kSecurities;
  static const PropertyDesc kConnectionName, kConfigurationType, kNetInterface, kTerminalAddress, kDNS1, kDNS2,
      kGateway, kSubnetmask, kConnectionNumber, kSerialProtocol, kSecurity, kUseVJCompression, kUseLogonScript,
      kUserName, kPassword, kModemEnabled, kModemDisconnectIdle, kModemTelephoneNumber, kModemSetupString,
      kActAsServer, kRequestRemoteAddress, kRequestedRemoteAddress, kOldRequestedRemoteAddress,
      kRequestLocalAddress, kRequestedLocalAddress, kOldRequestedLocalAddress, kLogonScript, kConnectAtBoot,
      kConnectSignal, kConnectedSignal, kUseRemoteAsGW;

 private:
  static Property* LogonRow(DBase* object, int row);

  StringProperty m_ConnectionName{kConnectionName};
  EnumProperty m_ConfigurationType{kConfigurationType};
  EnumProperty m_NetInterface{kNetInterface};
  IPAddressProperty m_TerminalAddress{kTerminalAddress};
  IPAddressProperty m_DNS1{kDNS1};
  IPAddressProperty m_DNS2{kDNS2};
  IPAddressProperty m_Gateway{kGateway};
  IPAddressProperty m_Subnetmask{kSubnetmask};
  UIntProperty m_ConnectionNumber{kConnectionNumber};
  EnumProperty m_SerialProtocol{kSerialProtocol};
  EnumProperty m_Security{kSecurity};
  BoolProperty m_UseVJCompression{kUseVJCompression};
  BoolProperty m_UseLogonScript{kUseLogonScript};
  StringProperty m_UserName{kUserName};
  SecretTextProperty m_Password{kPassword};
  BoolProperty m_ModemEnabled{kModemEnabled};
  UIntProperty m_ModemDisconnectIdle{kModemDisconnectIdle};
  StringProperty m_ModemTelephoneNumber{kModemTelephoneNumber};
  StringProperty m_ModemSetupString{kModemSetupString};
  UIntProperty m_ActAsServer{kActAsServer};
  BoolProperty m_RequestRemoteAddress{kRequestRemoteAddress};
  IPAddressProperty m_RequestedRemoteAddress{kRequestedRemoteAddress};
  IPAddressProperty m_OldRequestedRemoteAddress{kOldRequestedRemoteAddress};
  BoolProperty m_RequestLocalAddress{kRequestLocalAddress};
  IPAddressProperty m_RequestedLocalAddress{kRequestedLocalAddress};
  IPAddressProperty m_OldRequestedLocalAddress{kOldRequestedLocalAddress};
  std::vector<StringEntryProperty> logonScript_;
  BoolProperty m_ConnectAtBoot{kConnectAtBoot};
  IOProperty m_ConnectSignal{kConnectSignal};
  IOProperty m_ConnectedSignal{kConnectedSignal};
  BoolProperty m_UseRemoteAsGW{kUseRemoteAsGW};
};

class DSetupNetConnections : public NetSetupList<DSetupNetConn, CodecGetter::DSetupNetConnCodec> {
  JV_DECLARE_DATA_CLASS(DSetupNetConnections)

 public:
  static constexpr int kTypeId = 121;
  // Makes connections 1 and 2 when the terminal has connections.
  DSetupNetConnections();

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DSetupNetConnections; }
  bool RemoveUnsupported(bool remove) override;
  bool AcceptsChildType(int typeId) const override { return typeId == DSetupNetConn::kTypeId; }

  // Appends connection 1 and then 2 where they are missing, with the codec's
  // defaults; nothing without a network-connection codec.
  void EnsureConnections();
  // The first connection of the number, or null.
  DSetupNetConn* FindConnection(uint32_t number) const;
};
