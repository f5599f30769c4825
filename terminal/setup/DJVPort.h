#pragma once
// The PC side of a project transfer: which PC serial port (COM1 to COM9) and
// line settings are used, the retry count and time-out of the frame layer,
// and whether the transfer runs over the serial line or TCP/IP. It belongs
// to the user's PC, not to a project: the root data object owns the one
// object, start-up reads it from the user profile and shut-down writes it
// back.
//
// Its values are checked by the current terminal model's transfer-port codec
// and pass every check while no project is open.

#include <string>
#include <string_view>

#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupProperties.h"

class Profile;

class DJVPort : public DataLevel<DJVPort, DBase> {
  JV_DECLARE_DATA_CLASS(DJVPort)

 public:
  static constexpr const char* kSection = "Transfer communication";
  static constexpr const char* kTCPIPName = "Protocol_TCPIP";
  static constexpr const char* kSerialName = "Protocol_Serial";

  DJVPort();

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The DBase reset, then the defaults.
  void Reset() override;
  int GetTypeId() const override { return 0; }
  bool Validate(Property**) override { return true; }
  DBase* CreateSameType() const override { return new DJVPort; }

  // A baud rate the current terminal takes: when the present one passes the
  // check nothing changes (0); else the first of 57600, 38400 and 19200 that
  // passes, or 9600 (1).
  int SelectFastestBaudrate();
  // TCP/IP exactly for the text "Protocol_TCPIP" (case counts).
  void SetProtocolName(std::string_view name);
  std::string GetProtocolName() const { return tcpip_ ? kTCPIPName : kSerialName; }
  bool IsTCPIP() const { return tcpip_; }
  void SetTCPIP(bool on) { tcpip_ = on; }

  EnumProperty& JVPort() { return m_JVPort; }
  ULongProperty& Baudrate() { return m_Baudrate; }
  EnumProperty& Parity() { return m_Parity; }
  UIntProperty& StopBits() { return m_StopBits; }
  UIntProperty& DataBits() { return m_DataBits; }
  UIntProperty& Retries() { return m_Retries; }
  UIntProperty& Timeout() { return m_Timeout; }

  static const EnumChoiceTable kPorts;
  static const PropertyDesc kJVPortDesc, kBaudrate, kParity, kStopBits, kDataBits, kRetries, kTimeout;
  static constexpr const char* kBaudrateTexts[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};

 private:
  void ApplyDefaults();
  // The first of 57600, 38400 and 19200 the check accepts, else 9600.
  uint32_t FastestAcceptedBaudrate() const;

  AlwaysActive<EnumProperty> m_JVPort{kJVPortDesc, 1};
  AlwaysActive<ListedNumberProperty<ULongProperty>> m_Baudrate{kBaudrate, kBaudrateTexts};
  EnumProperty m_Parity{kParity, 1};
  UIntProperty m_StopBits{kStopBits, 1};
  AlwaysActive<UIntProperty> m_DataBits{kDataBits, 8};
  AlwaysActive<UIntProperty> m_Retries{kRetries, 3};
  AlwaysActive<UIntProperty> m_Timeout{kTimeout, 10000};
  // Not a property: neither archived, exported nor compared.
  bool tcpip_ = false;
};

// The transfer settings in the user profile (section "Transfer
// communication"). Reading keeps a setting whose key is missing or whose
// text matches no choice; writing answers whether the profile took it.
void ReadTransferSettings(DJVPort& port, const Profile& profile);
bool WriteTransferSettings(const DJVPort& port, Profile& profile);
void ReadTransferSettings(DJVPort& port);
bool WriteTransferSettings(const DJVPort& port);
