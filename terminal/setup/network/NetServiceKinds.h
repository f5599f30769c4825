#pragma once
// The service classes with settings of their own. Each walker repeats the
// service's NetServiceEnabled and NetServicePort at indexes 0 and 1 and goes
// on with the class's properties in the order below, which is the order of
// the archive and of the text file.

#include <string>
#include <vector>

#include "model/core/EnumProperty.h"
#include "terminal/setup/network/DSetupNetService.h"
#include "terminal/setup/network/NetServiceEntries.h"

namespace netprops {
extern const PropertyDesc kDataRegIO;
extern const PropertyDesc kCtrlRegIO;
extern const PropertyDesc kClockSync;
extern const PropertyDesc kClockServer;
extern const PropertyDesc kNetServiceMaxClients;
extern const PropertyDesc kVNTPServer;
extern const PropertyDesc kRequestAuthentication;
extern const PropertyDesc kProtocol;
extern const PropertyDesc kDataPort;
extern const PropertyDesc kPreLoginText;
extern const PropertyDesc kPostLoginText;
extern const PropertyDesc kRequestLogin;
extern const PropertyDesc kConnectionTimeOut;
extern const PropertyDesc kMailServer;
extern const PropertyDesc kMyDomainName;
extern const PropertyDesc kMyEmailAddress;
extern const PropertyDesc kConnection;
extern const PropertyDesc kEmailAddress;
extern const PropertyDesc kUserName;
// Protocol: 1 "UDP", 2 "TCP". Connection: 1 and 2, the two TCP/IP
// connections.
extern const EnumChoiceTable kProtocolChoices;
extern const EnumChoiceTable kConnectionChoices;
}  // namespace netprops

// The server side of the terminal-to-terminal data protocol.
class DSetupNetServiceVNTPServer : public NetServiceKind<DSetupNetServiceVNTPServer, netservice::kVNTPServer> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceVNTPServer)

 public:
  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  NetServiceIOProperty& DataRegIO() { return m_DataRegIO; }
  BoolProperty& ClockSync() { return m_ClockSync; }
  UIntProperty& MaxClients() { return m_NetServiceMaxClients; }

 protected:
  int ValidateSettings(const DSetupNetServicesCodecRules& rules, Property** failing) override;

 private:
  NetServiceIOProperty m_DataRegIO{netprops::kDataRegIO, &DSetupNetServicesCodecRules::CheckServerDataRegIO};
  BoolProperty m_ClockSync{netprops::kClockSync};
  UIntProperty m_NetServiceMaxClients{netprops::kNetServiceMaxClients};
};

// The client side: its control block and data register, the clock taken
// from one of its servers, and the sixteen server entries (the servers'
// addresses) that other project objects refer to by number 1-16.
class DSetupNetServiceVNTPClient : public NetServiceKind<DSetupNetServiceVNTPClient, netservice::kVNTPClient> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceVNTPClient)

 public:
  static constexpr int kServerCount = NetServiceEntries::kCount;

  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The server entries (numbers 1-16; see NetServiceEntries).
  bool AddServer(const std::string& text) { return m_Servers.Add(text); }
  bool FirstServer(StringEntryProperty*& entry, int& number) { return m_Servers.First(entry, number); }
  bool NextServer(StringEntryProperty*& entry, int& number) { return m_Servers.Next(entry, number); }
  bool GetServer(int number, StringEntryProperty*& entry) { return m_Servers.Get(number, entry); }
  int ClearServer(int number) { return m_Servers.Clear(number); }
  // Enabled, and the number's entry holds a server.
  bool IsServerDefined(int number) const { return IsEnabled() && m_Servers.IsDefined(number); }
  int FindEmptyServer(int start) const { return m_Servers.FindEmpty(start); }
  int FindNextServer(int start) const { return m_Servers.FindNonEmpty(start); }
  // The numbers of the defined servers, in order (the tag link and the
  // station checks hand them on).
  std::vector<int> GetDefinedServerNumbers() const { return m_Servers.DefinedNumbers(); }
  StringEntryProperty& ServerEntry(int index) { return m_Servers.At(index); }
  NetServiceEntries& Servers() { return m_Servers; }

  NetServiceIOProperty& CtrlRegIO() { return m_CtrlRegIO; }
  NetServiceIOProperty& DataRegIO() { return m_DataRegIO; }
  BoolProperty& ClockSync() { return m_ClockSync; }
  NetServiceUIntProperty& ClockServer() { return m_ClockServer; }

 protected:
  int ValidateSettings(const DSetupNetServicesCodecRules& rules, Property** failing) override;

 private:
  static Property* ServerAt(DBase* object, int index);

  NetServiceIOProperty m_CtrlRegIO{netprops::kCtrlRegIO, &DSetupNetServicesCodecRules::CheckClientCtrlRegIO};
  NetServiceIOProperty m_DataRegIO{netprops::kDataRegIO, &DSetupNetServicesCodecRules::CheckClientDataRegIO};
  BoolProperty m_ClockSync{netprops::kClockSync};
  NetServiceUIntProperty m_ClockServer{netprops::kClockServer, &DSetupNetServicesCodecRules::CheckClockServer};
  NetServiceEntries m_Servers{netprops::kVNTPServer, "VNTPServer_%d"};
};

