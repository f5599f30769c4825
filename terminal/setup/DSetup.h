#pragma once
// The terminal setup of a project: the root of every terminal-wide setting
// that is not a screen. It holds one member of each setup part for its
// whole life and runs every data-object operation over them, each operation
// in its own fixed order of members (the visiting orders of DSetup.cpp), and
// it adapts the serial ports after a change of the PLC driver.
//
// The members are archived inline, without object records of their own;
// only the setup itself is an archive object of the project.

#include <memory>

#include "model/core/BlockObject.h"
#include "terminal/setup/network/NetServicesRules.h"

class DSetupSystemSignals;
class DSetupIndex;
class DSetupCountry;
class DSetupClock;
class DSetupOnline;
class DPLCPort;
class DPTNPort;
class DNetPort;
class DSetupAlarm;
class DSetupUI;
class DSetupPrinter;
class DSetupDataBuffert;
class DSetupDisk;
class DSetupExpansionPorts;
class DSetupModem;
class DPortSel;
class DPortConfig;
class DSetupNoProt;
class DSetupNetServices;
class DSetupNetConnections;
class DSetupNetAccounts;

class DSetup : public DSetupObject, public NetServicesHost {
  JV_DECLARE_DATA_CLASS(DSetup)

 public:
  static constexpr int kTypeId = 66;
  // The members by number, in the order of construction.
  enum Member : int {
    kSystemSignals = 1,
    kIndex,
    kCountry,
    kClock,
    kOnline,
    kPLCPort,
    kPTNPort,
    kNetPort,
    kAlarm,
    kUI,
    kPrinter,
    kDataBuffert,
    kDisk,
    kExpansionPorts,
    kModem,
    kPortSel,
    kRS232,
    kRS422,
    kNoProt,
    kNetServices,
    kNetConnections,
    kNetAccounts,
  };
  static constexpr int kMemberCount = 22;

  DSetup();
  ~DSetup() override;

  void Serialize(Archive& ar) override;
  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return kTypeId; }
  bool Compare(const DBase& other) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  DBase* CreateSameType() const override { return new DSetup; }
  bool RemoveUnsupported(bool remove) override;
  bool ConvertIOAddresses() override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // After a change of the project's PLC driver: the controller's port from
  // the new driver, and the line settings of the two serial ports kept,
  // swapped or set to the new driver's defaults.
  void OnDriverChanged();

  // The older text project file's "Setup" section at the reader; 0 (nothing
  // read or changed) when the reader is at another section, else the result
  // of the last line read. Defined in OldSetupImport.h over the reader's
  // interface.
  template <class Reader>
  int ImportOldSetupSection(Reader& reader);

  // NetServicesHost: the port selection attaches transparent mode to one of
  // the TCP/IP connections.
  bool IsTransparentModeOnTCPIP() const override;

  // A member by number (1-22); null for another number.
  DBase* GetMember(int number) const;
  DSetupSystemSignals* GetSystemSignals() const;
  DSetupIndex* GetIndex() const;
  DSetupCountry* GetCountry() const;
  DSetupClock* GetClock() const;
  DSetupOnline* GetOnline() const;
  DPLCPort* GetPLCPort() const;
  DPTNPort* GetPTNPort() const;
  DNetPort* GetNetPort() const;
  DSetupAlarm* GetAlarm() const;
  DSetupUI* GetUI() const;
  DSetupPrinter* GetPrinter() const;
  DSetupDataBuffert* GetDataBuffert() const;
  DSetupDisk* GetDisk() const;
  DSetupExpansionPorts* GetExpansionPorts() const;
  DSetupModem* GetModem() const;
  DPortSel* GetPortSel() const;
  DPortConfig* GetRS232() const;
  DPortConfig* GetRS422() const;
  DSetupNoProt* GetNoProt() const;
  DSetupNetServices* GetNetServices() const;
  DSetupNetConnections* GetNetConnections() const;
  DSetupNetAccounts* GetNetAccounts() const;

 private:
  template <class T>
  T* Typed(int number) const;
  void AdoptMembers();

  std::unique_ptr<DBase> members_[kMemberCount];
};

// The setup of an object's project: the setup the object's owner chain ends
// in, else the current project's; null when there is neither.
DSetup* FindSetupOf(const DBase& object);
