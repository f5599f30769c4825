#pragma once
// One network service of the terminal (application transfer server, VNTP
// server and client, terminal controller, transparent mode, FTP server, SMTP
// client, WWW server, and three kinds no terminal offers): whether it is
// switched on, the TCP port it listens on, and the settings of its kind.
//
// A service has one walker level only (NetSetupItem): NetServiceEnabled,
// NetServicePort and then the kind's own properties.
//
// The plain class serves the four kinds without settings of their own; its
// type id is a member set by construction, never archived or exported. An
// object the archive makes (default construction) is an application
// transfer server, the only plain kind any terminal runs.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/core/IOProperty.h"
#include "terminal/setup/network/NetSetupItem.h"
#include "terminal/setup/network/NetServicesRules.h"

class RecordCodec;

// The service kinds by type id, and the service type list in its order.
namespace netservice {
enum Type : int {
  kApplicationTransferServer = 110,
  kDHCPServer = 111,
  kVNTPServer = 112,
  kVNTPClient = 113,
  kTerminalController = 114,
  kTransparentMode = 115,
  kFTPServer = 116,
  kSMTPServer = 117,
  kSMTPClient = 118,
  kPOP3Client = 119,
  kWWWServer = 120,
};
inline constexpr int kTypeList[] = {110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120};
inline constexpr bool IsServiceType(int typeId) { return typeId >= 110 && typeId <= 120; }

// An error code other than the two "no error" codes.
bool IsError(int code);
}  // namespace netservice

namespace netprops {
extern const PropertyDesc kNetServiceEnabled;
extern const PropertyDesc kNetServicePort;
}  // namespace netprops

// The current terminal's network-services codec, and its rules interface;
// null without a terminal, without such a codec, or (rules) when the codec
// lacks the interface.
RecordCodec* CurrentNetServicesCodec();
const DSetupNetServicesCodecRules* CurrentNetServicesRules();

// An address whose value check is one of the codec's named checks (false
// when the terminal has no network-services codec).
class NetServiceIOProperty : public IOProperty {
 public:
  using Check = int (DSetupNetServicesCodecRules::*)(const IOProperty&) const;
  NetServiceIOProperty(const PropertyDesc& desc, Check check) : IOProperty(desc), check_(check) {}

  bool IsValidAddress(const IOProperty& probe) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<NetServiceIOProperty>(*this); }
  // The check's error code for the current address.
  int CheckWith(const DSetupNetServicesCodecRules& rules) const { return (rules.*check_)(*this); }

 private:
  Check check_;
};

// A number whose value check is one of the codec's named checks.
class NetServiceUIntProperty : public UIntProperty {
 public:
  using Check = int (DSetupNetServicesCodecRules::*)(const Property&) const;
  NetServiceUIntProperty(const PropertyDesc& desc, Check check, uint32_t value = 0)
      : UIntProperty(desc, value), check_(check) {}

  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<NetServiceUIntProperty>(*this); }
  int CheckWith(const DSetupNetServicesCodecRules& rules) const { return (rules.*check_)(*this); }

 protected:
  bool CheckValue(uint32_t v) const override;

 private:
  Check check_;
};

class DSetupNetService : public NetSetupItem {
  JV_DECLARE_DATA_CLASS(DSetupNetService)

 public:
  // An application transfer server (the archive's construction).
  DSetupNetService();
  explicit DSetupNetService(int typeId);

  // The plain class's walker: NetServiceEnabled, NetServicePort.
  static bool ServiceWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The codec's defaults for the kind; nothing without a codec.
  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool IsSupported() const override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return typeId_; }
  DBase* CreateSameType() const override { return new DSetupNetService(typeId_); }
  PropertyWalker GetPropertyWalker(int level) const override {
    return level == 0 ? &DSetupNetService::ServiceWalker : nullptr;
  }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The whole-service check with the codec's rules: 0 for a disabled
  // service; else NetServicePort, then the settings of the kind. The first
  // error's code, with its property through `failing` (when not null).
  int ValidateService(const DSetupNetServicesCodecRules& rules, Property** failing);

  BoolProperty& NetServiceEnabled() { return m_NetServiceEnabled; }
  UIntProperty& NetServicePort() { return m_NetServicePort; }
  bool IsEnabled() const { return m_NetServiceEnabled.Get(); }
  void SetEnabled(bool on) { m_NetServiceEnabled.Set(on); }
  uint32_t GetPort() const { return m_NetServicePort.Get(); }

 protected:
  // The kind's checks after the port (enabled services only).
  virtual int ValidateSettings(const DSetupNetServicesCodecRules& rules, Property** failing) { return 0; }
  // The terminal setup that owns the service's container, found up the
  // owner chain; null when the service is not in a setup.
  const NetServicesHost* FindHost() const;
  // A kind's walker: NetServiceEnabled and NetServicePort at indexes 0 and 1,
  // then the kind's own rows.
  static bool WalkKindRows(const WalkerRow* rows, size_t count, DBase* object, int index,
                           PropertyWalkerEntry& entry);
  template <size_t N>
  static bool WalkKindRows(const WalkerRow (&rows)[N], DBase* object, int index, PropertyWalkerEntry& entry) {
    return WalkKindRows(rows, N, object, index, entry);
  }
  // Stores the property as the failing one when the code is an error;
  // answers the code.
  static int WithFailing(int code, Property* property, Property** failing);

  BoolProperty m_NetServiceEnabled{netprops::kNetServiceEnabled};
  UIntProperty m_NetServicePort{netprops::kNetServicePort};

 private:
  int32_t typeId_;
};

// The base of the service classes with settings of their own: the fixed type
// id, the class's walker as level 0 and a fresh object of the class.
// `Derived` defines `static bool KindWalker(DBase*, int, PropertyWalkerEntry&)`.
template <class Derived, int TypeId>
class NetServiceKind : public DSetupNetService {
 public:
  static constexpr int kTypeId = TypeId;
  NetServiceKind() : DSetupNetService(TypeId) {}

  DBase* CreateSameType() const override { return new Derived; }
  PropertyWalker GetPropertyWalker(int level) const override { return level == 0 ? &Derived::KindWalker : nullptr; }
};
