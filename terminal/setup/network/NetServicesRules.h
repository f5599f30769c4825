#pragma once
// What the network services ask of the terminal model's network-services
// codec (TerminalModel::GetDSetupNetServicesCodec) beyond the questions every
// RecordCodec answers, and what they ask of the terminal setup that owns
// them.
//
// A network-services codec family implements DSetupNetServicesCodecRules next
// to RecordCodec; the services find it on the current terminal's codec with a
// dynamic_cast, so a codec without it supports no service kind. The header is
// free of anything above the data-model core, so a codec can implement it
// without linking this library.
//
// The whole-service check (an enabled service: its port, then the settings of
// its kind, then the duplicate server texts of the VNTP client and the
// transparent-mode attachment) is composed by the services themselves out of
// these checks (DSetupNetService::Validate); the codec answers the single
// checks, which also serve the dialogs one field at a time.

class DBase;
class IOProperty;
class Property;

class DSetupNetServicesCodecRules {
 public:
  virtual ~DSetupNetServicesCodecRules() = default;

  // Whether the terminal runs the service kind (type ids 110-120).
  virtual bool SupportsServiceType(int typeId) const = 0;
  // Sets the defaults of the service's kind (enabled flag, port and the
  // kind's own settings); kinds without defaults are left as they are.
  virtual void ResetService(DBase& service) const = 0;

  // The checks answer an error code (0 and 1001: no error).
  // NetServicePort: 1003 for 0, 1004 for 10000 and more.
  virtual int CheckServicePort(const Property& port) const = 0;
  // The VNTP server's data register, the VNTP client's data register and
  // control block: 1008 for an address the project's driver refuses, 1011
  // for one that is not of word type; an empty address is valid.
  virtual int CheckServerDataRegIO(const IOProperty& address) const = 0;
  virtual int CheckClientDataRegIO(const IOProperty& address) const = 0;
  virtual int CheckClientCtrlRegIO(const IOProperty& address) const = 0;
  // The VNTP client's clock server number: 1003 for 0, 1004 above 16.
  virtual int CheckClockServer(const Property& number) const = 0;
  // One server entry of the VNTP client.
  virtual int CheckServerEntry(const Property& entry) const { return 0; }
  // Whether the VNTP server may act as clock server on the terminal: the
  // answer of the codec family, whatever the property holds.
  virtual bool SupportsClockSync(const Property& clockSync) const = 0;
};

// What the services need of the terminal setup that owns their container:
// the setup implements it next to its data-object base, and a service finds
// it up its owner chain.
class NetServicesHost {
 public:
  virtual ~NetServicesHost() = default;
  // Whether the port selection attaches transparent mode to one of the two
  // TCP/IP connections.
  virtual bool IsTransparentModeOnTCPIP() const = 0;
};