// The terminal controller.
class DSetupNetServiceTermCtrl
    : public NetServiceKind<DSetupNetServiceTermCtrl, netservice::kTerminalController> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceTermCtrl)

 public:
  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  BoolProperty& RequestAuthentication() { return m_RequestAuthentication; }

 private:
  BoolProperty m_RequestAuthentication{netprops::kRequestAuthentication};
};

// The transparent-mode channel, over UDP or TCP. When it is switched on the
// port selection must attach transparent mode to a TCP/IP connection; the
// port selection switches it on and off as it re-evaluates its ports.
class DSetupNetServiceTranspMode
    : public NetServiceKind<DSetupNetServiceTranspMode, netservice::kTransparentMode> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceTranspMode)

 public:
  static constexpr int32_t kUDP = 1;
  static constexpr int32_t kTCP = 2;

  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  // The service part, then the protocol line; both are always printed.
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  EnumProperty& Protocol() { return m_Protocol; }

  static constexpr const char* kNotAttachedText =
      "Transparent mode must be attached to a TCP/IP connection if transparent mode service is enabled";

 protected:
  int ValidateSettings(const DSetupNetServicesCodecRules& rules, Property** failing) override;

 private:
  EnumProperty m_Protocol{netprops::kProtocol, kTCP};
};

// The FTP server.
class DSetupNetServiceFTPServer : public NetServiceKind<DSetupNetServiceFTPServer, netservice::kFTPServer> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceFTPServer)

 public:
  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  UIntProperty& DataPort() { return m_DataPort; }
  StringProperty& PreLoginText() { return m_PreLoginText; }
  StringProperty& PostLoginText() { return m_PostLoginText; }
  BoolProperty& RequestLogin() { return m_RequestLogin; }
  IntProperty& ConnectionTimeOut() { return m_ConnectionTimeOut; }

 private:
  UIntProperty m_DataPort{netprops::kDataPort};
  StringProperty m_PreLoginText{netprops::kPreLoginText};
  StringProperty m_PostLoginText{netprops::kPostLoginText};
  BoolProperty m_RequestLogin{netprops::kRequestLogin};
  IntProperty m_ConnectionTimeOut{netprops::kConnectionTimeOut};
};

// The SMTP client: its mail server and sender, the TCP/IP connection it
// uses, and sixteen e-mail addresses that alarms and blocks refer to by
// number 1-16.
class DSetupNetServiceSMTPClient : public NetServiceKind<DSetupNetServiceSMTPClient, netservice::kSMTPClient> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceSMTPClient)

 public:
  static constexpr int kAddressCount = NetServiceEntries::kCount;

  DSetupNetServiceSMTPClient();

  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  bool AddAddress(const std::string& text) { return m_Addresses.Add(text); }
  bool FirstAddress(StringEntryProperty*& entry, int& number) { return m_Addresses.First(entry, number); }
  bool NextAddress(StringEntryProperty*& entry, int& number) { return m_Addresses.Next(entry, number); }
  bool GetAddress(int number, StringEntryProperty*& entry) { return m_Addresses.Get(number, entry); }
  int ClearAddress(int number) { return m_Addresses.Clear(number); }
  int FindEmptyAddress(int start) const { return m_Addresses.FindEmpty(start); }
  int FindNextAddress(int start) const { return m_Addresses.FindNonEmpty(start); }
  // Whether the number's entry holds an address (the recipient checks).
  bool IsAddressDefined(int number) const { return m_Addresses.IsDefined(number); }
  StringEntryProperty& AddressEntry(int index) { return m_Addresses.At(index); }
  NetServiceEntries& Addresses() { return m_Addresses; }

  StringProperty& MailServer() { return m_MailServer; }
  StringProperty& MyDomainName() { return m_MyDomainName; }
  StringProperty& MyEmailAddress() { return m_MyEmailAddress; }
  EnumProperty& Connection() { return m_Connection; }

 private:
  static Property* AddressAt(DBase* object, int index);

  StringProperty m_MailServer{netprops::kMailServer};
  StringProperty m_MyDomainName{netprops::kMyDomainName};
  StringProperty m_MyEmailAddress{netprops::kMyEmailAddress};
  EnumProperty m_Connection{netprops::kConnection, 1};
  NetServiceEntries m_Addresses;
};

// The WWW server.
class DSetupNetServiceWWWServer : public NetServiceKind<DSetupNetServiceWWWServer, netservice::kWWWServer> {
  JV_DECLARE_DATA_CLASS(DSetupNetServiceWWWServer)

 public:
  static bool KindWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  StringProperty& UserName() { return m_UserName; }

 private:
  StringProperty m_UserName{netprops::kUserName};
};
